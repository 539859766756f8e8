/*
 * Fills the table from the lobby model's shown rows and turns clicks into model changes or events
 * for the owner. The rows stay in the model: cells and header are filled from it on request, and
 * the game kind is read from the shared filters. A header click changes the model's sort order and
 * filters again, and the resulting reload comes back through reloadData. Selection also lives in
 * the model, so it is marked again whenever a cell is filled or clicked.
 */
#include "lobby/LobbyTableView.h"

#include "lobby/LobbyTableCell.h"
#include "platform/engine/PokerFilters.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/runloop/RunLoop.h"
#include "ui/platform/Design.h"
#include "ui/platform/Engine.h"

namespace app {

namespace {

constexpr double kCornerRadius = 12;

engine::LobbyGameModel currentMode() { return engine::PokerFilters::shared().gameModel; }

}  // namespace

void LobbyTableView::didInit() {
  ui::View::didInit();
  setBackgroundColor(ui::Color::clear());
  addSubview(tableView);
  viewlayer::fillBackground(*tableView, 0);
  tableView->setAccessibilityIdentifier("lobby.tables");
  tableView->setSeparatorStyle(ui::TableViewSeparatorStyle::none);
  tableView->setBounces(false);
  tableView->setBackgroundColor(ui::Color::clear());
  tableView->setRowHeight(ui::TableView::automaticDimension);
  // The same height that the cells report from fittingHeight, so the estimate for rows not yet
  // measured agrees with the real one.
  tableView->setEstimatedRowHeight(LobbyCellContentView::kRowHeight);
  if (engine::Skin::shared().useTabbedLayout)
    tableView->setContentInset({0, 0, 12, 0});
  else
    viewlayer::cornerRadiusIfApplicable(*tableView, kCornerRadius);
  tableView->registerCell<LobbyTableCell>(LobbyTableCell::kReuseIdentifier);
  tableView->setDataSource(weakSelf<ui::TableViewDataSource>());
  tableView->setDelegate(weakSelf<ui::TableViewDelegate>());

  emptyView->setAccessibilityIdentifier("lobby.empty");
  emptyView->setHidden(true);
  addSubview(emptyView);
  emptyView->makeConstraints([&](layout::ConstraintMaker& make) { make.edges.equalTo(tableView); });
}

// The pointer leads into the model's list and is good only while that list stays unchanged.
// Callers that keep the entry for later, or call out before using it, copy it first.
const engine::LobbyRow* LobbyTableView::rowAt(int index) const {
  const auto& rows = model->dataSourceToShow();
  if (index < 0 || static_cast<std::size_t>(index) >= rows.size()) return nullptr;
  return &rows[static_cast<std::size_t>(index)];
}

void LobbyTableView::send(LobbyTableUiEvent event) {
  if (onUiEvent) onUiEvent(event);
}

int LobbyTableView::numberOfRows(ui::TableView&, int) { return static_cast<int>(model->dataSourceToShow().size()); }

// Shared by cellForRow and reloadCell, so new data always comes with a fresh selection mark. An
// empty entry counts as not selected.
void LobbyTableView::bind(LobbyCellContentView& container, const engine::LobbyRow& row) {
  container.setData(row);
  container.setRowSelected(row && model->selectedLobbyID() == row->id);
}

std::shared_ptr<ui::TableViewCell> LobbyTableView::cellForRow(ui::TableView& table, ui::IndexPath indexPath) {
  auto cell =
      std::dynamic_pointer_cast<LobbyTableCell>(table.dequeueReusableCell(LobbyTableCell::kReuseIdentifier, indexPath));
  const engine::LobbyRow* row = rowAt(indexPath.row);
  if (!cell || !row) return cell;
  auto& c = *cell->container;
  c.setGameMode(currentMode());
  cell->data = *row;
  bind(c, *row);
  auto weak = weakSelf<LobbyTableView>();
  engine::LobbyRow entry = *row;
  c.onIconClick = [weak, entry](IconTap icon, std::optional<int64_t> jackpotId) {
    if (auto self = weak.lock())
      self->send(
          {LobbyTableUiEvent::Kind::iconTap, entry, IconTapEvent{IconTapEvent::Specific{icon, entry, jackpotId}}, {}});
  };
  // The row's own entry, whatever the view passes.
  c.onMixInfoTapped = [weak, entry](const engine::LobbyTable&) {
    if (auto self = weak.lock()) self->send({LobbyTableUiEvent::Kind::openMixTable, entry, {}, {}});
  };
  // Both branches set the corners because a reused cell may have been the last row before.
  bool last = indexPath.row == static_cast<int>(model->dataSourceToShow().size()) - 1;
  cell->contentView()->setClipsToBounds(true);
  if (last)
    cell->contentView()->setCornerRadius(kCornerRadius, ui::CornerMask::bottom());
  else
    cell->contentView()->setCornerRadius(0);
  return cell;
}

// Each call builds a new header, so the sort order and the clicked column are kept outside it and
// handed over here.
std::shared_ptr<ui::View> LobbyTableView::viewForHeader(ui::TableView&, int) {
  auto header = ui::View::make<LobbyCellContentView>();
  header->setGameMode(currentMode());
  header->setIsHeader(true);
  header->delegate = weakSelf<LobbyNameFilterSelectionDelegate>();
  header->setSortOrder(model->sortedBy);
  header->setActiveLabelTag(activeLabelTag);
  header->setBackgroundColor(design::Colors::primaryBackgroundColor());
  header->setAccessibilityIdentifier("lobby.header");
  if (model->dataSourceToShow().empty()) {
    // Then the header is the last piece of the list.
    header->setClipsToBounds(true);
    header->setCornerRadius(kCornerRadius, ui::CornerMask::bottom());
  }
  return header;
}

void LobbyTableView::nameFilterSelected(int tag) {
  if (!engine::isFilterTypeTag(tag)) return;  // the header only has columns of the sort orders
  activeLabelTag = tag;
  auto order = static_cast<engine::FilterType>(tag);
  // The first click on a column sets its order, the second reverses it, and a third finds the
  // reversed order, which differs from the column's own, and sets the plain one again.
  model->sortedBy = model->sortedBy == order ? engine::reversed(order) : order;
  // Filtering again publishes the reload.
  model->filterTables();
}

void LobbyTableView::didSelectRow(ui::TableView&, ui::IndexPath indexPath) {
  const engine::LobbyRow* row = rowAt(indexPath.row);
  if (!row) return;
  // A copy, because send and setSelectedLobbyID run code that may change the list under the
  // pointer.
  engine::LobbyRow entry = *row;
  double now = runloop::RunLoop::main().now();
  // Clicks at 10.0 and 10.2 on one row open it, as 0.2 is under 0.3; at 10.0 and 10.3, or on two
  // rows, they only select.
  if (lastClick && now - *lastClick < kDoubleClickInterval && lastIndexPath == indexPath)
    send({currentMode() == engine::LobbyGameModel::ring ? LobbyTableUiEvent::Kind::onOpenTable
                                                        : LobbyTableUiEvent::Kind::onOpenTournament,
          entry,
          {},
          {}});
  model->setSelectedLobbyID(entry->id);
  lastClick = now;
  lastIndexPath = indexPath;
  // The selection mark follows the model, on whichever rows are in view.
  for (const auto& visible : tableView->visibleCells())
    if (auto* cell = dynamic_cast<LobbyTableCell*>(visible.get()))
      cell->container->setRowSelected(cell->data && model->selectedLobbyID() == cell->data->id);
}

void LobbyTableView::reloadData() {
  // Where the first row in view is, by its entry, before the rows change.
  std::optional<int64_t> anchorId;
  // The distance from the top of the view to the anchor row. With the offset at 200 and the row at
  // 230 it is 30; if the row then moves to 310, the offset becomes 280 and the row stands where it
  // was.
  double anchorShift = 0;
  // The cells as they are: a layout now would already ask for rows of the new list.
  auto paths = tableView->indexPathsForVisibleRows();
  double top = tableView->contentOffset().y;
  for (const auto& p : paths) {
    auto cell = std::dynamic_pointer_cast<LobbyTableCell>(tableView->cellForRow(p));
    ui::Rect r = tableView->rectForRow(p);
    // A row that ends within the header's height is covered by it and does not count as in view.
    if (!cell || !cell->data || r.maxY() <= top + kHeaderHeight) continue;
    anchorId = cell->data->id;
    anchorShift = r.minY() - top;
    break;
  }
  tableView->reloadData();
  // The new rows need their places before rectForRow is asked for them below.
  tableView->layoutIfNeeded();
  // A list at its top stays there, so rows added above the old first one come into view.
  if (!anchorId || top <= 0) return;
  const auto& rows = model->dataSourceToShow();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i]->id != *anchorId) continue;
    ui::Rect r = tableView->rectForRow({0, static_cast<int>(i)});
    // Clamped because the new list may be too short for the wanted offset. If the anchor's entry
    // is gone, the loop ends without moving anything.
    tableView->setContentOffset(tableView->clampedOffset({tableView->contentOffset().x, r.minY() - anchorShift}));
    tableView->layoutIfNeeded();
    return;
  }
}

// Refreshes just the time text, without binding the row again. A row with no cell at the moment is
// skipped, as the cast then gives null.
void LobbyTableView::updateTimeString(ui::IndexPath indexPath) {
  const engine::LobbyRow* row = rowAt(indexPath.row);
  if (!row) return;
  auto cell = tableView->cellForRow(indexPath);
  if (auto* lobbyCell = dynamic_cast<LobbyTableCell*>(cell.get())) lobbyCell->container->updateTimeStringTo(*row);
}

void LobbyTableView::reloadCell(ui::IndexPath indexPath) {
  const engine::LobbyRow* row = rowAt(indexPath.row);
  if (!row) return;
  auto cell = tableView->cellForRow(indexPath);
  auto* lobbyCell = dynamic_cast<LobbyTableCell*>(cell.get());
  if (!lobbyCell) return;
  lobbyCell->data = *row;
  bind(*lobbyCell->container, *row);
}

}  // namespace app
