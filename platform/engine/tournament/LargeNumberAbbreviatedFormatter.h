#pragma once
// Large chip counts in a narrow column: 2,500 stays as it is, 12,500 reads "12.5K", 3,000,000
// "3M" (K, M, B, T; one decimal at most, trailing zeros dropped).

#include <cstdint>
#include <string>

namespace engine {

class LargeNumberAbbreviatedFormatter {
 public:
  // Values below this are written in full, thousands grouped.
  static constexpr int64_t kAbbreviateFrom = 10'000;

  std::string string(int64_t value) const;
};

// Counts and points shown in full up to a million, then abbreviated as above.
struct LargeNumberDisplayer {
  static constexpr int64_t kAbbreviateFrom = 1'000'000;
  static std::string display(int64_t value);
};

}  // namespace engine
