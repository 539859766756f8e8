/*
 * Builds a lobby of cash tables, sit-and-gos, tournaments and spin-and-gos from a seed and keeps
 * it moving as if people were playing. The constructor draws the rows from separate random
 * streams, and a repeating timer then calls tick, which changes rows, opens and closes cash tables
 * and hands the ids of what changed to a callback. Rows are shared pointers in one list, with an
 * index from id to position that has to follow each insertion and removal. Bot names come from one
 * shared pool and go back to it when a bot leaves. Rows marked as dealt are left alone by the
 * simulation.
 */
#include "platform/engine/room/Lobby.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/engine/LegendItem.h"
#include "platform/engine/Protocol.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Timer.h"

namespace engine::room {

using foundation::Json;

namespace {

constexpr std::array<const char*, 32> kTableNames = {
    "Aldebaran", "Bellatrix", "Capella",    "Deneb",  "Electra", "Fomalhaut", "Gemma",      "Hadar",
    "Izar",      "Jabbah",    "Kochab",     "Lesath", "Mira",    "Nashira",   "Okab",       "Polaris",
    "Rigel",     "Sirius",    "Thuban",     "Unuk",   "Vega",    "Wezen",     "Xamidimura", "Yed",
    "Zaniah",    "Altair",    "Betelgeuse", "Castor", "Diphda",  "Enif",      "Furud",      "Gienah"};

constexpr std::array<const char*, 16> kTournamentNames = {
    "Daily Classic", "Night Owl", "Morning Glory", "Sunday Special",  "High Noon",  "Evening Main Event",
    "Turbo Rush",    "Deepstack", "Midweek Grind", "Weekend Warm-up", "Big Friday", "Lunch Break",
    "Early Bird",    "Last Call", "Marathon",      "Crown Jewel"};

struct Stake {
  std::int64_t small, big;
};
// Blinds in the smallest unit, low stakes first (most tables run there).
constexpr std::array<Stake, 10> kStakes = {
    {{1, 2}, {2, 5}, {5, 10}, {10, 25}, {25, 50}, {50, 100}, {100, 200}, {200, 500}, {500, 1000}, {1000, 2000}}};
// Weights pair with kStakes by position, so both lists must keep the same length and order. They
// add up to 100 and read as percentages.
const std::vector<double> kStakeWeights = {18, 20, 18, 13, 10, 8, 6, 4, 2, 1};

constexpr std::array<std::int64_t, 9> kBuyIns = {50, 100, 200, 500, 1000, 2500, 5000, 10000, 25000};
// Paired with kBuyIns by position in the same way.
const std::vector<double> kBuyInWeights = {6, 14, 16, 18, 16, 12, 9, 6, 3};

struct VariantShare {
  int variant;
  double weight;
};
// The weights add up to 100. A variant missing from this list is not drawn for a new row, even
// where the helpers below know it.
const std::vector<VariantShare> kVariants = {{variant::holdem, 52},    {variant::omaha, 18}, {variant::omahaHiLo, 4},
                                             {variant::omaha5, 5},     {variant::omaha6, 3}, {variant::shortDeck, 3},
                                             {variant::stud, 3},       {variant::razz, 1},   {variant::fiveCardDraw, 2},
                                             {variant::tripleDraw, 2}, {variant::badugi, 1}, {variant::omaha3, 2},
                                             {variant::mixed, 4}};

// Mixed gets weight 0 rather than being left out, so that the drawn index still matches its place
// in kVariants. The two weight lists are built once, on first use.
int drawVariant(Random& r, bool allowMixed) {
  static const auto weights = [](bool mixed) {
    std::vector<double> w;
    for (const auto& v : kVariants) w.push_back(!mixed && v.variant == variant::mixed ? 0 : v.weight);
    return w;
  };
  static const std::vector<double> withMixed = weights(true), withoutMixed = weights(false);
  return kVariants[r.weighted(allowMixed ? withMixed : withoutMixed)].variant;
}

bool isStud(int v) { return v == variant::stud || v == variant::studHiLo || v == variant::razz; }
bool isDraw(int v) { return v == variant::fiveCardDraw || v == variant::tripleDraw || v == variant::badugi; }
bool isOmaha(int v) {
  return v == variant::omaha || v == variant::omahaHiLo || v == variant::omaha5 || v == variant::omaha5HiLo ||
         v == variant::omaha6 || v == variant::omaha3;
}

// For Omaha the first draw only separates no-limit (6 in 100) from the rest; the second splits the
// rest 90 to 10, giving about 84.6% pot limit and 9.4% fixed limit.
int drawLimit(Random& r, int v) {
  if (isStud(v)) return limit::fixedLimit;
  if (isDraw(v)) return r.chance(0.7) ? limit::fixedLimit : limit::potLimit;
  if (isOmaha(v))
    return r.weighted({6, 85, 9}) == 0 ? limit::noLimit : (r.chance(0.9) ? limit::potLimit : limit::fixedLimit);
  return std::array<int, 3>{limit::noLimit, limit::potLimit, limit::fixedLimit}[r.weighted({80, 5, 15})];
}

const char* variantWord(int v) {
  switch (v) {
    case variant::holdem:
      return "Hold'em";
    case variant::shortDeck:
      return "Short Deck";
    case variant::pineapple:
      return "Pineapple";
    case variant::omaha3:
      return "Omaha 3";
    case variant::omaha:
      return "Omaha";
    case variant::omahaHiLo:
      return "Omaha Hi-Lo";
    case variant::omaha5:
      return "Omaha 5";
    case variant::omaha5HiLo:
      return "Omaha 5 Hi-Lo";
    case variant::omaha6:
      return "Omaha 6";
    case variant::stud:
      return "Stud";
    case variant::studHiLo:
      return "Stud Hi-Lo";
    case variant::razz:
      return "Razz";
    case variant::fiveCardDraw:
      return "Five Card Draw";
    case variant::tripleDraw:
      return "2-7 Triple Draw";
    case variant::badugi:
      return "Badugi";
    case variant::mixed:
      return "Mixed";
  }
  return "Poker";
}

// Division drops the remainder: 250000 cents are 2500 units and become "2K".
std::string thousands(std::int64_t cents) {
  std::int64_t units = cents / 100;
  if (units >= 1000000) return std::to_string(units / 1000000) + "M";
  if (units >= 1000) return std::to_string(units / 1000) + "K";
  return std::to_string(units);
}

}  // namespace

// The probabilities add up to 1. Each spin-and-go row gets a copy, and tickTournament uses it as
// the weights of its draw.
const std::vector<SpinMultiplier>& Lobby::spinMultipliers() {
  // A published-style prize table: mostly double-ups, rarely a jackpot.
  static const std::vector<SpinMultiplier> kTable = {{2, 0.75},   {3, 0.15},    {5, 0.07},
                                                     {10, 0.025}, {100, 0.004}, {1000, 0.001}};
  return kTable;
}

// The same seed and config give the same cash tables, sit-and-gos and spin-and-gos; tournaments
// also depend on now. Live changes, turnover and new tables have streams of their own, so they do
// not disturb each other's draws.
Lobby::Lobby(const RoomConfig& config, double wallClockAtZero, double now, runloop::RunLoop& loop)
    : config_(config),
      loop_(loop),
      wallClockAtZero_(wallClockAtZero),
      names_(Random(config.seed ^ 0x6e616d6573ull)),
      live_(config.seed ^ 0x6c697665ull),
      churn_(config.seed ^ 0x636875726eull),
      newTables_(config.seed ^ 0x6e65777462ull) {
  // Each count is clamped on its own, because a negative one cast to size_t would ask for an
  // enormous reservation. The loops below simply skip a negative count.
  entries_.reserve(static_cast<std::size_t>(std::max(0, config.cashTables) + std::max(0, config.sitAndGos) +
                                            std::max(0, config.tournaments) + std::max(0, config.spinAndGos)));
  // One stream per kind, so that the number of one kind does not change the rows of another.
  Random cash(config.seed ^ 0x63617368ull), sng(config.seed ^ 0x736e67ull), mtt(config.seed ^ 0x6d7474ull),
      spin(config.seed ^ 0x7370696eull);
  auto add = [this](LobbyEntry e) { entries_.push_back(std::make_shared<LobbyEntry>(std::move(e))); };
  for (int i = 0; i < config.cashTables; ++i) add(makeCash(1000000 + i + 1, cash));
  for (int i = 0; i < config.sitAndGos; ++i) add(makeSitAndGo(2000000 + i + 1, sng));
  for (int i = 0; i < config.tournaments; ++i) add(makeTournament(kFirstTournamentId + i, mtt, now));
  for (int i = 0; i < config.spinAndGos; ++i) add(makeSpinAndGo(4000000 + i + 1, spin));
  // First id after the initial cash tables: 40 tables use 1000001 to 1000040, and the next one
  // opened gets 1000041.
  nextCashId_ = 1000000 + std::max(0, config.cashTables) + 1;
  reindex();
  // A few private cash tables, from their own stream so that the rows above stay as they are.
  Random priv(config.seed ^ 0x70726976ull);
  // The chance is drawn for cash rows only. makeCash sets no password, so a table opened later by
  // openCashTable starts without one.
  for (auto& e : entries_)
    if (e->kind == GameKind::cash && priv.chance(0.05)) e->password = std::to_string(priv.between(1000, 9999));
  turnover_ = config.tableTurnover;
}

// Rebuilds the whole index from the positions in entries_. Later changes patch it in place
// instead.
void Lobby::reindex() {
  index_.clear();
  index_.reserve(entries_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i]->id, i);
}

