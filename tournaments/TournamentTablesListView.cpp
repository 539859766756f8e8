#include "tournaments/TournamentTablesListView.h"

#include "platform/layout/ConstraintMaker.h"
#include "tournaments/TournamentActiveTablesListCell.h"
#include "ui/EmptyDataTableCell.h"
#include "platform/viewlayer/FourLabelView.h"
#include "ui/ScalingLabelConfig.h"

namespace app {

namespace {
constexpr const char* kEmptyCell = "EmptyDataTableCell";
}

void TournamentTablesListView::didInit() {
  ui::View::didInit();
  tableView = ui::View::make<BaseTableView>();
  tableView->setAccessibilityIdentifier("tournament.tables.list");
  addSubview(tableView);
  tableView->makeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview(); });
  tableView->setDataSource(weakSelf<ui::TableViewDataSource>());
  tableView->setDelegate(weakSelf<ui::TableViewDelegate>());
  tableView->registerCell<TournamentActiveTablesListCell>(TournamentActiveTablesListCell::kReuseIdentifier);
  tableView->registerCell<EmptyDataTableCell>(kEmptyCell);
  tableView->setSeparatorStyle(ui::TableViewSeparatorStyle::none);
  tableView->setBackgroundColor(ui::Color::clear());
}

int TournamentTablesListView::numberOfRows(ui::TableView&, int) {
  return std::max<int>(1, static_cast<int>(tables.size()));
}

std::shared_ptr<ui::TableViewCell> TournamentTablesListView::cellForRow(ui::TableView& list, ui::IndexPath path) {
  if (tables.empty() || path.row >= static_cast<int>(tables.size())) {
    auto cell = std::dynamic_pointer_cast<EmptyDataTableCell>(list.dequeueReusableCell(kEmptyCell, path));
    if (cell) {
      cell->status = EmptyCellStatus::Empty;
      cell->updateText();
    }
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<TournamentActiveTablesListCell>(
      list.dequeueReusableCell(TournamentActiveTablesListCell::kReuseIdentifier, path));
  if (!cell) return cell;
  const auto& table = tables[path.row];
  cell->set(isCurrentlyRunning, table);
  cell->index = table.id;
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::none);
  cell->setSelectedTable(selectedTableID && *selectedTableID == table.id);
  std::weak_ptr<TournamentTablesListView> weak = weakSelf<TournamentTablesListView>();
  const int64_t id = table.id;
  cell->onTapButton = [weak, id] {
    if (auto self = weak.lock(); self && self->onTapTable) self->onTapTable(id);
  };
  return cell;
}

std::shared_ptr<ui::View> TournamentTablesListView::viewForHeader(ui::TableView&, int) {
  auto container = ui::View::make<ui::View>();
  auto header = ui::View::make<viewlayer::FourLabelView>();
  header->setup();
  container->addSubview(header);
  header->makeConstraints([](layout::ConstraintMaker& make) {
    make.top.left.bottom.equalToSuperview();
    make.right.equalToSuperview().offset(-TournamentActiveTablesListCell::kButtonWidth);
  });
  return container;
}

void TournamentTablesListView::didSelectRow(ui::TableView&, ui::IndexPath path) {
  if (tables.empty() || path.row >= static_cast<int>(tables.size())) return;
  const int64_t id = tables[path.row].id;
  selectedTableID = id;
  tableView->reloadData();
  if (auto d = delegate.lock()) d->tablesListDidSelect(id);
}

}  // namespace app
