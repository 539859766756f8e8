// The game events that end a tournament for the user, put an offer or a question to the user, or
// drive the table's extras (rabbit hunting, the jackpot, the break line, the variant of a mixed
// game). Like every handler of the table they look the table up when they run and end quietly
// where something they need is missing.

#include <cmath>
#include <variant>

#include "platform/design/Colors.h"
#include "platform/engine/CurrencyDisplayer.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/RabbitHuntingPricer.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Skin.h"
#include "platform/engine/SoundManager.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/Variant2.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "table/PokerTableController.h"
#include "ui/SlidingMessage.h"

namespace app {

// Builds the popup on first use and returns the same one on later calls. The callbacks hold the
// controller weakly: the controller owns the popup and the popup owns the callbacks, so a strong
// capture would form a cycle that keeps both alive.
const std::shared_ptr<AddonRebuyPopupView>& PokerTableController::rebuyPopupView() {
  if (!rebuyPopupView_) {
    rebuyPopupView_ = ui::View::make<AddonRebuyPopupView>(view());
    auto weak = weakSelf<PokerTableController>();
    rebuyPopupView_->onRebuy = [weak] {
      if (auto self = weak.lock()) self->buyRebuy();
    };
    rebuyPopupView_->onDoubleRebuy = [weak] {
      if (auto self = weak.lock()) self->buyDoubleRebuy();
    };
    rebuyPopupView_->onAddon = [weak] {
      if (auto self = weak.lock()) self->buyAddon();
    };
  }
  return rebuyPopupView_;
}

const std::shared_ptr<JackpotPopup>& PokerTableController::jackpotWinnerPopup() {
  if (!jackpotWinnerPopup_) jackpotWinnerPopup_ = ui::View::make<JackpotPopup>(view());
  return jackpotWinnerPopup_;
}

// Works on the fields, not on the getters that create on demand, so clearing the table never
// builds a popup just to hide it. The tournament end popup is dropped whole because a finish makes
// a new one; the rebuy and jackpot popups are only hidden and serve again.
void PokerTableController::dismissTableQuestions() {
  if (askShowCardPopup_) askShowCardPopup_->hide();
  if (tournamentEndPopup_) {
    tournamentEndPopup_->hide();
    tournamentEndPopup_->removeFromSuperview();
    tournamentEndPopup_.reset();
  }
  if (rebuyPopupView_) rebuyPopupView_->hide();
  if (jackpotWinnerPopup_) jackpotWinnerPopup_->hide();
  // A null question only takes the present one down: showYesNoQuestion returns before it builds a
  // view.
  showYesNoQuestion(nullptr);
}

void PokerTableController::jackpotWon(const engine::JackpotWinInfo& info) {
  auto table = currentTable();
  // The event names its own table, so a win at another table gives neither sound nor popup here.
  if (!table || table->tableID != info.tableID) return;
  engine::SoundManager::shared().playRemoteSound(engine::Skin::shared().resourceBaseURL + info.soundPath);
  jackpotWinnerPopup()->show(info.winners, info.hideAfter, table->currency);
}

// The amount is held in the currency's smallest unit and cast to double before the division, so
// fractions survive: 250 with a divider of 100 goes to the displayer as 2.5. A free price with a
// count of 3 puts "(3 free)" after the label, and one without a count leaves the label alone.
std::string PokerTableController::rabbitHuntingTitle() {
  const std::string label = engine::clean("LABEL.RABBITHUNTING");
  const auto& price = engine::RabbitHuntingPricer::shared().price;
  if (const auto* paid = std::get_if<engine::RabbitHuntingPricer::Paid>(&price)) {
    engine::Currency currency = engine::Currency::withId(paid->currencyId);
    auto configuration = engine::CurrencyDisplayer::configuration(currency, engine::Skin::shared().currencyDisplayMode);
    return label + " " +
           engine::CurrencyDisplayer::display(static_cast<double>(paid->amount) / currency.effectiveDivider(),
                                              configuration);
  }
  // std::get throws when the variant holds anything but Free, so a further kind of price would
  // need its own branch above.
  const auto& free = std::get<engine::RabbitHuntingPricer::Free>(price);
  if (free.count) return label + "(" + std::to_string(*free.count) + " free)";
  return label;
}

void PokerTableController::rabbitHuntingAvailabilityChanged(int64_t tableID) {
  if (!isEventForThisTable(tableID)) return;
  auto table = currentTable();
  // With no table the first test already hides the button, and the null table is not dereferenced.
  screen_->askRabbitHuntingButton->setHidden(!table || !table->canAskRabbitHunting());
}

void PokerTableController::rabbitHuntingPriceChanged(int64_t tableID) {
  if (!isEventForThisTable(tableID)) return;
  // The event carries just the table's id, so the title is rebuilt from the price the shared
  // pricer holds now.
  screen_->askRabbitHuntingButton->setTitle(rabbitHuntingTitle(), design::Colors::primaryText());
  auto table = currentTable();
  screen_->askRabbitHuntingButton->setHidden(!table || !table->canAskRabbitHunting());
}

void PokerTableController::rabbitHuntingRequested(const engine::ServerMsg& msg) {
  auto table = currentTable();
  // The optional ids are tested before they are dereferenced, and the game is required because the
  // player's name comes from it.
  if (!table || !msg.tableID || *msg.tableID != table->tableID || !table->game || !msg.playerID) return;
  const engine::Player* player = table->game->player(*msg.playerID);
  if (!player) return;
  screen_->askRabbitHuntingButton->setHidden(!table->canAskRabbitHunting());
  showSlidingMessage(*view(), "Rabbit hunting requested by " + player->name, 1.5);
}

void PokerTableController::addonOffered(const engine::ServerMsg& msg) {
  if (!msg.playerID || !msg.tableID || !isEventForThisTable(*msg.tableID)) return;
  // The offer is personal: a message about another player at the same table ends here.
  if (!engine::SessionManager::shared().isMyid(*msg.playerID)) return;
  // The HUD is refreshed before the tournament test, so it updates even when no popup follows.
  updateHUD();
  auto table = currentTable();
  if (!table || !table->isTournament) return;
  // The popup is reused, so its type and summary are set anew before it is shown.
  rebuyPopupView()->setType(AddonRebuyPopupView::Type::addon, table->summary);
  rebuyPopupView()->show();
}

void PokerTableController::reEntryOffered(const engine::ServerMsg& msg) {
  if (!msg.tableID || !isEventForThisTable(*msg.tableID)) return;
  // A handler set from outside takes the offer over completely; the controller asks its own
  // question only without one.
  if (onReEntryOffered) {
    onReEntryOffered();
    return;
  }
  showReEntryQuestion();
}

void PokerTableController::tournamentFinishedForPlayer(const engine::TournamentFinishInfo& info) {
  if (!engine::SessionManager::shared().isMyid(info.playerID)) return;
  // A second finish replaces the popup still held. The old one leaves the view first, or it would
  // stay there with no field pointing to it.
  if (tournamentEndPopup_) {
    tournamentEndPopup_->hide();
    tournamentEndPopup_->removeFromSuperview();
  }
  tournamentEndPopup_ = ui::View::make<QuestionViewPopup>(
      info.title, info.text, std::vector<std::string>{engine::clean("TITLE.OK")}, view(), 240, 136);
  tournamentEndPopup_->show();
}

void PokerTableController::tournamentEnded(int64_t tournamentID) {
  auto table = currentTable();
  if (!table || table->summary.tournamentID != tournamentID) return;
  auto alert = ui::AlertController::make(engine::clean("TEXT.TOURNAMENTENDED"), std::nullopt);
  // The action may run after the controller has gone, hence the weak capture. Observing ends
  // before the window closes, so the order of the two calls matters.
  alert->addAction(ui::AlertAction::make(engine::clean("TITLE.LOBY"), ui::AlertActionStyle::defaultStyle,
                                         [weak = weakSelf<PokerTableController>()](ui::AlertAction&) {
                                           auto self = weak.lock();
                                           if (!self) return;
                                           self->removeObserving();
                                           self->closeWindow();
                                         }));
  present(alert, true);
}

void PokerTableController::breakStateChanged() {
  auto table = currentTable();
  if (!table) return;
  // A negative count passes as running here, but BreakView::update hides the view for anything
  // below 1.
  const bool running = table->isTournament && table->breakSecondsLeft != 0;
  if (table->currentTurn() || !running || (table->game && table->game->hidesBreakLine)) {
    screen_->breakView->setHidden(true);
    return;
  }
  // Refreshes the HUD only when the notice is about to appear or vanish. With 30 seconds left and
  // the view hidden, false differs from true and the HUD updates; on the next call the view is
  // visible and it does not. This must come before update, which changes the flag compared here.
  if ((table->breakSecondsLeft < 1) != screen_->breakView->isHidden()) updateHUD();
  screen_->breakView->update(table->tableID);
}

void PokerTableController::mixedVariantChanged(const engine::ServerMsg& msg) {
  if (!msg.tableID || !isEventForThisTable(*msg.tableID)) return;
  auto table = currentTable();
  // The message is only a signal: the variant itself is read from the table's summary.
  if (!table || !table->summary.mixedDetails) return;
  auto variant = table->summary.mixedDetails->variant();
  if (!variant) return;
  std::string text = engine::getStringName(*variant);
  if (table->summary.mixedDetails->isDoubleBoard()) text += ", DB";
  showSlidingMessage(*view(), text, 2.0);
}

}  // namespace app
