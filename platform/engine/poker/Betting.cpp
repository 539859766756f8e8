#include "platform/engine/poker/Betting.h"

namespace engine::poker {

int holeCardCount(Variant variant) {
  switch (variant) {
    case Variant::Holdem:
    case Variant::ShortDeck:
      return 2;
    case Variant::Omaha3:
    case Variant::Pineapple:
      return 3;
    case Variant::Omaha:
    case Variant::OmahaHiLo:
      return 4;
    case Variant::Omaha5:
    case Variant::Omaha5HiLo:
      return 5;
    case Variant::Omaha6:
      return 6;
    case Variant::Stud:
      return 3;  // third street: two down, one up; four more come street by street
    case Variant::TripleDraw:
      return 5;
  }
  return 2;
}

int discardCount(Variant variant) { return variant == Variant::Pineapple ? 1 : 0; }

bool isOmaha(Variant variant) {
  switch (variant) {
    case Variant::Omaha:
    case Variant::OmahaHiLo:
    case Variant::Omaha3:
    case Variant::Omaha5:
    case Variant::Omaha5HiLo:
    case Variant::Omaha6:
      return true;
    case Variant::Holdem:
    case Variant::ShortDeck:
    case Variant::Pineapple:
    case Variant::Stud:
    case Variant::TripleDraw:
      return false;
  }
  return false;
}

bool isShortDeck(Variant variant) { return variant == Variant::ShortDeck; }

int deckSize(Variant variant) { return isShortDeck(variant) ? 36 : 52; }

bool isHiLo(Variant variant) { return variant == Variant::OmahaHiLo || variant == Variant::Omaha5HiLo; }

bool hasBoard(Variant variant) { return variant != Variant::Stud && variant != Variant::TripleDraw; }

bool isLowball(Variant variant) { return variant == Variant::TripleDraw; }

const char* variantName(Variant variant) {
  switch (variant) {
    case Variant::Holdem:
      return "holdem";
    case Variant::Omaha:
      return "omaha";
    case Variant::OmahaHiLo:
      return "omaha-hilo";
    case Variant::Omaha3:
      return "omaha3";
    case Variant::Omaha5:
      return "omaha5";
    case Variant::Omaha5HiLo:
      return "omaha5-hilo";
    case Variant::Omaha6:
      return "omaha6";
    case Variant::ShortDeck:
      return "short-deck";
    case Variant::Pineapple:
      return "pineapple";
    case Variant::Stud:
      return "stud";
    case Variant::TripleDraw:
      return "triple-draw";
  }
  return "";
}

const char* limitName(Limit limit) {
  switch (limit) {
    case Limit::NoLimit:
      return "no-limit";
    case Limit::PotLimit:
      return "pot-limit";
    case Limit::FixedLimit:
      return "fixed-limit";
  }
  return "";
}

const char* actionName(ActionType type) {
  switch (type) {
    case ActionType::Fold:
      return "fold";
    case ActionType::Check:
      return "check";
    case ActionType::Call:
      return "call";
    case ActionType::Bet:
      return "bet";
    case ActionType::Raise:
      return "raise";
  }
  return "";
}

bool LegalActions::allows(const Action& action) const {
  switch (action.type) {
    case ActionType::Fold:
      return canFold;
    case ActionType::Check:
      return canCheck;
    case ActionType::Call:
      return canCall;
    case ActionType::Bet:
      return canBet && ((action.amount >= minTotal && action.amount <= maxTotal) ||
                        (doubleTotal > 0 && action.amount == doubleTotal) ||
                        (bringInTotal > 0 && action.amount == bringInTotal));
    case ActionType::Raise:
      return canRaise && ((action.amount >= minTotal && action.amount <= maxTotal) ||
                          (doubleTotal > 0 && action.amount == doubleTotal));
  }
  return false;
}

}  // namespace engine::poker
