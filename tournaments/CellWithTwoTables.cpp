#include "tournaments/CellWithTwoTables.h"

#include "platform/layout/ConstraintMaker.h"
#include "platform/layout/LayoutGuide.h"

namespace app {

void CellWithTwoTables::setupLeftTable() {
  leftTable = ui::View::make<BaseTableView>();
  leftTable->setAllowsSelection(true);
  leftTable->setSeparatorStyle(ui::TableViewSeparatorStyle::none);
  leftTable->setBackgroundColor(ui::Color::clear());
  addSubview(leftTable);
}

void CellWithTwoTables::setupRightTable() {
  rightTable = ui::View::make<BaseTableView>();
  rightTable->setAllowsSelection(false);
  rightTable->setSeparatorStyle(ui::TableViewSeparatorStyle::none);
  rightTable->setBackgroundColor(ui::Color::clear());
  rightTable->setContentInset({0, 0, 44, 0});
  addSubview(rightTable);
}

void CellWithTwoTables::setupView() {
  setupLeftTable();
  setupRightTable();
  auto& guide = safeAreaLayoutGuide();
  leftTable->makeConstraints([&](layout::ConstraintMaker& make) {
    make.left.equalTo(guide.leftAnchor()).offset(8);
    make.width.equalTo(guide.widthAnchor()).multipliedBy(0.5).offset(-24);
    make.top.bottom.equalToSuperview();
  });
  rightTable->makeConstraints([&](layout::ConstraintMaker& make) {
    make.top.bottom.equalTo(leftTable.get());
    make.left.equalTo(leftTable->rightAnchor()).offset(8);
    make.right.equalTo(guide.rightAnchor()).offset(-8);
  });
}

}  // namespace app
