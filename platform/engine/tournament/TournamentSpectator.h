#pragma once
// The tournament tables the user opened to watch: the tournament screens add one before asking
// to join, the table window removes it when it closes. Main thread only.

#include <cstdint>
#include <vector>

namespace engine {

struct SpectatingTournamentObject {
  int64_t tourneyID = 0;
  int64_t tableID = 0;
  bool operator==(const SpectatingTournamentObject&) const = default;
};

class TournamentSpectator {
 public:
  static TournamentSpectator& shared();

  const std::vector<SpectatingTournamentObject>& spectatingTournaments() const { return watched_; }
  // A pair already listed is not listed twice.
  void append(SpectatingTournamentObject object);
  void removeSpectatingTournamentObject(const SpectatingTournamentObject& object);
  void removeSpectatingTournamentObject(int64_t tourneyID, int64_t tableID) {
    removeSpectatingTournamentObject(SpectatingTournamentObject{tourneyID, tableID});
  }
  bool isSpectating(int64_t tableID) const;

  void resetForTesting() { watched_.clear(); }

 private:
  TournamentSpectator() = default;
  std::vector<SpectatingTournamentObject> watched_;
};

}  // namespace engine
