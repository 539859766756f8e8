#pragma once
// A table cell that is one percentage label row, filling the cell.

#include <memory>

#include "platform/viewlayer/BaseTableCell.h"
#include "ui/MultiHorizontalLabelView.h"

namespace app {

class MultiHorizontalLabelCellView : public viewlayer::BaseTableCell {
 public:
  using BaseTableCell::BaseTableCell;
  std::string typeName() const override { return "MultiHorizontalLabelCellView"; }

  std::shared_ptr<MultiHorizontalLabelView> multiLabelView = ui::View::make<MultiHorizontalLabelView>();

  void setupView() override;
};

}  // namespace app
