#pragma once
// The prizes table of a tournament: a header row and one row per paid place (none while the
// prizes are not known).

#include <memory>
#include <string>
#include <vector>

#include "ui/BaseTableView.h"
#include "ui/ScalingLabelConfig.h"

namespace app {

class TournamentPrizesTableView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  using ui::View::View;
  std::string typeName() const override { return "TournamentPrizesTableView"; }

  static constexpr double kRowHeight = 44;

  struct PrizesTableData {
    std::vector<ScalingLabelConfig> header;
    std::vector<std::vector<ScalingLabelConfig>> cells;
  };

  PrizesTableData data;
  std::shared_ptr<BaseTableView> tableView;

  void reload() { tableView->reloadData(); }

  int numberOfRows(ui::TableView& tableView, int section) override { return static_cast<int>(data.cells.size()); }
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::optional<double> heightForRow(ui::TableView&, ui::IndexPath) override { return kRowHeight; }
  std::optional<double> heightForHeader(ui::TableView&, int) override { return kRowHeight; }
  std::shared_ptr<ui::View> viewForHeader(ui::TableView& tableView, int section) override;

 protected:
  void didInit() override;
};

}  // namespace app
