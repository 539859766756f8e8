#include "platform/engine/table/TableRules.h"

#include "platform/engine/Localisation.h"
#include "platform/engine/TableSettings.h"
#include "platform/engine/table/ActiveTableModel.h"
#include "platform/engine/table/HandStrength.h"

namespace engine::rules {

namespace {
bool handRunning(const ActiveTableModel& t) {
  int s = static_cast<int>(t.status);
  return s >= 1 && s <= 12 && t.status != GameStatusType::handOver;
}
bool cashTable(const ActiveTableModel& t) { return !t.isTournament && !t.isReplay; }
}  // namespace

// The status line of a draw game (which draw is running) shows while a hand of a draw game
// is on: a draw variant, the game loaded, the status between dealing and paused.
bool showsDrawDetail(const ActiveTableModel& t) { return t.isTripleDraw && t.game.has_value() && handRunning(t); }

// The pot text shows while there is something in the pots and the hand is not over (at hand
// over the chips fly to the winners instead).
bool showsPotAmount(const ActiveTableModel& t) {
  return t.game && t.game->totalPot() > 0 && t.status != GameStatusType::handOver;
}

// Chat is for live tables: not in the replayer, not at anonymous tables.
bool showsChat(const ActiveTableModel& t) { return !t.isReplay && !t.summary.isAnonymous; }

// The dealer figure (tips) shows at cash tables the user sits at, once the room sent the
// dealer's offer.
bool showsTipDealer(const ActiveTableModel& t) { return cashTable(t) && t.isSeated() && t.dealerStatus.has_value(); }

// Chips can be added at a cash table the user sits at while the stack (with the bet in front)
// is below the maximum buy-in.
bool canAddChips(const ActiveTableModel& t) {
  if (!cashTable(t) || !t.isSeated() || t.maximumBuyIn <= 0) return false;
  const Player* me = t.myPlayer();
  return me->chips + me->betAmount < t.maximumBuyIn;
}

// Sit out / back shows for a seated user, never in the replayer.
bool showsSitoutButton(const ActiveTableModel& t) { return t.isSeated() && !t.isReplay; }

// The battleships toggle shows at a tournament table whose tournament has a board.
bool showsBattleshipToggle(const ActiveTableModel& t) {
  return t.isTournament && !t.isReplay && t.tournamentInfo && t.tournamentInfo->battleship.has_value();
}

// Posting the big blind is offered to a seated user waiting for the big blind who has not
// posted it yet.
bool canPostBigBlind(const ActiveTableModel& t) {
  return t.isSeated() && !t.isReplay && t.playerStatus == PlayerStatus::waitingForBigBlind && !t.bigBlindPosted;
}

// Rabbit hunting may be asked by a seated user when the room offers it after the hand is over,
// unless the user never wants it offered.
bool canAskRabbitHunting(const ActiveTableModel& t) {
  return t.rabbitHuntingOffered && t.isSeated() && !t.isReplay && t.status == GameStatusType::handOver &&
         !TablePreferences::standard().neverRabbitHunting();
}

// The current hand's number shows once a hand was dealt.
bool showsCurrentHand(const ActiveTableModel& t) { return t.game && t.game->handNumber > 0; }

// The previous hand (for the replay) shows once there was one, outside the replayer.
bool showsPreviousHand(const ActiveTableModel& t) {
  return !t.isReplay && t.game && t.game->previousHandNumber && *t.game->previousHandNumber > 0;
}

// The waiting list shows at a cash table the user watches (not seated) when every seat is
// taken or others already wait.
bool showsWaitingList(const ActiveTableModel& t) {
  if (!cashTable(t) || t.isSeated()) return false;
  bool full = t.summary.seatCount > 0 && t.game && t.game->playerCount() >= t.summary.seatCount;
  return full || !t.summary.waitingList.empty();
}

// The hand-strength detail shows for a seated user holding known cards who has not folded.
bool showsStrengthDetail(const ActiveTableModel& t) {
  const Player* me = t.myPlayer();
  return me && !t.isReplay && !me->isFolded && !me->knownCards().empty();
}

bool offersDrawPreCheck(const ActiveTableModel& t) {
  const Player* me = t.myPlayer();
  if (!t.isTripleDraw || t.isReplay || t.isDrawRound || !me || me->isFolded || me->knownCards().empty()) return false;
  const int status = static_cast<int>(t.status);
  const int first = static_cast<int>(GameStatusType::firstDraw);
  if (status < first || status > static_cast<int>(GameStatusType::thirdDraw)) return false;
  const int drawNumber = status - first + 1;
  return static_cast<int>(me->drawCounts.size()) < drawNumber;
}

// "Pot: AMOUNT" over all pots in the table's currency; empty while the pots are empty.
std::string potText(const ActiveTableModel& t) {
  if (!t.game || t.game->totalPot() <= 0) return {};
  return clean("LABEL.POT") + ": " + formatAmount(static_cast<double>(t.game->totalPot()), t.currency);
}

// "SB/BB" of the table in its currency; empty when the blinds are unknown.
std::string blindsText(const ActiveTableModel& t) {
  if (t.summary.bigBlind <= 0) return {};
  Currency plain = t.currency;
  plain.code.clear();
  return formatAmount(static_cast<double>(t.summary.smallBlind), plain) + "/" +
         formatAmount(static_cast<double>(t.summary.bigBlind), t.currency);
}

// "NAME - BLINDS", or the name alone without blinds.
std::string blindAndNameText(const ActiveTableModel& t) {
  std::string blinds = blindsText(t);
  return blinds.empty() ? t.summary.name : t.summary.name + " - " + blinds;
}

// The navigation bar's two lines: the table's name and its blinds.
std::pair<std::string, std::string> titleAndBlinds(const ActiveTableModel& t) {
  return {t.summary.name, blindsText(t)};
}

// The user's best hand, while the strength detail shows: as the dealer named it, else as the
// game reads the cards.
std::string handStrengthText(const ActiveTableModel& t) {
  if (!showsStrengthDetail(t)) return {};
  if (!t.handStrengthKey.empty()) return clean(t.handStrengthKey);
  auto hand = userHand(t);
  return hand ? handName(*hand) : std::string();
}

// "Not enough funds" with the table's minimum buy-in.
std::string noFundsText(const ActiveTableModel& t) {
  std::string text = clean("LABEL.NOTENOUGHFUNDS");
  if (t.minimumBuyIn > 0) text += " " + clean("LABEL.MINBUYIN") + ": " + formatAmount(t.minimumBuyIn, t.currency);
  return text;
}

// "Bounty: AMOUNT" of the seated user at a bounty tournament.
std::optional<std::string> bountyText(const ActiveTableModel& t) {
  const Player* me = t.myPlayer();
  if (!t.isTournament || !t.summary.bounty || !me) return std::nullopt;
  // The screen writes its own label before it.
  return formatAmount(me->bounty, t.bountyCurrency());
}

}  // namespace engine::rules
