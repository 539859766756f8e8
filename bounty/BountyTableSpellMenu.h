#pragma once
// The table's spell menu: a spell chooser popup over the table's root view, filled with the
// user's own spells at the table.

#include <memory>

#include "bounty/SpellMenuWrapperView.h"
#include "bounty/SpellUsedPopup.h"
#include "bounty/TableSpellMenu.h"

namespace app {

class BountyTableSpellMenu : public TableSpellMenu, public std::enable_shared_from_this<BountyTableSpellMenu> {
 public:
  explicit BountyTableSpellMenu(const std::shared_ptr<ui::View>& host);
  void reload(const engine::ActiveTableModel& table) override;
  void show() override;
  void hide() override;
  bool isShowing() const override;
  void showUsed(const engine::SpellUse& use) override;

  const std::shared_ptr<SpellMenuWrapperView>& wrapper() const { return wrapper_; }
  // Made with the first card.
  const std::shared_ptr<SpellUsedPopup>& usedPopup() const { return usedPopup_; }

  // Installs the factory the table windows use.
  static void install();

 private:
  std::weak_ptr<ui::View> host_;
  std::shared_ptr<SpellMenuWrapperView> wrapper_;
  std::shared_ptr<SpellUsedPopup> usedPopup_;
};

}  // namespace app