// The timer's callback holds this, so it must be stopped before the members go away.
Lobby::~Lobby() { stopLiveUpdates(); }

// The caller picks a free seat and supplies a name already taken from names_; whoever empties the
// seat gives the name back.
void Lobby::seatBot(LobbyEntry& e, std::size_t seat, const std::string& name, Random& r) {
  auto& s = e.seatList[seat];
  s.occupied = true;
  s.name = name;
  // Stacks spread around the buy-in: short stacks, fresh buy-ins and winners.
  double f = std::clamp(r.real(0.2, 1.0) * r.real(0.6, 2.6), 0.15, 3.0);
  // The factor scales the maximum buy-in: with a maximum of 200, draws of 0.5 and 1.6 give 0.8 and
  // a stack of 160. The lowest product, 0.12, is raised to 0.15, and no stack starts under one big
  // blind.
  s.chips = std::max<std::int64_t>(e.bigBlind, static_cast<std::int64_t>(static_cast<double>(e.maxBuyIn) * f));
}

// Every draw from r shifts all the draws after it, so adding, removing or reordering one changes
// this table and the ones built after it from the same stream.
LobbyEntry Lobby::makeCash(std::int64_t id, Random& r) {
  LobbyEntry e;
  e.id = id;
  e.kind = GameKind::cash;
  e.variant = drawVariant(r, true);
  e.limit = e.variant == variant::mixed ? limit::fixedLimit : drawLimit(r, e.variant);
  e.currencyId = r.chance(0.9) ? 1 : 2;
  e.seats = isStud(e.variant) ? 8 : std::array<int, 3>{2, 6, 9}[r.weighted({10, 48, 42})];
  // Short deck, Omaha with five or six cards and triple draw run out of cards past six players.
  if (e.variant == variant::shortDeck || e.variant == variant::omaha5 || e.variant == variant::omaha5HiLo ||
      e.variant == variant::omaha6 || e.variant == variant::tripleDraw)
    e.seats = std::min(e.seats, 6);
  const Stake& st = kStakes[r.weighted(kStakeWeights)];
  e.smallBlind = st.small;
  e.bigBlind = st.big;
  // The floor of 1 matters at low stakes: a big blind of 2 divided by 5 would give no ante at all.
  if (e.limit == limit::noLimit && r.chance(0.12)) e.ante = std::max<std::int64_t>(1, st.big / 5);
  if (isStud(e.variant)) e.ante = std::max<std::int64_t>(1, st.big / 10);
  bool deep = r.chance(0.15);
  // With a big blind of 100 the range is 1000 to 5000 in fixed limit, 4000 to 10000 normally and
  // 10000 to 25000 at a deep table.
  e.minBuyIn = st.big * (e.limit == limit::fixedLimit ? 10 : (deep ? 100 : 40));
  e.maxBuyIn = st.big * (e.limit == limit::fixedLimit ? 50 : (deep ? 250 : 100));
  e.doubleBoard = isOmaha(e.variant) && e.limit == limit::potLimit && r.chance(0.06);
  if (deep) e.legend.emplace_back(legendKey(LegendItem::deep));
  if (e.seats == 2 || r.chance(0.1)) e.legend.emplace_back(legendKey(LegendItem::fast));
  if (r.chance(0.05)) e.legend.emplace_back(legendKey(LegendItem::rabbit));
  // House rules by the table's number, so that the lobby's draws stay as they were.
  e.runItTwice = e.limit != limit::fixedLimit && id % 3 == 0;
  // Number 1000020 divides by 3, 4, 5 and 7, so it gets every rule set in this block, provided its
  // limit and seats allow them. The remainder 1 by 4 is the one that switches the straddle off.
  e.straddle = e.limit == limit::noLimit && e.seats > 2 && id % 4 != 1;
  e.callTimeMinutes = e.seats > 2 && id % 5 == 0 ? 3 : 0;
  // Deep tables hold a winner from a smaller lead.
  if (e.callTimeMinutes > 0) e.callTimeThreshold = deep ? 25 : 50;
  e.displayUnit = id % 7 == 0 ? static_cast<double>(e.bigBlind) : 0;
  // Read back from the legend, so heads-up tables and those drawn as fast are treated alike.
  e.speed = std::find(e.legend.begin(), e.legend.end(), legendKey(LegendItem::fast)) != e.legend.end() ? 1 : 0;
  if (e.variant == variant::mixed) {
    e.handsPerVariant = r.chance(0.5) ? 8 : 10;
    const int pool[] = {variant::holdem, variant::omaha,      variant::stud,
                        variant::razz,   variant::tripleDraw, variant::omahaHiLo};
    // Takes neighbours from the pool, wrapping at its end: start 4 with four steps gives triple
    // draw, Omaha Hi-Lo, hold'em and Omaha. At most five steps from six variants means no variant
    // comes twice.
    int steps = static_cast<int>(r.between(3, 5));
    std::size_t start = r.index(6);
    for (int k = 0; k < steps; ++k) {
      MixRotationStep s;
      s.variant = pool[(start + static_cast<std::size_t>(k)) % 6];
      // Each step carries its own limit, while the row as a whole stays listed, and has its
      // buy-ins set, as fixed limit.
      s.limit =
          isOmaha(s.variant) ? limit::potLimit : (s.variant == variant::holdem ? limit::noLimit : limit::fixedLimit);
      s.smallBlind = st.small;
      s.bigBlind = st.big;
      if (isStud(s.variant)) {
        s.ante = std::max<std::int64_t>(1, st.big / 10);
        s.bringIn = std::max<std::int64_t>(1, st.big / 4);
      }
      e.rotation.push_back(s);
    }
  }
  // The remainder strips the kind's prefix from the id: 1000020 shows as 20 after the name.
  e.name = std::string(kTableNames[r.index(kTableNames.size())]) + " " + std::to_string(id % 1000000);
  e.seatList.resize(static_cast<std::size_t>(e.seats));
  // Popular tables are full, quiet ones empty; few are in between.
  double fill = std::pow(r.unit(), 0.7);
  // The power below 1 pushes tables towards full: a draw of 0.5 becomes about 0.62, which seats 6
  // of 9.
  int seated = static_cast<int>(std::lround(fill * e.seats));
  for (int k = 0; k < seated; ++k) {
    std::size_t seat;
    // Draws again until it hits a free seat. This ends because seated does not exceed the number
    // of seats.
    do seat = r.index(e.seatList.size());
    while (e.seatList[seat].occupied);
    seatBot(e, seat, names_.next(), r);
  }
  // Only a full table starts with a waiting list.
  if (seated == e.seats && r.chance(0.6)) {
    int n = static_cast<int>(r.between(1, 4));
    for (int k = 0; k < n; ++k) e.waiting.push_back(names_.next());
  }
  double potInBlinds =
      e.limit == limit::fixedLimit ? r.real(3, 9) : (isOmaha(e.variant) ? r.real(14, 40) : r.real(7, 24));
  e.baseAveragePot = static_cast<std::int64_t>(potInBlinds * static_cast<double>(e.bigBlind));
  // The usual pot is kept in baseAveragePot even when the table is too empty to show one; tickCash
  // starts from it once two players sit.
  e.averagePot = seated < 2 ? 0 : e.baseAveragePot;
  // tickCash uses the same base rates by table size. Change both together, or live tables will
  // drift away from their starting pace.
  int base = e.seats == 2 ? 160 : (e.seats <= 6 ? 85 : 60);
  e.handsPerHour = seated < 2 ? 0 : base + static_cast<int>(r.between(-15, 25));
  e.playersPerFlop =
      seated < 2 ? 0 : static_cast<int>(r.between(isOmaha(e.variant) ? 30 : 15, isOmaha(e.variant) ? 60 : 45));
  return e;
}

