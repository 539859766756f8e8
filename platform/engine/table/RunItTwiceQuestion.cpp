/*
 * Asks the player whether to run the board twice and sends the reply to the room. Control enters
 * through apply: a positive time puts a fresh question on the table as its pending one, anything
 * else closes the one there. Either button stops the countdown, sends the answer and withdraws the
 * question, while expiry withdraws it and sends nothing. The callbacks hold the table id and a
 * weak pointer, and look the table up again when they run.
 */
#include "platform/engine/table/RunItTwiceQuestion.h"

#include "platform/engine/Localisation.h"
#include "platform/engine/Socket.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/table/ActiveTableModel.h"
#include "platform/engine/table/AskQuestionPromptYesNoViewModel.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"

namespace engine::run_it_twice {

namespace {

// The questions this file made, told apart from any other table question by their model.
class RunItTwiceQuestion : public AskQuestionPromptYesNoViewModel {
 public:
  using AskQuestionPromptYesNoViewModel::AskQuestionPromptYesNoViewModel;
};

// Takes this question off its table, if it is still the one there.
void withdraw(int64_t tableId, const AskQuestionPromptYesNoViewModel* question) {
  auto table = TableManager::shared().table(tableId);
  // Comparing the pointers spares a newer question that has since replaced this one.
  if (table && table->pendingQuestion().get() == question) table->setPendingQuestion(nullptr);
}

}  // namespace

std::shared_ptr<AskQuestionPromptYesNoViewModel> makeQuestion(int64_t tableId, double seconds) {
  auto question =
      std::make_shared<RunItTwiceQuestion>(clean("BUTTON.RUNITTWICE"), nullptr, clean("BUTTON.RUNONCE"), nullptr);
  // The question stores the callbacks below, so a shared pointer captured in them would keep it
  // alive in a cycle.
  std::weak_ptr<AskQuestionPromptYesNoViewModel> weak = question;
  auto reply = [tableId, weak](bool runTwice) {
    auto self = weak.lock();
    if (!self || !self->isCounting()) return;  // answered already, or too late
    // Stopping comes before sending, so a second tap fails the check above and no second answer
    // goes out.
    self->stop();
    answer(tableId, runTwice);
    withdraw(tableId, self.get());
  };
  question->onConfirm = [reply] { reply(true); };
  question->onCancel = [reply] { reply(false); };
  question->startCountdown(seconds, [tableId, weak] {
    if (auto self = weak.lock()) withdraw(tableId, self.get());
  });
  return question;
}

bool isQuestion(const std::shared_ptr<AskQuestionPromptYesNoViewModel>& question) {
  // A null question casts to null, so a table with nothing pending gives false.
  return dynamic_cast<const RunItTwiceQuestion*>(question.get()) != nullptr;
}

void apply(ActiveTableModel& table, double seconds) {
  if (seconds > 0) {
    table.setPendingQuestion(makeQuestion(table.tableID, seconds));
    return;
  }
  if (isQuestion(table.pendingQuestion())) table.setPendingQuestion(nullptr);
}

void answer(int64_t tableId, bool runTwice) {
  Socket::shared().request(kAnswer, foundation::Json{{"tableId", tableId}, {"value", runTwice}},
                           [tableId](RoomEvent&& reply) {
                             if (!reply.ok())
                               foundation::logWarning("table", "table {}: run-it-twice answer refused: {}", tableId,
                                                      reply.error ? reply.error->message : std::string());
                           });
}

}  // namespace engine::run_it_twice
