#pragma once
// What a table window needs of the betting controls, and where it gets them. The betting
// subsystem makes the bottom betting bar, the pre-action row and the pre-actions' manager; the
// table only places them in its screen and calls the operations below. The composition root installs the maker once at
// start-up; a table made while none is installed keeps its slots empty.
//
//   betting::TableBettingControls::install(std::make_shared<MyMaker>());
//   auto bar = betting::TableBettingControls::maker()->makeBettingBar(provider, manager);
//   auto preBets = betting::TableBettingControls::maker()->makePreBetManager(provider);
// Main thread only.

#include <functional>
#include <memory>
#include <optional>

#include "platform/engine/CurrentTableProvider.h"
#include "platform/engine/table/BetManager.h"
#include "platform/engine/table/PlayerTurn.h"
#include "platform/engine/table/TableTypes.h"
#include "platform/ui/View.h"

namespace betting {

// The bottom betting bar of one table window.
class BottomBettingBar {
 public:
  // The table lays the bar out at the bottom right, kHeight high and between kMinimumWidth (its
  // titles still fit there) and kMaximumWidth wide.
  static constexpr double kHeight = 150;
  static constexpr double kMinimumWidth = 200;
  static constexpr double kMaximumWidth = 420;

  virtual ~BottomBettingBar() = default;
  // The view the table lays out.
  virtual std::shared_ptr<ui::View> view() = 0;
  // Reads the current table and turn again: the user's own turn, or the idle bar.
  virtual void refresh() = 0;
  // While active the bar follows the bet value and shows; inactive it fades out.
  virtual bool active() const = 0;
  virtual void setActive(bool active) = 0;
  // Applies active (a 0.2 s fade).
  virtual void updateActiveState() = 0;
};

// The pre-action buttons along the bar (call any, raise any, fold, check/call).
class PreBetting {
 public:
  virtual ~PreBetting() = default;
  virtual std::shared_ptr<ui::View> view() = 0;
  // Titles and states of the buttons for a turn and the user's player.
  virtual void update(const engine::PlayerTurnChange& turn, const engine::Player& player) = 0;
};

// The pre-actions' state of one table window: whether they may be offered at this moment, and
// a callback after each choice written through it and after each change of the window's table.
class PreBetManager {
 public:
  // The turn and the user's player while pre-actions may be offered.
  struct EnabledData {
    std::shared_ptr<engine::PlayerTurnChange> turn;
    const engine::Player* player = nullptr;
  };

  virtual ~PreBetManager() = default;
  // The id of the table the manager follows now.
  virtual int64_t tableID() const = 0;
  virtual void setOnChange(std::function<void()> onChange) = 0;
  // None while pre-actions may not be offered (no table, a replay, the user's own turn, the user
  // out of the hand).
  virtual std::optional<EnabledData> preBettingEnabledData() const = 0;
};

class TableBettingControls {
 public:
  virtual ~TableBettingControls() = default;
  virtual std::shared_ptr<BottomBettingBar> makeBettingBar(
      std::shared_ptr<engine::CurrentTableProvider> tableIDProvider, std::shared_ptr<engine::BetManager> manager) = 0;
  virtual std::shared_ptr<PreBetting> makePreBetting(std::shared_ptr<engine::CurrentTableProvider> tableIDProvider) = 0;
  virtual std::shared_ptr<PreBetManager> makePreBetManager(
      std::shared_ptr<engine::CurrentTableProvider> tableIDProvider) = 0;

  // The installed maker (nullptr while none is).
  static const std::shared_ptr<TableBettingControls>& maker() { return slot(); }
  static void install(std::shared_ptr<TableBettingControls> maker) { slot() = std::move(maker); }

 private:
  static std::shared_ptr<TableBettingControls>& slot() {
    static std::shared_ptr<TableBettingControls> installed;
    return installed;
  }
};

}  // namespace betting
