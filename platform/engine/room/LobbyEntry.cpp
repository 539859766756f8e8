#include "engine/room/LobbyEntry.h"

#include <algorithm>
#include <cmath>

namespace engine::room {

using foundation::Json;

int maskOf(GameKind kind) {
  switch (kind) {
    case GameKind::cash: return kCashMask;
    case GameKind::sitAndGo: return kSitAndGoMask;
    case GameKind::tournament: return kTournamentMask;
    case GameKind::spinAndGo: return kSpinAndGoMask;
  }
  return 0;
}

int LobbyEntry::seated() const {
  if (kind != GameKind::cash) return registered;
  return static_cast<int>(std::count_if(seatList.begin(), seatList.end(), [](const LobbySeat& s) { return s.occupied; }));
}

std::int64_t LobbyEntry::prizePool() const {
  std::int64_t pool = buyIn * registered;
  if (kind == GameKind::spinAndGo && drawnMultiplier) pool = buyIn * *drawnMultiplier;
  return std::max(pool, guaranteed);
}

Json LobbyEntry::seatsJson() const {
  Json seatsArray = Json::array();
  for (std::size_t i = 0; i < seatList.size(); ++i) {
    const auto& s = seatList[i];
    seatsArray.push_back(Json{{"seat", i + 1}, {"occupied", s.occupied}, {"name", s.occupied ? s.name : ""}, {"chips", s.occupied ? s.chips : 0}});
  }
  return Json{{"tableId", id}, {"seats", seatsArray}, {"seated", seated()}};
}

Json LobbyEntry::toJson(double now, double wallClockAtZero) const {
  Json j{{"id", id},
         {"name", name},
         {"gameType", static_cast<int>(kind)},
         {"variant", variant},
         {"limit", limit},
         {"doubleBoard", doubleBoard},
         {"currencyId", currencyId},
         {"seats", seats},
         {"seated", seated()},
         {"legend", legend}};
  if (kind == GameKind::cash) {
    j["smallBlind"] = smallBlind;
    j["bigBlind"] = bigBlind;
    j["ante"] = ante;
    j["hasAnte"] = ante > 0;
    j["minBuyIn"] = minBuyIn;
    j["maxBuyIn"] = maxBuyIn;
    j["averagePot"] = averagePot;
    j["handsPerHour"] = handsPerHour;
    j["playersPerFlop"] = playersPerFlop;
    j["joinBlocked"] = joinBlocked;
    j["waitingList"] = !waiting.empty();
    j["waiting"] = static_cast<int>(waiting.size());
    j["waitingNames"] = waiting;
    if (variant == variant::mixed) {
      Json steps = Json::array();
      for (const auto& r : rotation)
        steps.push_back(Json{{"variant", r.variant}, {"doubleBoard", r.doubleBoard}, {"limit", r.limit}, {"smallBlind", r.smallBlind},
                             {"bigBlind", r.bigBlind}, {"ante", r.ante}, {"bringIn", r.bringIn}});
      j["mixed"] = Json{{"tableId", id}, {"handsPerVariant", handsPerVariant}, {"rotation", steps}};
    }
    return j;
  }
  j["buyIn"] = buyIn;
  j["fee"] = fee;
  j["prizePool"] = prizePool();
  j["guaranteed"] = guaranteed;
  j["startingChips"] = startingChips;
  j["status"] = static_cast<int>(status);
  j["registered"] = registered;
  j["minPlayers"] = minPlayers;
  j["maxPlayers"] = maxPlayers;
  j["blindMinutes"] = blindMinutes;
  j["breakEvery"] = breakEvery;
  j["rebuy"] = rebuy;
  j["addOn"] = addOn;
  j["reEntry"] = reEntry;
  j["bounty"] = bounty;
  j["description"] = description;
  j["lateRegistrationMinutes"] = static_cast<int>(lateRegistrationSeconds / 60);
  bool scheduled = kind == GameKind::tournament;
  j["scheduled"] = scheduled;
  if (scheduled || status == TournamentStatus::running) {
    j["startTime"] = std::floor(wallClockAtZero + startAt);
    j["secondsToStart"] = static_cast<std::int64_t>(std::floor(startAt - now));
  }
  if (scheduled) {
    j["registrationOpensTime"] = std::floor(wallClockAtZero + registrationOpensAt);
    j["secondsToRegistration"] = static_cast<std::int64_t>(std::floor(registrationOpensAt - now));
    j["secondsToLateRegistrationEnd"] = static_cast<std::int64_t>(std::floor(startAt + lateRegistrationSeconds - now));
  }
  if (kind == GameKind::spinAndGo) {
    Json ms = Json::array();
    for (const auto& m : multipliers) ms.push_back(Json{{"multiplier", m.multiplier}, {"probability", m.probability}});
    j["multipliers"] = ms;
    j["drawnMultiplier"] = drawnMultiplier ? Json(*drawnMultiplier) : Json(nullptr);
    j["topPrize"] = buyIn * (multipliers.empty() ? 0 : multipliers.back().multiplier);
  }
  return j;
}

}  // namespace engine::room
