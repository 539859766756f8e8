/*
 * Narrows and orders lobby rows, which are handles, so filtering copies handles rather than table
 * data. Sorting takes the list by value, pairs a key with each row's index, sorts those pairs and
 * then moves the handles out in the new order. Names and start times take their own paths into the
 * same scheme. The default order and the request's filter object both depend on the shared
 * PokerFilters state.
 */
#include "platform/engine/Filters.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/PokerFilters.h"

namespace engine {

namespace {

// Cash and tournament rows are ranked on one scale: a tournament with buy-in 1000 and fee 100
// counts as 1100 and ranks above a cash table with big blind 200.
int64_t stakesOf(const LobbyTable& t) { return t.isTournament() ? t.buyIn + t.entryFee : t.bigBlind; }
int playersOf(const LobbyTable& t) { return t.isTournament() ? t.registeredPlayersCount : t.seatedPlayers; }
// Unlike stakesOf, the tournament fee is left out, so the two columns can order the same
// tournaments differently.
int64_t buyInOf(const LobbyTable& t) { return t.isTournament() ? t.buyIn : t.minBuyIn; }
int64_t prizeOf(const LobbyTable& t) { return std::max(t.prizePool, t.guaranteed); }

// Sorted on keys read once per row; ties keep the rows' order.
template <class Key>
LobbyRows sortedBy(LobbyRows rows, Key key, bool descending) {
  using K = std::decay_t<decltype(key(*rows.front()))>;
  // K is taken from an unevaluated call, so front() is not run and an empty list is fine here;
  // sortedByStart passes one when no row has a start.
  std::vector<std::pair<K, uint32_t>> keys;
  keys.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) keys.emplace_back(key(*rows[i]), static_cast<uint32_t>(i));
  // std::sort is not stable by itself, so the original index breaks ties. It rises in both
  // directions: keys 5, 3, 5 sorted descending give rows 0, 2, 1, not 2, 0, 1.
  std::sort(keys.begin(), keys.end(), [descending](const auto& a, const auto& b) {
    if (a.first < b.first) return !descending;
    if (b.first < a.first) return descending;
    return a.second < b.second;
  });
  LobbyRows out;
  out.reserve(rows.size());
  // Each index occurs once in keys, so no row is moved from twice.
  for (const auto& k : keys) out.push_back(std::move(rows[k.second]));
  return out;
}

// By name, in byte order. The names lie all over the heap: each key carries its first 16 bytes
// as two integers, so nearly every comparison is settled without reading the row's string.
struct NameKey {
  uint64_t head = 0, next = 0;
  // Borrowed from the row's string, which has to stay alive and unchanged until the sort is done.
  std::string_view name;
  uint32_t index = 0;
};

// Packs eight bytes with the first one highest, so comparing two words as integers matches
// comparing the bytes in order. Bytes past the end count as zero: "Ab" from 0 gives
// 0x4162000000000000. The unsigned char cast keeps bytes above 0x7F from sign-extending over the
// rest of the word.
uint64_t bigEndianWord(std::string_view s, std::size_t from) {
  uint64_t w = 0;
  for (std::size_t i = 0; i < 8; ++i) w = w << 8 | (from + i < s.size() ? static_cast<unsigned char>(s[from + i]) : 0u);
  return w;
}

int compareNames(const NameKey& a, const NameKey& b) {
  if (a.head != b.head) return a.head < b.head ? -1 : 1;
  if (a.next != b.next) return a.next < b.next ? -1 : 1;
  // Bytes 0 to 15 are known to be equal here. The clamp to the name's size matters because substr
  // throws when its start lies past the end; a short name gives an empty rest instead.
  const int rest = a.name.substr(std::min<std::size_t>(16, a.name.size()))
                       .compare(b.name.substr(std::min<std::size_t>(16, b.name.size())));
  if (rest != 0) return rest;
  // Equal padded heads: the shorter name (a prefix padded with zero bytes) comes first.
  return a.name.size() < b.name.size() ? -1 : a.name.size() > b.name.size() ? 1 : 0;
}

LobbyRows sortedByName(LobbyRows rows, bool descending) {
  std::vector<NameKey> keys;
  keys.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::string_view name = rows[i]->name;
    keys.push_back({bigEndianWord(name, 0), bigEndianWord(name, 8), name, static_cast<uint32_t>(i)});
  }
  std::sort(keys.begin(), keys.end(), [descending](const NameKey& a, const NameKey& b) {
    const int c = compareNames(a, b);
    if (c != 0) return descending ? c > 0 : c < 0;
    return a.index < b.index;
  });
  LobbyRows out;
  out.reserve(rows.size());
  for (const auto& k : keys) out.push_back(std::move(rows[k.index]));
  return out;
}

