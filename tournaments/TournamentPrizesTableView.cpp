/*
 * Serves as data source and delegate for its own table of prizes, reading both the header and the
 * rows from data. The owner must replace data before calling reload, and reload needs the table
 * made in didInit.
 */
#include "tournaments/TournamentPrizesTableView.h"

#include "platform/layout/ConstraintMaker.h"
#include "ui/MultiHorizontalLabelCellView.h"
#include "ui/MultiLabelHeaderView.h"

namespace app {

namespace {
constexpr const char* kPrizeCell = "MultiHorizontalLabelCellView";
}

void TournamentPrizesTableView::didInit() {
  ui::View::didInit();
  tableView = ui::View::make<BaseTableView>();
  tableView->setAccessibilityIdentifier("tournament.prizes.table");
  tableView->setBackgroundColor(ui::Color::clear());
  tableView->setSeparatorStyle(ui::TableViewSeparatorStyle::none);
  tableView->registerCell<MultiHorizontalLabelCellView>(kPrizeCell);
  tableView->setDataSource(weakSelf<ui::TableViewDataSource>());
  tableView->setDelegate(weakSelf<ui::TableViewDelegate>());
  addSubview(tableView);
  tableView->makeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview(); });
}

std::shared_ptr<ui::TableViewCell> TournamentPrizesTableView::cellForRow(ui::TableView& list, ui::IndexPath path) {
  auto cell = std::dynamic_pointer_cast<MultiHorizontalLabelCellView>(list.dequeueReusableCell(kPrizeCell, path));
  // The bounds check keeps a row index from before a shorter list from reading past the end; such
  // a cell is returned with its labels untouched.
  if (cell && path.row < static_cast<int>(data.cells.size())) cell->multiLabelView->setLabels(data.cells[path.row]);
  return cell;
}

// The header does not depend on the rows, so its captions are supplied even when there are no
// prizes.
std::shared_ptr<ui::View> TournamentPrizesTableView::viewForHeader(ui::TableView&, int) {
  auto header = ui::View::make<MultiLabelHeaderView>();
  header->multiLabelView->setLabels(data.header);
  return header;
}

}  // namespace app
