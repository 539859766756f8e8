#include "platform/engine/room/LobbyEntry.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Protocol.h"
#include "platform/engine/room/RoomJackpots.h"

namespace engine::room {

using foundation::Json;
namespace r = protocol::row;
namespace f = protocol::field;

int maskOf(GameKind kind) {
  switch (kind) {
    case GameKind::cash:
      return kCashMask;
    case GameKind::sitAndGo:
      return kSitAndGoMask;
    case GameKind::tournament:
      return kTournamentMask;
    case GameKind::spinAndGo:
      return kSpinAndGoMask;
  }
  return 0;
}

int LobbyEntry::seated() const {
  if (kind != GameKind::cash) return registered;
  return static_cast<int>(
      std::count_if(seatList.begin(), seatList.end(), [](const LobbySeat& s) { return s.occupied; }));
}

bool LobbyEntry::joinBlocked() const {
  return kind == GameKind::cash && seated() >= seats && waiting.size() >= kMaxWaiting;
}

bool LobbyEntry::hasWaitingList() const { return kind == GameKind::cash && (seated() >= seats || !waiting.empty()); }

std::int64_t LobbyEntry::prizePool() const {
  std::int64_t pool = buyIn * registered;
  if (kind == GameKind::spinAndGo && drawnMultiplier) pool = buyIn * *drawnMultiplier;
  return std::max(pool, guaranteed);
}

Json LobbyEntry::seatsJson() const {
  Json seatsArray = Json::array();
  for (std::size_t i = 0; i < seatList.size(); ++i) {
    const auto& s = seatList[i];
    seatsArray.push_back(Json{{r::kSeat, i + 1},
                              {r::kOccupied, s.occupied},
                              {r::kName, s.occupied ? s.name : ""},
                              {r::kChips, s.occupied ? s.chips : 0}});
  }
  return Json{{f::kTableId, id}, {r::kSeats, seatsArray}, {r::kSeated, seated()}};
}

Json LobbyEntry::toJson(double now, double wallClockAtZero) const {
  Json j{{r::kId, id},
         {r::kName, name},
         {r::kGameType, static_cast<int>(kind)},
         {r::kVariant, variant},
         {r::kLimit, limit},
         {r::kDoubleBoard, doubleBoard},
         {r::kCurrencyId, currencyId},
         {r::kSeats, seats},
         {r::kSeated, seated()},
         {r::kLegend, legend}};
  if (kind == GameKind::cash) {
    j[r::kSmallBlind] = smallBlind;
    j[r::kBigBlind] = bigBlind;
    j[r::kAnte] = ante;
    j[r::kHasAnte] = ante > 0;
    j[r::kMinBuyIn] = minBuyIn;
    j[r::kMaxBuyIn] = maxBuyIn;
    j[r::kAveragePot] = averagePot;
    j[r::kHandsPerHour] = handsPerHour;
    j[r::kPlayersPerFlop] = playersPerFlop;
    j[r::kJoinBlocked] = joinBlocked();
    j[r::kPasswordProtected] = !password.empty();
    j[r::kWaitingList] = hasWaitingList();
    j[r::kWaiting] = static_cast<int>(waiting.size());
    j[r::kWaitingNames] = waiting;
    j[r::kRunItTwice] = runItTwice;
    j["straddle"] = straddle;
    j["callTimeMinutes"] = callTimeMinutes;
    if (callTimeMinutes > 0) j["callTimeThreshold"] = callTimeThreshold;
    if (feedsJackpot(*this)) j["jackpotIds"] = Json::array({id});
    j["displayUnit"] = displayUnit;
    j["speed"] = speed;
    if (variant == variant::mixed) {
      Json steps = Json::array();
      for (const auto& r : rotation)
        steps.push_back(Json{{r::kVariant, r.variant},
                             {r::kDoubleBoard, r.doubleBoard},
                             {r::kLimit, r.limit},
                             {r::kSmallBlind, r.smallBlind},
                             {r::kBigBlind, r.bigBlind},
                             {r::kAnte, r.ante},
                             {r::kBringIn, r.bringIn}});
      j[r::kMixed] = Json{{f::kTableId, id}, {r::kHandsPerVariant, handsPerVariant}, {r::kRotation, steps}};
    }
    return j;
  }
  j[r::kBuyIn] = buyIn;
  j[r::kFee] = fee;
  j[r::kPrizePool] = prizePool();
  j[r::kGuaranteed] = guaranteed;
  j[r::kStartingChips] = startingChips;
  j[r::kStatus] = static_cast<int>(status);
  j[r::kRegistered] = registered;
  j[r::kMinPlayers] = minPlayers;
  j[r::kMaxPlayers] = maxPlayers;
  j[r::kBlindMinutes] = blindMinutes;
  j[r::kBreakEvery] = breakEvery;
  j[r::kRebuy] = rebuy;
  j[r::kAddOn] = addOn;
  j[r::kReEntry] = reEntry;
  j[r::kBounty] = bounty;
  j[r::kDescription] = description;
  j[r::kLateRegistrationMinutes] = static_cast<int>(lateRegistrationSeconds / 60);
  bool scheduled = kind == GameKind::tournament;
  j[r::kScheduled] = scheduled;
  if (scheduled || status == TournamentStatus::running) {
    j[r::kStartTime] = std::floor(wallClockAtZero + startAt);
    j[r::kSecondsToStart] = static_cast<std::int64_t>(std::floor(startAt - now));
  }
  if (scheduled) {
    j[r::kRegistrationOpensTime] = std::floor(wallClockAtZero + registrationOpensAt);
    j[r::kSecondsToRegistration] = static_cast<std::int64_t>(std::floor(registrationOpensAt - now));
    j[r::kSecondsToLateRegistrationEnd] =
        static_cast<std::int64_t>(std::floor(startAt + lateRegistrationSeconds - now));
  }
  if (kind == GameKind::spinAndGo) {
    Json ms = Json::array();
    for (const auto& m : multipliers)
      ms.push_back(Json{{r::kMultiplier, m.multiplier}, {r::kProbability, m.probability}});
    j[r::kMultipliers] = ms;
    j[r::kDrawnMultiplier] = drawnMultiplier ? Json(*drawnMultiplier) : Json(nullptr);
    j[r::kTopPrize] = buyIn * (multipliers.empty() ? 0 : multipliers.back().multiplier);
  }
  return j;
}

}  // namespace engine::room
