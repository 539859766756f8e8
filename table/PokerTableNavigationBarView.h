#pragma once
// The bar across the top of every game window: on the left the menu and home buttons, in the
// middle the strip of the user's open tables, on the right the info, casino and leave buttons.
// Four buttons only report their tap to the owner through onEvent; the home button brings the
// main window to the front by itself. The bar keeps no game state: the owner tells it which
// game the window shows, and the bar derives its buttons from that.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/table/ActiveTableModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/StackView.h"
#include "table/ActiveTableCollectionView.h"
#include "table/GameModel.h"
#include "ui/ActiveTablesSelectionDelegate.h"
#include "ui/platform/ViewLayer.h"

namespace app {

// The last layout the lobby's bar made, to find out what changed.
struct ViewState {
  enum class Orientation { vertical, landscape };
  enum class Difference { orientation, activeTables };
  static constexpr Difference allDifferences[] = {Difference::orientation, Difference::activeTables};

  Orientation orientation = Orientation::landscape;
  bool showingActiveTables = false;

  friend bool operator==(const ViewState&, const ViewState&) = default;
  // What changed since `previous`: everything when nothing was recorded yet.
  std::vector<Difference> changes(const std::optional<ViewState>& previous) const;
};

class PokerTableNavigationBarView : public BaseView, public ActiveTablesSelectionDelegate {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "PokerTableNavigationBarView"; }
  ~PokerTableNavigationBarView() override;

  enum class UiEvent {
    casinoButtonTapped,
    titleViewLeaveTapped,
    titleViewInfoTapped,
    titleViewMenuTapped,
    titleViewHomeTapped,
  };

  static constexpr double kButtonSize = 40;
  static constexpr const char* kCasinoOnImage = "nav_casino_on";
  static constexpr const char* kCasinoOffImage = "nav_casino_off";

  std::shared_ptr<ActiveTableCollectionView> collection;
  std::shared_ptr<ui::Button> infoButton;
  std::shared_ptr<ui::Button> leaveTableButton;
  std::shared_ptr<ui::Button> menuButton;
  std::shared_ptr<ui::Button> homeButton;
  std::shared_ptr<ui::Button> casinoButton;
  std::shared_ptr<ui::StackView> leadingStackView;
  std::shared_ptr<ui::StackView> trailingStackView;
  std::function<void(UiEvent)> onEvent;
  std::function<void(const engine::ActiveTableModel&)> onOpenTable;

  void setupView() override;
  // Puts the strip into the bar, hidden; the owner calls it once, after setting the callbacks.
  void setupActiveTables();
  // The strip shows while the user has another open table to switch to.
  void updateStripVisibility();
  // The info button shows for a tournament table or a mixed-game table the engine holds.
  void updateInfoButton(const GameModel::Game& game);
  // The strip's current table, the menu button and the casino button for the window's game.
  void configure(const GameModel::Game& game, bool hasCasinoSession);

  void menuButtonTapped();
  void homeButtonTapped();
  void infoButtonTapped();
  void casinoButtonTapped();
  void leaveTableButtonTapped();

  // ---- ActiveTablesSelectionDelegate ----
  void didSelect(const engine::ActiveTableModel& activeTable) override;

 private:
  std::shared_ptr<ui::Button> makeButton(const std::string& image, const std::string& identifier);
  void send(UiEvent event);
};

}  // namespace app