LobbyEntry Lobby::makeSitAndGo(std::int64_t id, Random& r) {
  LobbyEntry e;
  e.id = id;
  e.kind = GameKind::sitAndGo;
  e.variant = drawVariant(r, false);
  e.limit = drawLimit(r, e.variant);
  e.maxPlayers = std::array<int, 5>{2, 6, 9, 18, 45}[r.weighted({15, 30, 35, 12, 8})];
  e.minPlayers = e.maxPlayers;
  // Seats are per table, so a field of 45 still plays at tables of 9.
  e.seats = std::min(e.maxPlayers, 9);
  e.buyIn = kBuyIns[r.weighted(kBuyInWeights)];
  e.fee = e.buyIn / 10;
  e.startingChips = r.chance(0.5) ? 1500 : 3000;
  bool turbo = r.chance(0.4);
  e.blindMinutes = turbo ? 3 : static_cast<int>(r.between(5, 10));
  if (turbo) e.legend.emplace_back(legendKey(LegendItem::fast));
  e.bounty = r.chance(0.15);
  if (e.bounty) e.legend.emplace_back(legendKey(LegendItem::bounty));
  e.status = TournamentStatus::registering;
  // Starts at least one player short, so a new row is still waiting to fill.
  e.registered = static_cast<int>(r.between(0, e.maxPlayers - 1));
  // Grows with the field: a turbo for 9 lasts 60 * 3 * (4 + 3) = 1260 seconds.
  e.duration = 60.0 * e.blindMinutes * (4 + e.maxPlayers / 3.0);
  e.name = std::string(variantWord(e.variant)) + " " + std::to_string(e.maxPlayers) +
           (e.maxPlayers == 2 ? " Heads-Up" : "-max") + (turbo ? " Turbo" : "");
  e.description = "Starts when " + std::to_string(e.maxPlayers) + " players have registered.";
  return e;
}

