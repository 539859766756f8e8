#include "platform/engine/room/PrizeTable.h"

#include <algorithm>
#include <stdexcept>

namespace engine::room {

namespace {

struct Band {
  int first, last;  // places
  int share;        // each, basis points
};
struct Tier {
  int upToEntries;  // the largest field the tier is for
  std::vector<Band> bands;
};

// The written table. A field larger than the last tier pays as the last tier.
const std::vector<Tier>& tiers() {
  static const std::vector<Tier> table = {
      {5, {{1, 1, 10000}}},
      {9, {{1, 1, 5000}, {2, 2, 3000}, {3, 3, 2000}}},
      {18, {{1, 1, 4000}, {2, 2, 2500}, {3, 3, 1700}, {4, 4, 1100}, {5, 5, 700}}},
      {36, {{1, 1, 3200}, {2, 2, 2000}, {3, 3, 1400}, {4, 4, 1000}, {5, 5, 800}, {6, 6, 600}, {7, 8, 500}}},
      {72,
       {{1, 1, 2800},
        {2, 2, 1800},
        {3, 3, 1200},
        {4, 4, 900},
        {5, 5, 700},
        {6, 6, 550},
        {7, 7, 450},
        {8, 9, 400},
        {10, 14, 160}}},
      {150,
       {{1, 1, 2430},
        {2, 2, 1500},
        {3, 3, 1050},
        {4, 4, 800},
        {5, 5, 650},
        {6, 6, 520},
        {7, 7, 420},
        {8, 8, 350},
        {9, 9, 300},
        {10, 18, 120},
        {19, 27, 100}}},
      {300,
       {{1, 1, 2005},
        {2, 2, 1250},
        {3, 3, 900},
        {4, 4, 700},
        {5, 5, 560},
        {6, 6, 450},
        {7, 7, 370},
        {8, 8, 310},
        {9, 9, 260},
        {10, 18, 130},
        {19, 27, 95},
        {28, 36, 75},
        {37, 45, 55}}},
      {1 << 30,
       {{1, 1, 1613},
        {2, 2, 1000},
        {3, 3, 750},
        {4, 4, 600},
        {5, 5, 480},
        {6, 6, 380},
        {7, 7, 300},
        {8, 8, 240},
        {9, 9, 200},
        {10, 18, 110},
        {19, 27, 85},
        {28, 36, 70},
        {37, 45, 60},
        {46, 54, 50},
        {55, 72, 40},
        {73, 90, 19}}},
  };
  return table;
}

}  // namespace

std::vector<int> PrizeTable::shares(int entries) {
  if (entries <= 0) return {};
  const auto& table = tiers();
  const Tier& tier = *std::find_if(table.begin(), table.end(), [&](const Tier& t) { return entries <= t.upToEntries; });
  std::vector<int> out;
  for (const Band& b : tier.bands)
    for (int place = b.first; place <= b.last; ++place) out.push_back(b.share);
  // A field smaller than the places a tier pays (never with this table) would pay the places
  // that exist, the unpaid shares folded into first place.
  if (static_cast<int>(out.size()) > entries) {
    int rest = 0;
    for (std::size_t i = static_cast<std::size_t>(entries); i < out.size(); ++i) rest += out[i];
    out.resize(static_cast<std::size_t>(entries));
    out[0] += rest;
  }
  return out;
}

std::vector<std::int64_t> PrizeTable::split(std::int64_t pool, const std::vector<int>& shares) {
  if (pool < 0) throw std::invalid_argument("negative prize pool");
  std::vector<std::int64_t> out;
  if (shares.empty()) return out;
  std::int64_t paid = 0;
  for (int share : shares) {
    // pool x share overflows 64 bits for pools above ~9.2e14 units.
    auto amount = static_cast<std::int64_t>(static_cast<__int128>(pool) * share / kWhole);
    out.push_back(amount);
    paid += amount;
  }
  // The odd units: one each to the first places.
  std::int64_t left = pool - paid;
  for (std::size_t i = 0; left > 0; i = (i + 1) % out.size(), --left) ++out[i];
  return out;
}

std::vector<std::int64_t> PrizeTable::payouts(std::int64_t pool, int entries) { return split(pool, shares(entries)); }

}  // namespace engine::room
