#include "bounty/BountyTournamentSpellViews.h"

#include "bounty/BountySpells.h"

namespace app {

const std::shared_ptr<SpellBookDescriptionView>& BountyTournamentSpellViews::spellView() {
  if (!spellView_) spellView_ = ui::View::make<SpellBookDescriptionView>(false, host_.lock());
  return spellView_;
}

const std::shared_ptr<SpellBookDetailDescriptionView>& BountyTournamentSpellViews::spellDetailView() {
  if (!spellDetailView_) spellDetailView_ = ui::View::make<SpellBookDetailDescriptionView>(false, host_.lock());
  return spellDetailView_;
}

const std::shared_ptr<SpellMenuWrapperView>& BountyTournamentSpellViews::spellMenuView() {
  if (!spellMenuView_) spellMenuView_ = ui::View::make<SpellMenuWrapperView>(false, host_.lock());
  return spellMenuView_;
}

void BountyTournamentSpellViews::showSpellBook() {
  spellView()->show();
  spellView()->onTapSpell = [weak = weak_from_this()](const SpellDescriptionViewModel& spell) {
    if (auto self = weak.lock()) self->showSpellDetail(spell);
  };
}

void BountyTournamentSpellViews::showSpellDetail(const SpellDescriptionViewModel& spell) {
  // hide() fades the book out over 0.3 s and takes it off the screen when done.
  if (spellView_ && spellView_->isShowing()) spellView_->hide();
  spellDetailView()->configure(spell);
}

void BountyTournamentSpellViews::showSpellMenu(const engine::TournamentPlayer& player) {
  const auto& menu = spellMenuView();
  // The name first: the chooser reads it when the new spells redraw it, and an unchanged list
  // (another player with the same spells) is redrawn by the announcement.
  if (menu->spellMenu) menu->spellMenu->data->playerData = player.name;
  menu->update(bountySpells(player, false));
  if (menu->spellMenu) menu->spellMenu->data->announce();
  menu->show();
}

void BountyTournamentSpellViews::install() {
  tournamentSpellViewsFactory() = [](const std::shared_ptr<ui::View>& host) -> std::shared_ptr<TournamentSpellViews> {
    return std::make_shared<BountyTournamentSpellViews>(host);
  };
}

}  // namespace app
