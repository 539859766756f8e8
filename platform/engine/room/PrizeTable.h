#pragma once
// What a tournament pays, by the size of its field. The shares are written per field size in
// basis points (1/10,000 of the pool); every band of the table sums to 10,000.
//
// Payouts are whole units of the tournament's currency (int64, no floating point): each paid
// place gets floor(pool x share / 10,000); the units those floors leave over (fewer than the
// number of paid places) go one each to the first places, from first down. So the places pay
// the pool exactly and never less to a better place than to a worse one.

#include <cstdint>
#include <vector>

namespace engine::room {

class PrizeTable {
 public:
  // The shares of the paid places, first place first, for a field of `entries` (re-entries
  // count as entries). An empty field pays nobody.
  static std::vector<int> shares(int entries);
  // The places' prizes for a pool shared by a field of `entries`; they add up to `pool`.
  static std::vector<std::int64_t> payouts(std::int64_t pool, int entries);
  // Payouts from given shares (which must add up to 10,000), with the odd units as above.
  static std::vector<std::int64_t> split(std::int64_t pool, const std::vector<int>& shares);

  static constexpr int kWhole = 10000;
};

}  // namespace engine::room
