// The table's spell menu: the user's earned spells at a bounty tournament's table, and the cast
// of the one the user uses.

#include "platform/engine/BountySpellVariant.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/SpellUse.h"
#include "platform/engine/TableSettings.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/TournamentInfo.h"
#include "table/PokerTableController.h"

namespace app {

void PokerTableController::setupSpellMenu() {
  auto weak = weakSelf<PokerTableController>();
  screen_->actions.toggleSpellMenu = [weak] {
    if (auto self = weak.lock()) self->toggleSpellMenu();
  };
  // Every player at the table sees the card of a spell cast there.
  addListener(NotificationNames::spellUsed, [weak](const engine::Notification& n) {
    auto self = weak.lock();
    const auto* use = n.objectAs<engine::SpellUse>();
    if (!self || !use || !self->isEventForThisTable(use->tableId)) return;
    if (const auto& menu = self->spellMenu()) menu->showUsed(*use);
  });
}

const std::shared_ptr<TableSpellMenu>& PokerTableController::spellMenu() {
  if (!spellMenu_ && tableSpellMenuFactory()) {
    spellMenu_ = tableSpellMenuFactory()(view());
    if (spellMenu_) reloadSpellMenu();
  }
  return spellMenu_;
}

void PokerTableController::reloadSpellMenu() {
  auto table = currentTable();
  if (!spellMenu_ || !table) return;
  spellMenu_->onTappedSpell = [weak = weakSelf<PokerTableController>()](int64_t spellId) {
    auto self = weak.lock();
    if (!self) return;
    auto t = self->currentTable();
    if (!t || !t->tournamentInfo) return;
    if (self->spellMenu_) self->spellMenu_->hide();
    if (spellId == engine::spellId(engine::BountySpellVariant::robAPlayer)) {
      // Cast at a player: the seats show the target ring until one is tapped.
      self->pendingSpell_ = static_cast<int>(spellId);
      self->gameContainer_->isCastingSpell = true;
      self->gameContainer_->reloadAllPlayersAndChips();
      return;
    }
    engine::castSpell(t->tournamentInfo->id, t->tableID, static_cast<int>(spellId));
  };
  spellMenu_->reload(*table);
}

void PokerTableController::refreshSpellMenu(int64_t tournamentID) {
  auto table = currentTable();
  if (!table || !table->tournamentInfo || table->tournamentInfo->id != tournamentID) return;
  // A menu not made yet reads the spells as it is made.
  if (spellMenu_) spellMenu_->reload(*table);
}

bool PokerTableController::castPendingSpellAt(int64_t playerID) {
  if (!pendingSpell_) return false;
  auto table = currentTable();
  if (!table || !table->tournamentInfo || engine::SessionManager::shared().isMyid(playerID)) return false;
  engine::castSpell(table->tournamentInfo->id, table->tableID, *pendingSpell_, playerID);
  endSpellCasting();
  return true;
}

void PokerTableController::toggleSpellMenu() {
  const auto& menu = spellMenu();
  if (!menu) return;
  if (menu->isShowing()) {
    menu->hide();
    return;
  }
  reloadSpellMenu();
  menu->show();
}

}  // namespace app
