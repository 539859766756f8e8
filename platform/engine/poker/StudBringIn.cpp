// Seven-card stud's bring-in as the bring-in's own choice: the lowest up card either brings in
// for the bring-in or completes to the small bet. Bringing in posts it as the forced bet it is
// (anybody may still complete it, the round ends when it is called); completing is the street's
// first bet. Folding is no choice: the bring-in is owed. Where there is nothing to choose (the
// bring-in is the whole stack or as much as the small bet, or nobody could answer a completion)
// it is posted at once, as for the seats that are not asked.

#include <algorithm>

#include "platform/engine/poker/HandEngine.h"

namespace engine::poker {

bool HandEngine::askBringIn(int i, Chips amount) {
  const auto& asked = config_.bringInChoiceSeats;
  if (std::find(asked.begin(), asked.end(), seats_[i].seat) == asked.end()) return false;
  if (seats_[i].stack <= amount || amount >= config_.stakes.fixedSmallBet() || !othersCanAct(i)) return false;
  bringInSeat_ = seats_[i].seat;
  bringInAmount_ = amount;
  awaitingBringIn_ = true;
  actor_ = i;
  return true;
}

LegalActions HandEngine::bringInChoice(int i) const {
  LegalActions legal;
  legal.canBet = true;
  legal.minTotal = legal.maxTotal = std::min(config_.stakes.fixedSmallBet(), seats_[i].stack);
  legal.bringInTotal = bringInAmount_;
  return legal;
}

std::optional<ActionResult> HandEngine::actBringIn(int i, const Action& action) {
  LegalActions legal = bringInChoice(i);
  if (action.type == ActionType::Bet && action.amount == legal.bringInTotal) {
    awaitingBringIn_ = false;
    postForced(i, bringInAmount_, BlindType::BringIn);
    currentBet_ = seats_[i].bet;
    // As a posted bring-in: acted, nobody completing, the round ends when it is called.
    actedAt_[i] = fullRaises_;
    betWhenActed_[i] = seats_[i].bet;
    advance(i);
    return ActionResult{};
  }
  if (action.type == ActionType::Bet && action.amount == legal.minTotal) {
    awaitingBringIn_ = false;
    return std::nullopt;  // the completion: act() makes it the street's first bet
  }
  return ActionResult{
      false, ActionError::NotAllowed,
      "bring in for " + std::to_string(legal.bringInTotal) + " or complete to " + std::to_string(legal.minTotal)};
}

}  // namespace engine::poker
