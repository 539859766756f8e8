#pragma once
// A view of two tables side by side: the left one selectable, the right one not.

#include <memory>
#include <string>

#include "ui/BaseTableView.h"
#include "ui/platform/ViewLayer.h"

namespace app {

class CellWithTwoTables : public BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "CellWithTwoTables"; }

  std::shared_ptr<ui::TableView> leftTable;
  std::shared_ptr<ui::TableView> rightTable;

  virtual void setupLeftTable();
  virtual void setupRightTable();
  void setupView() override;
};

}  // namespace app
