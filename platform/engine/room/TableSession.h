#pragma once
// One cash table of the room while somebody plays or watches there: the seats with their
// stacks and statuses, the connections that watch, the waiting list, the running hand and the
// clocks of the turn. It deals HandEngine hands one after another and tells every watcher what
// happens as "table.event" messages (the order is in Dealer.h). Bots sit at it too (BotPlayers).
//
// The session keeps its own picture of the hand as the watchers have been told it (`view` in
// each seat, the board and the pots): the engine runs ahead to the end of a betting round at
// once, the session publishes its event log step by step with pauses on the run loop's clock.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Transport.h"
#include "platform/engine/poker/HandEngine.h"
#include "platform/engine/room/BadBeatJackpot.h"
#include "platform/engine/room/LobbyEntry.h"
#include "platform/engine/room/Random.h"
#include "platform/engine/room/RoomAnswer.h"
#include "platform/engine/room/TableChat.h"
#include "platform/engine/table/TableWire.h"
#include "platform/foundation/Json.h"
#include "platform/runloop/Cancellable.h"
#include "platform/runloop/RunLoop.h"

namespace engine {
enum class GameStatusType : int;
}

namespace engine::room {

class Purse;
class HandHistoryStore;

class BotNames;

// Clocks and pauses of the dealer, in seconds of the run loop's clock.
struct DealerTiming {
  double turnSeconds = 15;      // the turn clock
  double timeBankSeconds = 30;  // each player's time bank, used up over the session
  double startPause = 1.0;      // from enough players to the first handReset
  double nextHandPause = 2.0;   // from tableCleared to the next handReset
  double collectPause = 0.5;    // after the bets are collected
  double streetPause = 0.8;     // after each street's cards
  double resultPause = 1.5;     // after each pot's result
  double endPause = 2.0;        // from the hand's end to tableCleared
  double buyInSeconds = 60;     // a new seat must buy chips within this
  double botThinkMin = 0.8, botThinkMax = 3.0;
  double slowBotShare = 0.25;                     // bots that sometimes take long
  double slowTimeBankChance = 0.04;               // a slow bot's decision reaching into its time bank
  double slowTimeoutChance = 0.01;                // a slow bot letting the clock run out
  double botJoinChance = 0.2;                     // after a hand, a bot sits down in a free seat
  double quietSeconds = 8;                        // a table without a game gets a bot (when a seat is free) this often
  int botSamples = 60;                            // the bots' Monte Carlo deals per decision
  double botStraddleChance = 0.15;                // a bot left of the big blind straddles, where the table allows it
  double botDisconnectChance = 0.02;              // after a hand, a bot loses its connection for a while
  double disconnectMin = 10, disconnectMax = 45;  // how long it stays away
  double protectionSeconds = 30;                  // how long a disconnected player's seat is protected
  double botRunTwiceShare = 0.7;                  // bots that agree to run it twice
  double botChatChance = 0.15;                    // after a hand, a bot says something (TableChat.h)
  bool waitForBigBlind = true;                    // a player buying in between the blinds waits for the big blind
  double runItTwiceSeconds = 10;                  // to answer the run-it-twice question
  double botRunTwiceYes = 0.9;                    // bots asked that say yes
  // Tours and tests: every bot puts its whole stack in, save one whose stack covers everyone
  // still in the hand, which calls or checks (its shove would only come back unmatched).
  bool botsShove = false;
  double botCompleteChance = 0.1;  // a stud bot with nothing to complete on completes anyway
};

// What the room knows of a player who sits down: the picture, the flag, the run-it-twice
// default (R2TState's numbers).
struct SeatProfile {
  std::string avatar;   // the skin's avatar picture, "avatar_01"; the picture server serves it
  std::string country;  // "mt"
  int r2t = 0;
};

// The user-visible status codes of a seat (the client's PlayerStatus).
namespace seat_status {
constexpr int playing = 1, sittingOut = 2, waitingForBigBlind = 3, sitOutNextHand = 4, noChips = 6, watching = 7,
              sitOutNextBigBlind = 8;
}

class TableSession : public std::enable_shared_from_this<TableSession> {
 public:
  struct Shared {
    DealerTiming* timing = nullptr;
    BotNames* botNames = nullptr;
    double answerDelay = 0.02;
    std::function<void(std::int64_t tableId)> lobbyChanged;  // seats or waiting list changed
    std::int64_t* nextBotId = nullptr;
    double wallClockAtZero = 0;
    runloop::RunLoop* loop = nullptr;                            // the room's; the main loop when none
    std::function<SeatProfile(std::int64_t account)> profileOf;  // signed-in players
    // The viewer keeps a note on the player of that name.
    std::function<bool(std::int64_t viewer, const std::string& name)> hasNote;
    // The players' money: a cash buy-in is taken from it and a seat's chips go back to it when
    // the seat is given up (chips are the currency's smallest units). None: chips are free.
    Purse* purse = nullptr;
    std::string pictureBaseURL;  // "http://127.0.0.1:PORT/", or empty without a picture server
    // Keeps every finished hand of the signed-in players; none: nothing is kept.
    HandHistoryStore* history = nullptr;
    // The signed-in player's own settings on the account: mucking a losing hand at showdown,
    // and posting a stud bring-in without being asked (for the stud dealer's bring-in to read).
    std::function<bool(std::int64_t account)> autoMucks;
    std::function<bool(std::int64_t account)> autoBringsIn;
  };

