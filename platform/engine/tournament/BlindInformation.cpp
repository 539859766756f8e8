/*
 * Joins the two blinds with a slash, each abbreviated separately, so 5000 and 10000 give
 * "5,000/10K".
 */
#include "platform/engine/tournament/BlindInformation.h"

#include "platform/engine/tournament/LargeNumberAbbreviatedFormatter.h"

namespace engine {

std::string BlindInformation::blindString(const LargeNumberAbbreviatedFormatter& formatter) const {
  return formatter.string(smallBlind) + "/" + formatter.string(bigBlind);
}

}  // namespace engine
