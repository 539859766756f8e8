#include "platform/engine/room/BadBeatJackpot.h"

#include <algorithm>

namespace engine::room {

bool BadBeatJackpot::paysOn(poker::Variant v) {
  return v == poker::Variant::Holdem || v == poker::Variant::Omaha || v == poker::Variant::Omaha3 ||
         v == poker::Variant::Omaha5 || v == poker::Variant::Omaha6 || v == poker::Variant::Pineapple;
}

BadBeatJackpot::BadBeatJackpot(BadBeatJackpotRules rules, poker::Chips bigBlind)
    : rules_(rules), bigBlind_(std::max<poker::Chips>(1, bigBlind)), amount_(rules.seedBigBlinds * bigBlind_) {}

void BadBeatJackpot::handDealt() { amount_ += rules_.growthBigBlinds * bigBlind_; }

int BadBeatJackpot::beatenSeat(const poker::HandEngine& hand) const {
  const poker::HandResult& result = hand.result();
  if (!hand.isOver() || !result.showdown || !paysOn(hand.config().variant)) return -1;
  int dealt = 0;
  for (const auto& s : hand.seats()) dealt += s.dealtIn;
  if (dealt < rules_.minPlayersDealt) return -1;
  std::vector<int> mainWinners;
  for (const auto& pot : result.pots)
    if (pot.run == 1) {
      for (const auto& share : pot.shares) mainWinners.push_back(share.seat);
      break;
    }
  const poker::ShownHand* beaten = nullptr;
  for (const auto& shown : result.shown) {
    if (std::find(mainWinners.begin(), mainWinners.end(), shown.seat) != mainWinners.end()) continue;
    if (!beaten || shown.high > beaten->high) beaten = &shown;
  }
  if (!beaten || beaten->high.category() < rules_.qualifyingHand) return -1;
  return beaten->seat;
}

std::vector<BadBeatJackpot::Payout> BadBeatJackpot::settle(const poker::HandEngine& hand) {
  const int beaten = beatenSeat(hand);
  if (beaten < 0) return {};
  int winner = -1;
  for (const auto& pot : hand.result().pots)
    if (pot.run == 1 && !pot.shares.empty()) {
      winner = pot.shares.front().seat;
      break;
    }
  std::vector<int> others;
  for (const auto& s : hand.seats())
    if (s.dealtIn && s.seat != beaten && s.seat != winner) others.push_back(s.seat);
  const poker::Chips total = amount_;
  const poker::Chips toWinner = winner >= 0 ? total * rules_.winnerShare / 100 : 0;
  poker::Chips toBeaten = total * rules_.loserShare / 100;
  poker::Chips rest = total - toBeaten - toWinner;
  const poker::Chips each = others.empty() ? 0 : rest / static_cast<poker::Chips>(others.size());
  toBeaten += rest - each * static_cast<poker::Chips>(others.size());
  std::vector<Payout> out{{beaten, toBeaten}};
  if (winner >= 0) out.push_back({winner, toWinner});
  for (int seat : others) out.push_back({seat, each});
  amount_ = rules_.seedBigBlinds * bigBlind_;
  return out;
}

}  // namespace engine::room
