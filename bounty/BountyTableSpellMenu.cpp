/*
 * Links the table window to the spell chooser: install() registers the factory that makes this
 * menu over a root view, reload() fills the chooser with the user's spells, and a tapped spell's
 * id travels through the wrapper to onTappedSpell.
 */
#include "bounty/BountyTableSpellMenu.h"

#include "bounty/BountySpells.h"
#include "bounty/SpellUseMapping.h"
#include "platform/engine/table/ActiveTableModel.h"

namespace app {

BountyTableSpellMenu::BountyTableSpellMenu(const std::shared_ptr<ui::View>& host)
    : host_(host), wrapper_(ui::View::make<SpellMenuWrapperView>(false, host)) {}

void BountyTableSpellMenu::reload(const engine::ActiveTableModel& table) {
  // The wrapper is owned by this object, so a strong capture would keep both alive forever.
  // weak_from_this() is still empty in the constructor.
  wrapper_->onTappedSpell = [weak = weak_from_this()](int64_t id) {
    auto self = weak.lock();
    if (self && self->onTappedSpell) self->onTappedSpell(id);
  };
  wrapper_->update(mySpells(table));
}

void BountyTableSpellMenu::show() { wrapper_->show(); }
void BountyTableSpellMenu::hide() { wrapper_->hide(); }
bool BountyTableSpellMenu::isShowing() const { return wrapper_->isShowing(); }

void BountyTableSpellMenu::showUsed(const engine::SpellUse& use) {
  if (!usedPopup_) {
    auto host = host_.lock();
    // Once the root view is gone, the use is dropped without a card.
    if (!host) return;
    usedPopup_ = ui::View::make<SpellUsedPopup>(false, host);
  }
  usedPopup_->present(makeUsedSpell(use));
}

void BountyTableSpellMenu::install() {
  tableSpellMenuFactory() = [](const std::shared_ptr<ui::View>& host) -> std::shared_ptr<TableSpellMenu> {
    return std::make_shared<BountyTableSpellMenu>(host);
  };
}

}  // namespace app
