#pragma once
// The room's running tournaments: each Tournament with the table sessions that deal its hands
// (TableSession in its tournament mode, so a tournament hand is dealt, paced and told exactly as
// a cash hand is), the bots that register and play, the blind clock and its breaks, and the
// prizes paid into the balances. Everything runs on the run loop's clock: one tick a second
// starts, cancels and ends tournaments, registers bots and lets rebuy times run out; each hand's
// end at a table eliminates, balances and merges at once.
//
// The user: when the tournament seats (or moves) a player with a connection, that connection
// gets "table.closed" for the old table and "table.opened" with the new table's picture, and
// watches the new table from then on. A newly seated player (at the start, a late entry, a
// re-entry) also gets "tournament.leaveAndOpenTable", a moved one "tournament.tableMerged"
// {fromTableId, toTableId} before the old table closes.
//
// Who follows a tournament: the connections subscribed to it ("tournament.subscribe") and the
// players who registered through a connection. They get, in the wire's encoding
// (engine/tournament/TournamentWire.h): "tournament.info" (the standings) at most once a tick
// when they changed; "tournament.state" and "tournament.details" (as that connection's user
// sees it) when the status, the level or a break changes; and "tournament.cleanup"
// kCleanupSeconds after the tournament is over (a sit-and-go's row opens again then).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Transport.h"
#include "platform/engine/room/LobbyEntry.h"
#include "platform/engine/room/Random.h"
#include "platform/engine/room/TableSession.h"
#include "platform/engine/room/SpellsInForce.h"
#include "platform/engine/room/Tournament.h"
#include "platform/engine/tournament/TournamentWire.h"
#include "platform/runloop/RunLoop.h"

namespace runloop {
class Timer;
}

namespace engine::room {

class Accounts;
class BotNames;
class Connection;

class TournamentDirector {
 public:
  static constexpr double kCleanupSeconds = 60;

  struct Options {
    double tickSeconds = 1;
    // Bots register one at a time, about this often, while seats are left (sit-and-gos fill
    // from it; scheduled ones fill towards `botFill` of their maximum by the start).
    double botRegisterSeconds = 4;
    double botFill = 0.8;
    int botCap = 120;  // bots per scheduled tournament at most, so a big field stays cheap
    // Sit-and-gos and Spin&Gos that bots alone fill and play at once (negative: no limit). The
    // others wait for a player to register; then bots fill that one too.
    int botSitAndGos = -1;
    double botRebuyChance = 0.6;
    double botAddOnChance = 0.7;
    double answerDelay = 0.02;
    double wallClockAtZero = 0;  // for the rows' start times (see LobbyEntry::toJson)
  };
  // Told when a tournament's lobby row changed (registration, status, players left).
  using LobbyChanged = std::function<void(std::int64_t tournamentId)>;

  // Its clock, its tick and its tables' pauses run on `loop` (the room's run loop).
  TournamentDirector(Purse& purse, DealerTiming& timing, BotNames* names, std::int64_t* nextBotId, std::uint64_t seed,
                     Options options, LobbyChanged lobbyChanged = {},
                     runloop::RunLoop& loop = runloop::RunLoop::main());
  ~TournamentDirector();
  TournamentDirector(const TournamentDirector&) = delete;
  TournamentDirector& operator=(const TournamentDirector&) = delete;

  // Runs a tournament by the rules; `row` (may be null) is its lobby row, kept up to date.
  Tournament& add(TournamentRules rules, LobbyEntry* row = nullptr, bool bots = true);
  Tournament* find(std::int64_t tournamentId);
  // The tournament one of whose tables this is.
  Tournament* tournamentOfTable(std::int64_t tableId);
  TableSession* session(std::int64_t tableId);
  std::vector<std::int64_t> tableIds(std::int64_t tournamentId) const;
  std::size_t tournamentCount() const { return runs_.size(); }
  runloop::RunLoop& loop() const { return loop_; }
  double now() const { return loop_.now(); }