// Rows without a start go last both ways.
LobbyRows sortedByStart(LobbyRows rows, bool descending) {
  // The split has to come before the sort, because the key below dereferences startTime. It is a
  // stable one so that rows with equal starts, and the rows without any, keep their incoming
  // order.
  auto firstWithout =
      std::stable_partition(rows.begin(), rows.end(), [](const LobbyRow& r) { return r->startTime.has_value(); });
  // The tail is moved out before the erase, which then destroys just the emptied handles.
  LobbyRows without(std::make_move_iterator(firstWithout), std::make_move_iterator(rows.end()));
  rows.erase(firstWithout, rows.end());
  LobbyRows out = sortedBy(
      std::move(rows), [](const LobbyTable& t) { return *t.startTime; }, descending);
  for (auto& r : without) out.push_back(std::move(r));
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

// A limit without a server number means no restriction, so the whole list comes back.
LobbyRows filtered(const LobbyRows& rows, LimitType by) {
  const auto number = serverNumber(by);
  if (!number) return rows;
  LobbyRows out;
  for (const auto& row : rows)
    if (row->limit == *number) out.push_back(row);
  return out;
}

// Each criterion that is open passes every row, and number is dereferenced only when it is set.
// With both open the list is copied without a walk.
LobbyRows filtered(const LobbyRows& rows, Variant2 variant, LimitType limit) {
  const auto number = serverNumber(limit);
  if (variant == Variant2::allGames && !number) return rows;
  LobbyRows out;
  out.reserve(rows.size());
  for (const auto& row : rows)
    if ((variant == Variant2::allGames || includes(variant, row->variant)) && (!number || row->limit == *number))
      out.push_back(row);
  return out;
}

LobbyRows sortByFilter(LobbyRows rows, FilterType by) {
  if (rows.empty()) return rows;
  // This rests on the numbering in FilterType: nameAscending is 1 and nameDescending 2. A single
  // value inserted among the pairs would flip the direction of those after it. The default order,
  // 0, also comes out as true but does not use it.
  const bool down = static_cast<int>(by) % 2 == 0;  // the descending case of each pair is even
  switch (by) {
    case FilterType::byDefault:
      if (PokerFilters::shared().sortHighToLowOverride.get()) return sortedBy(std::move(rows), stakesOf, true);
      return rows;
    case FilterType::nameAscending:
    case FilterType::nameDescending:
      return sortedByName(std::move(rows), down);
    case FilterType::gameAscending:
    case FilterType::gameDescending:
      return sortedBy(
          std::move(rows),
          [](const LobbyTable& t) {
            // A variant number that is not recognised gets the largest position, so those rows
            // come last ascending and first descending. The pair compares the position first and
            // the limit when positions are equal.
            auto v = variant2FromServerNumber(t.variant);
            return std::pair{v ? position(*v) : std::numeric_limits<int>::max(), t.limit};
          },
          down);
    case FilterType::stakesAscending:
    case FilterType::stakesDescending:
      return sortedBy(std::move(rows), stakesOf, down);
    case FilterType::playersAscending:
    case FilterType::playersDescending:
      return sortedBy(std::move(rows), playersOf, down);
    case FilterType::averagePotAscending:
    case FilterType::averagePotDescending:
      return sortedBy(
          std::move(rows), [](const LobbyTable& t) { return t.averagePot; }, down);
    case FilterType::playersPerFlopAscending:
    case FilterType::playersPerFlopDescending:
      return sortedBy(
          std::move(rows), [](const LobbyTable& t) { return t.playersPerFlop; }, down);
    case FilterType::handsPerHourAscending:
    case FilterType::handsPerHourDescending:
      return sortedBy(
          std::move(rows), [](const LobbyTable& t) { return t.handsPerHour; }, down);
    case FilterType::waitingAscending:
    case FilterType::waitingDescending:
      return sortedBy(
          std::move(rows), [](const LobbyTable& t) { return t.waitingCount; }, down);
    case FilterType::buyInAscending:
    case FilterType::buyInDescending:
      return sortedBy(std::move(rows), buyInOf, down);
    case FilterType::startAscending:
    case FilterType::startDescending:
      return sortedByStart(std::move(rows), down);
    case FilterType::prizePoolAscending:
    case FilterType::prizePoolDescending:
      return sortedBy(std::move(rows), prizeOf, down);
  }
  // Reached when the value matches no enumerator, for instance after a cast from an unchecked
  // integer; the rows go back in the order they came.
  return rows;
}

// No filters gives nullopt rather than an empty object, so a caller can tell that there is nothing
// to send.
std::optional<foundation::Json> Filters::createFilterObject() {
  const auto& named = PokerFilters::shared().filters();
  if (named.empty()) return std::nullopt;
  foundation::Json j = foundation::Json::object();
  for (const auto& [name, value] : named) j[name] = value;
  return j;
}

}  // namespace engine
