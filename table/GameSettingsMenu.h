#pragma once
// A table window's settings panel: slides in from the left edge, 330 points wide, with the
// player's header (avatar, name, verification), the buy-chips button, the setting rows and,
// at their foot, the leave-table button. The table controller makes it once, sets the two
// buttons' actions and opens and closes it; the rows do every setting change themselves.

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/CurrentTableProvider.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "table/settings/GameSettingsMenuDatasource.h"
#include "ui/PopInView.h"
#include "ui/platform/Notifications.h"

namespace app {

// A table menu button: drawn half transparent while disabled.
class PortraitTableButton : public ui::Button {
 public:
  explicit PortraitTableButton(Passkey key) : ui::Button(key, ui::ButtonType::custom) {}
  std::string typeName() const override { return "PortraitTableButton"; }

 protected:
  void stateDidChange() override;
};

class GameSettingsMenu : public PopInView,
                         public GameSettingsTableProvider,
                         public ui::TableViewDataSource,
                         public ui::TableViewDelegate,
                         public ObservableClass {
 public:
  static constexpr double kWidth = 330;
  static constexpr double kHeaderHeight = 70;
  static constexpr double kRowHeight = 50;
  static constexpr double kOptionHeight = 44;
  static constexpr double kFooterHeight = 52;

  GameSettingsMenu(Passkey key, std::shared_ptr<engine::CurrentTableProvider> tableIDProvider,
                   std::shared_ptr<ui::View> mainWindow);
  std::string typeName() const override { return "GameSettingsMenu"; }

  GameSettingsMenuDatasource datasource;
  std::shared_ptr<AspectFillImage> avatarImageView;
  std::shared_ptr<ui::Button> homeButton;  // stays hidden: it keeps room at the header's end
  std::shared_ptr<LabelText> usernameLbl;
  std::shared_ptr<LabelText> unverifiedLbl;
  std::shared_ptr<AspectFitImage> verifiedTick;
  std::shared_ptr<ui::View> topContainer;
  std::shared_ptr<ui::TableView> tableView;
  std::shared_ptr<BetButton> buyChips;
  std::shared_ptr<PortraitTableButton> leaveTable;

  const std::shared_ptr<engine::CurrentTableProvider>& tableIDProvider() const override { return tableIDProvider_; }

  void setupContent() override;
  // The rows as they are in force when the panel opens.
  void show() override;
  // On every table refresh of any window: the header, the buy-chips state and the rows.
  void updateTable();
  // The panel keeps its width in every orientation.
  void handleOrientationChange() override { viewWidth = kWidth; }

  // The rows' table.
  int numberOfRows(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::optional<double> heightForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  bool hasTable() const;
  std::shared_ptr<engine::CurrentTableProvider> tableIDProvider_;
};

}  // namespace app