  // Where the tables keep their finished hands.
  void setHistory(HandHistoryStore* history) { history_ = history; }
  // Where the tables read their players' own settings (auto-muck, bring-in); none: all off.
  void setAccounts(const Accounts* accounts) { accounts_ = accounts; }

  // Starts and stops the tick on the run loop's clock.
  void start();
  void stop();
  // One tick now (also what the timer runs).
  void tick();

  // --- Requests of a player (the user through a connection, or a test) ---
  RoomAnswer registerPlayer(std::int64_t tournamentId, const Tournament::Registration& r,
                            const std::shared_ptr<RoomConnection>& link = nullptr);
  RoomAnswer unregisterPlayer(std::int64_t tournamentId, std::int64_t player);
  // `count` 2: a double rebuy.
  RoomAnswer rebuy(std::int64_t tournamentId, std::int64_t player, int count = 1);
  RoomAnswer addOn(std::int64_t tournamentId, std::int64_t player);
  RoomAnswer reEnter(std::int64_t tournamentId, std::int64_t player, int share = 100);
  // The connection watches the player's table again (after the window was closed).
  RoomAnswer openTable(std::int64_t tournamentId, std::int64_t player, const std::shared_ptr<RoomConnection>& link);
  // A bounty spell the player casts at its table (SpellsInForce.h says what each does).
  RoomAnswer castSpell(std::int64_t tournamentId, std::int64_t tableId, std::int64_t player, int spellId,
                       std::optional<std::int64_t> target = std::nullopt);
  void connectionClosed(const RoomConnection* link);

  // The tournament requests of the wire (engine/tournament/TournamentWire.h), answered with its
  // structs; `userName` is the signed-in account's. In TournamentDirectorRequests.cpp.
  static bool handles(const std::string& name);
  RoomAnswer answer(Connection& connection, const RoomRequest& request, const std::string& userName);
  // A lobby row's tournament, with rules drawn from the row (nullopt: the dealer cannot deal
  // its game). Sit-and-gos and Spin&Gos open again in the same row once over.
  static std::optional<TournamentRules> rulesFor(const LobbyEntry& row);
  void runRow(LobbyEntry& row);

  // --- Checks ---
  // Chips at the tournament's tables: stacks, bets, pots and chips waiting for the hand's end.
  std::int64_t chipsAtTables(std::int64_t tournamentId) const;
  // Moves whose chips at the table differed from the tournament's count (0 unless wrong).
  std::size_t accountingErrors() const { return accountingErrors_; }
  std::int64_t handsDealt() const { return handsDealt_; }
  std::int64_t eventsApplied() const { return eventsApplied_; }
  // Called after each tournament hand, once the tournament has carried out its changes.
  std::function<void(Tournament&, std::int64_t tableId)> onHandFinished;

 private:
  struct Subscriber {
    std::weak_ptr<RoomConnection> link;
    std::optional<std::int64_t> account;  // signed in when it subscribed
  };
  struct Run {
    std::unique_ptr<Tournament> tournament;
    std::vector<Subscriber> subscribers;  // "tournament.subscribe"
    bool standingsChanged = true;         // "tournament.info" is due
    bool cleanedUp = false;               // "tournament.cleanup" went out
    BlindClock lastClock;
    TournamentPhase lastPhase = TournamentPhase::registering;
    double overAt = -1;
    std::set<std::int64_t> addOnOffered;
    std::map<std::int64_t, std::int64_t> toldTable;  // player -> the table its connection was last shown  // when it
                                                     // finished (a row's next one opens a minute later)
    LobbyEntry* row = nullptr;
    bool bots = true;
    double nextBotAt = 0;
    bool onBreak = false;
    std::map<std::int64_t, std::shared_ptr<LobbyEntry>> tableRows;  // the sessions' own rows
    std::map<std::int64_t, std::shared_ptr<TableSession>> tables;
    std::map<std::int64_t, std::weak_ptr<RoomConnection>> links;  // players who came through a connection
    SpellsInForce spells;
  };

