#pragma once
// One open table as the engine keeps it: the lobby entry it came from, the game state the room
// sent (seats, board, pots, hand numbers), the running turns, the user's status, the money
// offers and the draw chooser. The screens look it up through TableManager::table(forID:) when
// they act and never keep it; the engine updates it before it tells them to look (see
// TableWire.h). The HUD's flags and texts are the rules of TableRules.h applied to this state.
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/ChipMoneyDisplayer.h"
#include "platform/engine/LobbyTable.h"
#include "platform/engine/StyledText.h"
#include "platform/engine/TournamentInfo.h"
#include "platform/engine/Variant2.h"
#include "platform/engine/table/PlayerTurn.h"
#include "platform/engine/table/PlayerTurnChangeModel.h"
#include "platform/engine/table/TableTypes.h"

namespace engine {

inline constexpr int64_t kReplayerTableID = -11;

// The game state the room sent; absent from the model until the table's data arrived.
class TableGame {
 public:
  explicit TableGame(int64_t tableID) : tableID(tableID) {}

  int64_t tableID;
  std::vector<Player> players;  // one per seat index; id 0 is an empty seat
  std::vector<Card> publicCards;
  std::vector<Card> communityT1Cards;  // run it twice: first board
  std::vector<Card> communityT2Cards;  // run it twice: second board
  std::vector<PotDetail> pots;         // main pot first, then the side pots
  int64_t handNumber = 0;
  std::optional<int64_t> previousHandNumber;
  int bountyCount = 0;
  bool hidesBreakLine = false;

  // The logged-in user's seat entry, if the user sits here.
  const Player* userPlayer() const;
  bool isSeated() const { return userPlayer() != nullptr; }
  std::optional<int> seatIndex(int64_t playerID) const;
  const Player* player(int64_t playerID) const;
  Player* mutablePlayer(int64_t playerID);
  int playerCount() const;
  std::vector<Card> myCards() const;
  int64_t totalPot() const;
};

// A line a seat shows in place of its detail: why the player is not playing right now.
struct StatusNote {
  std::string text;
  bool operator==(const StatusNote&) const = default;
};

// A disconnected player's protection: the seat is held (and its turns wait) this long.
struct DisconnectionProtection {
  int remainingTime = 0;  // whole seconds, rounded up
};

// A bounty tournament player's bounty: on the head, and won from other heads.
struct BountyDetails {
  double amount = 0;  // the bounty currency's smallest unit
  double won = 0;
  int spellsEarned = 0;
};

// A yes/no question the engine puts to the user at this table (AskQuestionPromptYesNoViewModel.h).
class AskQuestionPromptYesNoViewModel;

class ActiveTableModel {
 public:
  explicit ActiveTableModel(int64_t tableID);
  ~ActiveTableModel();
  ActiveTableModel(const ActiveTableModel&) = delete;
  ActiveTableModel& operator=(const ActiveTableModel&) = delete;