  // A new dealer comes to the table this often.
  static constexpr int kHandsPerDealer = 25;
  static constexpr int kDealerFigures = 21;
  static constexpr int kDealerLevels = 5;

  struct SeatView {  // what the watchers have been told of the seat during the hand
    bool dealtIn = false;
    poker::Chips bet = 0;
    bool folded = false, allIn = false;
    std::vector<poker::Card> cards;
    std::vector<bool> faceUp;     // stud: the cards everybody sees
    std::vector<int> drawCounts;  // draw games: cards changed at each draw so far
    bool shown = false;
  };
  struct Seat {
    std::int64_t playerId = 0;  // 0: free
    std::string name;
    bool bot = false;
    poker::Chips stack = 0;
    int status = seat_status::noChips;
    int timeouts = 0;  // turns in a row the clock ran out
    double timeBank = 0;
    bool leaving = false;           // leaves when the hand is over; folds when its turn comes
    poker::Chips pendingChips = 0;  // bought during a hand, added after it
    bool slow = false;              // bots
    int handsLeft = 0;              // bots: hands before they leave
    std::string avatar, country;
    bool rock = false, pro = false;  // the room's marks (bots only)
    int r2t = 0;                     // run it twice: 0 agrees, 1 declines, 2 asks
    bool straddle = false;           // the player straddles when left of the big blind
    double disconnectedUntil = 0;    // room time the player comes back; 0: connected
    double protectedUntil = 0;       // room time the seat's protection ends
    std::optional<double> callTimeAcceptedAt;
    bool callTimeCompleted = false;
    bool postedBigBlind = false;  // waiting for the big blind, posted it: dealt in next hand
    SeatView view;
    bool free() const { return playerId == 0; }
  };

  // The session holds its row: a table closed and taken off the lobby is still whole for the
  // session's last moments.
  TableSession(std::shared_ptr<LobbyEntry> entry, Shared shared, std::uint64_t seed);
  ~TableSession();

