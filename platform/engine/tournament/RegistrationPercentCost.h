#pragma once
// The share of the buy-in a registration pays: the whole, or a part where the tournament takes a
// variable buy-in. The share in percent is 100 - 25 x the case index.

#include <array>
#include <string>

namespace engine {

enum class RegistrationPercentCost : int { full = 0, threeQuarters = 1, half = 2, quarter = 3 };

inline constexpr std::array<RegistrationPercentCost, 4> kRegistrationPercentCostAllCases = {
    RegistrationPercentCost::full, RegistrationPercentCost::threeQuarters, RegistrationPercentCost::half,
    RegistrationPercentCost::quarter};

// 100, 75, 50, 25.
int percent(RegistrationPercentCost cost);
// "100%", "75%", ...
std::string label(RegistrationPercentCost cost);
// The case of a share of 100, 75, 50 or 25; full for anything else.
RegistrationPercentCost registrationPercentCost(int percent);

}  // namespace engine
