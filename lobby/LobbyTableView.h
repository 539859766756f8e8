#pragma once
// The lobby's main list: one row per entry the lobby model shows, under a header whose column
// titles sort the list. A click selects the row (through the model); a second click on the
// same row within kDoubleClickInterval (on the run loop's clock) opens it. Everything else
// goes to the owner as a LobbyTableUiEvent.
//
// A reload keeps the list where the player left it: the first row in view stays in view at the
// same height when rows are added, changed or removed around it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "lobby/LobbyCellContentView.h"
#include "lobby/LobbyModel.h"
#include "platform/engine/BannerManager.h"
#include "platform/ui/TableView.h"
#include "ui/EmptyView.h"
#include "ui/platform/ViewLayer.h"

namespace app {

class LobbyTableView : public ui::View,
                       public ui::TableViewDataSource,
                       public ui::TableViewDelegate,
                       public LobbyNameFilterSelectionDelegate {
 public:
  // Build through ui::View::make<LobbyTableView>(model).
  LobbyTableView(Passkey key, std::shared_ptr<LobbyModel> model) : ui::View(key), model(std::move(model)) {}
  std::string typeName() const override { return "LobbyTableView"; }

  static constexpr double kDoubleClickInterval = 0.3;
  static constexpr double kHeaderHeight = LobbyCellContentView::kHeaderHeight;

  struct IconTapEvent {
    struct Specific {
      IconTap tappedIcon;
      engine::LobbyRow data;
      std::optional<int64_t> jackpotId;  // IconTap::jackpot
    };
    struct Tagged {
      int tag;
      engine::LobbyRow data;
    };
    std::variant<Specific, Tagged> value;
  };
  struct LobbyTableUiEvent {
    enum class Kind { iconTap, openMixTable, onSelectTable, onOpenTable, onOpenTournament, onAdAction };
    Kind kind;
    engine::LobbyRow table;                // every kind but onAdAction
    std::optional<IconTapEvent> icon;      // iconTap
    std::optional<engine::Banner> banner;  // onAdAction
  };

  std::shared_ptr<ui::TableView> tableView = ui::View::make<ui::TableView>();
  std::shared_ptr<LobbyModel> model;
  std::optional<double> lastClick;
  std::optional<ui::IndexPath> lastIndexPath;
  std::optional<int> activeLabelTag;
  std::function<void(const LobbyTableUiEvent&)> onUiEvent;
  std::shared_ptr<EmptyView> emptyView = ui::View::make<EmptyView>();

  // The shown list again, keeping the first row in view where it was.
  void reloadData();
  void updateTimeString(ui::IndexPath indexPath);
  void reloadCell(ui::IndexPath indexPath);

  // ---- TableViewDataSource ----
  int numberOfRows(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
  // ---- TableViewDelegate ----
  std::optional<double> heightForHeader(ui::TableView& tableView, int section) override { return kHeaderHeight; }
  std::shared_ptr<ui::View> viewForHeader(ui::TableView& tableView, int section) override;
  void didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
  // ---- LobbyNameFilterSelectionDelegate ----
  void nameFilterSelected(int tag) override;

 protected:
  void didInit() override;

 private:
  void send(LobbyTableUiEvent event);
  void bind(LobbyCellContentView& container, const engine::LobbyRow& row);
  const engine::LobbyRow* rowAt(int index) const;
};

}  // namespace app