  // A tournament table: its tournament seats and moves the players with their stacks, sets each
  // hand's blinds and hears of each hand's end (with the hand, before the next one is scheduled).
  // Nobody buys chips, takes a seat, leaves it or waits for one; bots neither come nor go by
  // themselves; every seat with chips is dealt in (a player away is folded by the clock).
  struct TournamentHooks {
    std::int64_t tournamentId = 0;
    std::function<poker::Stakes()> stakes;  // of the next hand
    std::function<bool()> mayDeal;          // false on a break, or when the tournament is over
    std::function<void(TableSession&, const poker::HandEngine&)> handEnded;
    // The last word on the next hand's seats before it is dealt (spells in force).
    std::function<void(TableSession&, poker::HandConfig&)> configureHand;
  };
  void makeTournamentTable(TournamentHooks hooks);
  bool isTournamentTable() const { return tournament_.has_value(); }
  std::int64_t tournamentId() const { return tournament_ ? tournament_->tournamentId : 0; }
  // Seats a tournament player with its chips in a free seat (dealt in from the next hand).
  void seatTournamentPlayer(int index, std::int64_t playerId, std::string name, bool bot, poker::Chips stack);
  // Takes the player and its chips off the table (a move or an elimination); the chips, 0 when
  // not seated. A player in the running hand is not taken (-1): its chips are in play.
  poker::Chips removeTournamentPlayer(std::int64_t playerId);
  // Rebuys and add-ons: in the middle of a hand the player plays, after it.
  void addTournamentChips(std::int64_t playerId, poker::Chips chips);
  // Deals the next hand when it may (after a break, after players were seated).
  void resumeTournament();
  // Bounty spells at a tournament table (TableSessionSpells.cpp). Seconds added to the seat's
  // time bank; false when the player does not sit here.
  bool addTimeBank(std::int64_t playerId, double seconds);
  // Chips from one seat's stack to another's, both told at once; refused (false, nothing moved)
  // while either plays the running hand, or for more than the giver has.
  bool moveTournamentChips(std::int64_t from, std::int64_t to, poker::Chips chips);
  // A push to every watcher, made for each (null: that watcher hears nothing).
  void pushToWatchers(const std::function<std::optional<RoomEvent>(std::optional<std::int64_t> account)>& eventFor);
  // The tournament is over for this table: watchers hear "tableClosed" and it deals no more.
  void closeTournamentTable();
  // The room takes the cash table off its lobby: watchers hear "tableClosed", nobody is dealt
  // in again and the clocks stop.
  void closeCashTable();
  // Lets a connection watch without a request (the user seated by the tournament).
  void addWatcher(const std::shared_ptr<RoomConnection>& link, std::int64_t account);
  // The whole picture of the table as the connection's watcher sees it; null when it does not watch.
  foundation::Json stateFor(const RoomConnection* link) const;

  // Seats the lobby's bots (and tops them up) and starts dealing when enough sit in.
  void start();

  // The requests of one connection (identified by its link and, when signed in, account).
  RoomAnswer join(const std::shared_ptr<RoomConnection>& link, std::optional<std::int64_t> account,
                  const std::string& name, const std::optional<std::string>& password);
  RoomAnswer details(const std::shared_ptr<RoomConnection>& link);
  RoomAnswer takeSeat(const std::shared_ptr<RoomConnection>& link, std::int64_t account, const std::string& name,
                      int seat);
  RoomAnswer buyChips(std::int64_t account, poker::Chips amount);
  RoomAnswer changeStatus(std::int64_t account, int status);
  RoomAnswer leave(const RoomConnection* link, std::optional<std::int64_t> account);
  RoomAnswer waitingList(const std::shared_ptr<RoomConnection>& link, std::int64_t account, const std::string& name,
                         bool join);
  // Starts the call-time clock of the player's seat (call-time tables only).
  RoomAnswer acceptCallTime(std::int64_t account);
  // The seated player's choices for this table (TableSessionSettings.cpp): run it twice (the
  // menu's 1 on, 0 off, 2 ask) and straddling; refused where the table offers neither.
  RoomAnswer setRunItTwice(std::int64_t account, int menuValue);
  RoomAnswer setStraddle(std::int64_t account, bool on);
  // The answer to the run-it-twice question (TableSessionRunItTwice.cpp); refused when the
  // player is not asked, or answered already.
  RoomAnswer answerRunItTwice(std::int64_t account, bool runTwice);
  // Whether the running hand waits for run-it-twice answers.
  bool asksRunItTwice() const { return runItTwiceVote_.has_value(); }
  // The answer to the show-cards question: the cards turn face up while the hand's result shows.
  RoomAnswer showCards(std::int64_t account, bool show);
  // After a hand won before the board was out, a seated player may see the cards that would
  // have come (TableSessionExtras.cpp): free for the first kFreeRabbitLooks, then a big blind
  // from the balance. The table's chips do not move.
  static constexpr int kFreeRabbitLooks = 3;
  RoomAnswer askRabbitHunting(std::int64_t account, std::int64_t handNumber);
  // A player waiting for the big blind posts it now and is dealt in from the next hand.
  RoomAnswer postBigBlind(std::int64_t account, std::int64_t handNumber);
  int rabbitLooksLeft(std::int64_t account) const;
  // Takes the bot's connection away for `seconds` (its seat is protected meanwhile).
  void disconnectBot(int index, double seconds);
  // action: a BidType code; amount: the street total for bets and raises.
  RoomAnswer act(std::int64_t account, int bidType, poker::Chips amount);
  // Draw games (TableSessionDraw.cpp): the player's draw, the positions of the cards it changes
  // (none: stands pat); refused when it is not the player's draw of that hand.
  RoomAnswer returnCards(std::int64_t account, std::int64_t handNumber, const std::vector<int>& positions);
  bool drawOpen() const { return drawOpen_; }
  void connectionClosed(const RoomConnection* link);
  // A watcher's chat line or emoticon (TableSessionChat.cpp; the rules in TableChat.h).
  RoomAnswer chat(std::int64_t account, const std::string& name, const std::string& text);
  RoomAnswer sendEmoticon(std::int64_t account, const std::string& name, int emoticonId);

