#include "platform/engine/TournamentInfo.h"

#include <algorithm>

#include "platform/engine/Protocol.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/tournament/TournamentWire.h"

namespace engine {

namespace {

template <class F>
void forEachStack(const std::vector<TournamentPlayer>& players, F f) {
  for (const auto& p : players)
    if (p.chips > 0) f(p.chips);
}

}  // namespace

PlayerSpell playerSpellFrom(const SpellWire& w) {
  // The wire refuses negative states; a state the engine does not know reads as disabled.
  auto state = w.state <= static_cast<int>(PlayerSpellState::disabled) ? static_cast<PlayerSpellState>(w.state)
                                                                       : PlayerSpellState::disabled;
  return PlayerSpell{w.variant, state, w.identifier};
}

TournamentPlayer tournamentPlayerFrom(const TournamentPlayerWire& w) {
  TournamentPlayer p;
  p.id = w.id;
  p.name = w.name;
  p.tableId = w.tableId;
  p.chips = w.chips;
  p.position = w.position;
  p.rank = w.rank;
  p.bounty = w.bounty;
  p.bountyWon = w.bountyWon;
  p.rebuysUsed = w.rebuysUsed;
  p.addOnsUsed = w.addOnsUsed;
  p.celebrity = w.celebrity;
  p.hasSpellBook = w.hasSpellBook;
  if (w.currentSpell) p.currentSpell = playerSpellFrom(*w.currentSpell);
  p.allEarnedSpells.reserve(w.allEarnedSpells.size());
  for (const auto& s : w.allEarnedSpells) p.allEarnedSpells.push_back(playerSpellFrom(s));
  return p;
}

TournamentPrize tournamentPrizeFrom(const PrizeWire& w) {
  return TournamentPrize{w.place, w.amount, w.percentage, w.points, w.ticketName, w.ticketCount};
}

TournamentInfo tournamentInfoFrom(const TournamentStandings& w) {
  TournamentInfo info;
  info.id = w.id;
  info.registered = w.registered;
  info.hasExtraPrizes = w.hasExtraPrizes;
  info.players.reserve(w.players.size());
  for (const auto& p : w.players) info.players.push_back(tournamentPlayerFrom(p));
  if (w.prizes) {
    info.prizes.emplace();
    for (const auto& p : *w.prizes) info.prizes->push_back(tournamentPrizeFrom(p));
  }
  return info;
}

int64_t TournamentInfo::lowestStack() const {
  int64_t low = 0;
  forEachStack(players, [&](int64_t c) { low = low == 0 ? c : std::min(low, c); });
  return low;
}

int64_t TournamentInfo::highestStack() const {
  int64_t high = 0;
  forEachStack(players, [&](int64_t c) { high = std::max(high, c); });
  return high;
}

int64_t TournamentInfo::averageStack() const {
  int64_t sum = 0, n = 0;
  forEachStack(players, [&](int64_t c) {
    sum += c;
    ++n;
  });
  return n == 0 ? 0 : sum / n;
}

std::vector<PlayerSpell> TournamentPlayer::earnedSpellsToShow() const {
  std::vector<PlayerSpell> out;
  for (const auto& spell : allEarnedSpells)
    if (spell.state == PlayerSpellState::available || spell.state == PlayerSpellState::active) out.push_back(spell);
  return out;
}

const TournamentPlayer* TournamentInfo::myPlayer() const {
  const auto& user = SessionManager::shared().currentUser();
  return user && user->id != 0 ? player(user->id) : nullptr;
}

std::vector<PlayerSpell> TournamentInfo::mySpells(int64_t tableId) const {
  const TournamentPlayer* me = myPlayer();
  if (!me || !me->hasSpellBook || (tableId != 0 && me->tableId != 0 && me->tableId != tableId)) return {};
  return me->earnedSpellsToShow();
}

const TournamentPlayer* TournamentInfo::player(int64_t playerId) const {
  for (const auto& p : players)
    if (p.id == playerId) return &p;
  return nullptr;
}

std::optional<TournamentInfo> TournamentInfo::fromJson(const foundation::Json& j) {
  auto standings = decodeTournament<TournamentStandings>(j, protocol::kTournamentInfo);
  if (!standings) return std::nullopt;
  return tournamentInfoFrom(*standings);
}

}  // namespace engine
