/*
 * Serves as data source and delegate for its own table of players. The owner fills data and then
 * calls reload, which needs the table made in didInit. The table then asks for rows: with players
 * each cell is configured from its entry, and without any a single placeholder is shown.
 */
#include "tournaments/TournamentPlayersTableView.h"

#include "platform/engine/Localisation.h"
#include "platform/layout/ConstraintMaker.h"
#include "ui/EmptyDataTableCell.h"
#include "ui/MultiLabelHeaderView.h"

namespace app {

namespace {
constexpr const char* kEmptyCell = "EmptyDataTableCell";
}

void TournamentPlayersTableView::didInit() {
  ui::View::didInit();
  tableView = ui::View::make<BaseTableView>();
  tableView->setAccessibilityIdentifier("tournament.players.table");
  tableView->setAllowsSelection(false);
  tableView->setBackgroundColor(ui::Color::clear());
  tableView->setSeparatorStyle(ui::TableViewSeparatorStyle::none);
  tableView->registerCell<TournamentInfoPlayerCell>(TournamentInfoPlayerCell::kReuseIdentifier);
  tableView->registerCell<EmptyDataTableCell>(kEmptyCell);
  // The table gets weak references because this view owns it.
  tableView->setDataSource(weakSelf<ui::TableViewDataSource>());
  tableView->setDelegate(weakSelf<ui::TableViewDelegate>());
  addSubview(tableView);
  tableView->makeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview(); });
}

int TournamentPlayersTableView::numberOfRows(ui::TableView&, int) {
  // No players still gives 1 row, for the placeholder; 9 players give 9.
  return std::max<int>(1, static_cast<int>(data.cells.size()));
}

std::shared_ptr<ui::TableViewCell> TournamentPlayersTableView::cellForRow(ui::TableView& list, ui::IndexPath path) {
  if (data.cells.empty()) {
    auto cell = std::dynamic_pointer_cast<EmptyDataTableCell>(list.dequeueReusableCell(kEmptyCell, path));
    if (!cell) return cell;
    cell->status = EmptyCellStatus::Empty;
    cell->updateText();
    // The note is set after updateText so that it is the text that remains. The flag is asked for
    // each time the cell is built, so a change needs a reload to show.
    if (showsSpinNGoNote && showsSpinNGoNote() && cell->nameLabel)
      cell->nameLabel->setText(engine::clean(kSpinNGoTextKey));
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<TournamentInfoPlayerCell>(
      list.dequeueReusableCell(TournamentInfoPlayerCell::kReuseIdentifier, path));
  // A row beyond the data returns its cell unconfigured instead of reading past the end.
  if (!cell || path.row >= static_cast<int>(data.cells.size())) return cell;
  cell->configure(data.cells[path.row]);
  // Cells are reused, so the callback is set on each pass. It holds the view weakly because the
  // view owns the table that keeps the cells.
  std::weak_ptr<TournamentPlayersTableView> weak = weakSelf<TournamentPlayersTableView>();
  cell->onAccessoryTap = [weak] {
    if (auto self = weak.lock(); self && self->openSpellMenu) self->openSpellMenu();
  };
  return cell;
}

std::shared_ptr<ui::View> TournamentPlayersTableView::viewForHeader(ui::TableView&, int) {
  auto header = ui::View::make<MultiLabelHeaderView>();
  header->multiLabelView->setLabels(data.header);
  return header;
}

}  // namespace app
