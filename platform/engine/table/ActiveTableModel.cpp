/*
 * Holds one table's state for the client, answers what may be shown of it, and sends the user's
 * choices through the socket. TableGame finds seats and players, and the model on top copes with
 * having no game by answering null, zero or nothing. A turn comes in through setCurrentTurn, which
 * stops the turn before it, drops a choice made in advance if it no longer fits, starts the new
 * turn and, if it is the user's own, plays that choice. A replay uses the same state but sends
 * nothing.
 */
#include "platform/engine/table/ActiveTableModel.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Localisation.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Socket.h"
#include "platform/engine/poker/HandEvaluator.h"
#include "platform/engine/table/AskQuestionPromptYesNoViewModel.h"
#include "platform/engine/table/HandStrength.h"
#include "platform/engine/table/TableRules.h"
#include "platform/runloop/RunLoop.h"

namespace engine {

namespace {
// A user with id 0 counts as nobody, the same as having no user at all.
std::optional<int64_t> myId() {
  const auto& user = SessionManager::shared().currentUser();
  if (!user || user->id == 0) return std::nullopt;
  return user->id;
}
}  // namespace

// --- TableGame ---

const Player* TableGame::userPlayer() const {
  auto id = myId();
  return id ? player(*id) : nullptr;
}

// Id 0 is refused first, so a seat that holds id 0 can't be found as if it were a player.
std::optional<int> TableGame::seatIndex(int64_t playerID) const {
  if (playerID == 0) return std::nullopt;
  for (std::size_t i = 0; i < players.size(); ++i)
    if (players[i].id == playerID) return static_cast<int>(i);
  return std::nullopt;
}

// The pointer leads into the players vector, so it must not be kept across a change to that
// vector's size.
const Player* TableGame::player(int64_t playerID) const {
  auto seat = seatIndex(playerID);
  return seat ? &players[static_cast<std::size_t>(*seat)] : nullptr;
}

Player* TableGame::mutablePlayer(int64_t playerID) {
  auto seat = seatIndex(playerID);
  return seat ? &players[static_cast<std::size_t>(*seat)] : nullptr;
}

int TableGame::playerCount() const {
  int n = 0;
  for (const auto& p : players)
    if (!p.isEmpty()) ++n;
  return n;
}

// Empty both when the user has no seat here and when none of the user's cards are known.
std::vector<Card> TableGame::myCards() const {
  const Player* me = userPlayer();
  return me ? me->knownCards() : std::vector<Card>{};
}

int64_t TableGame::totalPot() const {
  int64_t total = 0;
  for (const auto& p : pots) total += p.amount;
  return total;
}

// --- ActiveTableModel ---

ActiveTableModel::ActiveTableModel(int64_t id) : tableID(id) {
  summary.id = id;
  isReplay = id == kReplayerTableID;
}

// The turns and the question are shared pointers, so another holder may keep them alive after the
// table is gone. They are stopped here so that they don't run on without it.
ActiveTableModel::~ActiveTableModel() {
  if (currentTurn_) currentTurn_->stop();
  if (cardsReturnTurn_) cardsReturnTurn_->stop();
  if (pendingQuestion_) pendingQuestion_->stop();
}

// Makes room before adding, so the list ends at the limit at most. At exactly the limit one old
// item goes; at two over it, three go.
void ActiveTableModel::appendDealerChatItem(DealerChatItem item) {
  if (dealerChatItems.size() >= kChatHistoryLimit)
    dealerChatItems.erase(dealerChatItems.begin(), dealerChatItems.begin() + static_cast<std::ptrdiff_t>(
                                                                               dealerChatItems.size() - kChatHistoryLimit + 1));
  dealerChatItems.push_back(std::move(item));
}

// The first emoji needs no wait, since no time has been noted yet.
bool ActiveTableModel::canSendEmoji() const {
  if (!chatAllowed) return false;
  return !lastEmojiSentAt || runloop::RunLoop::main().now() - *lastEmojiSentAt >= kEmojiInterval;
}

// Notes the moment from which canSendEmoji measures its interval. It doesn't check the interval
// itself.
void ActiveTableModel::sendEmoji(int) { lastEmojiSentAt = runloop::RunLoop::main().now(); }

std::optional<int> ActiveTableModel::playerIndex(int64_t playerID) const {
  if (!game || playerID == 0) return std::nullopt;
  for (std::size_t i = 0; i < game->players.size(); ++i)
    if (game->players[i].id == playerID) return static_cast<int>(i);
  return std::nullopt;
}

void ActiveTableModel::appendChatMessage(TableChatMessage message) {
  if (chatMessages.size() >= kChatHistoryLimit)
    chatMessages.erase(chatMessages.begin(),
                       chatMessages.begin() + static_cast<std::ptrdiff_t>(chatMessages.size() - kChatHistoryLimit + 1));
  chatMessages.push_back(std::move(message));
}

// Null for a seat out of range and also for an empty one, so callers needn't test isEmpty
// themselves.
const Player* ActiveTableModel::player(int seat) const {
  if (!game || seat < 0 || static_cast<std::size_t>(seat) >= game->players.size()) return nullptr;
  const Player& p = game->players[static_cast<std::size_t>(seat)];
  return p.isEmpty() ? nullptr : &p;
}

double ActiveTableModel::myChips() const {
  const Player* me = myPlayer();
  return me ? me->chips : 0;
}

// The table's own seat layout wins if it has a value from 0 to 9 for this seat; otherwise the seat
// number itself gives the place.
CellPosition ActiveTableModel::cellPosition(int seat) const {
  const auto& positions = summary.seatPositions;
  if (seat >= 0 && static_cast<std::size_t>(seat) < positions.size()) {
    int p = positions[static_cast<std::size_t>(seat)];
    if (p >= 0 && p <= 9) return static_cast<CellPosition>(p);
  }
  // The second remainder brings negative seats into range: 12 gives 2, and -1 gives 9.
  return static_cast<CellPosition>(((seat % 10) + 10) % 10);
}

// --- Variant and card display ---

Variant2 ActiveTableModel::variant() const {
  // In a mixed game the variant being dealt comes before the table's general one. A number that
  // can't be read falls back to holdem.
  if (summary.mixedDetails)
    if (auto v = summary.mixedDetails->variant()) return *v;
  return variant2FromServerNumber(summary.variant).value_or(Variant2::holdem);
}

bool ActiveTableModel::prefersSmallCards() const { return holeCardCount(variant()) >= 5; }

// Cards on a second board are enough on their own, even when the table's settings don't announce a
// double board.
bool ActiveTableModel::potsBesideBoard() const {
  bool doubleBoard = summary.mixedDetails ? summary.mixedDetails->isDoubleBoard() : summary.isDoubleBoard;
  return doubleBoard || (game && !game->communityT2Cards.empty());
}

bool ActiveTableModel::usesUnitDisplay() const { return summary.displayUnit > 0; }

std::optional<ChipMoneyDisplayer::DisplayType> ActiveTableModel::chipDisplayType() const {
  if (usesUnitDisplay()) return ChipMoneyDisplayer::DisplayType::withUnitNumber(summary.displayUnit);
  return ChipMoneyDisplayer::DisplayType::money();
}

// --- Players ---

bool ActiveTableModel::isMuted(int64_t playerID) const {
  return std::find(mutedPlayers_.begin(), mutedPlayers_.end(), playerID) != mutedPlayers_.end();
}

void ActiveTableModel::setMuted(int64_t playerID, bool muted) {
  // Removing first keeps an id in the list at most once, however often it is muted.
  std::erase(mutedPlayers_, playerID);
  if (muted && playerID != 0) mutedPlayers_.push_back(playerID);
}

std::optional<StatusNote> ActiveTableModel::statusNote(const Player& player) const {
  if (player.isEmpty()) return std::nullopt;
  // A running disconnection protection comes before the status, so a disconnected player who is
  // also away shows as disconnected. Once the time is up, the status decides again.
  if (auto protection = disconnectionProtection(player.id)) return StatusNote{clean("STATUSNOTE.DISCONNECTED")};
  switch (player.status) {
    // A seat writes its own sit-out text for a player who sits out; a note would hide it.
    case PlayerStatus::sittingOut:
      return std::nullopt;
    case PlayerStatus::sitOutNextHand:
    case PlayerStatus::sitOutNextBigBlind:
      return StatusNote{clean("STATUSNOTE.SITTINGOUT")};
    case PlayerStatus::away:
      return StatusNote{clean("STATUSNOTE.AWAY")};
    case PlayerStatus::noChips:
      return StatusNote{clean("STATUSNOTE.BUYINGCHIPS")};
    case PlayerStatus::waitingForBigBlind:
      return StatusNote{clean("STATUSNOTE.WAITINGBB")};
    case PlayerStatus::playing:
    case PlayerStatus::watching:
    case PlayerStatus::none:
      return std::nullopt;
  }
  return std::nullopt;
}

// The tournament's record of the player goes before the seat's own count, which serves only when
// there is no such record.
int ActiveTableModel::rebuysUsed(int64_t playerID) const {
  if (const TournamentPlayer* t = tournamentPlayer(playerID)) return t->rebuysUsed;
  const Player* p = game ? game->player(playerID) : nullptr;
  return p ? p->rebuysUsed : 0;
}

bool ActiveTableModel::hasReachedRebuyThreshold(int64_t playerID) const {
  // An allowance of 0 or less never counts as reached.
  if (!isTournament || !summary.rebuy || summary.rebuysAllowed <= 0) return false;
  return rebuysUsed(playerID) >= summary.rebuysAllowed;
}

// Draw counts of 3 and then 1 give "3 | 1", with the 1 set apart. Nothing is returned before the
// player's first draw.
std::optional<StyledText> ActiveTableModel::generateTrippleDrawString(int64_t playerId) const {
  if (!isTripleDraw || !game) return std::nullopt;
  const Player* p = game->player(playerId);
  if (!p || p->drawCounts.empty()) return std::nullopt;
  StyledText out;
  for (std::size_t i = 0; i < p->drawCounts.size(); ++i) {
    if (i > 0) out.append(" | ");
    // The latest draw stands out.
    out.append(std::to_string(p->drawCounts[i]), i + 1 == p->drawCounts.size());
  }
  return out;
}

std::optional<DisconnectionProtection> ActiveTableModel::disconnectionProtection(int64_t playerID) const {
  const Player* p = game ? game->player(playerID) : nullptr;
  if (!p || !p->disconnectedUntil) return std::nullopt;
  double left = *p->disconnectedUntil - runloop::RunLoop::main().now();
  if (left <= 0) return std::nullopt;
  // Rounds up, so 4.2 left shows as 5 and the count doesn't reach 0 while protection still runs.
  // The tiny subtraction keeps floating-point noise just above 5 from showing as 6.
  return DisconnectionProtection{static_cast<int>(std::ceil(left - 1e-9))};
}

const TournamentPlayer* ActiveTableModel::tournamentPlayer(int64_t id) const {
  return tournamentInfo ? tournamentInfo->player(id) : nullptr;
}

Currency ActiveTableModel::bountyCurrency() const { return Currency::withId(summary.currencyId); }

bool ActiveTableModel::bountyFlag(int64_t playerID) const {
  const TournamentPlayer* t = tournamentPlayer(playerID);
  return isTournament && summary.bounty && t && t->bountyWon > 0;
}

// Missing details mean no bounty tournament or no record of the player. A player who has won
// nothing still gets details, unlike in bountyFlag.
std::optional<BountyDetails> ActiveTableModel::bountyDetails(int64_t playerID) const {
  if (!isTournament || !summary.bounty) return std::nullopt;
  const TournamentPlayer* t = tournamentPlayer(playerID);
  if (!t) return std::nullopt;
  return BountyDetails{static_cast<double>(t->bounty), static_cast<double>(t->bountyWon),
                       static_cast<int>(t->allEarnedSpells.size())};
}

// --- Hand strength ---

StyledText ActiveTableModel::handStrengthDetail() const {
  if (!showsStrengthDetail()) return {};
  auto hand = userHand(*this);
  return hand ? handCards(*hand) : StyledText{};
}

// Marks the hand and stage in which an advance choice was made, so setCurrentTurn can tell when it
// has gone stale.
std::pair<int64_t, int> ActiveTableModel::bettingScope() const {
  return {game ? game->handNumber : 0, static_cast<int>(status)};
}

void ActiveTableModel::setCurrentTurn(std::shared_ptr<PlayerTurnChange> turn) {
  // The same turn object may be set again, and then it must not be stopped.
  if (currentTurn_ && currentTurn_ != turn) currentTurn_->stop();
  // The time bank, or the table's picture sent again, replaces the user's running turn: what was
  // done on it stays done. The player's next turn comes after something happened at the table,
  // so its betting picture differs: that one is new.
  bool acted = turn && currentTurn_ && currentTurn_ != turn && currentTurn_->hasActed() &&
               currentTurn_->playerID() == turn->playerID() && currentTurn_->betting() == turn->betting();
  // Whether the old turn was acted on had to be read above, because this line lets go of it.
  currentTurn_ = std::move(turn);
  if (!currentTurn_) return;
  if (acted) currentTurn_->markActed();
  auto scope = bettingScope();
  PreBetStore& store = *preBetStore_;
  auto none = static_cast<uint8_t>(PreBetAction::none);
  // A choice from another hand or stage is dropped. It is cleared in place, so holders of the same
  // store see it go.
  if (store.action != none && store.scope != scope) store = PreBetStore{};
  currentTurn_->useStore(preBetStore_, scope);
  if (store.action != none && currentTurn_->betting()) {
    auto chosen = static_cast<PreBetAction>(store.action);
    const Player* me = myPlayer();
    int64_t toMatch = currentTurn_->betToMatch();
    double myBet = me ? me->betAmount : 0;
    // A check fails once there is more to match than the user has bet, and a call holds only for
    // the amount it was chosen at: a call of 200 is dropped when the bet becomes 600. The fold and
    // "any" choices survive a raise.
    bool raisedInFront = (chosen == PreBetAction::check && static_cast<double>(toMatch) > myBet) ||
                         (chosen == PreBetAction::call && toMatch != store.amount);
    if (raisedInFront) store = PreBetStore{};
  }
  currentTurn_->start();
  // The stale checks above must come first, since this sends the choice. A turn already acted on
  // is skipped, so a replaced turn doesn't send a second action.
  if (currentTurn_->isOwnTurn() && !currentTurn_->hasActed()) playPreBetAction(*currentTurn_);
}

// The choice is cleared before anything else can fail, so it is played at most once. If no action
// comes of it, the turn stays open for the user to decide.
void ActiveTableModel::playPreBetAction(PlayerTurnChange& turn) {
  auto chosen = static_cast<PreBetAction>(preBetStore_->action);
  if (chosen == PreBetAction::none || isReplay) return;
  *preBetStore_ = PreBetStore{};
  auto model = PlayerTurnChangeModel::from(turn);
  if (!model) return;
  bool canCheck = model->callAmount == 0;
  std::optional<std::pair<BidType, int64_t>> action;
  switch (chosen) {
    case PreBetAction::callAny:
      action = {canCheck ? BidType::check : BidType::call, 0};
      break;
    case PreBetAction::raiseAny:
      // Goes in at the lowest amount allowed. When no bet or raise is possible, it becomes a check
      // if that is free, or else a call.
      if (model->canBetOrRaise())
        action = {model->raises ? BidType::raise : BidType::bet, model->lowest()};
      else
        action = {canCheck ? BidType::check : BidType::call, 0};
      break;
    case PreBetAction::fold:
    case PreBetAction::checkFold:
      // Even a plain fold becomes a check when there is nothing to call.
      action = {canCheck ? BidType::check : BidType::fold, 0};
      break;
    case PreBetAction::check:
      // With something to call, no action is set, so a check never turns into a call or a fold.
      if (canCheck) action = {BidType::check, 0};
      break;
    case PreBetAction::call:
      action = {canCheck ? BidType::check : BidType::call, 0};
      break;
    case PreBetAction::none:
      break;
  }
  if (!action) return;
  // Marked before sending, so that setCurrentTurn carries the mark over if this turn is replaced.
  turn.markActed();
  Socket::shared().sendTableAction(tableID, static_cast<int>(action->first), action->second);
}

std::optional<PlayerTurnChangeModel> ActiveTableModel::turnModel() const {
  if (!currentTurn_) return std::nullopt;
  return PlayerTurnChangeModel::from(*currentTurn_);
}

bool ActiveTableModel::isPreFlop() const {
  // The turn's own street goes before the table's status, which is used only when there is no turn
  // to read.
  if (auto m = turnModel()) return m->street == 0;
  return status == GameStatusType::preFlop;
}

bool ActiveTableModel::isPotLimit() const { return summary.limit == 2; }

// Gives the user's player while choices in advance may be offered: another player's turn is
// running, and the user holds cards and chips and is still in the hand. Otherwise null.
const Player* ActiveTableModel::preBetOfferPlayer() const {
  if (isReplay || !game || !currentTurn_ || currentTurn_->isOwnTurn()) return nullptr;
  const Player* me = game->userPlayer();
  if (!me || me->chips <= 0) return nullptr;
  if (!me->cards || me->cards->empty()) return nullptr;
  // Out of the hand, or not playing it.
  using S = PlayerStatus;
  if (me->isFolded || me->status == S::sittingOut || me->status == S::away || me->status == S::noChips ||
      me->status == S::watching)
    return nullptr;
  return me;
}

void ActiveTableModel::setCurrentCardsReturnTurn(std::shared_ptr<PlayerTurnCardsReturnChange> turn) {
  if (cardsReturnTurn_ && cardsReturnTurn_ != turn) cardsReturnTurn_->stop();
  cardsReturnTurn_ = std::move(turn);
  if (cardsReturnTurn_) cardsReturnTurn_->start();
}

void ActiveTableModel::setPendingQuestion(std::shared_ptr<AskQuestionPromptYesNoViewModel> question) {
  // Setting the same question again leaves its countdown alone and doesn't call the listener.
  if (pendingQuestion_ == question) return;
  // The question before stops counting down: one timer per table.
  if (auto before = std::exchange(pendingQuestion_, std::move(question))) before->stop();
  if (onQuestionChanged) onQuestionChanged(pendingQuestion_);
}

void ActiveTableModel::showCards(bool show) {
  if (isReplay) return;
  Socket::shared().sendShowCards(tableID, show);
}

// From here to bountyText, each method hands the whole model to the function of the same name in
// rules, so a condition or text is changed there.
bool ActiveTableModel::showsDrawDetail() const { return rules::showsDrawDetail(*this); }
bool ActiveTableModel::showsPotAmount() const { return rules::showsPotAmount(*this); }
bool ActiveTableModel::showsChat() const { return rules::showsChat(*this); }
bool ActiveTableModel::showsTipDealer() const { return rules::showsTipDealer(*this); }
bool ActiveTableModel::canAddChips() const { return rules::canAddChips(*this); }
bool ActiveTableModel::showsSitoutButton() const { return rules::showsSitoutButton(*this); }
bool ActiveTableModel::showsBattleshipToggle() const { return rules::showsBattleshipToggle(*this); }
bool ActiveTableModel::canPostBigBlind() const { return rules::canPostBigBlind(*this); }
bool ActiveTableModel::canAskRabbitHunting() const { return rules::canAskRabbitHunting(*this); }
bool ActiveTableModel::showsCurrentHand() const { return rules::showsCurrentHand(*this); }
bool ActiveTableModel::showsPreviousHand() const { return rules::showsPreviousHand(*this); }
bool ActiveTableModel::showsWaitingList() const { return rules::showsWaitingList(*this); }
bool ActiveTableModel::showsStrengthDetail() const { return rules::showsStrengthDetail(*this); }
std::string ActiveTableModel::potText() const { return rules::potText(*this); }
std::string ActiveTableModel::blindAndNameText() const { return rules::blindAndNameText(*this); }
std::pair<std::string, std::string> ActiveTableModel::titleAndBlinds() const { return rules::titleAndBlinds(*this); }
std::string ActiveTableModel::handStrengthText() const { return rules::handStrengthText(*this); }
std::string ActiveTableModel::noFundsText() const { return rules::noFundsText(*this); }
std::optional<std::string> ActiveTableModel::bountyText() const { return rules::bountyText(*this); }

// Leaves the indexes sorted and without repeats: 3, -1, 1, 3 becomes 1, 3. The sort must come
// before unique, which removes only neighbouring repeats.
void ActiveTableModel::setSelectedDrawCards(std::vector<int> indexes) {
  std::erase_if(indexes, [](int i) { return i < 0; });
  std::sort(indexes.begin(), indexes.end());
  indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
  drawUIState.selectedIndexes = std::move(indexes);
}

// No list and an empty list differ: no list withdraws the advance choice, while an empty one is a
// choice to keep all cards.
void ActiveTableModel::setPreCheckDraw(std::optional<std::vector<int>> indexes) {
  if (!indexes) {
    drawUIState.preCheck = DrawUIState::PreCheck::cleared;
    drawUIState.preCheckIndexes.clear();
    preDrawAction = PreDrawAction::none;
    return;
  }
  drawUIState.preCheckIndexes = *indexes;
  drawUIState.preCheck = indexes->empty() ? DrawUIState::PreCheck::empty : DrawUIState::PreCheck::indexes;
  preDrawAction = indexes->empty() ? PreDrawAction::standPat : PreDrawAction::discardSelected;
}

void ActiveTableModel::finishDraw() {
  // Sent before the reset below, which wipes the selected indexes. A replay or a table without a
  // game skips the sending but is still reset.
  if (!isReplay && game) Socket::shared().sendReturnCards(tableID, game->handNumber, drawUIState.selectedIndexes);
  drawUIState = DrawUIState{};
  preDrawAction = PreDrawAction::none;
  draws = false;
}

}  // namespace engine
