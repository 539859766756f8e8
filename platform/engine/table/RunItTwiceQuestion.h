#pragma once
// The run-it-twice question. When an all-in before the river leaves only players who agree or
// want to be asked, the room stops the hand and asks; it runs the board twice only when all
// say yes, and a question left unanswered counts as no.
//
// On the wire:
//   "table.event" runItTwiceQuestion {seconds}   to each player asked: the question opens with
//                                                that long to answer; {seconds: 0} closes it
//                                                (the room has decided). No delegate event: the
//                                                table's pendingQuestion changes.
//   request "table.runItTwiceAnswer" {tableId, value: true|false}   the player's answer, once.

#include <cstdint>
#include <memory>

namespace engine {

class AskQuestionPromptYesNoViewModel;
class ActiveTableModel;

namespace run_it_twice {

inline constexpr const char* kQuestionEvent = "runItTwiceQuestion";
inline constexpr const char* kSeconds = "seconds";
inline constexpr const char* kAnswer = "table.runItTwiceAnswer";
// The longest answer time the room may give.
inline constexpr double kMaxSeconds = 120;

// A new question for the table: "Run it twice" / "Run once". Either answer is sent to the room
// and takes the question off the table; when the time is up it goes without an answer.
std::shared_ptr<AskQuestionPromptYesNoViewModel> makeQuestion(int64_t tableId, double seconds);
// Whether the question is the run-it-twice one (the room closes only its own).
bool isQuestion(const std::shared_ptr<AskQuestionPromptYesNoViewModel>& question);
// The event's step on the table model: seconds above 0 put a new question, 0 closes it.
void apply(ActiveTableModel& table, double seconds);
// Sends the answer.
void answer(int64_t tableId, bool runTwice);

}  // namespace run_it_twice
}  // namespace engine
