#include "betting/BetValueType.h"

#include <algorithm>

#include "platform/engine/table/BetManager.h"

namespace betting {

int64_t BetValueType::amount(const engine::BetManager& manager) const {
  auto turn = manager.turnModel();
  if (!turn) return 0;
  switch (case_) {
    case Case::percentage:
      return manager.percentAmount(percent_);
    case Case::disabled:
      return -1;
    case Case::twoBB:
      return manager.twoBigBlindsAmount();
    case Case::threeBB:
      return manager.threeBigBlindsAmount();
    case Case::fourBB:
      return manager.fourBigBlindsAmount();
    case Case::fiveBB:
      return manager.fiveBigBlindsAmount();
    case Case::tenBB:
      return manager.tenBigBlindsAmount();
    case Case::allIn:
      return turn->stack + turn->roundBet;
    case Case::oneQuarterPot:
      return manager.quarterPotAmount();
    case Case::oneThirdPot:
      return manager.thirdPotAmount();
    case Case::halfPot:
      return manager.halfPotAmount();
    case Case::twoThirdsPot:
      return manager.twoThirdsPotAmount();
    case Case::threeQuartersPot:
      return manager.threeQuartersPotAmount();
    case Case::pot: {
      int64_t everything = turn->stack + turn->roundBet;
      if (everything < turn->potBet) return everything;
      return std::min(turn->maxRaise, turn->potBet);
    }
  }
  return -1;
}

}  // namespace betting
