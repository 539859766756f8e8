#include "engine/poker/Betting.h"

namespace engine::poker {

int holeCardCount(Variant variant) {
  switch (variant) {
    case Variant::Holdem: return 2;
    case Variant::Omaha:
    case Variant::OmahaHiLo: return 4;
  }
  return 2;
}

bool isHiLo(Variant variant) { return variant == Variant::OmahaHiLo; }

const char* variantName(Variant variant) {
  switch (variant) {
    case Variant::Holdem: return "holdem";
    case Variant::Omaha: return "omaha";
    case Variant::OmahaHiLo: return "omaha-hilo";
  }
  return "";
}

const char* limitName(Limit limit) {
  switch (limit) {
    case Limit::NoLimit: return "no-limit";
    case Limit::PotLimit: return "pot-limit";
    case Limit::FixedLimit: return "fixed-limit";
  }
  return "";
}

const char* actionName(ActionType type) {
  switch (type) {
    case ActionType::Fold: return "fold";
    case ActionType::Check: return "check";
    case ActionType::Call: return "call";
    case ActionType::Bet: return "bet";
    case ActionType::Raise: return "raise";
  }
  return "";
}

bool LegalActions::allows(const Action& action) const {
  switch (action.type) {
    case ActionType::Fold: return canFold;
    case ActionType::Check: return canCheck;
    case ActionType::Call: return canCall;
    case ActionType::Bet: return canBet && action.amount >= minTotal && action.amount <= maxTotal;
    case ActionType::Raise: return canRaise && action.amount >= minTotal && action.amount <= maxTotal;
  }
  return false;
}

}  // namespace engine::poker
