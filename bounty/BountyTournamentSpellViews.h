#pragma once
// The tournament window's spell views: the spell book and its detail popup, and the spell menu
// of one player, each made on first use over the window's root view and kept.

#include <memory>

#include "bounty/SpellBookViews.h"
#include "bounty/SpellMenuWrapperView.h"
#include "bounty/TournamentSpellViews.h"

namespace app {

class BountyTournamentSpellViews : public TournamentSpellViews,
                                   public std::enable_shared_from_this<BountyTournamentSpellViews> {
 public:
  explicit BountyTournamentSpellViews(const std::shared_ptr<ui::View>& host) : host_(host) {}

  void showSpellBook() override;
  bool isSpellBookShowing() const override { return spellView_ && spellView_->isShowing(); }
  void showSpellMenu(const engine::TournamentPlayer& player) override;
  bool isSpellMenuShowing() const override { return spellMenuView_ && spellMenuView_->isShowing(); }

  // The book goes (faded out) and the detail of the chosen spell comes.
  void showSpellDetail(const SpellDescriptionViewModel& spell);

  const std::shared_ptr<SpellBookDescriptionView>& spellView();
  const std::shared_ptr<SpellBookDetailDescriptionView>& spellDetailView();
  const std::shared_ptr<SpellMenuWrapperView>& spellMenuView();

  // Installs the factory the tournament windows use.
  static void install();

 private:
  std::weak_ptr<ui::View> host_;
  std::shared_ptr<SpellBookDescriptionView> spellView_;
  std::shared_ptr<SpellBookDetailDescriptionView> spellDetailView_;
  std::shared_ptr<SpellMenuWrapperView> spellMenuView_;
};

}  // namespace app
