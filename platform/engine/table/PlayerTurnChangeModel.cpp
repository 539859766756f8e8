#include "platform/engine/table/PlayerTurnChangeModel.h"

namespace engine {

std::optional<PlayerTurnChangeModel> PlayerTurnChangeModel::from(const PlayerTurnChange& turn) {
  const auto& b = turn.betting();
  if (!b) return std::nullopt;
  PlayerTurnChangeModel m;
  m.tableID = turn.tableID();
  m.playerID = turn.playerID();
  m.mine = turn.isOwnTurn();
  m.callAmount = b->callAmount;
  m.callValue = b->callAmount == 0 ? 0 : (b->callAmount >= b->stack ? -1 : b->callAmount);
  int64_t everything = b->stack + b->roundBet;
  bool shortAllIn = b->maxTotal > 0 && b->minTotal == b->maxTotal && b->maxTotal == everything &&
                    b->maxTotal < b->betToMatch + std::max<int64_t>(b->raiseSize, 1);
  m.minRaise = shortAllIn ? 0 : b->minTotal;
  m.maxRaise = b->maxTotal;
  m.roundBet = b->roundBet;
  m.potBet = b->potBet;
  m.stack = b->stack;
  m.doubleBet = b->doubleBet;
  m.bringIn = b->bringIn;
  m.betToMatch = b->betToMatch;
  m.pot = b->pot;
  m.bigBlind = b->bigBlind;
  m.smallBlind = b->smallBlind;
  m.raises = b->raises;
  m.street = b->street;
  return m;
}

}  // namespace engine