LobbyEntry Lobby::makeTournament(std::int64_t id, Random& r, double now) {
  LobbyEntry e;
  e.id = id;
  e.kind = GameKind::tournament;
  e.variant = drawVariant(r, false);
  e.limit = drawLimit(r, e.variant);
  e.seats = 9;
  e.buyIn = kBuyIns[r.weighted(kBuyInWeights)];
  e.fee = e.buyIn / 10;
  e.maxPlayers = std::array<int, 5>{180, 500, 1000, 2500, 10000}[r.weighted({20, 30, 25, 15, 10})];
  e.minPlayers = std::array<int, 3>{2, 10, 20}[r.index(3)];
  e.startingChips = std::array<std::int64_t, 4>{5000, 10000, 20000, 50000}[r.index(4)];
  e.blindMinutes = static_cast<int>(r.between(5, 20));
  e.breakEvery = 60;
  e.rebuy = r.chance(0.25);
  // Add-ons exist only with rebuys, and re-entry only without them.
  e.addOn = e.rebuy && r.chance(0.7);
  e.reEntry = !e.rebuy && r.chance(0.3);
  e.bounty = r.chance(0.2);
  if (e.bounty) e.legend.emplace_back(legendKey(LegendItem::bounty));
  if (e.rebuy) e.legend.emplace_back(legendKey(LegendItem::rebuy));
  if (e.blindMinutes <= 6) e.legend.emplace_back(legendKey(LegendItem::fast));
  // Every third freezeout takes partial buy-ins (by its id: the draws above stay as they were).
  e.variableBuyIn = !e.rebuy && !e.bounty && id % 3 == 0;
  // Laid out from a few hours ago (some are running already) to a day ahead, on the minute.
  e.startAt = now + 60.0 * std::floor(r.real(-4 * 60.0, 24 * 60.0) / 5) * 5;
  // The start above is rounded down to steps of five minutes from now: an offset of -237.2 minutes
  // becomes -240.
  e.registrationOpensAt = e.startAt - 3600.0 * static_cast<double>(r.between(1, 24));
  e.lateRegistrationSeconds = 60.0 * static_cast<double>(std::array<int, 4>{0, 30, 60, 90}[r.index(4)]);
  e.duration = 3600.0 * r.real(2.0, 7.0);
  // A share of the full field's buy-ins: 1000 * 1000 / 4 = 250000, shown in the name as "2K GTD".
  e.guaranteed = r.chance(0.6) ? e.buyIn * e.maxPlayers / std::array<int, 3>{4, 8, 10}[r.index(3)] : 0;
  e.name = std::string(kTournamentNames[r.index(kTournamentNames.size())]) + " " + variantWord(e.variant) +
           (e.guaranteed > 0 ? " " + thousands(e.guaranteed) + " GTD" : "");
  e.description = e.name + ": " + std::to_string(e.startingChips) + " chips, levels of " +
                  std::to_string(e.blindMinutes) + " minutes.";
  // Registrations so far grow with the time registration has been open.
  double open = std::clamp((now - e.registrationOpensAt) / std::max(1.0, e.startAt - e.registrationOpensAt), 0.0, 1.0);
  // Halfway through registration, with a draw of 0.4 and room for 500, this gives 100 players. It
  // is 0 before registration opens.
  e.registered = static_cast<int>(open * r.real(0.05, 0.6) * e.maxPlayers);
  // Sets the status from the clock at once, since the start may already have passed. Passing r
  // keeps the draws in the building stream instead of live_.
  tickTournament(e, now, r);
  return e;
}

