// The table's money actions (adding chips within the table's buy-in range, the add-on and
// rebuy offers and their answers, the re-entry question) and the two hand actions (asking for
// rabbit hunting, posting the big blind).

#include "cashier/BuyChipsPopup.h"
#include "platform/engine/Analytics.h"
#include "platform/engine/CurrencyDisplayer.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Skin.h"
#include "platform/engine/UIMessageDisplayer.h"
#include "platform/viewlayer/SceneOperations.h"
#include "table/PokerTableController.h"

namespace app {

namespace {

void showError(const std::string& message) {
  engine::UIMessageDisplayer::shared().showPopupWithTitle(engine::clean("TEXT.ERROR"), message,
                                                          engine::MessageAction{"OK", false, {}}, false);
}

int64_t availableUnits(const engine::ActiveTableModel& table) {
  return engine::SessionManager::shared().balanceUnits(table.currency.code);
}

}  // namespace

void PokerTableController::installChipActions() {
  auto weak = weakSelf<PokerTableController>();
  auto& actions = screen_->actions;
  actions.buyChipsTapped = [weak] {
    if (auto self = weak.lock()) self->buyChipsTapped();
  };
  actions.askRabbitTapped = [weak] {
    if (auto self = weak.lock()) self->askRabbitTapped();
  };
  actions.postBigBlindTapped = [weak] {
    if (auto self = weak.lock()) self->postBigBlindTapped();
  };
  actions.leaveTableTappedInMenu = [weak] {
    if (auto self = weak.lock()) self->leaveTableTappedInMenu();
  };
}

void PokerTableController::buyChipsTapped() {
  if (gameSettingMenu_ && gameSettingMenu_->isShowing()) gameSettingMenu_->hide(true);
  auto table = currentTable();
  if (!table) return;
  if (table->isTournament) {
    showAddonRebuyOffer(table->isAddonAvailable);
    return;
  }
  const double smallest = table->minimumBuyIn, largest = table->maximumBuyIn;
  const auto available = static_cast<double>(availableUnits(*table));
  if (largest <= table->myChips()) {
    showError(engine::clean("TEXT.MAXCHIPS"));
    return;
  }
  if (available >= smallest) {
    if (const auto& handler = buyChipsButtonHandler()) handler(tableIDProvider_, view());
    return;
  }
  if (table->isSeated() && table->myChips() > 0 && available > 0) {
    engine::UIMessageDisplayer::shared().showPopupWithTitle(
        engine::clean("BUTTON.BUY"),
        engine::clean("LABEL.ADD") + " " +
            engine::CurrencyDisplayer::display(engine::SessionManager::shared().availableCurrencyFor(table->currency),
                                               engine::CurrencyDisplayer::configuration(table->currency)) +
            "?",
        engine::MessageAction{"OK", false,
                              [weak = weakSelf<PokerTableController>()] {
                                if (auto self = weak.lock()) self->addAvailableBalance();
                              }},
        true);
    return;
  }
  showError(table->noFundsText());
}

void PokerTableController::addAvailableBalance() {
  auto table = currentTable();
  if (!table) return;
  // The balance is held in the currency's smallest units, the unit the room takes: a whole
  // number as it stands, nothing to round or overflow.
  const int64_t units = availableUnits(*table);
  if (units <= 0) return;
  engine::Socket::shared().buyChips(table->tableID, units);
}

void PokerTableController::showAddonRebuyOffer(bool addon) {
  auto table = currentTable();
  if (!table) return;
  rebuyPopupView()->setType(addon ? AddonRebuyPopupView::Type::addon : AddonRebuyPopupView::Type::rebuy,
                            table->summary);
  rebuyPopupView()->show();
}

void PokerTableController::buyAddon() {
  auto table = currentTable();
  if (!table || !table->summary.tournamentID) return;
  engine::Socket::shared().tournamentAddOn(*table->summary.tournamentID, table->tableID);
}

void PokerTableController::buyRebuy() { rebuy(1); }
void PokerTableController::buyDoubleRebuy() { rebuy(2); }

void PokerTableController::rebuy(int count) {
  auto table = currentTable();
  if (!table || !table->summary.tournamentID) return;
  engine::Socket::shared().tournamentRebuy(*table->summary.tournamentID, table->tableID, count == 2);
}

void PokerTableController::showReEntryQuestion() {
  auto table = currentTable();
  if (!table) return;
  std::weak_ptr<engine::ActiveTableModel> weakTable = table;
  const std::string title = engine::clean("LABEL.REENTRY") + "?";
  std::vector<viewlayer::QelAlertView::Button> buttons{{engine::clean("BUTTON.CANCEL"), true, {}},
                                                       {engine::clean("LABEL.REENTRY"), false, [weakTable] {
                                                          auto t = weakTable.lock();
                                                          if (t && t->summary.tournamentID)
                                                            engine::Socket::shared().toggleRegistrationForTournamentID(
                                                                *t->summary.tournamentID, true, 100);
                                                        }}};
  auto alert = viewlayer::QelAlertView::create(title, table->summary.reEntryText(), 30.0, std::move(buttons));
  auto main = viewlayer::mainWindow();
  ui::Window* window = main ? main.get() : (isViewLoaded() ? view()->window() : nullptr);
  if (window) alertManager().showAlertView(alert, window);
  reEntryAlert_ = alert;
}

void PokerTableController::askRabbitTapped() {
  auto table = currentTable();
  if (!table) {
    engine::Analytics::addBreadcrumb("[EVENT] - Tried askRabbitTapped with no active table");
    return;
  }
  table->rabbitHuntingOffered = false;
  screen_->askRabbitHuntingButton->setHidden(!table->canAskRabbitHunting());
  if (table->game) engine::Socket::shared().askRabbitHunting(table->tableID, table->game->handNumber);
}

void PokerTableController::postBigBlindTapped() {
  auto table = currentTable();
  if (!table) return;
  table->setCanPostBigBlind(false);
  screen_->postBigBlindButton->setHidden(!table->canPostBigBlind());
  if (table->game) engine::Socket::shared().postBigBlind(table->tableID, table->game->handNumber);
}

}  // namespace app
