#pragma once
// The bad-beat jackpot of a cash table. The room pays it by these rules:
//
// - A hand hits the jackpot when it ends in a showdown of hold'em, Omaha or pineapple (high
//   only: no hi-lo, no short deck), at least `minPlayersDealt` players were dealt in, and the best
//   hand shown that does not win the main pot (on the first board, when run twice) is at least
//   `qualifyingHand` (four of a kind). Where several hands tie for that place, the first shown
//   takes it.
// - The house funds the jackpot: it starts at `seedBigBlinds` big blinds of the table and grows
//   by `growthBigBlinds` with every hand dealt there. Nothing is taken from the pots, so the
//   chips on a table stay its players'.
// - A hit pays out the whole jackpot: `loserShare` to the player beaten, `winnerShare` to the
//   main pot's first winner, and the rest shared evenly by the others dealt in (their odd units
//   go to the player beaten; without others, the player beaten takes the rest too). The money
//   goes to the players' balances in the table's currency, not to their stacks.
// - After a hit the jackpot starts again from its seed.
//
// The table announces a hit with "jackpotWon" {winners [{playerID, name, amount}], hideAfter,
// soundPath} after the hand's last pot result.

#include <cstdint>
#include <vector>

#include "platform/engine/poker/HandEngine.h"

namespace engine::room {

struct BadBeatJackpotRules {
  poker::HandCategory qualifyingHand = poker::HandCategory::FourOfAKind;
  int minPlayersDealt = 4;
  poker::Chips seedBigBlinds = 200;
  poker::Chips growthBigBlinds = 1;
  int loserShare = 50;   // per cent of the jackpot
  int winnerShare = 25;  // per cent; the rest goes to the others dealt in
  int hideAfterSeconds = 8;
  const char* soundPath = "sounds/jackpot.ogg";  // on the room's resource address
};

class BadBeatJackpot {
 public:
  struct Payout {
    int seat = 0;
    poker::Chips amount = 0;
  };

  BadBeatJackpot(BadBeatJackpotRules rules, poker::Chips bigBlind);
  // Whether a hand of this variant can hit the jackpot.
  static bool paysOn(poker::Variant variant);

  const BadBeatJackpotRules& rules() const { return rules_; }
  poker::Chips amount() const { return amount_; }
  // A hand was dealt at the table: the house adds its growth.
  void handDealt();
  // What the finished hand pays (seats in the hand's numbering), the jackpot starting again
  // when it pays; empty when the hand does not hit it.
  std::vector<Payout> settle(const poker::HandEngine& hand);
  // The hand's beaten seat when it hits the jackpot, else -1.
  int beatenSeat(const poker::HandEngine& hand) const;

 private:
  BadBeatJackpotRules rules_;
  poker::Chips bigBlind_;
  poker::Chips amount_;
};

}  // namespace engine::room