LobbyEntry Lobby::makeSpinAndGo(std::int64_t id, Random& r) {
  LobbyEntry e;
  e.id = id;
  e.kind = GameKind::spinAndGo;
  e.variant = r.chance(0.8) ? variant::holdem : variant::omaha;
  e.limit = e.variant == variant::holdem ? limit::noLimit : limit::potLimit;
  e.seats = 3;
  e.maxPlayers = e.minPlayers = 3;
  e.buyIn = std::array<std::int64_t, 6>{100, 200, 500, 1000, 2500, 10000}[r.weighted({20, 25, 25, 15, 10, 5})];
  // Integer arithmetic in this order: a buy-in of 100 gives 7, whereas dividing first would lose
  // the cents of uneven buy-ins.
  e.fee = e.buyIn * 7 / 100;
  e.startingChips = 500;
  e.blindMinutes = 3;
  e.multipliers = spinMultipliers();
  e.status = TournamentStatus::registering;
  e.registered = static_cast<int>(r.between(0, 2));
  e.duration = 60.0 * r.real(5.0, 12.0);
  e.legend.emplace_back(legendKey(LegendItem::fast));
  e.name = std::string("Spin&Go ") + variantWord(e.variant);
  e.description = "Three players; the prize pool is drawn before the first hand.";
  return e;
}

