#pragma once
// A running turn at a table: whose it is and how much of its time is left. The time runs on
// the run loop's clock; `timePublisher()` gives the seconds left at once and then every
// kTick seconds, ending with 0. A turn stops counting when it reaches 0, when the table
// replaces it with the next one (stop()), or when it is released.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/table/TurnBetting.h"
#include "platform/runloop/Publisher.h"
#include "platform/runloop/Subject.h"
#include "platform/runloop/Timer.h"

namespace engine {

class TurnClock : public std::enable_shared_from_this<TurnClock> {
 public:
  static constexpr double kTick = 0.1;

  TurnClock(int64_t tableID, int64_t playerID, double remainingTime);
  virtual ~TurnClock();
  TurnClock(const TurnClock&) = delete;
  TurnClock& operator=(const TurnClock&) = delete;

  int64_t tableID() const { return tableID_; }
  int64_t playerID() const { return playerID_; }
  // Seconds left now (never below 0).
  double remainingTime() const;
  bool isRunning() const { return timer_ && timer_->isValid(); }

  runloop::Publisher<double> timePublisher() const { return subject_.publisher(); }

  // Main thread. Starts counting (done by the table when it installs the turn).
  void start();
  // Ends the count; the publisher keeps its last value.
  void stop();

 private:
  void tick();

  int64_t tableID_;
  int64_t playerID_;
  double remainingAtStart_;
  double startedAt_ = 0;
  bool started_ = false;
  std::shared_ptr<runloop::Timer> timer_;
  runloop::CurrentValueSubject<double> subject_;
};

struct Currency;

// The user's pre-chosen action, one byte as the room's clients store it.
enum class PreBetAction : uint8_t { callAny = 0, raiseAny = 1, fold = 2, checkFold = 3, check = 4, call = 5, none = 6 };

// Where a table keeps the user's pre-action. Turns come and go (every action ends one); the
// table gives each of its turns the same store, so a choice made on one turn is still there
// when the user's own turn comes. `scope` is the hand and street it was made in: it counts only
// there.
struct PreBetStore {
  uint8_t action = static_cast<uint8_t>(PreBetAction::none);
  int64_t amount = 0;
  std::pair<int64_t, int> scope{0, 0};
};

// The turn to act.
class PlayerTurnChange : public TurnClock {
 public:
  PlayerTurnChange(int64_t tableID, int64_t playerID, double totalTime, double remainingTime, bool isTimeBank)
      : TurnClock(tableID, playerID, remainingTime), totalTime_(totalTime), isTimeBank_(isTimeBank) {}
  double totalTime() const { return totalTime_; }
  bool isTimeBank() const { return isTimeBank_; }

  // --- Betting ---
  const std::optional<TurnBetting>& betting() const { return betting_; }
  void setBetting(std::optional<TurnBetting> betting) { betting_ = std::move(betting); }
  int64_t betToMatch() const { return betting_ ? betting_->betToMatch : 0; }
  // The turn is the logged-in user's.
  bool isOwnTurn() const;
  // The user acted on this turn already (a press, or the pre-action the engine played): nothing
  // more goes out for it.
  bool hasActed() const { return acted_; }
  void markActed() { acted_ = true; }

  // --- Pre-action (stored in the table's store; a turn without one keeps its own) ---
  uint8_t preBetAction() const { return store_->action; }
  void setPreBetAction(uint8_t action);
  int64_t preBetAmount() const { return store_->amount; }
  void setPreBetAmount(int64_t amount) { store_->amount = amount; }
  void useStore(std::shared_ptr<PreBetStore> store, std::pair<int64_t, int> scope);
  // Where a raise by the user would leave no chips behind (its smallest raise takes them all).
  bool raiseIsAllIn(double chips, double roundBet) const;
  int64_t allInRaiseAmount(double chips, double roundBet) const;
  // What calling costs the user now ("12.50 USD"), never more than its chips.
  std::string callAmountText(const Currency& currency, double roundBet, double chips) const;

 private:
  double totalTime_;
  bool isTimeBank_;
  std::optional<TurnBetting> betting_;
  bool acted_ = false;
  std::shared_ptr<PreBetStore> store_ = std::make_shared<PreBetStore>();
  std::pair<int64_t, int> scope_{0, 0};
};

// The turn to return cards in a draw game.
class PlayerTurnCardsReturnChange : public TurnClock {
 public:
  using TurnClock::TurnClock;
};

}  // namespace engine
