#pragma once
// Turns the blind levels the room sends into the rows of the structure page, and finds the
// level being played.

#include <optional>
#include <vector>

#include "platform/engine/tournament/BlindInformation.h"

namespace engine {

struct LobbyTable;
struct Setting;

class BlindInformationBuilder {
 public:
  // Breaks with no length of their own last this long unless the settings say otherwise
  // ("tournamentBreakMinutes").
  static constexpr int kDefaultBreakMinutes = 5;

  // One level row per level, in the order given; after a level the room marks with a break, a
  // break row; without such marks and with `tournamentBreakMinutes` > 0, a break row each time
  // that many minutes of play have passed since the last one (never after the last level).
  // When the tournament has late registration, a text row after the level in which it ends
  // ("re-entry" wording for a re-entry tournament).
  static std::vector<TournamentBlindEvent> buildTournamentSchedule(const std::vector<BlindInformation>& blindDataList,
                                                                   const LobbyTable& tournament,
                                                                   const std::optional<Setting>& globalSettings,
                                                                   bool isReEntry, int tournamentBreakMinutes);

  // The row being played: while the tournament runs (late registration included), the level
  // row of its current level, or during a break the break row after that level.
  static bool isCurrentBlind(const TournamentBlindEvent& event, const LobbyTable& tournament);
};

}  // namespace engine