// The row lives on the heap, so the pointer survives growth of entries_, but not the row's removal
// unless someone else shares it.
const LobbyEntry* Lobby::find(std::int64_t id) const {
  auto it = index_.find(id);
  return it == index_.end() ? nullptr : entries_[it->second].get();
}

LobbyEntry* Lobby::mutableEntry(std::int64_t id) {
  auto it = index_.find(id);
  return it == index_.end() ? nullptr : entries_[it->second].get();
}

// For holders that must outlast remove: the row stays alive as long as they keep the pointer.
std::shared_ptr<LobbyEntry> Lobby::share(std::int64_t id) const {
  auto it = index_.find(id);
  return it == index_.end() ? nullptr : entries_[it->second];
}

// Ids only count up, so a closed table's id is not given to a new one. Appending leaves the other
// positions as they are, and one new index entry is enough.
std::int64_t Lobby::openCashTable(double) {
  std::int64_t id = nextCashId_++;
  entries_.push_back(std::make_shared<LobbyEntry>(makeCash(id, newTables_)));
  index_.emplace(id, entries_.size() - 1);
  return id;
}

std::shared_ptr<LobbyEntry> Lobby::remove(std::int64_t id) {
  auto it = index_.find(id);
  if (it == index_.end()) return nullptr;
  std::size_t at = it->second;
  // This copy keeps the row alive past the erase, for the name releases below and for the caller.
  std::shared_ptr<LobbyEntry> gone = entries_[at];
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
  index_.erase(it);
  // Erasing moves each later row down by one: with position 2 gone out of five, rows 3 and 4
  // become 2 and 3 and need new index values.
  for (std::size_t i = at; i < entries_.size(); ++i) index_[entries_[i]->id] = i;
  for (const auto& s : gone->seatList)
    if (s.occupied) names_.release(s.name);
  for (const auto& w : gone->waiting) names_.release(w);
  return gone;
}

// Closing and opening are separate draws, so one call may do both, either or neither, and the
// number of cash tables wanders. It changes entries_, so it must not run inside a loop over them.
void Lobby::turnover(double now, Changes& changes) {
  // A turnover of zero or less switches this off without using up any draws.
  if (turnover_ <= 0) return;
  // A quiet table closes: nobody seated and no table session dealing there.
  if (churn_.chance(turnover_)) {
    std::vector<std::int64_t> quiet;
    for (const auto& e : entries_)
      if (e->kind == GameKind::cash && !e->dealt && e->seated() == 0 && e->waiting.empty()) quiet.push_back(e->id);
    if (!quiet.empty()) {
      // The candidates are gathered as ids first, so the removal happens after the loop over
      // entries_ has ended.
      std::int64_t id = churn_.pick(quiet);
      remove(id);
      changes.removed.push_back(Removed{id, GameKind::cash});
    }
  }
  if (churn_.chance(turnover_)) changes.added.push_back(openCashTable(now));
}

Json Lobby::tablesJson(int kindMask, double now) const {
  Json tables = Json::array();
  for (const auto& e : entries_)
    if (kindMask & maskOf(e->kind)) tables.push_back(e->toJson(now, wallClockAtZero_));
  return Json{{protocol::field::kTables, std::move(tables)}};
}

// An unknown id gives JSON null rather than an error.
Json Lobby::entryJson(std::int64_t id, double now) const {
  const LobbyEntry* e = find(id);
  return e ? e->toJson(now, wallClockAtZero_) : Json(nullptr);
}