  std::int64_t id() const { return entry_.id; }
  const LobbyEntry& entry() const { return entry_; }
  const std::vector<Seat>& seats() const { return seats_; }
  const poker::HandEngine* hand() const { return hand_.get(); }
  bool turnOpen() const { return turnOpen_; }
  std::int64_t handNumber() const { return handNumber_; }
  std::int64_t handsPlayed() const { return handsPlayed_; }
  int status() const { return status_; }
  // Hands whose told stacks did not match the dealt ones (always 0 unless something is wrong).
  std::size_t accountingErrors() const { return accountingErrors_; }
  // The table's bad-beat jackpot (cash tables, from the first hand on; BadBeatJackpot.h).
  const BadBeatJackpot* jackpot() const { return jackpot_ ? &*jackpot_ : nullptr; }
  BadBeatJackpot* mutableJackpot() { return jackpot_ ? &*jackpot_ : nullptr; }
  std::size_t watcherCount() const { return watchers_.size(); }
  // Who waits for a seat, first come first served: the user's account, or a bot (no account).
  struct Waiter {
    std::optional<std::int64_t> account;
    std::string name;
  };
  const std::vector<Waiter>& waiting() const { return waiting_; }
  // Chips on the table: stacks plus what is in the middle (constant during a hand).
  poker::Chips chipsInPlay() const;
  // Whether the dealer deals the table: a cash table of a variant it knows, whose seats the
  // variant's deck can serve all at once. Players at pineapple tables throw away their lowest
  // card before the flop (bots choose theirs). Seven-card stud and 2-7 triple draw are dealt
  // fixed limit (StudStreets.cpp, DrawStreets.cpp); a stud seat's up cards are seen by every
  // watcher.
  static bool deals(const LobbyEntry& entry);
  // The hand engine's variant of a lobby variant number; none for one the dealer does not deal.
  static std::optional<poker::Variant> pokerVariantOf(int lobbyVariant);

  // Events are collected while a request is answered and sent just after its reply.
  void beginRequest() { ++deferDepth_; }
  void endRequest();

 private:
  struct Watcher {
    std::weak_ptr<RoomConnection> link;
    const RoomConnection* key = nullptr;
    std::optional<std::int64_t> account;
  };
  struct Outgoing {
    std::weak_ptr<RoomConnection> link;
    RoomEvent event;
  };
  enum class TurnField { none, set, clear };

