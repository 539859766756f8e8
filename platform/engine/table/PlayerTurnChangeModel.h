#pragma once
// The betting controls' picture of the turn at a table: who acts and what the actor may bet,
// in the table's smallest units. A value, made afresh from the running turn each time it is
// asked for (ActiveTableModel::turnModel).

#include <cstdint>
#include <optional>

#include "platform/engine/table/PlayerTurn.h"

namespace engine {

struct PlayerTurnChangeModel {
  int64_t tableID = 0;
  int64_t playerID = 0;
  bool mine = false;
  // Chips the call adds; 0 when there is nothing to call; -1 when calling puts the actor all in.
  int64_t callValue = 0;
  // The smallest total a bet or raise may go to; 0 when no full bet or raise is open (then a
  // maxRaise above 0 is the all-in that falls short of one).
  int64_t minRaise = 0;
  int64_t maxRaise = 0;  // the largest total
  int64_t roundBet = 0;
  int64_t potBet = 0;
  int64_t stack = 0;
  int64_t doubleBet = 0;
  int64_t bringIn = 0;  // stud: the bring-in's total while its seat chooses (a bet completes)
  bool hidesFold = false;
  // What the bet manager sizes amounts from besides.
  int64_t callAmount = 0;  // chips a call adds, also when it is all in
  int64_t betToMatch = 0;
  int64_t pot = 0;
  int64_t bigBlind = 0;
  int64_t smallBlind = 0;
  bool raises = false;
  int street = 0;

  bool isMine() const { return mine; }
  // The bet or raise amounts (min and max of the turn), whichever the actor has.
  int64_t lowest() const { return minRaise > 0 ? minRaise : maxRaise; }
  bool canBetOrRaise() const { return maxRaise > 0; }

  // Nothing when the turn carries no betting situation.
  static std::optional<PlayerTurnChangeModel> from(const PlayerTurnChange& turn);
  bool operator==(const PlayerTurnChangeModel&) const = default;
};

}  // namespace engine
