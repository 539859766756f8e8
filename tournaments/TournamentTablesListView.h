#pragma once
// The list of a running tournament's tables: one row per table under a header of column
// titles, the selected one highlighted (kept by table id), each with a button asking to open
// its table. With no tables, one loading or no-data row.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/tournament/TournamentTable.h"
#include "ui/BaseTableView.h"

namespace app {

class TournamentTablesListViewDelegate {
 public:
  virtual ~TournamentTablesListViewDelegate() = default;
  // The user selected the row of this table.
  virtual void tablesListDidSelect(int64_t tableID) = 0;
};

class TournamentTablesListView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  using ui::View::View;
  std::string typeName() const override { return "TournamentTablesListView"; }

  static constexpr double kRowHeight = 44;

  std::shared_ptr<BaseTableView> tableView;
  bool isCurrentlyRunning = false;
  std::vector<engine::TournamentTable> tables;
  std::optional<int64_t> selectedTableID;
  std::weak_ptr<TournamentTablesListViewDelegate> delegate;
  std::function<void(int64_t)> onTapTable = [](int64_t) {};

  int numberOfRows(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::optional<double> heightForRow(ui::TableView&, ui::IndexPath) override { return kRowHeight; }
  std::optional<double> heightForHeader(ui::TableView&, int) override { return kRowHeight; }
  std::shared_ptr<ui::View> viewForHeader(ui::TableView& tableView, int section) override;
  void didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) override;

 protected:
  void didInit() override;
};

}  // namespace app
