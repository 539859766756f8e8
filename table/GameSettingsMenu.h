#pragma once
// The in-table settings panel: slides in from the right of the table screen with the
// buy-chips and leave-table buttons, whose actions the table sets. Made once per table
// controller on first use and kept; its rows come from the datasource.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/CurrentTableProvider.h"
#include "platform/viewlayer/BetButton.h"
#include "platform/viewlayer/LabelText.h"
#include "ui/PopInView.h"

namespace app {

class GameSettingsMenu;

// The rows of the menu, rebuilt from the current table.
class GameSettingsMenuDatasource {
 public:
  std::weak_ptr<GameSettingsMenu> provider;
  std::function<void()> onReload;
  // The texts of the rows, top first.
  const std::vector<std::string>& rows() const { return rows_; }
  void reloadCells();

 private:
  std::vector<std::string> rows_;
};

class GameSettingsMenu : public PopInView {
 public:
  static constexpr double kWidth = 280;

  GameSettingsMenu(Passkey key, std::shared_ptr<engine::CurrentTableProvider> tableIDProvider,
                   std::shared_ptr<ui::View> mainWindow);
  std::string typeName() const override { return "GameSettingsMenu"; }

  std::shared_ptr<engine::CurrentTableProvider> tableIDProvider;
  std::shared_ptr<viewlayer::BetButton> buyChips;
  std::shared_ptr<viewlayer::BetButton> leaveTable;
  GameSettingsMenuDatasource datasource;

  void setupContent() override;
  void show() override;

 private:
  std::shared_ptr<viewlayer::LabelText> titleLabel_;
  std::shared_ptr<viewlayer::LabelText> rowsLabel_;
};

}  // namespace app
