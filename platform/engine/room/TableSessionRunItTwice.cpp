// The run-it-twice question at a table: the hand waits before its run-out while the players
// answer (the hand engine stops there, HandEngine::awaitsRunItTwice()).
#include <algorithm>
#include <cmath>

#include "platform/engine/Protocol.h"
#include "platform/engine/room/TableSession.h"
#include "platform/engine/table/RunItTwiceQuestion.h"

namespace engine::room {

namespace p = protocol;
using foundation::Json;

// Opens one vote per hand. A repeated call while a vote is open returns at once, so it neither
// restarts the deadline nor draws new answers for the bots. Each player still in the hand gets an
// entry in answers: nullopt means still to answer, true means agreed.
void TableSession::askRunItTwice() {
  if (runItTwiceVote_ || !hand_ || !hand_->awaitsRunItTwice()) return;
  const DealerTiming& timing = *shared_.timing;
  RunItTwiceVote vote;
  vote.hand = handNumber_;
  vote.endsAt = now() + timing.runItTwiceSeconds;
  const std::vector<int> asked = hand_->runItTwiceAsked();
  auto isAsked = [&](int seat) { return std::find(asked.begin(), asked.end(), seat) != asked.end(); };
  // Bots draw their answers and when they give them from their own stream, so a question
  // changes no shuffle and no other bot decision.
  std::vector<std::pair<int, std::pair<double, bool>>> bots;
  for (const auto& st : hand_->seats()) {
    if (!st.inHand()) continue;
    const Seat& s = seats_[static_cast<std::size_t>(st.seat)];
    if (s.bot) {
      vote.answers[st.seat] = std::nullopt;
      // The upper bound is half of botThinkMax but never under botThinkMin: 1 and 6 give a delay
      // between 1 and 3, while 2 and 3 leave just 2. Delay and answer are both drawn now, and the
      // timer merely delivers them.
      double delay = runItTwiceRandom_.real(timing.botThinkMin, std::max(timing.botThinkMin, timing.botThinkMax / 2));
      bots.push_back({st.seat, {delay, runItTwiceRandom_.chance(timing.botRunTwiceYes)}});
    } else if (isAsked(st.seat)) {
      vote.answers[st.seat] = std::nullopt;
      vote.asked.push_back(s.playerId);
    } else {
      vote.answers[st.seat] = true;  // agrees by preference
    }
  }
  // Timers carry the hand number because they can outlive their vote: one that fires during a
  // later hand's question must not answer it.
  const std::int64_t hand = vote.hand;
  vote.timers.push_back(after(timing.runItTwiceSeconds, [hand](TableSession& t) {
    if (t.runItTwiceVote_ && t.runItTwiceVote_->hand == hand) t.settleRunItTwice(false);  // silence is a no
  }));
  for (const auto& [seat, answer] : bots) {
    int botSeat = seat;
    bool yes = answer.second;
    vote.timers.push_back(after(answer.first, [hand, botSeat, yes](TableSession& t) {
      if (t.runItTwiceVote_ && t.runItTwiceVote_->hand == hand) t.runItTwiceAnswered(botSeat, yes);
    }));
  }
  // The vote is stored before the question goes out, so a reply finds it in place.
  runItTwiceVote_ = std::move(vote);
  const auto seconds = static_cast<std::int64_t>(std::ceil(timing.runItTwiceSeconds));
  for (std::int64_t account : runItTwiceVote_->asked)
    emitToAccount(account, run_it_twice::kQuestionEvent, Json{{run_it_twice::kSeconds, seconds}});
}

// Repeats an open question to one watcher, with the time that is left rather than the full time.
// Only an account whose own answer is missing gets it.
void TableSession::retellRunItTwiceQuestion(const Watcher& w) {
  if (!runItTwiceVote_ || !w.account) return;
  bool waiting = false;
  for (const auto& [s, answer] : runItTwiceVote_->answers) {
    const Seat& seat = seats_[static_cast<std::size_t>(s)];
    waiting = waiting || (!answer && !seat.bot && seat.playerId == *w.account);
  }
  if (!waiting) return;
  // Rounded up: 5.4 seconds left are told as 6. Nothing is sent at 0, since settleRunItTwice()
  // uses 0 to take the question down.
  const auto seconds = static_cast<std::int64_t>(std::ceil(std::max(0.0, runItTwiceVote_->endsAt - now())));
  if (seconds > 0) emitTo(w, run_it_twice::kQuestionEvent, Json{{run_it_twice::kSeconds, seconds}});
}

// Finds the account's seat among the open answers, so a second reply, or one from a player who
// agreed by preference, is refused.
RoomAnswer TableSession::answerRunItTwice(std::int64_t account, bool runTwice) {
  int seat = -1;
  if (runItTwiceVote_)
    for (const auto& [s, answer] : runItTwiceVote_->answers)
      if (!answer && !seats_[static_cast<std::size_t>(s)].bot &&
          seats_[static_cast<std::size_t>(s)].playerId == account)
        seat = s;
  if (seat < 0) return RoomAnswer::failure(p::error::kRefused, "There is no run-it-twice question for you.");
  runItTwiceAnswered(seat, runTwice);
  return RoomAnswer::success();
}

void TableSession::runItTwiceAnswered(int seat, bool runTwice) {
  if (!runItTwiceVote_) return;
  auto it = runItTwiceVote_->answers.find(seat);
  // The first answer stands; later ones for the same seat are dropped.
  if (it == runItTwiceVote_->answers.end() || it->second) return;
  it->second = runTwice;
  if (!runTwice) {
    settleRunItTwice(false);  // one no is enough
    return;
  }
  // A missing answer counts as not yet yes, so the vote stays open until the last one arrives or
  // time runs out.
  bool allYes = std::all_of(runItTwiceVote_->answers.begin(), runItTwiceVote_->answers.end(),
                            [](const auto& a) { return a.second.value_or(false); });
  if (allYes) settleRunItTwice(true);
}

void TableSession::settleRunItTwice(bool runTwice) {
  if (!runItTwiceVote_) return;
  // The vote is taken out of the member first, so anything called from here on sees no open vote
  // and cannot settle it twice.
  RunItTwiceVote vote = std::move(*runItTwiceVote_);
  runItTwiceVote_.reset();
  for (const auto& timer : vote.timers) timer.cancel();
  for (std::int64_t account : vote.asked)
    emitToAccount(account, run_it_twice::kQuestionEvent, Json{{run_it_twice::kSeconds, 0}});
  // The hand may have moved on or gone since the question; then only the question is withdrawn.
  if (!hand_ || !hand_->awaitsRunItTwice()) return;
  hand_->answerRunItTwice(runTwice);
  if (hand_->runsTwice()) {
    splitPotsForSecondRun();
    emit("potsLayoutChangedForTable", Json::object());
  }
  // Play was held for the answer, so it is resumed after a no as well as a yes.
  pump();
}

// Halves each pot for the two boards. The odd chip stays with the first run: 101 becomes 51 and
// 50, so no chip is lost.
void TableSession::splitPotsForSecondRun() {
  pots2_.assign(pots_.size(), 0);
  for (std::size_t i = 0; i < pots_.size(); ++i) {
    pots2_[i] = pots_[i] / 2;
    pots_[i] -= pots2_[i];
  }
}

}  // namespace engine::room
