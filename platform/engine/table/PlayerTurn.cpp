#include "platform/engine/table/PlayerTurn.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ChipMoneyDisplayer.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/table/TableTypes.h"
#include "platform/runloop/RunLoop.h"

namespace engine {

TurnClock::TurnClock(int64_t tableID, int64_t playerID, double remainingTime)
    : tableID_(tableID),
      playerID_(playerID),
      remainingAtStart_(std::max(0.0, remainingTime)),
      subject_(remainingAtStart_) {}

TurnClock::~TurnClock() {
  if (timer_) timer_->invalidate();
}

double TurnClock::remainingTime() const {
  if (!started_) return remainingAtStart_;
  double elapsed = runloop::RunLoop::main().now() - startedAt_;
  return std::max(0.0, remainingAtStart_ - elapsed);
}

void TurnClock::start() {
  if (started_) return;
  started_ = true;
  startedAt_ = runloop::RunLoop::main().now();
  if (remainingAtStart_ <= 0) {
    subject_.send(0.0);
    return;
  }
  std::weak_ptr<TurnClock> weak = weak_from_this();
  timer_ = runloop::Timer::scheduledTimer(kTick, true, [weak](runloop::Timer& t) {
    if (auto self = weak.lock()) {
      self->tick();
    } else {
      t.invalidate();
    }
  });
}

void TurnClock::stop() {
  if (timer_) timer_->invalidate();
  timer_.reset();
}

void TurnClock::tick() {
  double left = remainingTime();
  if (left <= 1e-9) {
    stop();
    subject_.send(0.0);
    return;
  }
  subject_.send(left);
}

bool PlayerTurnChange::isOwnTurn() const {
  const auto& user = SessionManager::shared().currentUser();
  return user && user->id == playerID();
}

void PlayerTurnChange::setPreBetAction(uint8_t action) {
  store_->action = action;
  store_->scope = scope_;
}

void PlayerTurnChange::useStore(std::shared_ptr<PreBetStore> store, std::pair<int64_t, int> scope) {
  if (!store) return;
  store_ = std::move(store);
  scope_ = scope;
}

bool PlayerTurnChange::raiseIsAllIn(double chips, double roundBet) const {
  if (!betting_) return false;
  int64_t everything = static_cast<int64_t>(std::llround(chips + roundBet));
  int64_t size = betting_->raiseSize > 0 ? betting_->raiseSize : betting_->bigBlind;
  return everything <= betting_->betToMatch + size;
}

int64_t PlayerTurnChange::allInRaiseAmount(double chips, double roundBet) const {
  return static_cast<int64_t>(std::llround(chips + roundBet));
}

std::string PlayerTurnChange::callAmountText(const Currency& currency, double roundBet, double chips) const {
  double toCall = std::max(0.0, static_cast<double>(betToMatch()) - roundBet);
  toCall = std::min(toCall, std::max(0.0, chips));
  return ChipMoneyDisplayer::showMoney(toCall, currency);
}

}  // namespace engine
