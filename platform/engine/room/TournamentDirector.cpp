/*
 * Drives tournaments on a run loop: a repeating timer and the players' requests call into the
 * rules, and the Changes they return go through apply, which carries them out at the table
 * sessions and tells the connected players. Hands travel the other way, as a table's hook reaches
 * handEnded, which reports stacks and knockouts to the rules and applies the answer. The rules
 * take the money and count the chips first, then the tables follow, so both counts can be
 * compared. AccountsPurse, at the end, keeps the money and tickets in the accounts' JSON.
 */
#include "platform/engine/room/TournamentDirector.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Protocol.h"
#include "platform/engine/poker/HandEngine.h"
#include "platform/engine/room/Accounts.h"
#include "platform/engine/room/BotNames.h"
#include "platform/engine/room/PlayerSettings.h"
#include "platform/engine/room/ServerInfo.h"
#include "platform/engine/tournament/TournamentWire.h"
#include "platform/foundation/Log.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Timer.h"

namespace engine::room {

using foundation::Json;
namespace p = engine::protocol;

namespace {

// The phase alone is not enough for the lobby: registering splits at registrationOpensAt and
// running splits on late registration, so the status can change with time although the rules
// report no change. The last return is reached only by a value outside the enum.
TournamentStatus statusOf(const Tournament& t, double at) {
  switch (t.phase()) {
    case TournamentPhase::registering:
      return at < t.rules().registrationOpensAt ? TournamentStatus::announced : TournamentStatus::registering;
    case TournamentPhase::running:
      return t.lateRegistrationOpen(at) ? TournamentStatus::lateRegistration : TournamentStatus::running;
    case TournamentPhase::finished:
      return TournamentStatus::completed;
    case TournamentPhase::canceled:
      return TournamentStatus::canceled;
  }
  return TournamentStatus::hidden;
}

}  // namespace

// Without `names` no bots register; without `nextBotId` bots take ids from the director's own
// counter. No timer runs until start().
TournamentDirector::TournamentDirector(Purse& purse, DealerTiming& timing, BotNames* names, std::int64_t* nextBotId,
                                       std::uint64_t seed, Options options, LobbyChanged lobbyChanged,
                                       runloop::RunLoop& loop)
    : loop_(loop),
      purse_(purse),
      timing_(timing),
      names_(names),
      nextBotId_(nextBotId),
      random_(seed),
      options_(options),
      lobbyChanged_(std::move(lobbyChanged)) {}

// The timer's callback holds a bare `this`, so the timer must be invalidated before the members
// go.
TournamentDirector::~TournamentDirector() { stop(); }

// A second call while the timer exists does nothing, so there is one tick per interval.
void TournamentDirector::start() {
  if (timer_) return;
  timer_ = runloop::Timer::scheduledTimer(loop_, options_.tickSeconds, true, [this](runloop::Timer&) { tick(); });
}

void TournamentDirector::stop() {
  if (timer_) timer_->invalidate();
  timer_.reset();
}

// `row` may be null (no lobby row to update); otherwise it is kept as a plain pointer and written
// by later syncs, so it must stay valid as long as the run uses it. A run already stored under the
// same id is replaced.
Tournament& TournamentDirector::add(TournamentRules rules, LobbyEntry* row, bool bots) {
  auto run = std::make_unique<Run>();
  // Read before the rules are moved into the tournament on the next step.
  std::int64_t id = rules.id;
  run->tournament =
      std::make_unique<Tournament>(std::move(rules), purse_, random_.fork(static_cast<std::uint64_t>(id)));
  run->row = row;
  run->bots = bots;
  // A random first wait keeps tournaments added together from all taking their first bot at the
  // same moment.
  run->nextBotAt = now() + random_.real(0, options_.botRegisterSeconds);
  Tournament& t = *run->tournament;
  runs_[id] = std::move(run);
  syncRow(*runs_[id], now());
  return t;
}

TournamentDirector::Run* TournamentDirector::runOf(std::int64_t tournamentId) {
  auto it = runs_.find(tournamentId);
  return it == runs_.end() ? nullptr : it->second.get();
}

Tournament* TournamentDirector::find(std::int64_t tournamentId) {
  Run* run = runOf(tournamentId);
  return run ? run->tournament.get() : nullptr;
}

Tournament* TournamentDirector::tournamentOfTable(std::int64_t tableId) {
  auto it = tableOwner_.find(tableId);
  return it == tableOwner_.end() ? nullptr : find(it->second);
}

// Goes by the owner index, from which closeTable removes a table at once, so a closed table gives
// null here even while its session is still held for the next tick.
TableSession* TournamentDirector::session(std::int64_t tableId) {
  auto it = tableOwner_.find(tableId);
  if (it == tableOwner_.end()) return nullptr;
  Run* run = runOf(it->second);
  if (!run) return nullptr;
  auto t = run->tables.find(tableId);
  return t == run->tables.end() ? nullptr : t->second.get();
}

std::vector<std::int64_t> TournamentDirector::tableIds(std::int64_t tournamentId) const {
  std::vector<std::int64_t> ids;
  auto it = runs_.find(tournamentId);
  if (it != runs_.end())
    for (const auto& [id, table] : it->second->tables) ids.push_back(id);
  return ids;
}

// The tables' side of the chip count, to hold against the tournament's chipsIssued: what each
// table has in play plus the chips pending at its seats. An unknown tournament counts 0.
std::int64_t TournamentDirector::chipsAtTables(std::int64_t tournamentId) const {
  std::int64_t chips = 0;
  auto it = runs_.find(tournamentId);
  if (it == runs_.end()) return 0;
  for (const auto& [id, table] : it->second->tables) {
    chips += table->chipsInPlay();
    for (const auto& s : table->seats()) chips += s.pendingChips;
  }
  return chips;
}

// --- The clock ---

void TournamentDirector::tick() {
  // The sessions closed since the last tick are released here, where the timer has called us and
  // no table's own call is waiting to return into them.
  closing_.clear();
  double t = now();
  // The ids are copied and each run is looked up again, because the steps below call out to tables
  // and callbacks, and a change to runs_ would upset a loop over the map itself.
  std::vector<std::int64_t> ids;
  // Counted over all runs before any bot registers and then passed on by reference, so the limit
  // on bot-only games holds across the whole tick.
  int botOnlyRunning = 0;
  for (const auto& [id, run] : runs_) {
    ids.push_back(id);
    botOnlyRunning += botOnly(*run);
  }
  for (auto id : ids) {
    Run* run = runOf(id);
    if (!run) continue;
    Tournament& tournament = *run->tournament;
    // A tournament that is over gets no more clock, bots or row updates here; its subscribers are
    // still told.
    if (tournament.phase() == TournamentPhase::finished || tournament.phase() == TournamentPhase::canceled) {
      tellSubscribers(*run, t);
      continue;
    }
    // Bots go before the tournament's tick, so a sit-and-go whose last seat a bot takes can start
    // in this same tick.
    botsRegister(*run, t, botOnlyRunning);
    apply(*run, tournament.tick(t));
    // Asked afresh, since the tick just applied may have started or ended the tournament.
    if (tournament.phase() == TournamentPhase::running) {
      breaks(*run, t);
      botsDecide(*run, t);
    }
    // Needed even when the tick changed nothing: registration opening or late registration closing
    // moves the status by time alone.
    syncRow(*run, t);
    tellSubscribers(*run, t);
  }
  reopenRows(t);
}

// Acts on the change between break and play, not on the state: run.onBreak remembers what the last
// tick saw. When a break ends the tables must be woken, as mayDeal refused them hands during it.
void TournamentDirector::breaks(Run& run, double at) {
  bool onBreak = run.tournament->blindClock(at).onBreak;
  if (onBreak == run.onBreak) return;
  run.onBreak = onBreak;
  if (onBreak) return;  // the tables stop after their running hands (mayDeal)
  for (auto& [id, table] : run.tables) table->resumeTournament();
  // A break is when tables that waited for their hands to end can be merged.
  apply(run, run.tournament->balance(at, [&](std::int64_t id) {
    // Idle means the session exists and holds no hand; only such a table may give players up.
    TableSession* s = session(id);
    return s && !s->hand();
  }));
}

// Counts a sit-and-go or Spin&Go that is registering or running with bots alone. The check for no
// entrants matters because all_of is true for an empty list. Entrants already out still count, so
// a game a person entered is not bot-only after that person is eliminated.
bool TournamentDirector::botOnly(const Run& run) {
  const Tournament& t = *run.tournament;
  if (t.rules().kind == TournamentKind::scheduled || t.registeredCount() == 0) return false;
  if (t.phase() != TournamentPhase::registering && t.phase() != TournamentPhase::running) return false;
  return std::all_of(t.entrants().begin(), t.entrants().end(), [](const auto& x) { return x.bot; });
}

// Adds bots when this run's next bot time has come and entries are open, up to a target number of
// living players. People count towards the target, so the more of them enter, the fewer bots
// follow.
void TournamentDirector::botsRegister(Run& run, double at, int& botOnlyRunning) {
  Tournament& t = *run.tournament;
  if (!run.bots || !names_ || at < run.nextBotAt) return;
  bool open =
      (t.phase() == TournamentPhase::registering && at >= t.rules().registrationOpensAt) || t.lateRegistrationOpen(at);
  if (!open) return;
  const TournamentRules& r = t.rules();
  // Every sit-and-go dealing with bots alone costs the room's loop a table's hands; an empty one
  // waits for a player once enough of them run.
  if (r.kind != TournamentKind::scheduled && t.registeredCount() == 0 && options_.botSitAndGos >= 0) {
    // The limit stops only the first bot of an empty game; one that already has a player fills up
    // regardless. A negative botSitAndGos turns the limit off, and 0 keeps bots from opening any
    // game.
    if (botOnlyRunning >= options_.botSitAndGos) return;
    // Counted before the bot registers, so the next empty game in this tick already sees it.
    ++botOnlyRunning;
  }
  // A sit-and-go aims at a full field. For a scheduled one, with maxPlayers 100, botFill 0.3 and
  // botCap 50, the target is 30; a minPlayers of 40 would raise it to 40, because the minimum wins
  // over the cap.
  int target = r.kind == TournamentKind::scheduled
                   ? std::max(r.minPlayers,
                              std::min(options_.botCap, static_cast<int>(std::lround(r.maxPlayers * options_.botFill))))
                   : r.maxPlayers;
  // Set before the target is checked, so a full tournament is looked at again after an interval,
  // not at each tick. The interval varies from half to one and a half times botRegisterSeconds.
  run.nextBotAt = at + random_.real(0.5, 1.5) * options_.botRegisterSeconds;
  if (t.aliveCount() >= target) return;
  // A scheduled tournament fills over the time left; a sit-and-go one bot at a time.
  int count = 1;
  if (r.kind == TournamentKind::scheduled && t.phase() == TournamentPhase::registering) {
    // At least one second, so the division below stays finite and positive when the start time is
    // reached or past.
    double left = std::max(1.0, r.startAt - at);
    // The bots still missing, spread over the intervals left and rounded up: 20 missing, an
    // interval of 5 seconds and 50 seconds left give 20 * 5 / 50 = 2 bots now.
    count = std::max(1, static_cast<int>(std::ceil((target - t.aliveCount()) * options_.botRegisterSeconds / left)));
  }
  for (int i = 0; i < count && t.aliveCount() < target; ++i) {
    std::int64_t id = nextBotId_ ? (*nextBotId_)++ : ownBotIds_++;
    // The bot brings the tournament's own password, so a protected one accepts it, and pays with
    // money rather than a ticket.
    Tournament::Registration reg{id, names_->next(), true, r.password, false};
    Tournament::Changes c;
    // One refusal ends the batch, since the next bot would register under the same conditions.
    if (!t.registerPlayer(reg, at, &c).ok()) break;
    // Applied bot by bot: in late registration an entry can be seated at once, and the next
    // registration must find the tables up to date.
    apply(run, c);
  }
}

// Runs each tick while the tournament is in play. The bots' chances are drawn again at each tick
// the offer stands, so they add up: 0.1 a tick over 20 ticks makes about 0.88 in all.
void TournamentDirector::botsDecide(Run& run, double at) {
  Tournament& t = *run.tournament;
  for (const auto& x : t.entrants()) {
    // The user hears of the add-on once, when it opens.
    if (!x.bot && t.canAddOn(x.id, at) && run.addOnOffered.insert(x.id).second)
      sendTo(run, x.id,
             RoomEvent::push(p::kTableEvent, tableEventJson(x.tableId, "addonOffered",
                                                            Json{{"tableID", x.tableId}, {"playerID", x.id}})));
    if (!x.bot || !x.alive) continue;
    // A busted bot rebuys or lets the time pass; a bot takes the add-on when it opens.
    if (x.stack == 0 && x.rebuyUntil >= 0 && t.canRebuy(x.id, at) && random_.chance(options_.botRebuyChance)) {
      // Copied first, because the rebuy may change the entrant `x` refers to.
      std::int64_t id = x.id, table = x.tableId;
      // The tournament takes the money and counts the chips first; the table gets them only if it
      // agreed, which keeps both counts equal.
      if (t.rebuy(id, at).ok())
        if (TableSession* s = session(table)) s->addTournamentChips(id, t.rules().rebuy.chips);
    } else if (x.stack > 0 && t.canAddOn(x.id, at) && random_.chance(options_.botAddOnChance)) {
      std::int64_t id = x.id, table = x.tableId;
      // Same order as the rebuy: the rules agree first, then the chips reach the table.
      if (t.addOn(id, at).ok())
        if (TableSession* s = session(table)) s->addTournamentChips(id, t.rules().addOn.chips);
    }
  }
}

// --- Tables ---

void TournamentDirector::openTable(Run& run, std::int64_t tableId) {
  // Builds a session for a table the tournament has opened and hooks it to the rules. Players come
  // later, through the moves in apply.
  const TournamentRules& r = run.tournament->rules();
  // A copy of the tournament's row, so that the table's id, name, seats and cleared password below
  // leave the lobby's own row untouched. The session refers to this copy, which is why tableRows
  // holds on to it.
  auto row = std::make_shared<LobbyEntry>(run.row ? *run.row : LobbyEntry{});
  row->id = tableId;
  row->kind = run.row ? run.row->kind : GameKind::tournament;
  row->seats = r.seatsPerTable;
  // Table ids are the tournament's id times 100,000 plus a number, so the remainder is that
  // number: table 4200001 of tournament 42 is shown as "#1".
  row->name = r.name + " #" + std::to_string(tableId % 100000);
  row->seatList.assign(static_cast<std::size_t>(r.seatsPerTable), LobbySeat{});
  row->password.clear();
  TableSession::Shared shared;
  shared.timing = &timing_;
  shared.botNames = nullptr;  // the director owns its bots' names
  shared.answerDelay = options_.answerDelay;
  shared.nextBotId = nullptr;
  shared.wallClockAtZero = options_.wallClockAtZero;
  shared.loop = &loop_;
  shared.history = history_;
  if (accounts_) {
    shared.autoMucks = accountPreference(*accounts_, kAutoMuckPreference);
    shared.autoBringsIn = accountPreference(*accounts_, kAutoBringInPreference);
  }
  auto session = std::make_shared<TableSession>(row, shared, random_.next());
  // The stakes and mayDeal hooks use this pointer directly, so the tournament must outlive any
  // call to them. The two hooks that need the run look it up by id and do nothing if it is gone.
  Tournament* tournament = run.tournament.get();
  std::int64_t tournamentId = r.id;
  TableSession::TournamentHooks hooks;
  hooks.tournamentId = tournamentId;
  runloop::RunLoop* loop = &loop_;
  // Worked out at each call from the current time, so a new blind level reaches the tables without
  // anyone telling them.
  hooks.stakes = [tournament, loop] {
    const BlindLevel& l = tournament->currentLevel(loop->now());
    poker::Stakes s;
    s.smallBlind = l.smallBlind;
    s.bigBlind = l.bigBlind;
    s.ante = l.ante;
    return s;
  };
  // Keeps tables still before the start, during breaks and after the end. A table refused here
  // needs resumeTournament to go on, which breaks and apply call.
  hooks.mayDeal = [tournament, loop] {
    return tournament->phase() == TournamentPhase::running && !tournament->blindClock(loop->now()).onBreak;
  };
  hooks.handEnded = [this, tournamentId](TableSession& table, const poker::HandEngine& hand) {
    if (Run* owner = runOf(tournamentId)) handEnded(*owner, table, hand);
  };
  hooks.configureHand = [this, tournamentId](TableSession& table, poker::HandConfig& config) {
    if (Run* owner = runOf(tournamentId)) owner->spells.configureHand(*owner->tournament, table, config);
  };
  session->makeTournamentTable(std::move(hooks));
  run.tableRows[tableId] = std::move(row);
  run.tables[tableId] = std::move(session);
  tableOwner_[tableId] = tournamentId;
}

void TournamentDirector::closeTable(Run& run, std::int64_t tableId) {
  auto it = run.tables.find(tableId);
  if (it == run.tables.end()) return;
  it->second->closeTournamentTable();
  // The table may be the one whose hand just ended (we are inside its call): it and the row it
  // refers to are dropped at the next tick.
  auto row = run.tableRows.find(tableId);
  // Holds the session and its row together, since the session refers to the row; the list is
  // emptied at the start of tick.
  closing_.push_back(Closing{it->second, row == run.tableRows.end() ? nullptr : std::move(row->second)});
  if (row != run.tableRows.end()) run.tableRows.erase(row);
  run.tables.erase(it);
  tableOwner_.erase(tableId);
  // Whoever was last shown this table hears that it is gone (a move has told them already).
  for (auto& [player, told] : run.toldTable)
    if (told == tableId) {
      // Cleared so that tellOpened does not report the same table closed a second time.
      told = 0;
      sendTo(run, player, RoomEvent::push(p::kTableClosed, Json{{p::table::kTableId, tableId}}));
    }
}

// Carries out one step of the rules, in an order that matters: new tables open before players move
// to them, the eliminated leave before others take their seats, and emptied tables close after the
// moves. Only then are the tables resumed, so the next hand finds everyone in place.
void TournamentDirector::apply(Run& run, const Tournament::Changes& c) {
  if (!c.empty()) run.standingsChanged = true;
  for (auto id : c.openedTables) openTable(run, id);
  // Eliminated players leave their (idle) tables first, so the seats they free can be taken.
  for (const auto& out : c.eliminations) {
    // Asks all the run's tables, so it does not depend on the entrant still knowing its own.
    // Someone eliminated must have no chips; any found are counted as an accounting error and
    // logged.
    for (auto& [id, table] : run.tables) {
      poker::Chips chips = table->removeTournamentPlayer(out.player);
      if (chips > 0) {
        ++accountingErrors_;
        foundation::logError("tournament", "{}: player {} out with {} chips at table {}", run.tournament->id(),
                             out.player, chips, id);
      }
    }
    const TournamentEntrant* x = run.tournament->entrant(out.player);
    const TournamentEntrant* hunter = run.tournament->entrant(out.knockedOutBy);
    Elimination e;
    e.tournamentId = run.tournament->id();
    e.playerId = out.player;
    e.name = x ? x->name : std::string();
    e.place = out.place;
    e.prize = x ? x->prize : 0;
    e.eliminatedBy = out.knockedOutBy;
    // The bounty reported is what was on the eliminated player's head, and 0 when nobody is named
    // as the eliminator.
    e.bountyWon = hunter && x ? x->onHead : 0;
    e.canReEnter = run.tournament->canReEnter(out.player, now());
    sendTo(run, out.player, RoomEvent::push(p::kTournamentEliminated, toJson(e)));
    if (hunter && !hunter->spells.empty() && run.tournament->rules().bountySpells)
      sendTo(run, hunter->id,
             RoomEvent::push(p::kTournamentSpellEarned,
                             toJson(SpellEarned{e.tournamentId, hunter->id, SpellWire{hunter->spells.back().variant, hunter->spells.back().state, hunter->spells.back().identifier}})));
  }
  for (const auto& m : c.moves) {
    poker::Chips chips = m.stack;
    // A fromTable of 0 is a new seating: there is no table to leave, and the stack comes straight
    // from the tournament.
    if (m.fromTable != 0) {
      auto from = run.tables.find(m.fromTable);
      // For a missing table -1 stands in, which no stack equals, so that case is reported as a
      // mismatch too.
      poker::Chips taken = from == run.tables.end() ? -1 : from->second->removeTournamentPlayer(m.player);
      // `chips` stays at the tournament's figure: with 900 at the table and 1000 counted, the
      // error is logged and the player sits down with 1000.
      if (taken != m.stack) {
        // Never seat a player with chips it did not have; the tournament's count says what it has.
        ++accountingErrors_;
        foundation::logError("tournament", "{}: move of {} from table {}: {} chips there, {} counted",
                             run.tournament->id(), m.player, m.fromTable, taken, m.stack);
      }
    }
    auto to = run.tables.find(m.toTable);
    if (to == run.tables.end()) continue;
    const TournamentEntrant* x = run.tournament->entrant(m.player);
    to->second->seatTournamentPlayer(m.toSeat, m.player, x ? x->name : std::string(), x && x->bot, chips);
    // After the seating, so that the table state sent with the message already shows the player in
    // the seat.
    tellOpened(run, m.player, m.fromTable, m.toTable, true);
  }
  // Movers have by now been told of their new table, so closeTable's notice reaches only those
  // last shown the old one.
  for (auto id : c.closedTables) closeTable(run, id);
  // A user who may rebuy is asked at the table, as a cash player without chips is.
  for (auto player : c.rebuyOffered)
    if (const TournamentEntrant* x = run.tournament->entrant(player); x && !x->bot)
      sendTo(run, player,
             RoomEvent::push(p::kTableEvent,
                             tableEventJson(x->tableId, "rebuyNeeded",
                                            Json{{"tableID", x->tableId}, {"numbers", Json::array({player})}})));
  for (const auto& m : c.moves)
    if (TableSession* s = session(m.toTable)) s->resumeTournament();
  // At the start all tables are woken, because mayDeal held them back while the tournament was
  // registering.
  if (c.started)
    for (auto& [id, table] : run.tables) table->resumeTournament();
  if (c.started && run.tournament->multiplier()) {
    // Spin&Go: the drawn multiplier, shown at the table before the first hand.
    Json all = Json::array();
    // The values alone, without their weights, go to the players as the set the drawn one came
    // from.
    for (const auto& [m, w] : run.tournament->rules().multipliers) all.push_back(m);
    for (const auto& [player, weak] : run.links)
      if (const TournamentEntrant* x = run.tournament->entrant(player))
        sendTo(
            run, player,
            RoomEvent::push(p::kSpinDrawn,
                            Json{{"tableID", x->tableId}, {"value", *run.tournament->multiplier()}, {"numbers", all}}));
  }
  if (c.finished) {
    TournamentFinished f;
    f.tournamentId = run.tournament->id();
    // Entrants stand in registration order and those without a place are left out; the sort below
    // puts the winner first.
    for (const auto& x : run.tournament->entrants())
      if (x.place > 0) f.places.push_back(PlaceWire{x.place, x.id, x.name, x.prize, {}});
    std::sort(f.places.begin(), f.places.end(), [](const auto& a, const auto& b) { return a.place < b.place; });
    Json payload = toJson(f);
    for (const auto& [player, weak] : run.links) sendTo(run, player, RoomEvent::push(p::kTournamentFinished, payload));
  }
  // Brings the row up to date within the step, so the lobby need not wait for the next tick.
  if (!c.empty() && lobbyChanged_) syncRow(run, now());
}

// Links are weak: a player without one (bots get none here), or whose connection is gone or
// closed, simply misses the message.
void TournamentDirector::sendTo(Run& run, std::int64_t player, RoomEvent event) {
  auto it = run.links.find(player);
  if (it == run.links.end()) return;
  if (auto link = it->second.lock(); link && link->isOpen()) link->send(std::move(event));
}

// Shows a player's connection a table. On a move the messages go out as merged, old table closed,
// new table opened. `seated` is false when a player only opens a table they already sit at, which
// leaves out the merge notice and the call to leave and open.
void TournamentDirector::tellOpened(Run& run, std::int64_t player, std::int64_t fromTable, std::int64_t toTable,
                                    bool seated) {
  auto it = run.links.find(player);
  if (it == run.links.end()) return;
  auto link = it->second.lock();
  if (!link || !link->isOpen()) return;
  if (seated && fromTable != 0 && fromTable != toTable)
    link->send(
        RoomEvent::push(p::kTableMerged, Json{{p::field::kFromTableId, fromTable}, {p::field::kToTableId, toTable}}));
  // The table this player was last shown, 0 for none. It is set even before the session is looked
  // up, and closeTable reads it to decide who must hear of a closing.
  std::int64_t& told = run.toldTable[player];
  if (told != 0 && told != toTable) link->send(RoomEvent::push(p::kTableClosed, Json{{p::table::kTableId, told}}));
  told = toTable;
  TableSession* table = session(toTable);
  if (!table) return;
  table->addWatcher(link, player);
  link->send(RoomEvent::push(p::kTableOpened, Json{{p::table::kTableId, toTable},
                                                   {p::table::kTournamentId, run.tournament->id()},
                                                   {"state", table->stateFor(link.get())}}));
  // A first seating has no table to merge from, so the player is called to the new one instead.
  if (seated && fromTable == 0)
    link->send(
        RoomEvent::push(p::kTournamentLeaveAndOpenTable, toJson(OpenTournamentTable{run.tournament->id(), toTable})));
}

// Called by a table's hook from inside the session, when its hand is over. Collects the stacks and
// who busted whom, lets the rules eliminate and balance, and applies the result, which may close
// this very table; closing_ keeps it alive for the lines after.
void TournamentDirector::handEnded(Run& run, TableSession& table, const poker::HandEngine& hand) {
  ++handsDealt_;
  eventsApplied_ += static_cast<std::int64_t>(hand.events().size());
  // Before the stacks are read, so that whatever the spells change at the table is part of the
  // reported result.
  run.spells.handEnded(*run.tournament, table);
  Tournament::HandResult result;
  for (const auto& s : table.seats())
    if (!s.free()) result.stacks[s.playerId] = s.stack;
  // Who took a busted player's chips: the winner of the most of the pots it was in.
  for (const auto& st : hand.seats()) {
    // Only players who were dealt in and have nothing left can be knocked out by this hand.
    if (!st.dealtIn || st.stack > 0) continue;
    // Winnings by seat, from the pots the busted player could have won. Suppose seat 3 busts, seat
    // 5 wins a main pot of 300 and seat 7 a side pot of 400 that seat 3 was not in: the knockout
    // goes to seat 5.
    std::map<int, poker::Chips> won;
    for (const auto& pot : hand.result().pots)
      if (std::find(pot.eligible.begin(), pot.eligible.end(), st.seat) != pot.eligible.end())
        for (const auto& share : pot.shares) won[share.seat] += share.amount;
    // On equal winnings the lower seat keeps the knockout, because the map runs in seat order and
    // only a larger amount replaces the best. The busted seat itself is passed over.
    int best = -1;
    for (const auto& [seat, amount] : won)
      if (seat != st.seat && (best < 0 || amount > won[best])) best = seat;
    // With no other winner the player stays out of bustedBy, and the bust has no eliminator.
    if (best < 0) continue;
    const auto& seats = table.seats();
    // The hand's seat numbers are used as indexes into the table's seats, so the two must agree.
    std::int64_t busted = seats[static_cast<std::size_t>(st.seat)].playerId;
    std::int64_t by = seats[static_cast<std::size_t>(best)].playerId;
    if (busted && by) result.bustedBy[busted] = by;
  }
  double at = now();
  run.standingsChanged = true;
  Tournament::Changes c = run.tournament->handFinished(table.id(), result, at, [&](std::int64_t id) {
    TableSession* s = session(id);
    return s && !s->hand();
  });
  apply(run, c);
  // Last, so the listener sees the tournament after eliminations and balancing.
  if (onHandFinished) onHandFinished(*run.tournament, table.id());
}

// Copies the tournament's state to its lobby row. It runs at each tick, but the lobby is told only
// when the status or the player count differs.
void TournamentDirector::syncRow(Run& run, double at) {
  if (!run.row) return;
  const Tournament& t = *run.tournament;
  LobbyEntry& row = *run.row;
  TournamentStatus status = statusOf(t, at);
  // Entrants while registering, then those still in, so the count falls as players go out.
  int registered = t.phase() == TournamentPhase::registering ? t.registeredCount() : t.aliveCount();
  // Compared before the row is overwritten below.
  bool changed = row.status != status || row.registered != registered;
  row.status = status;
  row.registered = registered;
  row.dealt = true;
  if (t.multiplier()) row.drawnMultiplier = *t.multiplier();
  // Rows of other kinds than a tournament get the real time of the start; a tournament's row keeps
  // the startAt it has.
  if (t.phase() != TournamentPhase::registering && row.kind != GameKind::tournament) row.startAt = t.startedAt();
  if (changed && lobbyChanged_) lobbyChanged_(t.id());
}

// --- Requests ---

RoomAnswer TournamentDirector::registerPlayer(std::int64_t tournamentId, const Tournament::Registration& r,
                                              const std::shared_ptr<RoomConnection>& link) {
  Run* run = runOf(tournamentId);
  if (!run) return RoomAnswer::failure(p::error::kNotFound, "no such tournament");
  Tournament::Changes c;
  RoomAnswer a = run->tournament->registerPlayer(r, now(), &c);
  if (!a.ok()) return a;
  run->standingsChanged = true;
  // Stored before the changes are applied, so that a late entrant seated at once receives the
  // table.
  if (link) run->links[r.player] = link;
  apply(*run, c);
  syncRow(*run, now());
  // A sit-and-go that just filled starts now rather than at the next tick.
  apply(*run, run->tournament->tick(now()));
  return a;
}

RoomAnswer TournamentDirector::unregisterPlayer(std::int64_t tournamentId, std::int64_t player) {
  Run* run = runOf(tournamentId);
  if (!run) return RoomAnswer::failure(p::error::kNotFound, "no such tournament");
  RoomAnswer a = run->tournament->unregisterPlayer(player, now());
  // The link goes too, as a player who has left should get no more of this tournament's messages.
  if (a.ok()) {
    run->standingsChanged = true;
    run->links.erase(player);
    syncRow(*run, now());
  }
  return a;
}

// The rules check and charge first, then the table gets the chips. A double rebuy at 1500 chips
// brings 1500 * 2 = 3000 to the seat.
RoomAnswer TournamentDirector::rebuy(std::int64_t tournamentId, std::int64_t player, int count) {
  Run* run = runOf(tournamentId);
  if (!run) return RoomAnswer::failure(p::error::kNotFound, "no such tournament");
  RoomAnswer a = run->tournament->rebuy(player, now(), count);
  if (a.ok()) run->standingsChanged = true;
  if (a.ok())
    if (TableSession* s = session(run->tournament->entrant(player)->tableId))
      s->addTournamentChips(player, run->tournament->rules().rebuy.chips * count);
  return a;
}

RoomAnswer TournamentDirector::addOn(std::int64_t tournamentId, std::int64_t player) {
  Run* run = runOf(tournamentId);
  if (!run) return RoomAnswer::failure(p::error::kNotFound, "no such tournament");
  RoomAnswer a = run->tournament->addOn(player, now());
  if (a.ok()) run->standingsChanged = true;
  if (a.ok())
    if (TableSession* s = session(run->tournament->entrant(player)->tableId))
      s->addTournamentChips(player, run->tournament->rules().addOn.chips);
  return a;
}

// Takes no link: the player is reached through the one stored at registration or when last opening
// a table.
RoomAnswer TournamentDirector::reEnter(std::int64_t tournamentId, std::int64_t player, int share) {
  Run* run = runOf(tournamentId);
  if (!run) return RoomAnswer::failure(p::error::kNotFound, "no such tournament");
  Tournament::Changes c;
  RoomAnswer a = run->tournament->reEnter(player, now(), &c, share);
  if (a.ok()) apply(*run, c);
  return a;
}

// For a seated player who opens the table again, for example on a new connection: the given link
// replaces the stored one, and the table's state is sent without any seating. A player who is out
// or not yet seated is refused.
RoomAnswer TournamentDirector::openTable(std::int64_t tournamentId, std::int64_t player,
                                         const std::shared_ptr<RoomConnection>& link) {
  Run* run = runOf(tournamentId);
  if (!run) return RoomAnswer::failure(p::error::kNotFound, "no such tournament");
  const TournamentEntrant* x = run->tournament->entrant(player);
  if (!x || !x->alive || x->tableId == 0) return RoomAnswer::failure(p::error::kRefused, "not seated");
  run->links[player] = link;
  tellOpened(*run, player, 0, x->tableId, false);
  return RoomAnswer::success(Json{{p::table::kTableId, x->tableId}});
}

// The pointer serves for comparison only. Every table is told, and links whose connection has
// already expired are dropped along with this one.
void TournamentDirector::connectionClosed(const RoomConnection* link) {
  for (auto& [id, run] : runs_) {
    for (auto& [tid, table] : run->tables) table->connectionClosed(link);
    std::erase_if(run->links, [&](const auto& kv) {
      auto l = kv.second.lock();
      return !l || l.get() == link;
    });
  }
}

// --- AccountsPurse ---

namespace {

// Reads a balance as whole units between 0 and kMaxAmount. A missing or non-numeric value, NaN or
// an infinity counts as 0, and a fraction is rounded to the nearest unit, so 99.6 reads as 100.
// The cap comes before the rounding, so the result fits the integer.
std::int64_t unitsOf(const Account& a, const std::string& code) {
  const Json* v = foundation::jsonMember(a.balances, code);
  if (!v || !v->is_number()) return 0;
  if (v->is_number_integer()) return std::clamp<std::int64_t>(v->get<std::int64_t>(), 0, p::kMaxAmount);
  double d = v->get<double>();
  if (!std::isfinite(d) || d <= 0) return 0;
  return static_cast<std::int64_t>(std::llround(std::min(d, static_cast<double>(p::kMaxAmount))));
}

}  // namespace

AccountsPurse::AccountsPurse(Accounts& accounts, Changed changed) : accounts_(accounts), changed_(std::move(changed)) {}

std::int64_t AccountsPurse::balance(std::int64_t player, int currencyId) const {
  const Account* a = accounts_.account(player);
  return a ? unitsOf(*a, ServerInfo::currency(currencyId).code) : 0;
}

// Without an account it agrees and takes nothing, which is how bots pay their entries. A negative
// amount is refused, and 0 succeeds without telling the listeners.
bool AccountsPurse::debit(std::int64_t player, int currencyId, std::int64_t amount) {
  Account* a = accounts_.mutableAccount(player);
  if (!a) return true;  // a bot
  const std::string& code = ServerInfo::currency(currencyId).code;
  std::int64_t have = unitsOf(*a, code);
  if (amount < 0 || have < amount) return false;
  if (amount == 0) return true;
  a->balances[code] = have - amount;
  if (changed_) changed_(player);
  if (moved) moved(player, currencyId, -amount);
  return true;
}

void AccountsPurse::credit(std::int64_t player, int currencyId, std::int64_t amount) {
  Account* a = accounts_.mutableAccount(player);
  if (!a || amount <= 0) return;
  const std::string& code = ServerInfo::currency(currencyId).code;
  std::int64_t have = unitsOf(*a, code);
  // Compares with the room left under the cap instead of adding first, so the sum cannot overflow.
  // Were the cap 1000, a credit of 200 on 900 would give 1000.
  std::int64_t after = amount >= p::kMaxAmount - have ? p::kMaxAmount : have + amount;
  a->balances[code] = after;
  if (changed_) changed_(player);
  // Reports what was really added, 100 in that example, not the amount asked for.
  if (moved) moved(player, currencyId, after - have);
}

// Unlike debit, a player without an account is refused. Tickets are a JSON object of counts by id,
// and a missing, non-integer or non-positive count means none.
bool AccountsPurse::takeTicket(std::int64_t player, std::int64_t ticketId) {
  Account* a = accounts_.mutableAccount(player);
  if (!a || !a->profile.contains("tickets") || !a->profile["tickets"].is_object()) return false;
  auto& tickets = a->profile["tickets"];
  std::string key = std::to_string(ticketId);
  if (!tickets.contains(key) || !tickets[key].is_number_integer() || tickets[key].get<std::int64_t>() <= 0)
    return false;
  tickets[key] = tickets[key].get<std::int64_t>() - 1;
  return true;
}

// Creates the tickets object or the id's count where missing; a count that is not an integer
// starts again from 0, so the returned ticket makes it 1.
void AccountsPurse::returnTicket(std::int64_t player, std::int64_t ticketId) {
  Account* a = accounts_.mutableAccount(player);
  if (!a) return;
  auto& tickets = a->profile["tickets"];
  if (!tickets.is_object()) tickets = Json::object();
  std::string key = std::to_string(ticketId);
  std::int64_t have = tickets.contains(key) && tickets[key].is_number_integer() ? tickets[key].get<std::int64_t>() : 0;
  tickets[key] = have + 1;
}

}  // namespace engine::room
