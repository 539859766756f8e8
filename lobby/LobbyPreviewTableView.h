#pragma once
// The cash-table pane beside the lobby list: who sits at the selected table (seat, name,
// chips), or, under skin 113, a miniature table with Join and Open buttons. It says when no
// table is selected, when the table's live seats have not come yet, and when nobody sits there.
// It keeps no timer or listener: its owner assigns `table` and then calls updateButtons() and
// reloadPreview(). Join sends the waiting-list request itself on a table that has one; joining
// and opening a table go to the owner.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "lobby/LobbySubView.h"
#include "lobby/MiniGameContainerView.h"
#include "platform/engine/LobbyRows.h"
#include "platform/ui/TableView.h"
#include "ui/platform/ViewLayer.h"

namespace app {

class LobbyPreviewTableView : public LobbySubView, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  using LobbySubView::LobbySubView;
  std::string typeName() const override { return "LobbyPreviewTableView"; }

  static constexpr int kMiniatureSkin = 113;
  static constexpr double kRowHeight = 40;

  engine::LobbyRow table;
  std::shared_ptr<MiniGameContainerView> miniContainer = ui::View::make<MiniGameContainerView>();
  std::shared_ptr<ZarvoButton> joinButton, openButton;  // miniature layout only
  std::function<void(int64_t)> onJoinPokerWithTableID, onOpenPokerWithTableID;
  std::shared_ptr<ui::TableView> tableView;  // list layout only
  std::shared_ptr<LabelText> centerLabel = ui::View::make<LabelText>();

  bool isMiniature() const { return miniature_; }

  void setupView() override;
  void updateButtons();
  void reloadPreview();
  void updateCenterLabel();
  void joinTapped();
  void openTapped();

  // ---- the player list ----
  int numberOfRows(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::optional<double> heightForRow(ui::TableView& tableView, ui::IndexPath indexPath) override { return kRowHeight; }

 private:
  bool userIsWaiting() const;
  bool miniature_ = false;
};

}  // namespace app
