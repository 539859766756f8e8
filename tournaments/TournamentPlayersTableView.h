#pragma once
// The players table of a tournament: a header row and one row per player, or one placeholder
// row while there are none (in a Spin&Go window, the note that prizes come with the start).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tournaments/TournamentInfoPlayerCell.h"
#include "ui/BaseTableView.h"
#include "ui/ScalingLabelConfig.h"

namespace app {

class TournamentPlayersTableView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  using ui::View::View;
  std::string typeName() const override { return "TournamentPlayersTableView"; }

  static constexpr double kRowHeight = 44;
  // The placeholder's text in a Spin&Go window (a key of the string tables).
  static constexpr const char* kSpinNGoTextKey = "LABEL.PRIZESAFTERSTART";

  struct PlayersTableData {
    std::vector<ScalingLabelConfig> header;
    std::vector<TournamentInfoPlayerCell::Data> cells;
  };

  PlayersTableData data;
  std::function<void()> openSpellMenu;
  std::shared_ptr<BaseTableView> tableView;
  // The placeholder reads the Spin&Go note (the players-and-prizes page sets it).
  std::function<bool()> showsSpinNGoNote;

  void reload() { tableView->reloadData(); }

  int numberOfRows(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::optional<double> heightForRow(ui::TableView&, ui::IndexPath) override { return kRowHeight; }
  std::optional<double> heightForHeader(ui::TableView&, int) override { return kRowHeight; }
  std::shared_ptr<ui::View> viewForHeader(ui::TableView& tableView, int section) override;

 protected:
  void didInit() override;
};

}  // namespace app
