/*
 * Shows a tournament's active tables in the left half and the players of the chosen table in the
 * right half. reloadTables takes a fresh copy of the tables from the tournament row, gives the
 * list the same copy and reloads both sides. Selecting a row stores an id and reloads the right
 * side alone, and the table is then looked up by that id in the current copy. The list's
 * onTapTable callback takes the other path, openTable, which joins the table, shows a notice or
 * does nothing, depending on the tournament's status.
 */
#include "tournaments/TournamentActiveTablesView.h"

#include <algorithm>

#include "platform/engine/Localisation.h"
#include "platform/engine/Loggers.h"
#include "platform/engine/Socket.h"
#include "platform/engine/UIMessageDisplayer.h"
#include "platform/engine/tournament/TournamentSpectator.h"
#include "platform/layout/ConstraintMaker.h"
#include "tournaments/TournamentActiveTablePlayerCell.h"
#include "ui/EmptyDataTableCell.h"
#include "platform/viewlayer/TwoLabelView.h"
#include "ui/ScalingLabelConfig.h"
#include "ui/platform/Design.h"

namespace app {

namespace {
constexpr const char* kEmptyCell = "EmptyDataTableCell";
}

TournamentActiveTablesView::~TournamentActiveTablesView() { engine::debugPrintPretty("Deinit."); }

void TournamentActiveTablesView::setupView() {
  CellWithTwoTables::setupView();
  addSubview(tablesListView);
  tablesListView->makeConstraints([](layout::ConstraintMaker& make) {
    make.top.bottom.left.equalToSuperview();
    make.width.equalToSuperview().multipliedBy(0.5);
  });
  tablesListView->delegate = weakSelf<TournamentTablesListViewDelegate>();
  // The view owns the list that stores this callback, so a strong capture would form a cycle and
  // keep the view from being freed.
  std::weak_ptr<TournamentActiveTablesView> weak = weakSelf<TournamentActiveTablesView>();
  tablesListView->onTapTable = [weak](int64_t id) {
    if (auto self = weak.lock()) self->openTable(id);
  };
  rightTable->setAccessibilityIdentifier("tournament.tables.players");
  rightTable->setDataSource(weakSelf<ui::TableViewDataSource>());
  rightTable->setDelegate(weakSelf<ui::TableViewDelegate>());
  rightTable->registerCell<TournamentActiveTablePlayerCell>(TournamentActiveTablePlayerCell::kReuseIdentifier);
  rightTable->registerCell<EmptyDataTableCell>(kEmptyCell);
  rightTable->remakeConstraints([&](layout::ConstraintMaker& make) {
    make.top.bottom.right.equalToSuperview();
    // The list is half as wide as the page, so tying this edge to it gives the players table the
    // other half without a width of its own.
    make.left.equalTo(tablesListView->rightAnchor());
  });
}

// The result points into tables, so it must not be kept across reloadTables, which replaces the
// vector. It is null when the id is not in the current copy, for example after the table has
// closed.
const engine::TournamentTable* TournamentActiveTablesView::findTable(int64_t id) const {
  auto it = std::find_if(tables.begin(), tables.end(), [id](const engine::TournamentTable& t) { return t.id == id; });
  return it == tables.end() ? nullptr : &*it;
}

// The selection is left alone here: a selected table that is still present stays selected after a
// refresh. Without a tournament both sides are reloaded from an empty list.
void TournamentActiveTablesView::reloadTables() {
  tables = tournament ? tournament->activeTournamentTables() : std::vector<engine::TournamentTable>{};
  // Late registration is play too: its tables can be watched.
  tablesListView->isCurrentlyRunning =
      tournament && (tournament->isRunning() || tournament->status == engine::TournamentStatus::lateRegistration);
  tablesListView->tables = tables;
  tablesListView->tableView->reloadData();
  rightTable->reloadData();
}

void TournamentActiveTablesView::tablesListDidSelect(int64_t tableID) {
  selectedTableID = tableID;
  selectedTable = true;
  rightTable->reloadData();
}

// There is at least one row, so the placeholder has a place: a table with 6 players gives 6 rows,
// while an empty table, an unknown id or no selection gives 1.
int TournamentActiveTablesView::numberOfRows(ui::TableView& tableView, int) {
  if (&tableView != rightTable.get()) return 0;
  const auto* table = findTable(selectedTableID);
  if (selectedTable && table) return std::max(1, table->playerCount);
  return 1;
}

std::shared_ptr<ui::TableViewCell> TournamentActiveTablesView::cellForRow(ui::TableView& list, ui::IndexPath path) {
  // The notice row also covers a missing tournament, missing standings and standings without
  // players, not just a missing selection.
  if (!tournament || !tournament->tournamentInfo || !selectedTable || tournament->tournamentInfo->players.empty()) {
    auto cell = std::dynamic_pointer_cast<EmptyDataTableCell>(list.dequeueReusableCell(kEmptyCell, path));
    if (cell && cell->nameLabel) {
      cell->nameLabel->setText(engine::clean("LABEL.NOTABLESELECTED"));
      cell->nameLabel->setTextColor(ui::Color::red());
      cell->nameLabel->setFont(customFont(16));
    }
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<TournamentActiveTablePlayerCell>(
      list.dequeueReusableCell(TournamentActiveTablePlayerCell::kReuseIdentifier, path));
  if (!cell) return cell;
  const auto* table = findTable(selectedTableID);
  // The row count comes from playerCount but the row's content from players, so the two can
  // differ: with a count of 5 and 4 entries, row 4 gets nullopt. A selected table that has
  // vanished gets the same in its single row.
  if (table && path.row < static_cast<int>(table->players.size()))
    cell->setPlayer(table->players[path.row]);
  else
    cell->setPlayer(std::nullopt);
  return cell;
}

std::shared_ptr<ui::View> TournamentActiveTablesView::viewForHeader(ui::TableView& tableView, int) {
  if (&tableView != rightTable.get()) return nullptr;
  auto header = ui::View::make<viewlayer::TwoLabelView>();
  header->setup();
  return header;
}

void TournamentActiveTablesView::openTable(int64_t tableID) {
  if (!tournament) return;
  // The lookup comes before the id is stored, so an id that is no longer listed leaves the
  // selection unchanged.
  const auto* table = findTable(tableID);
  if (!table) return;
  selectedTableID = tableID;
  using S = engine::TournamentStatus;
  auto notice = [](const char* key) {
    engine::UIMessageDisplayer::shared().showPopupWithTitle(engine::clean("TEXT.ERROR"), engine::clean(key),
                                                            engine::MessageAction{"OK", false, {}}, false);
  };
  switch (tournament->status) {
    case S::lateRegistration:
    case S::running: {
      // A table with one player or none is not opened, and the user gets no notice.
      if (selectedTableID == 0 || table->playerCount <= 1) return;
      // The row's own id stands in when tournamentID is not set.
      const int64_t tournamentId = tournament->tournamentID.value_or(tournament->id);
      engine::TournamentSpectator::shared().append({tournamentId, tableID});
      engine::Socket::shared().joinTable(tableID, std::nullopt);
      return;
    }
    case S::announced:
    case S::registering:
      notice("TEXT.NOTSTARTED");
      return;
    case S::completed:
      notice("TEXT.TOURNAMENTFINISHED");
      return;
    default:
      return;
  }
}

}  // namespace app