bool Lobby::tickCash(LobbyEntry& e) {
  int seated = e.seated();
  bool changed = false;
  // The zero weights are guards: without them an empty table could reach case 0 and search forever
  // for an occupied seat, and a full one could reach case 1 with no free seat to pick. At a
  // half-full table the weights are 3, 3, 1 and 2.
  switch (live_.weighted({seated > 0 ? 3.0 : 0.0, seated < e.seats ? 3.0 : 0.0, 1, 2})) {
    case 0: {  // a bot leaves; someone waiting takes the seat
      std::size_t seat;
      do seat = live_.index(e.seatList.size());
      while (!e.seatList[seat].occupied);
      names_.release(e.seatList[seat].name);
      e.seatList[seat] = LobbySeat{};
      if (!e.waiting.empty()) {
        // This name was taken from names_ when it joined the list, so it moves to the seat without
        // a new draw.
        std::string next = e.waiting.front();
        e.waiting.erase(e.waiting.begin());
        seatBot(e, seat, next, live_);
      }
      changed = true;
      break;
    }
    case 1: {  // a bot sits down
      std::vector<std::size_t> free;
      for (std::size_t s = 0; s < e.seatList.size(); ++s)
        if (!e.seatList[s].occupied) free.push_back(s);
      seatBot(e, live_.pick(free), names_.next(), live_);
      changed = true;
      break;
    }
    case 2:  // the waiting list moves
      // The list grows only at a full table below the maximum. Otherwise its last name leaves, or
      // nothing happens if it is empty.
      if (seated == e.seats && e.waiting.size() < kMaxWaiting && live_.chance(0.6)) {
        e.waiting.push_back(names_.next());
        changed = true;
      } else if (!e.waiting.empty()) {
        names_.release(e.waiting.back());
        e.waiting.pop_back();
        changed = true;
      }
      break;
    default:  // hands played: stacks move between the players
      // Each stack moves on its own by up to three big blinds and stops at 0; the gains and losses
      // are not balanced between players.
      for (auto& s : e.seatList)
        if (s.occupied)
          s.chips = std::max<std::int64_t>(
              0, s.chips + static_cast<std::int64_t>(live_.real(-3.0, 3.0) * static_cast<double>(e.bigBlind)));
      changed = seated >= 2;
      break;
  }
  // Counted again because the event above may have filled or emptied a seat.
  seated = e.seated();
  if (seated < 2) {
    // Reports a table that has just gone quiet; once its figures are zero, they no longer count as
    // a change.
    changed = changed || e.averagePot != 0 || e.handsPerHour != 0;
    e.averagePot = 0;
    e.handsPerHour = 0;
    e.playersPerFlop = 0;
  } else {
    // Drift, pulled back towards the table's usual level so that it never runs away.
    double pot = e.averagePot > 0 ? static_cast<double>(e.averagePot) : static_cast<double>(e.baseAveragePot);
    // Up to about 8% of random drift, then a tenth of the way back: a pot of 1200 with a usual
    // level of 1000 becomes 1180.
    pot *= std::exp(live_.real(-0.08, 0.08));
    pot += 0.1 * (static_cast<double>(e.baseAveragePot) - pot);
    e.averagePot = std::max<std::int64_t>(e.bigBlind, static_cast<std::int64_t>(pot));
    int base = e.seats == 2 ? 160 : (e.seats <= 6 ? 85 : 60);
    // Fewer players means faster hands: four at a six-seat table aim for 85 + 2 * 4 = 93.
    int target = base + (e.seats - seated) * 4;
    if (e.handsPerHour == 0) e.handsPerHour = target;
    // Moves a fifth of the way to the target. The division is in integers, so a gap under 5 gives
    // no pull and only the random step remains.
    e.handsPerHour =
        std::clamp(e.handsPerHour + static_cast<int>(live_.between(-3, 3)) + (target - e.handsPerHour) / 5, 20, 250);
    if (e.playersPerFlop == 0) e.playersPerFlop = 25;
    e.playersPerFlop = std::clamp(e.playersPerFlop + static_cast<int>(live_.between(-2, 2)), 5, 90);
    changed = true;
  }
  return changed;
}