  // --- Identity and state ---
  int64_t tableID;
  LobbyTable summary;
  std::optional<TableGame> game;
  bool isTournament = false;
  bool isReplay = false;
  bool isSpectatedTournament = false;  // opened to watch a tournament, not to play
  GameStatusType status = GameStatusType::waitingForPlayers;
  Currency currency;
  // Money, or units of the summary's displayUnit where the table counts in units.
  std::optional<ChipMoneyDisplayer::DisplayType> chipDisplayType() const;
  double minimumBuyIn = 0;
  double maximumBuyIn = 0;
  std::optional<PlayerStatus> playerStatus;  // the user's
  bool isTripleDraw = false;
  bool isFixedLimit = false;
  bool isDrawRound = false;
  int breakSecondsLeft = 0;
  std::optional<std::pair<int64_t, int64_t>> mergeInfo;  // left table, joined table
  // The tournament's standings, its battleships board and the user's spell book.
  std::optional<TournamentInfo> tournamentInfo;
  std::optional<DealerStatus> dealerStatus;
  // The table's text chat, oldest first: the newest kChatHistoryLimit lines (a room that talks
  // without end must not fill the memory).
  static constexpr std::size_t kChatHistoryLimit = 500;
  std::vector<TableChatMessage> chatMessages;
  void appendChatMessage(TableChatMessage message);
  int unreadChatCount = 0;
  // The dealer's history of the table, oldest first, as long as the chat's.
  std::vector<DealerChatItem> dealerChatItems;
  void appendDealerChatItem(DealerChatItem item);
  // The room lets players chat and send emoticons at this table.
  bool chatAllowed = true;
  // An emoticon may go out now: the table allows chat and the last one sent here is at least
  // kEmojiInterval seconds old on the run loop's clock.
  static constexpr double kEmojiInterval = 3.0;
  bool canSendEmoji() const;
  // Records a sending (the interval starts again).
  void sendEmoji(int emoticonID);
  std::optional<double> lastEmojiSentAt;
  // The seat index of a player at the table; nothing for one who does not sit here.
  std::optional<int> playerIndex(int64_t playerID) const;
  bool isAddonAvailable = false;
  bool rabbitHuntingOffered = false;
  bool bigBlindPosted = false;
  std::string handStrengthKey;  // the text key of the user's best hand, from the dealer

  // --- Look-ups ---
  bool isSeated() const { return game && game->isSeated(); }
  const Player* myPlayer() const { return game ? game->userPlayer() : nullptr; }
  // The player at a seat index; nothing for an empty seat or an index out of range.
  const Player* player(int seat) const;
  double myChips() const;
  // The felt position of a seat index (summary.seatPositions; seat i at i when the room sent none).
  CellPosition cellPosition(int seat) const;

  // --- Variant and card display ---
  // The variant being dealt: a mixed table's current one, else the summary's.
  Variant2 variant() const;
  // Many hole cards (five or more) do not fit the seats at full size.
  bool prefersSmallCards() const;
  // Two boards (double board or a second run) leave no room for the pots under the board.
  bool potsBesideBoard() const;
  // Amounts in units of summary.displayUnit rather than money.
  bool usesUnitDisplay() const;

  // --- Players ---
  // The user silenced this player's chat and emoticons at this table.
  bool isMuted(int64_t playerID) const;
  void setMuted(int64_t playerID, bool muted);
  // Why the player is not playing (disconnected, sitting out from the next hand or big blind,
  // away, buying chips, waiting for the big blind); nothing while the player plays, and nothing
  // for one who simply sits out: the seat shows its own sit-out text then.
  std::optional<StatusNote> statusNote(const Player& player) const;
  // Rebuys the player made: the tournament's count, or at a cash table the chips bought after
  // busting this session.
  int rebuysUsed(int64_t playerID) const;
  // The tournament allows no more rebuys for the player.
  bool hasReachedRebuyThreshold(int64_t playerID) const;
  // Draw games: "1 | 2", the cards the player changed at each draw so far; nothing before the
  // first draw or away from a draw game.
  std::optional<StyledText> generateTrippleDrawString(int64_t playerId) const;
  // Running while the player is disconnected and protected; nothing otherwise.
  std::optional<DisconnectionProtection> disconnectionProtection(int64_t playerID) const;
  const TournamentPlayer* tournamentPlayer(int64_t id) const;
  // Bounties: in the tournament's money currency (not the chips').
  Currency bountyCurrency() const;
  // The player's head carries bounty won from others.
  bool bountyFlag(int64_t playerID) const;
  std::optional<BountyDetails> bountyDetails(int64_t playerID) const;

