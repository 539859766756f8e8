#pragma once
// The screens the main menu opens that other subsystems build, filled by the application
// (app/). An empty one is a screen the client does not have: its command says so.

#include <functional>
#include <memory>

#include "platform/ui/ViewController.h"

namespace app {

// Which hand-history screens the menu opens: the quick hand replay (by sessions and hands) or
// the side list of the recent hands.
enum class HandHistoryFlow { quickReplay, legacyPopup };

struct MainMenuActions {
  using ControllerFactory = std::function<std::shared_ptr<ui::ViewController>()>;
  // Pushed on the centre navigation controller.
  ControllerFactory makeRakeback;
  ControllerFactory makeTransactionHistory;
  // Presented on the centre controller.
  ControllerFactory makeShop;
  ControllerFactory makeSelfExclusion;
  ControllerFactory makeSliderShortcuts;
  // Shown over the main window.
  std::function<void()> showGiftsAndTickets;
  // Opens the flow; replays go to the room with the hand's id.
  std::function<void(HandHistoryFlow flow)> openHandHistory;
  // The logout question of the application shell.
  std::function<void()> confirmLogout;

  static MainMenuActions& shared();
};

}  // namespace app
