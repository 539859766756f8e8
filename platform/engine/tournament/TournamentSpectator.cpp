/*
 * Keeps one shared list of watched tables as tournament and table id pairs. Adding and removing
 * compare the whole pair, while isSpectating looks at the table id alone; removing an unlisted
 * pair does nothing.
 */
#include "platform/engine/tournament/TournamentSpectator.h"

#include <algorithm>

namespace engine {

TournamentSpectator& TournamentSpectator::shared() {
  static TournamentSpectator s;
  return s;
}

void TournamentSpectator::append(SpectatingTournamentObject object) {
  if (std::find(watched_.begin(), watched_.end(), object) == watched_.end()) watched_.push_back(object);
}

void TournamentSpectator::removeSpectatingTournamentObject(const SpectatingTournamentObject& object) {
  std::erase(watched_, object);
}

bool TournamentSpectator::isSpectating(int64_t tableID) const {
  return std::any_of(watched_.begin(), watched_.end(), [tableID](const auto& o) { return o.tableID == tableID; });
}

}  // namespace engine
