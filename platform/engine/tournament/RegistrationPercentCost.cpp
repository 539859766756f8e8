/*
 * Converts a buy-in share's case to its percentage by formula (half, case 2, gives 50) and
 * searches the cases for the reverse; 60 matches none and gives full.
 */
#include "platform/engine/tournament/RegistrationPercentCost.h"

namespace engine {

int percent(RegistrationPercentCost cost) { return 100 - 25 * static_cast<int>(cost); }

std::string label(RegistrationPercentCost cost) { return std::to_string(percent(cost)) + "%"; }

RegistrationPercentCost registrationPercentCost(int share) {
  for (auto c : kRegistrationPercentCostAllCases)
    if (percent(c) == share) return c;
  return RegistrationPercentCost::full;
}

}  // namespace engine
