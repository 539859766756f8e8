#pragma once
// Which rows the main menu shows, in which order, with which texts and states, and what each
// does. Built from the skin, the session and the preferences at the moment of building;
// rebuilt after every change it makes itself. Commands go to the delegate (the menu panel).

#include <functional>
#include <memory>
#include <vector>

#include "menu/MainMenuDelegate.h"
#include "platform/engine/table/TableTypes.h"
#include "ui/MainMenuCellOption.h"

namespace app {

class MainMenuDataSource : public std::enable_shared_from_this<MainMenuDataSource> {
 public:
  // Builds the rows once, with no delegate yet.
  static std::shared_ptr<MainMenuDataSource> make();

  std::vector<MainMenuCellOption> options;
  std::weak_ptr<MainMenuDelegate> delegate;
  bool isExpandedR2T = false;
  bool isExpandedLegal = false;
  engine::R2TState r2tState = engine::R2TState::off;

  void buildOptions();
  // Runs the command on the delegate while it lives.
  void callDelegate(const std::function<void(MainMenuDelegate&)>& command);

  // The skin settings screen pushed on the centre navigation controller.
  std::function<void()> openSkinSettings;

  void toggleMute(bool wasOn);
  void toggleAutoMuck(bool wasOn);
  void toggleOrientationLock(bool wasOn);
  void selectRunItTwice(engine::R2TState state);
  void openLegalLink(const std::string& link);

 private:
  MainMenuDataSource() = default;
  MainMenuCellOption runItTwiceRow();
  MainMenuCellOption legalRow();
  // A row action that does nothing once the data source is gone.
  std::function<void()> weakly(std::function<void(MainMenuDataSource&)> action);
};

}  // namespace app
