// The engine notifications a table window hears for its whole life, and their handlers.

#include "platform/engine/LiveLobbyRingSelected.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/Loggers.h"
#include "platform/engine/TableManager.h"
#include "table/PokerTableController.h"

namespace app {

namespace {

// Table and tournament ids come as int or as int64_t, depending on who posted them.
std::optional<int64_t> idOf(const engine::Notification& n) {
  // The wide type is tried first, then int, which is widened. Any other payload gives nullopt, and
  // the handlers that call this then do nothing.
  if (const auto* v = n.objectAs<int64_t>()) return *v;
  if (const auto* v = n.objectAs<int>()) return *v;
  return std::nullopt;
}

}  // namespace

void PokerTableController::addListeners() {
  // The lambdas hold the controller weakly, so these listeners do not keep a closed window alive,
  // and a late call finds nothing to do.
  auto weak = weakSelf<PokerTableController>();
  addListener(NotificationNames::spellsChanged, [weak](const engine::Notification& n) {
    auto self = weak.lock();
    if (!self) return;
    // The id in this notification is a tournament's, unlike the table ids that showFoldQuestion
    // and tick read through the same helper.
    if (auto tournamentID = idOf(n)) self->refreshSpellMenu(*tournamentID);
  });
  addListener(NotificationNames::spellCastEnded, [weak](const engine::Notification&) {
    if (auto self = weak.lock()) self->endSpellCasting();
  });
  addListener(&PokerTableController::handleMergeTable, NotificationNames::mergeTable);
  addListener(&PokerTableController::themeChange, NotificationNames::themeChanged);
  addListener(&PokerTableController::cleanUpMemory, NotificationNames::clearMemory);
  addListener(&PokerTableController::refreshEverything, NotificationNames::currencyChanged);
  addListener(&PokerTableController::reloadTableChange, NotificationNames::reloadTable);
  addListener(&PokerTableController::updateWaitingList, NotificationNames::liveLobbyRingSelectedUpdated);
  addListener(&PokerTableController::tick, NotificationNames::tick);
  addListener(&PokerTableController::showFoldQuestion, NotificationNames::showFold);
  addListener(&PokerTableController::showPasswordPopupNotification, NotificationNames::showPasswordPopup);
  setupSpellMenu();
}

// The id passed in is not used; the table is looked up afresh through currentTable(). If that
// finds none, the label stays empty and nothing is loaded here.
void PokerTableController::tableIDChanged(int64_t) {
  // Whatever the old table showed goes; the new one loads when the engine holds it.
  screen_->blindAndNameLabel->setText("");
  if (auto table = currentTable()) loadTable(*table);
}

void PokerTableController::reloadReplayTable() {
  // The replay table loads only in a window whose provider is set to the replayer's id; other
  // windows ignore the call.
  if (tableIDProvider_->currentValue() != engine::kReplayerTableID) return;
  if (auto table = engine::TableManager::shared().table(engine::kReplayerTableID)) loadTable(*table);
}

void PokerTableController::endSpellCasting() {
  // The pending spell and the casting flag are cleared before the reload, so the seats are redrawn
  // with casting already over.
  pendingSpell_.reset();
  gameContainer_->isCastingSpell = false;
  gameContainer_->reloadAllPlayersAndChips();
}

void PokerTableController::themeChange() { gameContainer_->reloadAllPlayersAndChips(); }

void PokerTableController::showFoldQuestion(const engine::Notification& notification) {
  auto id = idOf(notification);
  if (!id || !isEventForThisTable(*id)) return;
  const auto& popup = foldPopup();
  // The popup is reused, so its completion is set again each time the question is asked.
  popup->actionCompletion = [weak = weakSelf<PokerTableController>()](int index) {
    auto self = weak.lock();
    // The index follows the button order given in foldPopup(): 0 is cancel and does nothing, 1 is
    // yes and folds. Reordering those titles would change what folds the hand.
    if (!self || index != 1) return;
    // The bet manager is fetched when the answer comes, not when the question is put; if there is
    // none by then, the yes has no effect.
    if (const auto& manager = self->betManager()) manager->confirmFold();
  };
  popup->show();
}

const std::shared_ptr<QuestionViewPopup>& PokerTableController::foldPopup() {
  // Built at the first question and kept from then on, with the texts and the host view it was
  // given at that time.
  if (!foldPopup_)
    foldPopup_ = ui::View::make<QuestionViewPopup>(
        std::string(), engine::clean("LABEL.WANTTOFOLD"),
        std::vector<std::string>{engine::clean("BUTTON.CANCEL"), engine::clean("TEXT.YES")}, view(), 240, 110);
  return foldPopup_;
}

void PokerTableController::updateWaitingList(const engine::Notification& notification) {
  const auto* selected = notification.objectAs<engine::LiveLobbyRingSelected>();
  if (!selected) return;
  auto table = currentTable();
  // The selection may be for another table than this window's, and then the HUD is left alone.
  if (!table || selected->tableID != table->tableID) return;
  // The waiting list's names come with the table's row; its panel follows the HUD.
  updateHUD();
}

void PokerTableController::tick(const engine::Notification& notification) {
  auto table = currentTable();
  auto id = idOf(notification);
  // A tick carries a table id, and only the window on that table updates its break state.
  if (!table || !id || *id != table->tableID) return;
  breakStateChanged();
}

}  // namespace app