  Run* runOf(std::int64_t tournamentId);
  void apply(Run& run, const Tournament::Changes& changes);
  void openTable(Run& run, std::int64_t tableId);
  void closeTable(Run& run, std::int64_t tableId);
  void handEnded(Run& run, TableSession& table, const poker::HandEngine& hand);
  void botsRegister(Run& run, double now, int& botOnlyRunning);
  // A sit-and-go or Spin&Go bots alone have started filling (or are playing).
  static bool botOnly(const Run& run);
  void botsDecide(Run& run, double now);
  void breaks(Run& run, double now);
  // `seated`: the tournament seated or moved the player (not a window opened again).
  void tellOpened(Run& run, std::int64_t player, std::int64_t fromTable, std::int64_t toTable, bool seated);
  void syncRow(Run& run, double now);
  void tellSubscribers(Run& run, double now);
  // The open connections that follow the run, each once, with the account each speaks for.
  std::vector<std::pair<std::shared_ptr<RoomConnection>, std::optional<std::int64_t>>> audience(Run& run);
  TournamentDetails detailsFor(const Run& run, std::optional<std::int64_t> me, double now) const;
  TournamentStandings standingsOf(const Run& run) const;
  void sendTo(Run& run, std::int64_t player, RoomEvent event);
  void reopenRows(double now);

  runloop::RunLoop& loop_;
  Purse& purse_;
  HandHistoryStore* history_ = nullptr;
  const Accounts* accounts_ = nullptr;
  DealerTiming& timing_;
  BotNames* names_;
  std::int64_t* nextBotId_;
  std::int64_t ownBotIds_ = 7000001;
  Random random_;
  Options options_;
  LobbyChanged lobbyChanged_;
  std::map<std::int64_t, std::unique_ptr<Run>> runs_;
  std::map<std::int64_t, LobbyEntry*> rows_;         // rows that open again once their tournament is over
  std::map<std::int64_t, int> generation_;           // per tournament id: how many have run
  std::map<std::int64_t, std::int64_t> tableOwner_;  // table id -> tournament id
  struct Closing {
    std::shared_ptr<TableSession> table;
    std::shared_ptr<LobbyEntry> row;
  };
  std::vector<Closing> closing_;  // closed tables, dropped at the next tick
  std::shared_ptr<runloop::Timer> timer_;
  std::size_t accountingErrors_ = 0;
  std::int64_t handsDealt_ = 0, eventsApplied_ = 0;
};

// Accounts' balances as a Purse: the cash tables' buy-ins and cash-outs and the tournaments'
// entries, refunds, bounties and prizes. A balance is kept by currency code (ServerInfo's
// currencies) in whole smallest units, as the purse counts (USD cents); a credit stops at
// protocol::kMaxAmount. Tickets by id under "tickets" in the account's profile. Bots have no
// account: they always have the buy-in, and what they win goes nowhere.
class Accounts;
struct Account;
class AccountsPurse : public Purse {
 public:
  // Told after an account's balance changed.
  using Changed = std::function<void(std::int64_t account)>;
  explicit AccountsPurse(Accounts& accounts, Changed changed = {});
  bool debit(std::int64_t player, int currencyId, std::int64_t amount) override;
  void credit(std::int64_t player, int currencyId, std::int64_t amount) override;
  bool takeTicket(std::int64_t player, std::int64_t ticketId) override;
  void returnTicket(std::int64_t player, std::int64_t ticketId) override;
  // The balance in the currency's smallest units (0 for an unknown account).
  std::int64_t balance(std::int64_t player, int currencyId) const;
  // Told of every movement of an account's money, after the balance changed: negative for a
  // debit. The books write buy-ins and cash-outs down through it.
  std::function<void(std::int64_t account, int currencyId, std::int64_t delta)> moved;

 private:
  Accounts& accounts_;
  Changed changed_;
};

}  // namespace engine::room
