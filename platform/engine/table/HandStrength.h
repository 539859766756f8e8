#pragma once
// The user's hand at a table as the game reads it, for the hand-strength label: its name
// ("Two pair", or at deuce-to-seven "Seven low") and its five cards, those that make it marked.

#include <optional>
#include <string>

#include "platform/engine/StyledText.h"
#include "platform/engine/poker/HandEvaluator.h"

namespace engine {

class ActiveTableModel;

struct UserHand {
  poker::HandValue value;  // the five cards as a high hand (at lowball the ace of A-2-3-4-5 is high)
  bool lowball = false;    // deuce-to-seven: no pair, straight or flush reads as a low
};

// Nothing while the user holds too few known cards for a five-card hand (or an Omaha board
// has fewer than three cards).
std::optional<UserHand> userHand(const ActiveTableModel& table);
// Localised.
std::string handName(const UserHand& hand);
// "K K 9 7 3" with the pair strong.
StyledText handCards(const UserHand& hand);

}  // namespace engine
