// Run it twice when some players are asked: the hand stops before the run-out and goes on with
// the answer of them all.
#include <algorithm>

#include "platform/engine/poker/HandEngine.h"

namespace engine::poker {

bool HandEngine::startRunItTwiceQuestion() {
  const auto& agree = config_.runItTwiceSeats;
  const auto& ask = config_.runItTwiceAskSeats;
  auto listed = [](const std::vector<int>& seats, int seat) {
    return std::find(seats.begin(), seats.end(), seat) != seats.end();
  };
  int inHand = 0;
  bool asked = false;
  for (const auto& st : seats_) {
    if (!st.inHand()) continue;
    ++inHand;
    if (listed(ask, st.seat))
      asked = true;
    else if (!listed(agree, st.seat))
      return false;  // one who declines: no point asking the others
  }
  if (inHand < 2 || !asked) return false;
  awaitingRunTwice_ = true;
  actor_ = -1;
  return true;
}

std::vector<int> HandEngine::runItTwiceAsked() const {
  std::vector<int> seats;
  if (!awaitingRunTwice_) return seats;
  const auto& ask = config_.runItTwiceAskSeats;
  for (const auto& st : seats_)
    if (st.inHand() && std::find(ask.begin(), ask.end(), st.seat) != ask.end()) seats.push_back(st.seat);
  return seats;
}

ActionResult HandEngine::answerRunItTwice(bool runTwice) {
  if (!awaitingRunTwice_) return ActionResult{false, ActionError::NotAllowed, "run it twice is not being asked"};
  awaitingRunTwice_ = false;
  if (runTwice) {
    runTwice_ = true;
    boardAtRunOut_ = board_.size();
  }
  dealNextStreet();
  return {};
}

}  // namespace engine::poker
