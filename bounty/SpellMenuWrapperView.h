#pragma once
// The centred popup that hosts the spell chooser: 280 points wide and 50 a spell high (475
// from eleven spells on, where the list scrolls), fed only when the spells' ids or states
// changed, and passing the id of the spell the user uses to its owner. Owners make one, fill
// it with update(spells:) each time they load the spells and show or hide it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bounty/spellviews/VexmireModels.h"
#include "platform/declarative/HostingView.h"
#include "ui/ReusablePopupView.h"

namespace app {

class SpellMenuWrapperView : public ReusablePopupView {
 public:
  // Build through ui::View::make<SpellMenuWrapperView>(false, host).
  using ReusablePopupView::ReusablePopupView;
  std::string typeName() const override { return "SpellMenuWrapperView"; }

  static constexpr double kWidth = 280;
  static constexpr double kRowHeight = 50;
  static constexpr double kTallHeight = 475;
  static constexpr int kTallFrom = 11;

  struct SpellCache {
    int64_t intValue = 0;
    Spell::State spellState;
    friend bool operator==(const SpellCache&, const SpellCache&) = default;
  };
  struct SpellMenu {
    std::shared_ptr<SpellChooserViewData> data;
    std::shared_ptr<declarative::HostingView> view;
  };

  std::vector<SpellCache> mappedSpellsCache;
  std::optional<SpellMenu> spellMenu;
  std::function<void(int64_t)> onTappedSpell;

  void setupView() override;
  virtual void setupSpellMenu();
  virtual void update(const std::vector<Spell>& spells);

  // The popup's height for a number of spells.
  static double heightFor(std::size_t spells);
};

}  // namespace app
