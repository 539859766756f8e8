#pragma once
// The active-tables page of the tournament window: the running tournament's tables on the left
// and the players of the table the user selected on the right. A table's button opens it to
// watch while the tournament runs; before the start or after the end it says why not.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/LobbyTable.h"
#include "tournaments/CellWithTwoTables.h"
#include "tournaments/TournamentTablesListView.h"

namespace app {

class TournamentActiveTablesView : public CellWithTwoTables,
                                   public TournamentTablesListViewDelegate,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
 public:
  using CellWithTwoTables::CellWithTwoTables;
  ~TournamentActiveTablesView() override;
  std::string typeName() const override { return "TournamentActiveTablesView"; }

  static constexpr double kRowHeight = 44;

  std::optional<engine::LobbyTable> tournament;
  bool selectedTable = false;
  int64_t selectedTableID = -1;
  std::vector<engine::TournamentTable> tables;
  std::shared_ptr<TournamentTablesListView> tablesListView = ui::View::make<TournamentTablesListView>();

  void reloadTables();
  void openTable(int64_t tableID);

  void setupView() override;

  // ---- TournamentTablesListViewDelegate ----
  void tablesListDidSelect(int64_t tableID) override;

  // ---- the players table (rightTable) ----
  int numberOfRows(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::optional<double> heightForRow(ui::TableView&, ui::IndexPath) override { return kRowHeight; }
  std::optional<double> heightForHeader(ui::TableView&, int) override { return kRowHeight; }
  std::shared_ptr<ui::View> viewForHeader(ui::TableView& tableView, int section) override;

 private:
  const engine::TournamentTable* findTable(int64_t id) const;
};

}  // namespace app
