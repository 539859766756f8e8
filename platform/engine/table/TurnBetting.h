#pragma once

#include <cstdint>

namespace engine {

// The betting situation of a turn as the room sent it, in the table's smallest units. The bet
// and raise amounts are "to" amounts: the actor's whole street bet after the action.
struct TurnBetting {
  int64_t betToMatch = 0;  // the street's bet to match
  int64_t callAmount = 0;  // chips a call adds for the actor (0: it checks)
  int64_t minTotal = 0;    // bet or raise: the smallest and largest total; both 0 when neither is open
  int64_t maxTotal = 0;
  bool raises = false;   // a raise (somebody bet on this street) rather than a bet
  int64_t roundBet = 0;  // the actor's street bet
  int64_t stack = 0;     // the actor's chips behind
  int64_t potBet = 0;    // the total of a pot-sized bet or raise
  int64_t pot = 0;       // everything in the middle, street bets included
  int64_t bigBlind = 0;
  int64_t smallBlind = 0;
  int64_t raiseSize = 0;  // the size of the next full raise over the bet to match
  int64_t doubleBet = 0;  // seven-card stud, fourth street with an open pair: the double bet's total
  // Seven-card stud, the bring-in's choice: the bring-in's total (a bet of minTotal completes);
  // 0 at any other turn.
  int64_t bringIn = 0;
  int street = 0;         // 0 pre-flop (third street in stud), counting up
  bool operator==(const TurnBetting&) const = default;
};

}  // namespace engine