// Scheduled tournaments take their status from the clock, while sit-and-gos and spin-and-gos step
// through a cycle in the same row. The result tells whether the status or the number registered
// changed.
bool Lobby::tickTournament(LobbyEntry& e, double now, Random& r) {
  TournamentStatus before = e.status;
  int registeredBefore = e.registered;
  if (e.kind == GameKind::tournament) {
    // Cancellation is final; without this the clock would bring the row back as running.
    if (e.status == TournamentStatus::canceled) return false;
    // With a start at 10000, 1800 seconds of late registration and a duration of 7200, entry stays
    // open until 11800 and play runs until 17200, since the duration counts from the start.
    if (now < e.registrationOpensAt) {
      e.status = TournamentStatus::announced;
    } else if (now < e.startAt) {
      e.status = TournamentStatus::registering;
    } else if (now < e.startAt + e.lateRegistrationSeconds) {
      e.status = TournamentStatus::lateRegistration;
    } else if (now < e.startAt + e.duration) {
      e.status = TournamentStatus::running;
    } else {
      e.status = TournamentStatus::completed;
    }
    // Checked only on the step into running or beyond, when no more players can join. The
    // comparisons rely on the order of the status values.
    if (e.status >= TournamentStatus::running && before < TournamentStatus::running && e.registered < e.minPlayers)
      e.status = TournamentStatus::canceled;
    bool open = e.status == TournamentStatus::registering || e.status == TournamentStatus::lateRegistration;
    if (open && e.registered < e.maxPlayers && r.chance(0.3)) {
      // More sign up as the start nears.
      double urgency = e.startAt - now < 1800 ? 4 : 1;
      // With room for 1000, up to 2 join per step, or up to 8 in the last half hour. Late
      // registration counts as urgent too, as the time left is then negative.
      e.registered = std::min(
          e.maxPlayers,
          e.registered +
              static_cast<int>(r.between(1, static_cast<std::int64_t>(std::max(1.0, urgency * e.maxPlayers / 500.0)))));
    }
  } else {
    switch (e.status) {
      case TournamentStatus::registering:
        if (r.chance(e.kind == GameKind::spinAndGo ? 0.35 : 0.2))
          e.registered = std::min(e.maxPlayers, e.registered + 1);
        if (e.registered > 0 && r.chance(0.03)) --e.registered;  // someone unregisters
        // Tested after the possible withdrawal, so a field that filled and lost a player in the
        // same step keeps waiting.
        if (e.registered >= e.maxPlayers) {
          e.status = TournamentStatus::running;
          e.startAt = now;
          if (e.kind == GameKind::spinAndGo) {
            // Built in the order of multipliers, so the drawn index picks the matching prize. The
            // draw happens once, as the third player completes the field.
            std::vector<double> weights;
            for (const auto& m : e.multipliers) weights.push_back(m.probability);
            e.drawnMultiplier = e.multipliers[r.weighted(weights)].multiplier;
          }
        }
        break;
      case TournamentStatus::running:
        // Here startAt is when the field filled; on completion it is reused for the finishing
        // time, which the next case counts its minute from.
        if (now >= e.startAt + e.duration) {
          e.status = TournamentStatus::completed;
          e.startAt = now;  // when it finished; the row stays up for a minute
        }
        break;
      case TournamentStatus::completed:
        if (now >= e.startAt + 60) {  // the next one opens in the same slot
          // The row keeps its id and settings; the player count and the drawn multiplier must be
          // cleared for the new round.
          e.status = TournamentStatus::registering;
          e.registered = 0;
          e.drawnMultiplier.reset();
        }
        break;
      default:
        break;
    }
  }
  return e.status != before || e.registered != registeredBefore;
}

Lobby::Changes Lobby::tick(double now) {
  Changes changes;
  for (auto& entry : entries_) {
    LobbyEntry& e = *entry;
    // The chance is drawn before dealt is looked at, so a table being dealt still uses one draw.
    // tickCash runs only when both allow it.
    if (e.kind == GameKind::cash) {
      // A few tables change at each tick, as a busy room's would.
      if (live_.chance(0.06) && !e.dealt && tickCash(e)) changes.ring.push_back(e.id);
    } else if (!e.dealt && tickTournament(e, now, live_)) {  // a tournament the room runs keeps its own row
      changes.tournaments.push_back(e.id);
    }
  }
  // Left until the loop is over, because it may erase from or append to entries_.
  turnover(now, changes);
  return changes;
}

void Lobby::startLiveUpdates(std::function<void(const Changes&)> onChange) {
  // Starting again replaces the old timer, so two never tick the same lobby.
  stopLiveUpdates();
  timer_ = runloop::Timer::scheduledTimer(loop_, config_.lobbyUpdateInterval, true,
                                          [this, onChange = std::move(onChange)](runloop::Timer&) {
                                            // The lobby moves on even when no callback was given;
                                            // a tick without changes is not reported.
                                            Changes c = tick(loop_.now());
                                            if (!c.empty() && onChange) onChange(c);
                                          });
}

// May be called with no timer running, as the destructor and a first start do.
void Lobby::stopLiveUpdates() {
  if (timer_) timer_->invalidate();
  timer_.reset();
}

}  // namespace engine::room
