#include "platform/engine/room/SpellsInForce.h"

#include <algorithm>

#include "platform/engine/BountySpellVariant.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/TournamentInfo.h"
#include "platform/engine/room/TableSession.h"
#include "platform/engine/room/Tournament.h"

namespace engine::room {

namespace p = protocol;
using V = BountySpellVariant;
using S = PlayerSpellState;

namespace {

constexpr int kind(V v) { return static_cast<int>(v); }
constexpr int state(S s) { return static_cast<int>(s); }

const TableSession::Seat* seatOf(const TableSession& table, std::int64_t player) {
  for (const auto& s : table.seats())
    if (!s.free() && s.playerId == player) return &s;
  return nullptr;
}

BountySpellPlayerModel model(const TableSession::Seat& s, bool involved = false, bool immunity = false) {
  BountySpellPlayerModel m;
  m.id = s.playerId;
  m.name = s.name;
  m.chips = s.stack;
  m.avatarPath = s.avatar;
  m.involvement = involved;
  m.immunity = immunity;
  return m;
}

bool holdsCastable(const Tournament& t, std::int64_t player, int variant) {
  const TournamentEntrant* x = t.entrant(player);
  if (!x) return false;
  return std::any_of(x->spells.begin(), x->spells.end(),
                     [&](const EarnedSpell& s) { return s.variant == variant && s.state == state(S::available); });
}

bool holdsInForce(const Tournament& t, std::int64_t player, int variant) {
  const TournamentEntrant* x = t.entrant(player);
  if (!x) return false;
  return std::any_of(x->spells.begin(), x->spells.end(),
                     [&](const EarnedSpell& s) { return s.variant == variant && s.state == state(S::active); });
}

// The caster plays the running hand and has not folded (as the table has told it).
bool playsTheHand(const TableSession& table, const TableSession::Seat& caster) {
  return table.hand() && !table.hand()->isOver() && caster.view.dealtIn && !caster.view.folded;
}

// One hole card of each opponent still in the running hand, "Name: card".
std::vector<std::string> revealedCards(const TableSession& table, std::int64_t caster) {
  std::vector<std::string> shown;
  for (const auto& st : table.hand()->seats()) {
    const auto& seat = table.seats()[static_cast<std::size_t>(st.seat)];
    if (seat.free() || seat.playerId == caster || !seat.view.dealtIn || seat.view.folded || st.cards.empty()) continue;
    shown.push_back(seat.name + ": " + st.cards.front().text());
  }
  return shown;
}

SpellUse useOf(const Tournament& t, const TableSession& table, int told, const TableSession::Seat& caster,
               std::string description) {
  SpellUse use;
  use.tournamentId = t.id();
  use.tableId = table.id();
  use.spellId = spellId(static_cast<V>(told));
  use.caster = model(caster, true);
  use.description = std::move(description);
  return use;
}

std::string identifierOf(const RoomAnswer& used) { return foundation::jsonString(used.payload, "identifier"); }

}  // namespace

std::optional<std::int64_t> SpellsInForce::blocker(std::int64_t tableId) const {
  auto it = blocks_.find(tableId);
  if (it == blocks_.end()) return std::nullopt;
  return it->second.first;
}

RoomAnswer SpellsInForce::cast(Tournament& t, TableSession& table, const Cast& c) {
  if (!t.rules().bountySpells) return RoomAnswer::failure(p::error::kRefused, "This tournament has no spells.");
  auto variant = bountySpellVariantFromSpellId(c.spellId);
  if (!variant) return RoomAnswer::failure(p::error::kRefused, "There is no such spell.");
  const TableSession::Seat* caster = seatOf(table, c.caster);
  const TournamentEntrant* x = t.entrant(c.caster);
  if (!caster || !x || !x->alive || caster->stack == 0)
    return RoomAnswer::failure(p::error::kRefused, "Spells are cast at the table you play at.");
  if (!holdsCastable(t, c.caster, kind(*variant)))
    return RoomAnswer::failure(p::error::kRefused, "You have no such spell left to cast.");
  if (auto by = blocker(table.id()); by && *by != c.caster)
    return RoomAnswer::failure(p::error::kRefused, "A Block keeps spells off this table until the hand is over.");
  int effect = kind(*variant);
  if (*variant == V::mystery) {
    std::vector<int> kinds{kind(V::extraTime)};
    if (!shielded(c.caster)) kinds.push_back(kind(V::shield));
    if (!frozen(c.caster)) kinds.push_back(kind(V::freeze));
    if (!blocker(table.id())) kinds.push_back(kind(V::block));
    if (playsTheHand(table, *caster) && !revealedCards(table, c.caster).empty()) kinds.push_back(kind(V::reveal));
    effect = random_.pick(kinds);
  }
  return castKind(t, table, c, effect, kind(*variant));
}

RoomAnswer SpellsInForce::castKind(Tournament& t, TableSession& table, const Cast& c, int effect, int told) {
  const TableSession::Seat& caster = *seatOf(table, c.caster);
  const TableSession::Seat* target = nullptr;
  // The moment first: a refusal here leaves the spell castable.
  switch (static_cast<V>(effect)) {
    case V::robAPlayer:
      if (!c.target || *c.target == c.caster)
        return RoomAnswer::failure(p::error::kRefused, "Choose the player to rob.");
      target = seatOf(table, *c.target);
      if (!target) return RoomAnswer::failure(p::error::kRefused, "Only a player at your table can be robbed.");
      if (target->stack < 2) return RoomAnswer::failure(p::error::kRefused, "That player has nothing to take.");
      break;
    case V::reveal:
      if (!playsTheHand(table, caster) || revealedCards(table, c.caster).empty())
        return RoomAnswer::failure(p::error::kRefused, "Reveal works only in a hand you play against others.");
      break;
    case V::shield:
      if (shielded(c.caster)) return RoomAnswer::failure(p::error::kRefused, "Your Shield is up already.");
      break;
    case V::freeze:
      if (frozen(c.caster)) return RoomAnswer::failure(p::error::kRefused, "You sit out the next hand already.");
      break;
    case V::block:
      if (blocker(table.id())) return RoomAnswer::failure(p::error::kRefused, "A Block is in force here already.");
      break;
    case V::doubleBounty:
      if (holdsInForce(t, c.caster, kind(V::doubleBounty)))
        return RoomAnswer::failure(p::error::kRefused, "A Double Bounty is in force already.");
      break;
    case V::jackpotBoost:
      return RoomAnswer::failure(p::error::kRefused, "Tournament tables have no jackpot to boost.");
    default:
      break;
  }
  RoomAnswer used = t.castSpell(c.caster, spellId(static_cast<V>(told)));
  if (!used.ok()) return used;
  std::string id = identifierOf(used);
  auto inForce = [&] {
    t.setSpellState(c.caster, id, state(S::active));
    used.payload["state"] = state(S::active);
  };
  std::optional<SpellUse::Block> casterOnly;
  SpellUse use;
  switch (static_cast<V>(effect)) {
    case V::robAPlayer: {
      Pending rob{c.caster, target->playerId, id, table.id()};
      if (!table.hand()) {
        this->rob(t, table, rob, true);
      } else {
        inForce();
        robs_.push_back(rob);
      }
      return used;
    }
    case V::shield:
      shields_[c.caster] = id;
      inForce();
      use = useOf(t, table, told, caster, "A Shield is up: the next spell cast at this player is blocked.");
      break;
    case V::extraTime:
      table.addTimeBank(c.caster, kExtraTimeSeconds);
      use = useOf(t, table, told, caster, "More time to think, added to the time bank.");
      use.rows.push_back({"Time bank", "+" + std::to_string(static_cast<int>(kExtraTimeSeconds)) + " s", true});
      break;
    case V::reveal:
      use = useOf(t, table, told, caster, "One card of every opponent in the hand, shown to the caster alone.");
      casterOnly = SpellUse::Multiple{"Cards revealed", revealedCards(table, c.caster)};
      break;
    case V::freeze:
      freezes_[c.caster] = id;
      inForce();
      use = useOf(t, table, told, caster, "The caster sits out the next hand without posting a blind.");
      break;
    case V::block:
      blocks_[table.id()] = {c.caster, id};
      blockEnds_[table.id()] = table.handsPlayed() + 1;
      inForce();
      use = useOf(t, table, told, caster, "No one else casts a spell at this table until the hand is over.");
      break;
    case V::doubleBounty:
      inForce();
      use = useOf(t, table, told, caster, "The caster's next knockout pays its bounty twice.");
      break;
    default:
      use = useOf(t, table, told, caster, "A spell was cast.");
      break;
  }
  if (told != effect) use.rows.insert(use.rows.begin(), {"Mystery spell", text(static_cast<V>(effect)), true});
  tell(table, use, casterOnly);
  return used;
}

void SpellsInForce::rob(Tournament& t, TableSession& table, const Pending& r, bool tournamentToo) {
  const TableSession::Seat* caster = seatOf(table, r.caster);
  const TableSession::Seat* target = seatOf(table, r.target);
  if (!caster || !target || caster->stack == 0 || target->stack < 2) {
    t.setSpellState(r.caster, r.identifier, state(S::wasted));
    return;
  }
  SpellUse use = useOf(t, table, kind(V::robAPlayer), *caster, "Chips taken from the target's stack.");
  if (auto shield = shields_.find(r.target); shield != shields_.end()) {
    t.setSpellState(r.target, shield->second, state(S::used));
    shields_.erase(shield);
    t.setSpellState(r.caster, r.identifier, state(S::used));
    use.description = "The target's Shield blocked the spell.";
    use.target = model(*target, true, true);
    use.blocked = true;
    use.block = SpellUse::Single{"Shield", "The Shield is spent on this spell."};
    tell(table, use, std::nullopt);
    return;
  }
  poker::Chips amount = std::min<poker::Chips>(std::max<poker::Chips>(1, target->stack / 10), target->stack - 1);
  if (!table.moveTournamentChips(r.target, r.caster, amount) ||
      (tournamentToo && !t.moveChips(r.target, r.caster, amount))) {
    t.setSpellState(r.caster, r.identifier, state(S::wasted));
    return;
  }
  t.setSpellState(r.caster, r.identifier, state(S::used));
  caster = seatOf(table, r.caster);
  target = seatOf(table, r.target);
  use.caster = model(*caster, true);
  use.target = model(*target, true);
  use.rows.push_back({"Chips taken", std::to_string(amount), true});
  tell(table, use, std::nullopt);
  // The reel spins over everyone at the table and stops at the target.
  foundation::Json players = foundation::Json::array();
  for (const auto& s : table.seats())
    if (!s.free()) players.push_back(model(s, s.playerId == r.target).toJson());
  foundation::Json reel{{p::spell::kCaster, use.caster.toJson()},
                        {p::spell::kTarget, use.target->toJson()},
                        {p::spell::kPlayers, players},
                        {p::spell::kAmount, amount},
                        {p::spell::kTournamentId, t.id()}};
  table.pushToWatchers([&](std::optional<std::int64_t>) { return RoomEvent::push(p::kRobAPlayer, reel); });
}

void SpellsInForce::configureHand(Tournament& t, TableSession& table, poker::HandConfig& config) {
  for (auto it = freezes_.begin(); it != freezes_.end();) {
    auto seat = std::find_if(config.seats.begin(), config.seats.end(), [&](const poker::SeatConfig& s) {
      return s.playerId == std::to_string(it->first) && poker::isDealtIn(s);
    });
    std::vector<int> in;
    for (const auto& s : config.seats)
      if (poker::isDealtIn(s)) in.push_back(s.seat);
    // Someone must be left to play against: otherwise the freeze waits for a fuller hand.
    if (seat == config.seats.end() || in.size() < 3) {
      ++it;
      continue;
    }
    std::sort(in.begin(), in.end());
    std::size_t b = static_cast<std::size_t>(std::find(in.begin(), in.end(), config.button) - in.begin());
    if (b >= in.size()) b = 0;
    int small = in[(b + 1) % in.size()], big = in[(b + 2) % in.size()];
    int spared = seat->seat == big ? state(S::usedBB) : seat->seat == small ? state(S::usedSB) : state(S::used);
    seat->sittingOut = true;
    t.setSpellState(it->first, it->second, spared);
    it = freezes_.erase(it);
  }
  (void)table;
}

void SpellsInForce::handEnded(Tournament& t, TableSession& table) {
  std::vector<Pending> here;
  std::erase_if(robs_, [&](const Pending& r) {
    if (r.tableId != table.id()) return false;
    here.push_back(r);
    return true;
  });
  // The stacks the tournament is about to read already carry these chips.
  for (const auto& r : here) rob(t, table, r, false);
  if (auto it = blocks_.find(table.id()); it != blocks_.end() && table.handsPlayed() >= blockEnds_[table.id()]) {
    t.setSpellState(it->second.first, it->second.second, state(S::used));
    blocks_.erase(it);
    blockEnds_.erase(table.id());
  }
}

void SpellsInForce::tell(TableSession& table, const SpellUse& use, const std::optional<SpellUse::Block>& casterOnly) {
  foundation::Json all = use.toJson();
  std::optional<foundation::Json> mine;
  if (casterOnly) {
    SpellUse own = use;
    own.block = casterOnly;
    mine = own.toJson();
  }
  table.pushToWatchers([&](std::optional<std::int64_t> account) {
    bool caster = account && *account == use.caster.id;
    return RoomEvent::push(spell_use::kEvent, caster && mine ? *mine : all);
  });
}

}  // namespace engine::room
