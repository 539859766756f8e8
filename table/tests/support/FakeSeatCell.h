/*
 * Keeps what it is given in plain fields and draws nothing. Calls to configure, clear and
 * setIsActive each raise a counter, so a test can tell that a call came as well as what it left
 * behind. The setters feed the getters beside them, while held has no setter in the interface and
 * is written by the test itself.
 */
#pragma once
// A seat cell that records what the game container asks of it, for tests of the container
// apart from the real seat's drawing.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/table/ActiveTableModel.h"
#include "platform/viewlayer/BaseView.h"
#include "platform/viewlayer/GamePlayerCell.h"

namespace app::testing {

class FakeSeatCell : public viewlayer::BaseView, public viewlayer::GamePlayerCell {
 public:
  FakeSeatCell(Passkey key, engine::CellPosition position) : BaseView(key), position_(position) {}
  std::string typeName() const override { return "FakeSeatCell"; }

  // The position is fixed at construction; clear and configure leave it as it is.
  engine::CellPosition cellPosition() const override { return position_; }
  ui::View& view() override { return *this; }
  bool isActive() const override { return active_; }
  // Counts calls, not changes of value: setting true twice adds 2 to activeChanges.
  void setIsActive(bool active) override {
    active_ = active;
    ++activeChanges;
  }
  // Forwards to ui::View by its qualified name; a plain tag() here would call itself without end.
  int tag() const override { return ui::View::tag(); }
  void setTag(int tag) override { ui::View::setTag(tag); }
  int64_t playerID() const override { return player_.id; }
  bool isBeingHeld() const override { return held; }
  double remainingTimeToPlay() const override { return remaining_; }
  void setRemainingTimeToPlay(double seconds) override { remaining_ = seconds; }
  bool isTimebank() const override { return timebank_; }
  void setIsTimebank(bool t) override { timebank_ = t; }
  bool isCastable() const override { return castable_; }
  void setIsCastable(bool c) override { castable_ = c; }
  void showBid(engine::BidType) override {}
  void configure(const std::shared_ptr<engine::ActiveTableModel>&, const engine::Player& player,
                 bool isActive) override {
    // configure keeps a copy of the player and notes isActive in configuredActive only. isActive()
    // goes on answering what setIsActive last stored, so a test can tell the two routes apart.
    player_ = player;
    configuredActive = isActive;
    ++configurations;
  }
  void resetCards() override {}
  void refreshBounty() override {}
  void clear() override {
    // Only the player is emptied. The active flag, remaining time, timebank, castable and
    // configuredActive keep their last values.
    player_ = engine::Player::empty();
    ++clears;
  }

  bool held = false;
  bool configuredActive = false;
  int configurations = 0;
  int clears = 0;
  int activeChanges = 0;
  const engine::Player& player() const { return player_; }

 private:
  engine::CellPosition position_;
  engine::Player player_;
  bool active_ = false;
  double remaining_ = 0;
  bool timebank_ = false;
  bool castable_ = false;
};

}  // namespace app::testing