  // --- Turns ---
  const std::shared_ptr<PlayerTurnChange>& currentTurn() const { return currentTurn_; }
  const std::shared_ptr<PlayerTurnCardsReturnChange>& currentCardsReturnTurn() const { return cardsReturnTurn_; }
  // Installs (and starts) the turn; the one it replaces stops. nullptr clears. Every turn shares
  // the table's pre-action store. A pre-action counts only in the hand and street it was chosen
  // in; a check is dropped once a bet is to match, a call once the amount to match changed (a
  // raise in front). When the user's own turn comes with a pre-action standing, the engine
  // plays it at once (the turn is then acted on) and the store is cleared.
  void setCurrentTurn(std::shared_ptr<PlayerTurnChange> turn);
  const std::shared_ptr<PlayerTurnChange>& turn() const { return currentTurn_; }
  // The running turn's betting picture, when it carries one.
  std::optional<PlayerTurnChangeModel> turnModel() const;
  bool isPreFlop() const;
  bool isPotLimit() const;
  // The betting controls stay away for this turn: a pre-action already answered it.
  bool turnControlsHidden() const { return currentTurn_ && currentTurn_->hasActed(); }
  // Pre-actions may be offered now: the user's player, when the table is no replay, another
  // player's turn runs, and the user sits in the hand with cards and chips; else nothing.
  const Player* preBetOfferPlayer() const;
  // The store the table's turns share (tests and the pre-action controls read it).
  const std::shared_ptr<PreBetStore>& preBetStore() const { return preBetStore_; }
  void setCurrentCardsReturnTurn(std::shared_ptr<PlayerTurnCardsReturnChange> turn);

  // --- Questions ---
  // The question on the table, null when none. A new one replaces (and stops) the one before;
  // the engine takes it away (null) when it is answered or its time is up.
  const std::shared_ptr<AskQuestionPromptYesNoViewModel>& pendingQuestion() const { return pendingQuestion_; }
  std::function<void(const std::shared_ptr<AskQuestionPromptYesNoViewModel>&)> onQuestionChanged;
  void setPendingQuestion(std::shared_ptr<AskQuestionPromptYesNoViewModel> question);
  // The user's answer to the show-cards question.
  void showCards(bool show);

  // --- HUD (the rules of TableRules.h) ---
  bool showsDrawDetail() const;
  bool showsPotAmount() const;
  bool showsChat() const;
  bool showsTipDealer() const;
  bool canAddChips() const;
  bool showsSitoutButton() const;
  bool showsBattleshipToggle() const;
  bool canPostBigBlind() const;
  void setCanPostBigBlind(bool value) { bigBlindPosted = !value; }
  bool canAskRabbitHunting() const;
  bool showsCurrentHand() const;
  bool showsPreviousHand() const;
  bool showsWaitingList() const;
  bool showsStrengthDetail() const;
  std::string potText() const;
  std::string blindAndNameText() const;
  std::pair<std::string, std::string> titleAndBlinds() const;
  std::string handStrengthText() const;
  // The five cards of the user's best hand, those that make it strong and the kickers plain;
  // empty when the user holds no known cards or strength is not shown.
  StyledText handStrengthDetail() const;
  std::string noFundsText() const;
  // The user's bounty as money, without a label (the screen puts its own before it).
  std::optional<std::string> bountyText() const;

  // --- Draw chooser ---
  DrawUIState drawUIState;
  PreDrawAction preDrawAction = PreDrawAction::none;
  bool draws = false;
  const std::vector<int>& selectedDrawCards() const { return drawUIState.selectedIndexes; }
  void setSelectedDrawCards(std::vector<int> indexes);
  // Indexes chosen ahead of the draw; an empty list means stand pat, nothing clears it.
  void setPreCheckDraw(std::optional<std::vector<int>> indexes);
  // Sends the chosen cards for the running cards-return turn and resets the chooser.
  void finishDraw();

 private:
  std::pair<int64_t, int> bettingScope() const;
  void playPreBetAction(PlayerTurnChange& turn);

  std::shared_ptr<PlayerTurnChange> currentTurn_;
  std::shared_ptr<PlayerTurnCardsReturnChange> cardsReturnTurn_;
  std::shared_ptr<PreBetStore> preBetStore_ = std::make_shared<PreBetStore>();
  std::shared_ptr<AskQuestionPromptYesNoViewModel> pendingQuestion_;
  std::vector<int64_t> mutedPlayers_;
};

}  // namespace engine
