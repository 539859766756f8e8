// The director's side of the tournament requests: each answered with the wire's structs.

#include <algorithm>
#include <cmath>

#include "platform/engine/Protocol.h"
#include "platform/engine/TableSettings.h"
#include "platform/engine/room/Connection.h"
#include "platform/engine/room/Lobby.h"
#include "platform/engine/room/PrizeTable.h"
#include "platform/engine/room/TableSession.h"
#include "platform/engine/room/TournamentDirector.h"
#include "platform/engine/tournament/TournamentWire.h"
#include "platform/runloop/RunLoop.h"

namespace engine::room {

using foundation::Json;
namespace p = engine::protocol;

namespace {

// The wire tells one state more than the phases do: a running tournament counts as late
// registration while entries are still open. That is why the answer depends on the time `at` and
// not on the phase alone.
int wireStatus(const Tournament& t, double at) {
  switch (t.phase()) {
    case TournamentPhase::registering:
      return static_cast<int>(TournamentStatus::registering);
    case TournamentPhase::running:
      return static_cast<int>(t.lateRegistrationOpen(at) ? TournamentStatus::lateRegistration
                                                         : TournamentStatus::running);
    case TournamentPhase::finished:
      return static_cast<int>(TournamentStatus::completed);
    case TournamentPhase::canceled:
      return static_cast<int>(TournamentStatus::canceled);
  }
  // Only a phase outside the four cases gets here. The switch has no default, so a compiler that
  // checks enum switches can point at a phase added later.
  return 0;
}

std::optional<std::int64_t> secondsOf(double s) {
  if (s < 0) return std::nullopt;
  return static_cast<std::int64_t>(std::ceil(s));
}

// `rank` counts from 1 and comes from the caller, since an entrant does not know its place among
// those still in. `bounty` is what the player's head carries; for a player who is out it is told
// as 0, whatever was passed.
TournamentPlayerWire playerWire(const TournamentEntrant& x, int rank, std::int64_t bounty) {
  TournamentPlayerWire w;
  w.id = x.id;
  w.name = x.name;
  w.tableId = x.tableId;
  w.chips = x.stack;
  w.position = std::max(0, x.seat);  // the seat at its table; 0 while unseated
  w.rank = rank;
  w.bounty = x.alive ? bounty : 0;
  w.bountyWon = x.bountyWon;
  w.rebuysUsed = x.rebuys;
  w.addOnsUsed = x.addOnTaken ? 1 : 0;
  w.hasSpellBook = x.alive && bounty > 0;  // heads carry bounties: their spells are cast from the book
  for (const auto& spell : x.spells) w.allEarnedSpells.push_back(SpellWire{spell.variant, spell.state, spell.identifier});
  // The last spell of the entrant's list counts as the current one, so the order of that list
  // matters here.
  if (!w.allEarnedSpells.empty()) w.currentSpell = w.allEarnedSpells.back();
  return w;
}

// Players by standing: those still in by stack, then those out by place.
std::vector<const TournamentEntrant*> standings(const Tournament& t) {
  // These point into the tournament's own entrants, so the list has to be used before anything
  // adds or removes one.
  std::vector<const TournamentEntrant*> out;
  for (const auto& x : t.entrants()) out.push_back(&x);
  // With stacks of 500 and 900 still in and one player out in place 3, the order is 900, 500,
  // place 3. The sort is stable, so equal stacks keep the order of the entrants and do not swap
  // ranks from one message to the next.
  std::stable_sort(out.begin(), out.end(), [](const TournamentEntrant* a, const TournamentEntrant* b) {
    if (a->alive != b->alive) return a->alive;
    if (a->alive) return a->stack > b->stack;
    return a->place < b->place;
  });
  return out;
}

// Each place's amount with its percentage of the pool: 500 out of a pool of 1000 gives 50. Until
// the tournament has prizes of its own the amounts are an estimate that moves with every entry; an
// empty field is reckoned as one entry.
std::vector<PrizeWire> prizeWires(const Tournament& t) {
  std::vector<PrizeWire> out;
  // Before the prizes are fixed, what the field so far would pay.
  std::vector<std::int64_t> prizes =
      t.prizes().empty() ? PrizeTable::payouts(t.prizePool(), std::max(1, t.entryCount())) : t.prizes();
  // At least 1, because the pool divides below and is 0 while nobody has paid in.
  std::int64_t pool = std::max<std::int64_t>(1, t.prizePool());
  for (std::size_t i = 0; i < prizes.size(); ++i)
    out.push_back(
        PrizeWire{static_cast<int>(i + 1), prizes[i], 100.0 * static_cast<double>(prizes[i]) / pool, 0, {}, 0});
  return out;
}

// Pages count from 0: page 2 with 50 to a page starts at index 100.
struct Page {
  int page = 0, pageSize = 50;
};

// A payload that does not decode and a page out of range both give nullopt, which the callers
// answer as a bad payload. The page counts divide by pageSize, so it must be at least 1; 500
// bounds the size of one answer. `page` has no upper limit here: one past the end yields an empty
// list.
std::optional<Page> pageOf(const Json& payload) {
  auto r = decodeTournament<PageRequest>(payload, "tournament page request");
  if (!r || r->page < 0 || r->pageSize < 1 || r->pageSize > 500) return std::nullopt;
  return Page{r->page, r->pageSize};
}

}  // namespace

// Keep this list in step with the branches of answer(): a name accepted here without a branch
// there ends as an unknown request.
bool TournamentDirector::handles(const std::string& name) {
  return name == p::kSubscribeTournament || name == p::kTournamentSummary || name == p::kTournamentRegister ||
         name == p::kTournamentUnregister || name == p::kTournamentReEntry || name == p::kTournamentPlayers ||
         name == p::kTournamentTables || name == p::kTournamentBlindSchedule || name == p::kTournamentPrizes ||
         name == p::kTournamentOpenTable || name == p::kTournamentRebuy || name == p::kTournamentAddOn ||
         name == p::kStopSpectating || name == table_settings::kCastSpell;
}

// The row is copied and the copy turned into a cash row, because TableSession::deals is asked
// about a cash table; the row itself stays as it is. Values the row leaves out or sets too low are
// replaced by usable ones, such as 1500 starting chips or two seats.
std::optional<TournamentRules> TournamentDirector::rulesFor(const LobbyEntry& row) {
  if (row.kind == GameKind::cash) return std::nullopt;
  LobbyEntry asCash = row;
  asCash.kind = GameKind::cash;  // the dealer's question is about the game and the seats
  if (!TableSession::deals(asCash)) return std::nullopt;
  TournamentRules r;
  r.id = row.id;
  r.name = row.name;
  // Whatever is neither a scheduled tournament nor a Spin&Go is run as a sit-and-go; cash rows
  // were turned away above.
  r.kind = row.kind == GameKind::tournament  ? TournamentKind::scheduled
           : row.kind == GameKind::spinAndGo ? TournamentKind::spinAndGo
                                             : TournamentKind::sitAndGo;
  r.currencyId = row.currencyId;
  r.buyIn = row.buyIn;
  r.fee = row.fee;
  r.startingChips = row.startingChips > 0 ? row.startingChips : 1500;
  r.seatsPerTable = std::max(2, row.seats);
  r.maxPlayers = std::max(2, row.maxPlayers);
  // Only a scheduled tournament can have a minimum below its maximum. For the other kinds the two
  // are equal, so they need a full field.
  r.minPlayers = r.kind == TournamentKind::scheduled ? std::max(2, row.minPlayers) : r.maxPlayers;
  r.startAt = row.startAt;
  if (r.kind == TournamentKind::scheduled) r.registrationOpensAt = row.registrationOpensAt;
  r.guaranteed = row.guaranteed;
  r.lateRegistrationSeconds = row.lateRegistrationSeconds;
  r.variableBuyIn = row.variableBuyIn;
  double level = 60.0 * std::max(1, row.blindMinutes);
  // The row gives the time between breaks in minutes, the blind structure wants it in levels. A
  // break every 60 minutes with 10-minute levels is one every 6 levels; 5 minutes with the same
  // levels would divide to 0, which means no breaks, and is therefore raised to 1.
  int breakEvery = row.breakEvery > 0 ? std::max(1, row.breakEvery / std::max(1, row.blindMinutes)) : 0;
  r.blinds = BlindStructure::standard(r.startingChips, level, breakEvery, 300);
  if (row.rebuy) {
    // With breaks, the rebuy period ends 300 seconds, one break's length, before the level with
    // index `breakEvery` starts; without breaks it lasts an hour.
    double period = breakEvery > 0 ? r.blinds.levelStart(breakEvery) - 300 : 3600;
    r.rebuy = {true, period, 3, row.buyIn, r.startingChips, 0};
    // The add-on's window opens as the rebuy period ends and stays open for 300 seconds. It is set
    // only inside the rebuy branch, so a row that has an add-on but no rebuys gets neither.
    if (row.addOn) r.addOn = {true, period, period + 300, row.buyIn, r.startingChips * 2};
  }
  if (row.reEntry) r.maxReEntries = 2;
  if (row.bounty) {
    // A quarter of the buy-in in whole units, the remainder dropped: 1000 gives 250 and 1050 gives
    // 262.
    r.bounty = row.buyIn / 4;
    r.bountySpells = true;
    r.spellIds = {1, 2, 3, 4, 5, 6};
  }
  for (const auto& m : row.multipliers) r.multipliers.emplace_back(m.multiplier, m.probability);
  return r;
}

// Does nothing for a row whose game cannot be dealt. Otherwise it clears what the last run left in
// the row before add() starts the new one.
void TournamentDirector::runRow(LobbyEntry& row) {
  auto rules = rulesFor(row);
  if (!rules) return;
  int generation = generation_[row.id]++;
  // The first run of a row numbers its tables from 1, the second from 1001, the third from 2001.
  // Numbers of successive runs stay apart as long as one run uses no more than 1000.
  rules->firstTableNumber = generation * 1000 + 1;
  // The director keeps a plain pointer, so the row must stay at its address for as long as it can
  // open again. Scheduled tournaments are not entered and so run once.
  if (rules->kind != TournamentKind::scheduled) rows_[row.id] = &row;
  row.registered = 0;
  row.drawnMultiplier.reset();
  add(std::move(*rules), &row, true);
}

// Depends on tellSubscribers, which sets `overAt`; a run still at -1 is left alone. The cleanup
// message falls due at the same 60 seconds, so tellSubscribers has to have its turn first, or the
// run is erased with the message unsent.
void TournamentDirector::reopenRows(double at) {
  for (auto& [id, row] : rows_) {
    Run* run = runOf(id);
    if (!run || run->overAt < 0 || at < run->overAt + 60) continue;
    // The old run goes first because the new one takes the same id; its subscribers and links go
    // with it. runRow writes to `rows_` during this loop, but under a key already there, so
    // nothing is inserted.
    runs_.erase(id);
    runRow(*row);
  }
}

// Players' links come first, then subscribers, so a connection that is both appears once and
// speaks for the player it registered.
std::vector<std::pair<std::shared_ptr<RoomConnection>, std::optional<std::int64_t>>> TournamentDirector::audience(
    Run& run) {
  // Only subscriptions whose connection is gone are dropped here. One that is closed but still
  // held elsewhere is passed over by the isOpen check below.
  std::erase_if(run.subscribers, [](const Subscriber& s) { return s.link.expired(); });
  std::vector<std::pair<std::shared_ptr<RoomConnection>, std::optional<std::int64_t>>> out;
  auto add = [&](std::shared_ptr<RoomConnection> link, std::optional<std::int64_t> account) {
    if (!link || !link->isOpen()) return;
    for (auto& [l, a] : out)
      if (l == link) {
        // A connection met again only fills in a missing account; one already known is not
        // replaced.
        if (!a) a = account;
        return;
      }
    out.emplace_back(std::move(link), account);
  };
  for (const auto& [player, weak] : run.links) add(weak.lock(), player);
  for (const auto& s : run.subscribers) add(s.link.lock(), s.account);
  return out;
}

// The rank is the position in the sorted standings plus one, so equal stacks still get different
// ranks.
TournamentStandings TournamentDirector::standingsOf(const Run& run) const {
  const Tournament& t = *run.tournament;
  TournamentStandings s;
  s.id = t.id();
  s.registered = t.registeredCount();
  auto all = standings(t);
  for (std::size_t i = 0; i < all.size(); ++i)
    s.players.push_back(playerWire(*all[i], static_cast<int>(i + 1), all[i]->onHead));
  s.prizes = prizeWires(t);
  return s;
}

// Finds out what changed by comparing the clock and the phase with those of the last call, so it
// has to be called regularly even when nobody listens: reopenRows waits for the end recorded here.
void TournamentDirector::tellSubscribers(Run& run, double at) {
  const Tournament& t = *run.tournament;
  BlindClock clock = t.blindClock(at);
  bool changed =
      clock.level != run.lastClock.level || clock.onBreak != run.lastClock.onBreak || t.phase() != run.lastPhase;
  // Set once, at the first call that sees the tournament over. It is therefore the time of that
  // call, up to one tick after the real end.
  if (t.phase() != run.lastPhase && run.overAt < 0 &&
      (t.phase() == TournamentPhase::finished || t.phase() == TournamentPhase::canceled))
    run.overAt = at;
  // Remembered before the early return below, so that someone who subscribes later is not sent a
  // change that happened while nobody was listening.
  run.lastClock = clock;
  run.lastPhase = t.phase();
  auto links = audience(run);
  if (links.empty()) {
    run.standingsChanged = false;  // whoever subscribes asks for the standings then
    return;
  }
  if (run.standingsChanged) {
    run.standingsChanged = false;
    // The standings are the same for everyone and are encoded once; the details further down
    // depend on the account and are built for each connection.
    Json info = toJson(standingsOf(run));
    for (const auto& [link, account] : links) link->send(RoomEvent::push(p::kTournamentInfo, info));
  }
  if (changed) {
    TournamentStateChange s;
    s.tournamentId = t.id();
    s.status = wireStatus(t, at);
    // Levels count from 1 on the wire and from 0 in the clock; 0 on the wire means not started.
    s.currentLevel = t.phase() == TournamentPhase::registering ? 0 : clock.level + 1;
    s.secondsToNextLevel = secondsOf(clock.secondsToNextLevel);
    s.onBreak = clock.onBreak;
    if (clock.onBreak) s.breakSecondsLeft = secondsOf(clock.breakSecondsLeft);
    s.registeredPlayers = t.registeredCount();
    s.playersLeft = t.aliveCount();
    Json payload = toJson(s);
    for (const auto& [link, account] : links) {
      link->send(RoomEvent::push(p::kTournamentState, payload));
      link->send(RoomEvent::push(p::kTournamentDetails, toJson(detailsFor(run, account, at))));
    }
  }
  // With `overAt` at 100 this goes out at the first call from 160 on. The early return above
  // leaves `cleanedUp` false while nobody listens, so a connection that joins after that time is
  // still told, as long as the run exists.
  if (!run.cleanedUp && run.overAt >= 0 && at >= run.overAt + kCleanupSeconds) {
    run.cleanedUp = true;
    Json payload = toJson(TournamentRequest{t.id()});
    for (const auto& [link, account] : links) link->send(RoomEvent::push(p::kTournamentCleanup, payload));
  }
}

// `me` is empty for a connection without an account: it gets the public figures, with everything
// about the user at no or 0.
TournamentDetails TournamentDirector::detailsFor(const Run& run, std::optional<std::int64_t> me, double at) const {
  const Tournament& t = *run.tournament;
  const TournamentRules& rules = t.rules();
  TournamentDetails d;
  d.tournamentId = t.id();
  d.status = wireStatus(t, at);
  d.currencyId = rules.currencyId;
  // Found for a player who has been knocked out too. That is why being registered also asks for
  // `alive`, while the password lock is lifted for anyone with an entry.
  const TournamentEntrant* mine = me ? t.entrant(*me) : nullptr;
  d.userRegistered = mine && mine->alive;
  d.passwordProtected = !rules.password.empty();
  d.locked = d.passwordProtected && !mine;
  bool open = t.phase() == TournamentPhase::registering || t.lateRegistrationOpen(at);
  // The button also serves to unregister before the start.
  d.registrationPossible = (open && !d.userRegistered && t.aliveCount() < rules.maxPlayers) ||
                           (d.userRegistered && t.phase() == TournamentPhase::registering);
  // The first case that holds decides, so the order matters: re-entry is asked about before the
  // table is offered. Without an account the question is put for player 0.
  d.buttonTitleKey = d.userRegistered && t.phase() == TournamentPhase::registering ? "BUTTON.UNREGISTER"
                     : t.canReEnter(me.value_or(0), at)                            ? "BUTTON.REENTER"
                     : d.userRegistered                                            ? "BUTTON.OPEN_TABLE"
                                                                                   : "BUTTON.REGISTER";
  d.ticketId = rules.ticketId;
  d.variableBuyIn = rules.variableBuyIn;
  d.entryFee = rules.buyIn;
  d.houseFee = rules.fee;
  d.startingChips = rules.startingChips;
  d.prizePool = t.prizePool();
  d.guaranteed = rules.guaranteed;
  // Once registration is over this is the number of players still in, not of all who entered.
  d.registeredPlayers = t.phase() == TournamentPhase::registering ? t.registeredCount() : t.aliveCount();
  d.minPlayers = rules.minPlayers;
  d.maxPlayers = rules.maxPlayers;
  d.lateRegistrationMinutes = static_cast<int>(rules.lateRegistrationSeconds / 60);
  // Left unset for a sit-and-go or Spin&Go still registering, which has no set start time. After
  // the start the value is negative: started at 100 and asked at 160, it is -60.
  if (rules.kind == TournamentKind::scheduled || t.phase() != TournamentPhase::registering)
    d.secondsToStart = static_cast<std::int64_t>(
        std::ceil((t.phase() == TournamentPhase::registering ? rules.startAt : t.startedAt()) - at));
  if (t.lateRegistrationOpen(at))
    d.secondsToLateRegistrationEnd =
        static_cast<std::int64_t>(std::ceil(t.startedAt() + rules.lateRegistrationSeconds - at));
  if (run.overAt >= 0) d.endedSince = static_cast<std::int64_t>(at - run.overAt);
  BlindClock clock = t.blindClock(at);
  d.blindMinutes = static_cast<int>(rules.blinds.level(0).seconds / 60);
  // Back from levels to minutes, the reverse of rulesFor: a break every 6 levels of 10 minutes is
  // told as 60. The first level's length stands for all of them.
  d.breakEvery = rules.blinds.breakEveryLevels * d.blindMinutes;
  d.breakMinutes = rules.blinds.breakEveryLevels > 0 ? static_cast<int>(rules.blinds.breakSeconds / 60) : 0;
  d.currentLevel = t.phase() == TournamentPhase::registering ? 0 : clock.level + 1;
  d.secondsToNextLevel = secondsOf(clock.secondsToNextLevel);
  d.onBreak = clock.onBreak;
  if (clock.onBreak) d.breakSecondsLeft = secondsOf(clock.breakSecondsLeft);
  d.rebuy = rules.rebuy.allowed;
  // Also true without an account, since there is nobody to ask canRebuy about.
  d.rebuyNotApplicable = !rules.rebuy.allowed || !me || !t.canRebuy(*me, at);
  d.rebuysAllowed = rules.rebuy.maxPerPlayer;
  d.rebuysUsed = mine ? mine->rebuys : 0;
  d.rebuyCost = rules.rebuy.cost;
  d.rebuyChips = rules.rebuy.chips;
  d.addOn = rules.addOn.allowed;
  d.addOnsUsed = mine && mine->addOnTaken ? 1 : 0;
  d.addOnCost = rules.addOn.cost;
  d.addOnChips = rules.addOn.chips;
  d.reEntry = rules.maxReEntries > 0;
  d.reEntriesAllowed = rules.maxReEntries;
  d.bountyTournament = rules.bounty > 0;
  d.bountySpells = rules.bountySpells;
  d.bountyAmount = rules.bounty;
  for (const auto& [m, w] : rules.multipliers) d.multipliers.push_back(SpinMultiplierWire{m, w});
  d.drawnMultiplier = t.multiplier();
  // With multipliers the top prize is the buy-in times the largest one, whether or not one has
  // been drawn: 500 with a top of 10 gives 5000. Otherwise it is first place, which is an estimate
  // until the prizes are fixed.
  if (!rules.multipliers.empty()) {
    int top = 0;
    for (const auto& [m, w] : rules.multipliers) top = std::max(top, m);
    d.topPrize = rules.buyIn * top;
  } else {
    auto prizes = prizeWires(t);
    d.topPrize = prizes.empty() ? 0 : prizes[0].amount;
  }
  return d;
}

// Every request needs a tournament id that is running here; that is checked before the name is
// looked at. The requests that only look come first and work without an account, while castSpell
// checks for one itself. Whatever stands below the sign-in check may rely on `me`.
RoomAnswer TournamentDirector::answer(Connection& c, const RoomRequest& request, const std::string& userName) {
  const std::string& name = request.name;
  const Json& payload = request.payload;
  auto id = foundation::jsonOptionalInt(payload, p::field::kTournamentId);
  if (!id) return RoomAnswer::failure(p::error::kBadPayload, "tournament id missing");
  Run* run = runOf(*id);
  if (!run) return RoomAnswer::failure(p::error::kNotFound, "no such tournament");
  Tournament& t = *run->tournament;
  double at = now();
  const std::optional<std::int64_t> me = c.accountId;

  if (name == p::kSubscribeTournament) {
    auto r = decodeTournament<TournamentSubscribeRequest>(payload, name);
    if (!r) return RoomAnswer::failure(p::error::kBadPayload, "malformed subscription");
    // The password is asked for only when subscribing, and not from someone who already has an
    // entry; unsubscribing needs none.
    if (r->subscribe && !t.rules().password.empty() && r->password.value_or("") != t.rules().password &&
        !(me && t.entrant(*me)))
      return RoomAnswer::failure(p::error::kWrongPassword, "wrong tournament password");
    // An earlier subscription of this connection goes first in both cases. Subscribing twice thus
    // leaves one entry, with the account the connection has now, and unsubscribing is nothing but
    // this removal.
    std::erase_if(run->subscribers, [&](const Subscriber& s) { return s.link.lock() == c.link(); });
    if (r->subscribe) {
      run->subscribers.push_back(Subscriber{c.link(), me});
      run->standingsChanged = true;  // the new one hears the standings at the next tick
    }
    return RoomAnswer::success(Json{{p::field::kTournamentId, *id}, {"subscribed", r->subscribe}});
  }
  if (name == table_settings::kCastSpell) {
    if (!me) return RoomAnswer::failure(p::error::kNotLoggedIn);
    auto spellId = foundation::jsonOptionalInt(payload, table_settings::kSpellId);
    // Checked on the 64-bit value, before it is narrowed to int below. This is a range check only
    // and does not say that such a spell exists.
    if (!spellId || *spellId < 0 || *spellId > 100) return RoomAnswer::failure(p::error::kBadPayload, "spell id missing");
    auto tableId = foundation::jsonOptionalInt(payload, p::field::kTableId);
    if (!tableId) return RoomAnswer::failure(p::error::kBadPayload, "table id missing");
    return castSpell(*id, *tableId, *me, static_cast<int>(*spellId),
                     foundation::jsonOptionalInt(payload, table_settings::kTargetId));
  }
  if (name == p::kStopSpectating) {
    // Ends the subscription only. A player who registered through this connection still has it in
    // `links` and goes on hearing about the tournament.
    std::erase_if(run->subscribers, [&](const Subscriber& s) { return s.link.lock() == c.link(); });
    return RoomAnswer::success();
  }
  if (name == p::kTournamentSummary) {
    TournamentSummary s;
    if (run->row) s.row = run->row->toJson(at, options_.wallClockAtZero);
    s.details = detailsFor(*run, me, at);
    return RoomAnswer::success(toJson(s));
  }
  if (name == p::kTournamentBlindSchedule) {
    BlindSchedule s;
    s.tournamentId = t.id();
    const BlindStructure& b = t.rules().blinds;
    for (std::size_t i = 0; i < b.levels.size(); ++i) {
      const BlindLevel& l = b.levels[i];
      s.levels.push_back(BlindLevelWire{static_cast<int>(i + 1), l.smallBlind, l.bigBlind, l.ante,
                                        static_cast<int>(std::lround(l.seconds / 60))});
      // `i + 1` is the level just listed, and no break follows the last one: with 12 levels and a
      // break every 6, only level 6 has one. The test for more than 0 must come first, as it
      // guards the division.
      if (b.breakEveryLevels > 0 && (i + 1) % static_cast<std::size_t>(b.breakEveryLevels) == 0 &&
          i + 1 < b.levels.size())
        s.breaks.push_back(
            BreakWire{static_cast<int>(i + 1), static_cast<int>(std::lround(b.breakSeconds / 60)), "TOURNAMENT.BREAK"});
    }
    return RoomAnswer::success(toJson(s));
  }
  if (name == p::kTournamentPrizes) {
    TournamentPrizes s;
    s.tournamentId = t.id();
    s.prizePool = t.prizePool();
    s.prizes = prizeWires(t);
    return RoomAnswer::success(toJson(s));
  }
  if (name == p::kTournamentPlayers) {
    auto page = pageOf(payload);
    if (!page) return RoomAnswer::failure(p::error::kBadPayload, "bad page");
    PlayersPage s;
    s.tournamentId = t.id();
    auto all = standings(t);
    s.totalPlayers = static_cast<int>(all.size());
    s.page = page->page;
    // Rounded up: 101 players at 50 to a page make (101 + 49) / 50 = 3 pages, and no players make
    // 0.
    s.pageCount = (s.totalPlayers + page->pageSize - 1) / page->pageSize;
    // Widened before multiplying, because a large page number times the page size could overflow
    // an int.
    std::size_t from = static_cast<std::size_t>(page->page) * static_cast<std::size_t>(page->pageSize);
    // `i` runs over the whole field, so the rank is the player's standing in the tournament and
    // not its line on the page.
    for (std::size_t i = from; i < all.size() && i < from + static_cast<std::size_t>(page->pageSize); ++i)
      s.players.push_back(playerWire(*all[i], static_cast<int>(i + 1), all[i]->onHead));
    return RoomAnswer::success(toJson(s));
  }
  if (name == p::kTournamentTables) {
    auto page = pageOf(payload);
    if (!page) return RoomAnswer::failure(p::error::kBadPayload, "bad page");
    TablesPage s;
    s.tournamentId = t.id();
    const auto& tables = t.tables();
    s.totalTables = static_cast<int>(tables.size());
    s.page = page->page;
    s.pageCount = (s.totalTables + page->pageSize - 1) / page->pageSize;
    std::size_t from = static_cast<std::size_t>(page->page) * static_cast<std::size_t>(page->pageSize);
    for (std::size_t i = from; i < tables.size() && i < from + static_cast<std::size_t>(page->pageSize); ++i) {
      TournamentTableWire w;
      w.tableId = tables[i].id;
      bool first = true;
      for (auto player : tables[i].seats) {
        // A seat holding 0 is empty.
        if (!player) continue;
        const TournamentEntrant* x = t.entrant(player);
        std::int64_t stack = x ? x->stack : 0;
        w.playerIds.push_back(player);
        // The first player sets both figures. Starting the smallest from 0 would keep it there:
        // stacks of 900 and 400 give 900 and 900 first, then 900 and 400.
        w.largestStack = first ? stack : std::max(w.largestStack, stack);
        w.smallestStack = first ? stack : std::min(w.smallestStack, stack);
        first = false;
      }
      w.playerCount = static_cast<int>(w.playerIds.size());
      s.tables.push_back(std::move(w));
    }
    return RoomAnswer::success(toJson(s));
  }

  // The rest acts for the signed-in user.
  if (!me) return RoomAnswer::failure(p::error::kNotLoggedIn);
  // Registration and re-entry share their checks and their answer; only the call in the middle
  // differs.
  if (name == p::kTournamentRegister || name == p::kTournamentReEntry) {
    auto r = decodeTournament<RegisterRequest>(payload, name);
    if (!r) return RoomAnswer::failure(p::error::kBadPayload, "malformed registration");
    if (!Tournament::isShare(r->share))
      return RoomAnswer::failure(p::error::kBadPayload, "a share is 100, 75, 50 or 25 percent");
    bool ticket = r->ticketId.has_value();
    // A ticket has to be the one this tournament names; any other is refused before a balance or
    // an entry is touched.
    if (ticket && t.rules().ticketId != r->ticketId)
      return RoomAnswer::failure(tournament_error::kInsufficientFunds, "that ticket is not for this tournament");
    RoomAnswer a =
        name == p::kTournamentRegister
            ? registerPlayer(*id, {*me, userName, false, r->password.value_or(""), ticket, r->share}, c.link())
            : reEnter(*id, *me, r->share);
    if (!a.ok()) {
      // The failure alone does not ask for a password, so this push goes out as well. Its flag
      // says whether one was sent, which tells a first request from a wrong attempt.
      if (a.error == tournament_error::kWrongPassword)
        c.send(RoomEvent::push(p::kTournamentPasswordRequired, toJson(PasswordRequired{*id, r->password.has_value()})));
      return a;
    }
    // reEnter takes no connection, so the player's link is renewed here, and only after success; a
    // refused re-entry leaves the old one in place.
    if (name == p::kTournamentReEntry) run->links[*me] = c.link();
    const TournamentEntrant* x = t.entrant(*me);
    RegistrationResult result;
    result.tournamentId = *id;
    result.registered = true;
    // Share and charge are read from the entry as it now stands, with the request only as a
    // fallback. The chips follow from that share.
    result.share = x ? x->share : r->share;
    result.charged = x ? x->paid : 0;
    result.chips = t.entryCost(result.share).chips;
    if (x && x->paidWithTicket) result.ticketId = t.rules().ticketId;
    return RoomAnswer::success(toJson(result));
  }
  if (name == p::kTournamentUnregister) {
    // Everything the answer needs is copied before unregistering, which may remove the entry; `x`
    // must not be used after that call.
    const TournamentEntrant* x = t.entrant(*me);
    bool ticket = x && x->paidWithTicket;
    const std::int64_t paid = x ? x->paid : 0;
    const int share = x ? x->share : 100;
    RoomAnswer a = unregisterPlayer(*id, *me);
    if (!a.ok()) return a;
    RegistrationResult result;
    result.tournamentId = *id;
    result.registered = false;
    result.share = share;
    // For an unregistration this is the amount that had been paid for the entry.
    result.charged = paid;
    if (ticket) result.ticketId = t.rules().ticketId;
    return RoomAnswer::success(toJson(result));
  }
  if (name == p::kTournamentOpenTable) {
    RoomAnswer a = openTable(*id, *me, c.link());
    if (!a.ok()) return a;
    // Reads the entrant without a check and so relies on openTable succeeding only for a player
    // who has one.
    return RoomAnswer::success(toJson(OpenTournamentTable{*id, t.entrant(*me)->tableId}));
  }
  if (name == p::kTournamentRebuy || name == p::kTournamentAddOn) {
    auto r = decodeTournament<ChipsRequest>(payload, name);
    if (!r) return RoomAnswer::failure(p::error::kBadPayload, "malformed chips request");
    bool isRebuy = name == p::kTournamentRebuy;
    if (r->isDouble && !isRebuy) return RoomAnswer::failure(p::error::kBadPayload, "an add-on is never double");
    // A double rebuy is one request with twice the chips and twice the cost: at 1500 chips for
    // 1000 the answer says 3000 for 2000.
    const int count = r->isDouble ? 2 : 1;
    RoomAnswer a = isRebuy ? rebuy(*id, *me, count) : addOn(*id, *me);
    if (!a.ok()) return a;
    // Looked up after the purchase, so that the counts of rebuys and add-ons in the answer include
    // it.
    const TournamentEntrant* x = t.entrant(*me);
    ChipsResult result;
    result.tournamentId = *id;
    result.tableId = x ? x->tableId : 0;
    result.accepted = true;
    result.chips = isRebuy ? t.rules().rebuy.chips * count : t.rules().addOn.chips;
    result.cost = isRebuy ? t.rules().rebuy.cost * count : t.rules().addOn.cost;
    result.rebuysUsed = x ? x->rebuys : 0;
    result.addOnsUsed = x && x->addOnTaken ? 1 : 0;
    return RoomAnswer::success(toJson(result));
  }
  // Comes after the sign-in check, so an unknown name from a connection without an account is
  // answered as not logged in instead.
  return RoomAnswer::failure(p::error::kUnknownRequest, name);
}

}  // namespace engine::room
