/*
 * Lays out a blind structure as one flat list of rows and recognises the row in play. The schedule
 * is built in a single pass that adds up minutes of play; these place the late registration row
 * and, where the room marks no breaks, the break rows. Text rows carry the number of the level
 * they follow, which isCurrentBlind matches during a break.
 */
#include "platform/engine/tournament/BlindInformationBuilder.h"

#include <algorithm>

#include "platform/engine/LobbyTable.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/SessionManager.h"

namespace engine {

namespace {

// The setting counts when it gives 1 to 1440 minutes; 0, 1441 or a missing value falls back to 5.
int breakLength(const std::optional<Setting>& settings) {
  if (settings) {
    auto minutes = foundation::jsonOptionalInt(settings->raw, "tournamentBreakMinutes");
    if (minutes && *minutes > 0 && *minutes <= 24 * 60) return static_cast<int>(*minutes);
  }
  return BlindInformationBuilder::kDefaultBreakMinutes;
}

}  // namespace

std::vector<TournamentBlindEvent> BlindInformationBuilder::buildTournamentSchedule(
    const std::vector<BlindInformation>& blindDataList, const LobbyTable& tournament,
    const std::optional<Setting>& globalSettings, bool isReEntry, int tournamentBreakMinutes) {
  std::vector<TournamentBlindEvent> rows;
  rows.reserve(blindDataList.size() * 2);
  // One marked level is enough to turn off the breaks computed from minutes of play, for the whole
  // schedule.
  const bool roomMarksBreaks =
      std::any_of(blindDataList.begin(), blindDataList.end(), [](const auto& b) { return b.breakMinutes > 0; });
  const int lateMinutes = tournament.lateRegistrationMinutes;
  bool lateRowDone = lateMinutes <= 0;
  int played = 0;      // minutes of play from the start
  int sinceBreak = 0;  // minutes of play since the last break
  for (std::size_t i = 0; i < blindDataList.size(); ++i) {
    const BlindInformation& info = blindDataList[i];
    const int minutes = info.minutes > 0 ? info.minutes : tournament.blindMinutes;
    rows.push_back({TournamentBlindEvent::Level{info.level, info, minutes}});
    played += minutes;
    sinceBreak += minutes;
    // With 10-minute levels and 25 late minutes, play reaches 30 after level 3, so the row goes
    // there, ahead of a break after the same level.
    if (!lateRowDone && played >= lateMinutes) {
      lateRowDone = true;
      rows.push_back({TournamentBlindEvent::Text{clean(isReEntry ? "TEXT.REENTRYENDS" : "TEXT.LATEREGISTRATIONENDS"),
                                                 std::nullopt, info.level, false}});
    }
    const bool last = i + 1 == blindDataList.size();
    if (roomMarksBreaks) {
      if (info.breakMinutes > 0)
        rows.push_back({TournamentBlindEvent::Text{clean("GAMESTATUS.BREAK"), info.breakMinutes, info.level, true}});
    } else if (!last && tournamentBreakMinutes > 0 && sinceBreak >= tournamentBreakMinutes) {
      // Restarts from zero and drops the overshoot: 10-minute levels with a break due every 25
      // minutes pause after levels 3, 6 and so on.
      sinceBreak = 0;
      rows.push_back(
          {TournamentBlindEvent::Text{clean("GAMESTATUS.BREAK"), breakLength(globalSettings), info.level, true}});
    }
  }
  return rows;
}

bool BlindInformationBuilder::isCurrentBlind(const TournamentBlindEvent& event, const LobbyTable& tournament) {
  if (tournament.status != TournamentStatus::running && tournament.status != TournamentStatus::lateRegistration)
    return false;
  if (tournament.currentLevel <= 0) return false;
  if (const auto* level = event.level()) return !tournament.isOnBreak && level->number == tournament.currentLevel;
  const auto* text = event.text();
  return text->isBreak && tournament.isOnBreak && text->afterLevel == tournament.currentLevel;
}

}  // namespace engine