  Seat* seatOf(std::int64_t account);
  int seatIndexOf(std::int64_t playerId) const;
  Watcher* watcher(const RoomConnection* key);
  // Sends the event to every watcher, each with its own view of the table.
  // withDealer: the dealer's tip offer goes with the state.
  void emit(std::string_view event, const foundation::Json& payload, TurnField turn = TurnField::none,
            bool withDealer = false);
  void emitTo(const Watcher& w, std::string_view event, const foundation::Json& payload,
              TurnField turn = TurnField::none, bool withDealer = false);
  TableSnapshot snapshotFor(const Watcher& w, TurnField turn, bool full) const;
  SeatSnapshot seatSnapshot(int index, std::optional<std::int64_t> viewer) const;
  foundation::Json message(std::int64_t playerId = 0, std::optional<std::int64_t> value = {},
                           std::optional<int> code = {}) const;
  foundation::Json jsonEvent(std::int64_t playerId) const;
  void send(const std::shared_ptr<RoomConnection>& link, RoomEvent event);
  // Runs fn on the session after the pause, unless the session is gone by then.
  runloop::Cancellable after(double seconds, std::function<void(TableSession&)> fn);
  runloop::RunLoop& loop() const { return shared_.loop ? *shared_.loop : runloop::RunLoop::main(); }
  double now() const { return loop().now(); }

  // Hands.
  int readyCount() const;
  void maybeStart(double pause);
  void emitToAccount(std::int64_t account, std::string_view event, const foundation::Json& payload);
  void promptBuyIn(int index);
  // The seat goes back to the table when no chips are bought for it in time.
  void holdSeatForBuyIn(int index);
  // The tip offer of the dealer on duty (cash tables).
  DealerStatus dealerStatus() const;
  void startHand();
  void pump();
  double publish(std::size_t& index);
  void openTurn();
  // Draw games (TableSessionDraw.cpp): the drawer's clock, the bots' draws.
  void openDraw();
  void drawExpired(std::uint64_t serial);
  void botDraw(std::uint64_t serial);
  poker::ActionResult applyDraw(int seat, const std::vector<int>& positions, bool automatic);
  double publishDraw(const poker::event::CardsDrawn& drawn);
  void turnExpired(std::uint64_t serial);
  void timeBankExpired(std::uint64_t serial);
  void botDecide(std::uint64_t serial);
  poker::ActionResult apply(int seat, const poker::Action& action, bool timedOut);
  // After an action or a draw: the turn's clocks and the bot's pending choice stop, and the
  // hand goes on.
  void endTurn();
  void endHand();
  // The finished hand's bad-beat jackpot, when it hits: paid to the balances and announced.
  void payJackpot();
  void betweenHands();
  // Rabbit hunting is offered when the hand was won before its board was out.
  void offerRabbitHunting();
  foundation::Json rabbitPriceFor(std::int64_t account) const;
  // Seats waiting for the big blind come in when it reaches them (or they posted it).
  void admitWaitingForBigBlind(poker::HandConfig& config);
  void setStatus(GameStatusType status);
  // A losing hand at showdown whose player mucks it (TableSessionShowdown.cpp): never turned up.
  bool mucksAtShowdown(int seat) const;
  // Run it twice asked (TableSessionRunItTwice.cpp): the players whose preference is to be
  // asked get the question, bots answer after a while on their own stream of chance, those who
  // agree by preference count as yes. All yes runs the board twice; a no, or the time running
  // out, once.
  void askRunItTwice();
  // A table's details asked while the player's question is open tell it again, with the time left.
  void retellRunItTwiceQuestion(const Watcher& w);
  void runItTwiceAnswered(int seat, bool runTwice);
  void settleRunItTwice(bool runTwice);
  // Each pot's second half goes to the second run's row (the first run keeps the odd chip).
  void splitPotsForSecondRun();

  // Stud's bring-in (TableSessionBringIn.cpp): the bots and the players whose setting is off
  // choose between bringing in and completing; the bots on their own stream of chance. What an
  // absent player or the clock does there: brings in.
  void chooseBringIns(poker::HandConfig& config) const;
  void scheduleBotBringIn(std::uint64_t serial);
  void botBringIn(std::uint64_t serial);
  poker::Action owedOr(poker::Action action) const;

