#include "platform/engine/Filters.h"

#include <algorithm>
#include <limits>

#include "platform/engine/PokerFilters.h"

namespace engine {

namespace {

int64_t stakesOf(const LobbyTable& t) { return t.isTournament() ? t.buyIn + t.entryFee : t.bigBlind; }
int playersOf(const LobbyTable& t) { return t.isTournament() ? t.registeredPlayersCount : t.seatedPlayers; }
int64_t buyInOf(const LobbyTable& t) { return t.isTournament() ? t.buyIn : t.minBuyIn; }
int64_t prizeOf(const LobbyTable& t) { return std::max(t.prizePool, t.guaranteed); }

template <class Key>
LobbyRows sortedBy(const LobbyRows& rows, Key key, bool descending) {
  LobbyRows out = rows;
  std::stable_sort(out.begin(), out.end(), [&](const LobbyRow& a, const LobbyRow& b) {
    return descending ? key(*b) < key(*a) : key(*a) < key(*b);
  });
  return out;
}

// Rows without a start go last both ways.
LobbyRows sortedByStart(const LobbyRows& rows, bool descending) {
  LobbyRows out = rows;
  std::stable_sort(out.begin(), out.end(), [&](const LobbyRow& a, const LobbyRow& b) {
    if (!a->startTime || !b->startTime) return a->startTime.has_value() && !b->startTime.has_value();
    return descending ? *b->startTime < *a->startTime : *a->startTime < *b->startTime;
  });
  return out;
}

}  // namespace

LobbyRows filtered(const LobbyRows& rows, Variant2 by) {
  if (by == Variant2::allGames) return rows;
  LobbyRows out;
  for (const auto& row : rows)
    if (includes(by, row->variant)) out.push_back(row);
  return out;
}

LobbyRows filtered(const LobbyRows& rows, LimitType by) {
  const auto number = serverNumber(by);
  if (!number) return rows;
  LobbyRows out;
  for (const auto& row : rows)
    if (row->limit == *number) out.push_back(row);
  return out;
}

LobbyRows sortByFilter(const LobbyRows& rows, FilterType by) {
  const bool down = static_cast<int>(by) % 2 == 0;  // the descending case of each pair is even
  switch (by) {
    case FilterType::byDefault:
      if (PokerFilters::shared().sortHighToLowOverride.get()) return sortedBy(rows, stakesOf, true);
      return rows;
    case FilterType::nameAscending:
    case FilterType::nameDescending:
      return sortedBy(
          rows, [](const LobbyTable& t) -> const std::string& { return t.name; }, down);
    case FilterType::gameAscending:
    case FilterType::gameDescending:
      return sortedBy(
          rows,
          [](const LobbyTable& t) {
            auto v = variant2FromServerNumber(t.variant);
            return std::pair{v ? position(*v) : std::numeric_limits<int>::max(), t.limit};
          },
          down);
    case FilterType::stakesAscending:
    case FilterType::stakesDescending:
      return sortedBy(rows, stakesOf, down);
    case FilterType::playersAscending:
    case FilterType::playersDescending:
      return sortedBy(rows, playersOf, down);
    case FilterType::averagePotAscending:
    case FilterType::averagePotDescending:
      return sortedBy(
          rows, [](const LobbyTable& t) { return t.averagePot; }, down);
    case FilterType::playersPerFlopAscending:
    case FilterType::playersPerFlopDescending:
      return sortedBy(
          rows, [](const LobbyTable& t) { return t.playersPerFlop; }, down);
    case FilterType::handsPerHourAscending:
    case FilterType::handsPerHourDescending:
      return sortedBy(
          rows, [](const LobbyTable& t) { return t.handsPerHour; }, down);
    case FilterType::waitingAscending:
    case FilterType::waitingDescending:
      return sortedBy(
          rows, [](const LobbyTable& t) { return t.waitingCount; }, down);
    case FilterType::buyInAscending:
    case FilterType::buyInDescending:
      return sortedBy(rows, buyInOf, down);
    case FilterType::startAscending:
    case FilterType::startDescending:
      return sortedByStart(rows, down);
    case FilterType::prizePoolAscending:
    case FilterType::prizePoolDescending:
      return sortedBy(rows, prizeOf, down);
  }
  return rows;
}

std::optional<foundation::Json> Filters::createFilterObject() {
  const auto& named = PokerFilters::shared().filters();
  if (named.empty()) return std::nullopt;
  foundation::Json j = foundation::Json::object();
  for (const auto& [name, value] : named) j[name] = value;
  return j;
}

}  // namespace engine
