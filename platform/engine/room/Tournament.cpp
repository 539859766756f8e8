/*
 * Runs one tournament through its phases: registering, then running, then finished, or canceled if
 * too few came. It deals no cards and keeps no clock: tables report stacks through handFinished(),
 * and callers pass in the time, so tick() has to be called regularly for starts, expired rebuy
 * offers and the fixing of prizes. Moves, opened and closed tables and eliminations are collected
 * in a Changes value for the caller to carry out. Entrants stay in the list after going out,
 * because places, late prize payments and re-entries read them there. Prizes are fixed once no
 * more money can come in, or when the tournament ends.
 */
#include "platform/engine/room/Tournament.h"

#include <algorithm>
#include <numeric>

#include "platform/engine/room/PrizeTable.h"

namespace engine::room {

namespace e = tournament_error;

// A seat holding 0 is empty, so 0 cannot serve as a player id.
int TournamentTable::players() const {
  return static_cast<int>(std::count_if(seats.begin(), seats.end(), [](std::int64_t p) { return p != 0; }));
}

bool Tournament::Changes::empty() const {
  return moves.empty() && closedTables.empty() && openedTables.empty() && eliminations.empty() &&
         rebuyOffered.empty() && !started && !finished && !canceled;
}

// Brings the rules into a playable range once, so the rest can rely on them. maxPlayers is raised
// to 2 before minPlayers is clamped against it, since std::clamp needs its lower bound not above
// the upper one. The bounty is held within the buy-in because it is taken out of it: buyIn -
// bounty goes to the pool and must not be negative.
Tournament::Tournament(TournamentRules rules, Purse& purse, Random random)
    : rules_(std::move(rules)), purse_(purse), random_(random), nextTable_(std::max(1, rules_.firstTableNumber)) {
  rules_.seatsPerTable = std::max(2, rules_.seatsPerTable);
  rules_.maxPlayers = std::max(rules_.maxPlayers, 2);
  rules_.minPlayers = std::clamp(rules_.minPlayers, 2, rules_.maxPlayers);
  rules_.bounty = std::clamp<std::int64_t>(rules_.bounty, 0, rules_.buyIn);
  if (rules_.blinds.levels.empty()) rules_.blinds = BlindStructure::standard(rules_.startingChips, 600, 6, 300);
}

TournamentEntrant* Tournament::find(std::int64_t player) {
  auto it =
      std::find_if(entrants_.begin(), entrants_.end(), [&](const TournamentEntrant& x) { return x.id == player; });
  return it == entrants_.end() ? nullptr : &*it;
}

const TournamentEntrant* Tournament::entrant(std::int64_t player) const {
  // Shares the lookup with the non-const find(), which changes nothing itself.
  return const_cast<Tournament*>(this)->find(player);
}

TournamentTable* Tournament::findTable(std::int64_t tableId) {
  auto it = std::find_if(tables_.begin(), tables_.end(), [&](const TournamentTable& t) { return t.id == tableId; });
  return it == tables_.end() ? nullptr : &*it;
}

const TournamentTable* Tournament::table(std::int64_t tableId) const {
  return const_cast<Tournament*>(this)->findTable(tableId);
}

// True only while the player is still in; someone knocked out has an entrant record but does not
// count.
bool Tournament::isRegistered(std::int64_t player) const {
  const TournamentEntrant* x = entrant(player);
  return x && x->alive;
}

// Players with no chips who are deciding on a rebuy still count as alive, which keeps their place
// open and the tournament running.
int Tournament::aliveCount() const {
  return static_cast<int>(std::count_if(entrants_.begin(), entrants_.end(), [](const auto& x) { return x.alive; }));
}

// Tells whether money can still reach the prize pool: by late registration (re-entry shares its
// window), rebuys or add-ons. The add-on counts from the start, even before it opens, because its
// money is still to come. While this holds, tick() leaves the prizes unfixed.
bool Tournament::poolOpen(double now) const {
  double t = now - startedAt_;
  return lateRegistrationOpen(now) || (rules_.rebuy.allowed && t < rules_.rebuy.periodSeconds) ||
         (rules_.addOn.allowed && t < rules_.addOn.closesAt);
}

bool Tournament::lateRegistrationOpen(double now) const {
  return phase_ == TournamentPhase::running && rules_.lateRegistrationSeconds > 0 &&
         now - startedAt_ < rules_.lateRegistrationSeconds;
}

std::int64_t Tournament::prizePool() const {
  // With a drawn multiplier the pool depends on the buy-in alone: a buy-in of 10 at 5 times gives
  // 50, whatever was collected. Otherwise the guarantee is a floor: 8000 collected against 10000
  // guaranteed pays 10000.
  if (multiplier_) return rules_.buyIn * *multiplier_;
  return std::max(collected_, rules_.guaranteed);
}

// Returns 0 as long as nobody holds first place.
std::int64_t Tournament::winner() const {
  for (const auto& x : entrants_)
    if (x.place == 1) return x.id;
  return 0;
}

// --- Registration ---

bool Tournament::isShare(int percent) { return percent == 100 || percent == 75 || percent == 50 || percent == 25; }

// Each part is scaled by itself in whole units and rounded down: a quarter of a 50 buy-in is 12.
// The bounty is a part of buyIn, not an extra on top of it.
Tournament::EntryCost Tournament::entryCost(int share) const {
  share = std::clamp(share, 0, 100);
  EntryCost c;
  c.buyIn = rules_.buyIn * share / 100;
  c.fee = rules_.fee * share / 100;
  c.bounty = rules_.bounty * share / 100;
  c.chips = rules_.startingChips * share / 100;
  return c;
}

// Takes a new player before the start or during late registration. Every refusal that needs no
// payment comes before the purse is touched, so a refused player has paid nothing. Before the
// start the entrant is only listed and gets chips and a seat in start(); afterwards both are given
// at once, and the seat is reported through changes.
RoomAnswer Tournament::registerPlayer(const Registration& r, double now, Changes* changes) {
  bool late = lateRegistrationOpen(now);
  if (phase_ == TournamentPhase::finished || phase_ == TournamentPhase::canceled)
    return RoomAnswer::failure(e::kFinished, "the tournament is over");
  if (phase_ != TournamentPhase::registering && !late)
    return RoomAnswer::failure(e::kStarted, "registration closed when the tournament started");
  if (phase_ == TournamentPhase::registering && now < rules_.registrationOpensAt)
    return RoomAnswer::failure(e::kNotOpen, "registration has not opened yet");
  // A record that is no longer alive belongs to someone already knocked out. A second record for
  // the same id would be hidden behind the first in find(), so such a player has to go through
  // reEnter().
  TournamentEntrant* existing = find(r.player);
  if (existing && existing->alive) return RoomAnswer::failure(e::kAlreadyRegistered, "already registered");
  if (existing) return RoomAnswer::failure(e::kAlreadyRegistered, "already played: re-enter instead");
  if (!isShare(r.share)) return RoomAnswer::failure(e::kNotOffered, "a share is 100, 75, 50 or 25 percent");
  if (r.share != 100 && !rules_.variableBuyIn)
    return RoomAnswer::failure(e::kNotOffered, "this tournament takes full buy-ins only");
  if (r.share != 100 && r.useTicket) return RoomAnswer::failure(e::kNotOffered, "a ticket pays a full buy-in");
  if (!rules_.password.empty() && r.password != rules_.password)
    return RoomAnswer::failure(e::kWrongPassword, "wrong tournament password");
  if (aliveCount() >= rules_.maxPlayers) return RoomAnswer::failure(e::kFull, "the tournament is full");
  // A ticket replaces the whole debit. If one was asked for and cannot be taken, the registration
  // fails instead of falling back to the balance.
  bool ticket = r.useTicket && rules_.ticketId && purse_.takeTicket(r.player, *rules_.ticketId);
  if (r.useTicket && !ticket) return RoomAnswer::failure(e::kInsufficientFunds, "no ticket for this tournament");
  const EntryCost cost = entryCost(r.share);
  if (!ticket && !purse_.debit(r.player, rules_.currencyId, cost.total()))
    return RoomAnswer::failure(e::kInsufficientFunds, "not enough funds for the buy-in");
  TournamentEntrant x;
  x.id = r.player;
  x.name = r.name;
  x.bot = r.bot;
  x.alive = true;
  x.paidWithTicket = ticket;
  x.share = r.share;
  // Keeps what was really debited, so that refund() gives back neither more nor less; a ticket
  // entry has 0 here and gets its ticket back.
  x.paid = ticket ? 0 : cost.total();
  x.onHead = cost.bounty;
  x.entries = 1;
  entrants_.push_back(std::move(x));
  ++entries_;
  // The bounty part rides on the player's head and is paid out by eliminate() or finishIfOver(),
  // so it stays out of the pool. Ticket entries add to the pool like paid ones.
  collected_ += cost.buyIn - cost.bounty;
  if (phase_ == TournamentPhase::running) {
    Changes local;
    Changes& c = changes ? *changes : local;
    TournamentEntrant& added = entrants_.back();
    added.stack = cost.chips;
    chipsIssued_ += added.stack;
    seatNew(added, c);
  }
  return RoomAnswer::success();
}

RoomAnswer Tournament::unregisterPlayer(std::int64_t player, double) {
  if (phase_ != TournamentPhase::registering)
    return RoomAnswer::failure(e::kStarted, "the tournament has started: no unregistering");
  auto it = std::find_if(entrants_.begin(), entrants_.end(), [&](const auto& x) { return x.id == player; });
  if (it == entrants_.end()) return RoomAnswer::failure(e::kNotRegistered, "not registered");
  // The refund and the cost both read the entrant, so they come before the erase. The cost is
  // worked out again from the stored share, which takes exactly what registration added out of
  // collected_.
  refund(*it);
  const EntryCost cost = entryCost(it->share);
  collected_ -= cost.buyIn - cost.bounty;
  --entries_;
  entrants_.erase(it);
  return RoomAnswer::success();
}

void Tournament::refund(const TournamentEntrant& x) {
  if (x.paidWithTicket && rules_.ticketId)
    purse_.returnTicket(x.id, *rules_.ticketId);
  else
    purse_.credit(x.id, rules_.currencyId, x.paid);
}

// --- The clock ---

BlindClock Tournament::blindClock(double now) const {
  // startedAt_ means nothing before the start, so the clock stands at the first moment of the
  // first level.
  if (phase_ == TournamentPhase::registering) return rules_.blinds.at(0);
  return rules_.blinds.at(now - startedAt_);
}

const BlindLevel& Tournament::currentLevel(double now) const { return rules_.blinds.level(blindClock(now).level); }

// Does what time alone brings about. While registering it can only start or cancel; the running
// checks wait for the next call.
Tournament::Changes Tournament::tick(double now) {
  Changes c;
  if (phase_ == TournamentPhase::registering) {
    int n = aliveCount();
    bool full = n >= rules_.maxPlayers;
    // Unscheduled kinds start as soon as they are full, whatever the time. Scheduled ones wait for
    // startAt even when full, and are canceled if minPlayers is not reached by then.
    if (rules_.kind != TournamentKind::scheduled) {
      if (full) start(now, c);
    } else if (now >= rules_.startAt) {
      if (n >= rules_.minPlayers)
        start(now, c);
      else
        cancel(c);
    }
    return c;
  }
  if (phase_ != TournamentPhase::running) return c;
  // A rebuy offer that ran out becomes the elimination it had put off, credited to the player
  // remembered in bustedBy. Going out before the prizes are fixed just below loses nothing, since
  // fixPrizes() pays places already taken.
  for (auto& x : entrants_)
    if (x.alive && x.rebuyUntil >= 0 && now >= x.rebuyUntil && x.stack == 0) eliminate(x, x.bustedBy, c);
  if (!prizesFixed_ && !poolOpen(now)) fixPrizes();
  finishIfOver(c);
  return c;
}

void Tournament::start(double now, Changes& c) {
  phase_ = TournamentPhase::running;
  startedAt_ = now;
  c.started = true;
  if (!rules_.multipliers.empty()) {
    std::vector<double> weights;
    for (const auto& [m, w] : rules_.multipliers) weights.push_back(w);
    // Drawn once by weight and kept, since prizePool() and fixPrizes() both depend on it.
    multiplier_ = rules_.multipliers[random_.weighted(weights)].first;
  }
  // A random draw for seats: shuffled, then dealt round the tables so they differ by one at most.
  std::vector<TournamentEntrant*> order;
  for (auto& x : entrants_) order.push_back(&x);
  // A Fisher-Yates shuffle from the back: each position swaps with a random one at or before it.
  for (std::size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[random_.index(i)]);
  int n = static_cast<int>(order.size());
  // Rounded up: 10 players at 9 seats need (10 + 8) / 9 = 2 tables, and i % tables then seats 5 at
  // each rather than 9 and 1.
  int tables = (n + rules_.seatsPerTable - 1) / rules_.seatsPerTable;
  for (int t = 0; t < tables; ++t) {
    TournamentTable table;
    table.id = newTableId();
    table.seats.assign(static_cast<std::size_t>(rules_.seatsPerTable), 0);
    tables_.push_back(std::move(table));
    c.openedTables.push_back(tables_.back().id);
  }
  for (int i = 0; i < n; ++i) {
    TournamentEntrant& x = *order[static_cast<std::size_t>(i)];
    x.stack = entryCost(x.share).chips;
    chipsIssued_ += x.stack;
    TournamentTable& t = tables_[static_cast<std::size_t>(i % tables)];
    moveTo(x, t, c);
  }
  // With no late registration, rebuys or add-ons the pool is final already, so the prizes are
  // known from the first hand.
  if (!poolOpen(now)) fixPrizes();
}

void Tournament::cancel(Changes& c) {
  phase_ = TournamentPhase::canceled;
  c.canceled = true;
  // Entrants stay listed but no longer alive, each with its ticket or money returned.
  for (auto& x : entrants_) {
    refund(x);
    x.alive = false;
  }
  collected_ = 0;
}

// Turns the pool into prizes by place. Callers check prizesFixed_ first, so the amounts are set
// once; entries_ counts re-entries too, so they can widen the paid places.
void Tournament::fixPrizes() {
  prizesFixed_ = true;
  std::vector<int> shares;
  if (multiplier_) {
    // Big Spin&Go multipliers pay second and third too.
    shares = *multiplier_ >= 100 ? std::vector<int>{8000, 1000, 1000} : std::vector<int>{PrizeTable::kWhole};
    // There can be no more paid places than entries. When the list is cut, first place takes up
    // the missing shares: with two entries it gets kWhole - 1000 and second 1000, so the shares
    // still add up to kWhole.
    shares.resize(std::min<std::size_t>(shares.size(), static_cast<std::size_t>(std::max(1, entries_))));
    if (shares.size() < 3 && *multiplier_ >= 100) shares[0] = PrizeTable::kWhole - 1000 * (int(shares.size()) - 1);
  } else {
    shares = PrizeTable::shares(entries_);
  }
  prizes_ = PrizeTable::split(prizePool(), shares);
  // Whoever went out in a paid place before the prizes were known is paid now.
  for (auto& x : entrants_)
    if (!x.alive && x.place > 0) payPlace(x);
}

// Can be called again without paying twice, because a prize already set ends it. Before the prizes
// are fixed it does nothing, and fixPrizes() comes back for those players. Place 1 reads index 0.
void Tournament::payPlace(TournamentEntrant& x) {
  if (!prizesFixed_ || x.prize > 0 || x.place <= 0 || x.place > static_cast<int>(prizes_.size())) return;
  x.prize = prizes_[static_cast<std::size_t>(x.place - 1)];
  if (x.prize > 0) purse_.credit(x.id, rules_.currencyId, x.prize);
}

// --- Seats ---

std::int64_t Tournament::newTableId() { return rules_.id * 100000 + nextTable_++; }

// Picks at random among the empty seats, so a player who is moved gets no predictable position; -1
// means the table is full.
int Tournament::freeSeat(const TournamentTable& t) {
  std::vector<int> free;
  for (int i = 0; i < static_cast<int>(t.seats.size()); ++i)
    if (t.seats[static_cast<std::size_t>(i)] == 0) free.push_back(i);
  return free.empty() ? -1 : free[random_.index(free.size())];
}

// Clears the seat at the table and the entrant's own tableId and seat together, since the two
// sides must agree. An entrant without a table is left as it is.
void Tournament::unseat(TournamentEntrant& x) {
  if (TournamentTable* t = findTable(x.tableId))
    for (auto& s : t->seats)
      if (s == x.id) s = 0;
  x.tableId = 0;
  x.seat = -1;
}

void Tournament::moveTo(TournamentEntrant& x, TournamentTable& to, Changes& c) {
  // The new seat is chosen before the old one is given up, so if the table is full the player
  // simply stays put and no move is reported.
  int seat = freeSeat(to);
  if (seat < 0) return;  // callers pick tables with a free seat
  // Read before unseat() sets it to 0; a player seated for the first time is reported as coming
  // from 0.
  std::int64_t from = x.tableId;
  unseat(x);
  to.seats[static_cast<std::size_t>(seat)] = x.id;
  x.tableId = to.id;
  x.seat = seat;
  c.moves.push_back(Move{x.id, from, to.id, seat, x.stack});
}

// Puts a late or returning player at the table with the fewest players, the earlier one on a tie,
// and opens another table only when all are full.
void Tournament::seatNew(TournamentEntrant& x, Changes& c) {
  TournamentTable* best = nullptr;
  for (auto& t : tables_)
    if (t.players() < rules_.seatsPerTable && (!best || t.players() < best->players())) best = &t;
  if (!best) {
    TournamentTable t;
    t.id = newTableId();
    t.seats.assign(static_cast<std::size_t>(rules_.seatsPerTable), 0);
    tables_.push_back(std::move(t));
    c.openedTables.push_back(tables_.back().id);
    // Taken after the push, from the list itself, because t was moved from.
    best = &tables_.back();
  }
  moveTo(x, *best, c);
}

// --- Play ---

void Tournament::eliminate(TournamentEntrant& x, std::int64_t by, Changes& c) {
  unseat(x);
  x.alive = false;
  x.stack = 0;
  x.rebuyUntil = -1;
  // alive is already false here, so the count covers only those still in: the first of 5 to go
  // leaves 4 and places fifth. Several eliminations in a row therefore have to run from worst
  // place to best.
  x.place = aliveCount() + 1;
  ++out_;
  // Nobody hunts themselves; without a hunter no bounty is paid, no knockout is counted and the
  // event names 0.
  TournamentEntrant* hunter = by != x.id ? find(by) : nullptr;
  if (hunter && x.onHead > 0) {
    hunter->bountyWon += x.onHead;
    purse_.credit(hunter->id, rules_.currencyId, x.onHead);
    doubleBountyWon(*hunter, x.onHead);
  }
  if (hunter) {
    ++hunter->knockouts;
    if (rules_.bountySpells && !rules_.spellIds.empty())
      hunter->spells.push_back(EarnedSpell{random_.pick(rules_.spellIds) + 2, 0,
                                           std::to_string(hunter->id) + "-" + std::to_string(hunter->spells.size() + 1)});
  }
  c.eliminations.push_back(Elimination{x.id, x.place, hunter ? hunter->id : 0});
  payPlace(x);
}

// Ends the tournament when at most one player is alive. A player still deciding on a rebuy is
// alive, so the end waits for that decision or for tick() to expire it.
void Tournament::finishIfOver(Changes& c) {
  if (phase_ != TournamentPhase::running || aliveCount() > 1) return;
  // The end can come while the pool is still open; the prizes must exist before payPlace() can pay
  // the winner.
  if (!prizesFixed_) fixPrizes();
  for (auto& x : entrants_) {
    if (!x.alive) continue;
    unseat(x);
    x.alive = false;
    x.place = 1;
    if (x.onHead > 0) {  // the winner keeps the bounty on its own head
      x.bountyWon += x.onHead;
      purse_.credit(x.id, rules_.currencyId, x.onHead);
    }
    payPlace(x);
  }
  for (auto& t : tables_) c.closedTables.push_back(t.id);
  tables_.clear();
  phase_ = TournamentPhase::finished;
  c.finished = true;
}

// Takes over the stacks after a hand, settles who is out or may rebuy, then closes or evens out
// tables. An unknown table or a tournament that is not running gives empty changes.
Tournament::Changes Tournament::handFinished(std::int64_t tableId, const HandResult& result, double now,
                                             const std::function<bool(std::int64_t)>& idle) {
  Changes c;
  if (phase_ != TournamentPhase::running || !findTable(tableId)) return c;
  // Who went out in the same hand: the bigger stack at the hand's start places better (equal
  // stacks by player id). The caller's order does not matter.
  std::vector<std::pair<std::int64_t, TournamentEntrant*>> busted;
  for (const auto& [player, stack] : result.stacks) {
    TournamentEntrant* x = find(player);
    // Stacks of players who are out or sit at another table by now are ignored.
    if (!x || !x->alive || x->tableId != tableId) continue;
    // The old stack is saved before it is overwritten, since it decides the order of places.
    // Someone whose rebuy offer is already open is not counted as busted again.
    if (stack == 0 && x->rebuyUntil < 0) busted.emplace_back(x->stack, x);
    x->stack = stack;
    if (stack > 0) x->rebuyUntil = -1;
  }
  // The smallest stack goes out first and so places worst: with 6 alive, players who began with
  // 500 and 1500 place sixth and fifth. A stable sort keeps equal stacks in the order
  // result.stacks lists them.
  std::stable_sort(busted.begin(), busted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto [before, x] : busted) {
    // The stack is 0 by now, so the chip limit in canRebuy() is no bar. The elimination is put off
    // until rebuyUntil, and who busted the player is kept for tick() to use.
    if (canRebuy(x->id, now) && aliveCount() > 1) {
      x->rebuyUntil = now + rules_.rebuyDecisionSeconds;
      auto by = result.bustedBy.find(x->id);
      x->bustedBy = by == result.bustedBy.end() ? 0 : by->second;
      c.rebuyOffered.push_back(x->id);
      continue;
    }
    auto by = result.bustedBy.find(x->id);
    eliminate(*x, by == result.bustedBy.end() ? 0 : by->second, c);
  }
  // Checked before balancing, so a finished tournament moves nobody.
  finishIfOver(c);
  if (phase_ == TournamentPhase::running) {
    Changes b = balance(now, idle);
    c.moves.insert(c.moves.end(), b.moves.begin(), b.moves.end());
    c.closedTables.insert(c.closedTables.end(), b.closedTables.begin(), b.closedTables.end());
  }
  return c;
}

// Closes tables that are no longer needed, then evens out the rest. Players are taken only from
// tables that idle() reports free, so nobody is pulled out of a hand; the tables that receive them
// need not be idle.
Tournament::Changes Tournament::balance(double, const std::function<bool(std::int64_t)>& idle) {
  Changes c;
  if (phase_ != TournamentPhase::running) return c;
  const int seats = rules_.seatsPerTable;
  auto seated = [&] {
    int n = 0;
    for (const auto& t : tables_) n += t.players();
    return n;
  };
  // Merge: an idle table goes as soon as the other tables' free seats hold its players; the
  // shortest idle table first.
  for (;;) {
    // With 9 seats and 3 tables, 18 players fit at two tables, so one can go; 19 do not. Each pass
    // removes one table, so the loop ends.
    if (tables_.size() < 2 || seated() > seats * static_cast<int>(tables_.size() - 1)) break;
    TournamentTable* breakUp = nullptr;
    for (auto& t : tables_)
      if (idle(t.id) && (!breakUp || t.players() < breakUp->players())) breakUp = &t;
    if (!breakUp) break;
    std::int64_t gone = breakUp->id;
    // Copied first, because each moveTo() empties a seat in the list being read.
    std::vector<std::int64_t> players;
    for (auto p : breakUp->seats)
      if (p) players.push_back(p);
    for (auto p : players) {
      TournamentTable* to = nullptr;
      for (auto& t : tables_)
        if (t.id != gone && t.players() < seats && (!to || t.players() < to->players())) to = &t;
      moveTo(*find(p), *to, c);  // the count above leaves a seat for each
    }
    // Removing the table can shift the others and leave breakUp pointing elsewhere, so it is
    // matched by the id saved earlier.
    std::erase_if(tables_, [&](const TournamentTable& t) { return t.id == gone; });
    c.closedTables.push_back(gone);
  }
  // Balance: an idle table two or more above the shortest gives players to it.
  for (bool moved = true; moved;) {
    moved = false;
    if (tables_.size() < 2) break;
    TournamentTable* shortest = &*std::min_element(
        tables_.begin(), tables_.end(), [](const auto& a, const auto& b) { return a.players() < b.players(); });
    for (auto& t : tables_) {
      // A difference of one is left alone, as moving a player would only turn it round: 7 and 5
      // become 6 and 6, but 6 and 5 stay.
      if (&t == shortest || !idle(t.id) || t.players() < shortest->players() + 2) continue;
      // The player in the last occupied seat moves; the seat order is the dealer's, not the stacks'.
      std::int64_t p = 0;
      for (auto it = t.seats.rbegin(); it != t.seats.rend() && !p; ++it) p = *it;
      if (!p) continue;
      moveTo(*find(p), *shortest, c);
      moved = true;
      // The counts have changed, so the shortest table is looked up again before another move.
      break;
    }
  }
  return c;
}

// --- Rebuys, add-ons, re-entries ---

bool Tournament::canRebuy(std::int64_t player, double now, int count) const {
  const TournamentEntrant* x = entrant(player);
  if (!x || !x->alive || phase_ != TournamentPhase::running || !rules_.rebuy.allowed) return false;
  if (count < 1 || count > 2 || now - startedAt_ >= rules_.rebuy.periodSeconds) return false;
  if (rules_.rebuy.maxPerPlayer > 0 && x->rebuys + count > rules_.rebuy.maxPerPlayer) return false;
  std::int64_t limit = rules_.rebuy.atOrBelow > 0 ? rules_.rebuy.atOrBelow : rules_.startingChips;
  return x->stack <= limit;
}

bool Tournament::canAddOn(std::int64_t player, double now) const {
  const TournamentEntrant* x = entrant(player);
  if (!x || !x->alive || x->addOnTaken || phase_ != TournamentPhase::running || !rules_.addOn.allowed) return false;
  double t = now - startedAt_;
  return t >= rules_.addOn.opensAt && t < rules_.addOn.closesAt;
}

bool Tournament::canReEnter(std::int64_t player, double now) const {
  const TournamentEntrant* x = entrant(player);
  // entries starts at 1 for the first buy-in, so maxReEntries of 2 lets a player return while
  // entries is 1 or 2, for three entries in all.
  return x && !x->alive && x->place > 0 && rules_.maxReEntries > 0 && x->entries <= rules_.maxReEntries &&
         lateRegistrationOpen(now);
}

// The separate checks before canRebuy() exist to give a precise reason; canRebuy() then covers the
// rest, such as a closed period or too big a stack. The debit comes last, so nothing changes
// unless it succeeds.
RoomAnswer Tournament::rebuy(std::int64_t player, double now, int count) {
  const TournamentEntrant* x = entrant(player);
  if (count != 1 && count != 2) return RoomAnswer::failure(e::kNotOffered, "one rebuy or a double one");
  if (!x || !x->alive) return RoomAnswer::failure(e::kNotRegistered, "not in the tournament");
  if (!rules_.rebuy.allowed) return RoomAnswer::failure(e::kNotOffered, "this tournament has no rebuys");
  if (rules_.rebuy.maxPerPlayer > 0 && x->rebuys + count > rules_.rebuy.maxPerPlayer)
    return RoomAnswer::failure(e::kLimitReached, count == 1 ? "no rebuys left" : "fewer than two rebuys left");
  if (!canRebuy(player, now, count)) return RoomAnswer::failure(e::kNotOffered, "no rebuy now");
  const std::int64_t cost = rules_.rebuy.cost * count, chips = rules_.rebuy.chips * count;
  if (!purse_.debit(player, rules_.currencyId, cost))
    return RoomAnswer::failure(e::kInsufficientFunds, "not enough funds for the rebuy");
  TournamentEntrant& m = *find(player);
  m.rebuys += count;
  m.stack += chips;
  // Withdraws the pending elimination, which tick() would otherwise carry out at the deadline.
  m.rebuyUntil = -1;
  chipsIssued_ += chips;
  collected_ += cost;
  return RoomAnswer::success(foundation::Json{{"chips", chips}, {"rebuys", m.rebuys}});
}

// Allowed once per player inside the add-on window, whatever the stack. The whole cost goes to the
// pool.
RoomAnswer Tournament::addOn(std::int64_t player, double now) {
  const TournamentEntrant* x = entrant(player);
  if (!x || !x->alive) return RoomAnswer::failure(e::kNotRegistered, "not in the tournament");
  if (!rules_.addOn.allowed) return RoomAnswer::failure(e::kNotOffered, "this tournament has no add-on");
  if (x->addOnTaken) return RoomAnswer::failure(e::kLimitReached, "the add-on is taken");
  if (!canAddOn(player, now)) return RoomAnswer::failure(e::kNotOffered, "no add-on now");
  if (!purse_.debit(player, rules_.currencyId, rules_.addOn.cost))
    return RoomAnswer::failure(e::kInsufficientFunds, "not enough funds for the add-on");
  TournamentEntrant& m = *find(player);
  m.addOnTaken = true;
  m.stack += rules_.addOn.chips;
  chipsIssued_ += rules_.addOn.chips;
  collected_ += rules_.addOn.cost;
  return RoomAnswer::success(foundation::Json{{"chips", rules_.addOn.chips}});
}

// Brings a knocked-out player back on the same record, so entries keeps counting. It is paid from
// the balance and never by ticket, and runs only during late registration, while the running
// tournament's prizes are still open.
RoomAnswer Tournament::reEnter(std::int64_t player, double now, Changes* changes, int share) {
  const TournamentEntrant* x = entrant(player);
  if (!x) return RoomAnswer::failure(e::kNotRegistered, "never registered");
  if (x->alive) return RoomAnswer::failure(e::kAlreadyRegistered, "still in the tournament");
  if (rules_.maxReEntries <= 0) return RoomAnswer::failure(e::kNotOffered, "this tournament has no re-entry");
  if (x->entries > rules_.maxReEntries) return RoomAnswer::failure(e::kLimitReached, "no re-entries left");
  if (!canReEnter(player, now)) return RoomAnswer::failure(e::kStarted, "re-entry closed with late registration");
  if (!isShare(share)) return RoomAnswer::failure(e::kNotOffered, "a share is 100, 75, 50 or 25 percent");
  if (share != 100 && !rules_.variableBuyIn)
    return RoomAnswer::failure(e::kNotOffered, "this tournament takes full buy-ins only");
  const EntryCost cost = entryCost(share);
  if (!purse_.debit(player, rules_.currencyId, cost.total()))
    return RoomAnswer::failure(e::kInsufficientFunds, "not enough funds for the re-entry");
  TournamentEntrant& m = *find(player);
  ++m.entries;
  ++entries_;
  collected_ += cost.buyIn - cost.bounty;
  m.alive = true;
  // The old place must go, or winner() and the prize payments could take it for a final result.
  m.place = 0;
  m.paidWithTicket = false;
  m.share = share;
  m.paid = cost.total();
  m.onHead = cost.bounty;
  m.stack = cost.chips;
  chipsIssued_ += m.stack;
  Changes local;
  seatNew(m, changes ? *changes : local);
  return RoomAnswer::success();
}

}  // namespace engine::room