  // Seats and bots.
  void vacate(int index);
  // A user in a free seat, without chips: the watchers hear of it, the user is asked to buy in.
  void seatPlayer(int index, std::int64_t account, std::string name);
  void seatBot(int index, std::string name, poker::Chips chips);
  void reconnect(int index, std::int64_t player);
  void giveBotProfile(Seat& seat);
  void giveUserProfile(Seat& seat);
  std::optional<CallTimeSnapshot> callTimeOf(const Seat& seat) const;
  std::vector<int> freeSeats() const;
  poker::Chips botBuyIn();  // drawn between the table's minimum and maximum
  void botsBetweenHands();
  void seatFromWaitingList();
  void syncLobby();
  // Tells the watchers the waiting list's names (TableSessionWaiting.cpp).
  void announceWaitingList();
  void keepAlive();

  std::shared_ptr<LobbyEntry> row_;
  LobbyEntry& entry_;
  Shared shared_;
  Random random_;
  std::vector<Seat> seats_;
  std::vector<Watcher> watchers_;
  std::vector<Waiter> waiting_;
  std::unique_ptr<poker::HandEngine> hand_;
  std::size_t published_ = 0;  // events of the hand told so far
  std::vector<poker::Card> board_;
  std::vector<poker::Card> board2_;  // run twice: the second run's board as told
  std::vector<poker::Chips> pots_;
  std::vector<poker::Chips> pots2_;  // run twice: the second run's half of each pot
  poker::Chips deadMoney_ = 0;       // antes not collected yet
  int status_ = 0;                   // GameStatusType
  int button_ = -1;
  std::int64_t handNumber_ = 0, previousHandNumber_ = 0, handsPlayed_ = 0;
  bool scheduled_ = false;   // a hand start is pending
  bool quietCheck_ = false;  // keepAlive is pending
  bool turnOpen_ = false;
  std::optional<TurnSnapshot> turn_;
  bool drawOpen_ = false;  // turn_ is the drawer's clock
  double turnStartedAt_ = 0;
  bool inTimeBank_ = false;
  std::uint64_t turnSerial_ = 0;
  runloop::Cancellable turnTimer_, botTimer_;
  int deferDepth_ = 0;
  std::size_t accountingErrors_ = 0;
  std::vector<Outgoing> outgoing_;
  std::optional<TournamentHooks> tournament_;
  int dealerShift_ = 0;
  std::optional<std::int64_t> showCardsAsked_;   // the player asked whether to show, this hand
  bool rabbitOffered_ = false;                   // this hand's rabbit hunt may still be asked for
  std::map<std::int64_t, int> rabbitLooksUsed_;  // free looks taken, by account
  bool closed_ = false;
  std::optional<BadBeatJackpot> jackpot_;
  struct RunItTwiceVote {
    std::int64_t hand = 0;
    double endsAt = 0;                           // when silence counts as a no
    std::map<int, std::optional<bool>> answers;  // by seat; none: not answered yet
    std::vector<std::int64_t> asked;             // accounts sent the question
    std::vector<runloop::Cancellable> timers;    // the time limit, the bots' answers
  };
  std::optional<RunItTwiceVote> runItTwiceVote_;
  Random runItTwiceRandom_{static_cast<std::uint64_t>(entry_.id) * 0x9e3779b97f4a7c15ull ^ 0x72327421ull};
  // Chat (TableSessionChat.cpp): the players' gate, the bots' own stream of chance.
  void say(std::int64_t playerId, const std::string& name, const std::string& text, std::optional<int> emoticonId);
  void sayDealerLine(std::string_view event, const foundation::Json& payload);
  void botsChatter();
  ChatGate chatGate_;
  Random chatRandom_{static_cast<std::uint64_t>(entry_.id) * 0x2545f4914f6cdd1dull ^ 0x63686174ull};
  Random bringInRandom_{static_cast<std::uint64_t>(entry_.id) * 0x9e3779b97f4a7c15ull ^ 0x6272696eull};
};

}  // namespace engine::room
