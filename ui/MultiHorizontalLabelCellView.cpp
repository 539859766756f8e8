#include "ui/MultiHorizontalLabelCellView.h"

namespace app {

void MultiHorizontalLabelCellView::setupView() {
  setBackgroundColor(ui::Color::clear());
  contentView()->setBackgroundColor(ui::Color::clear());
  contentView()->addSubview(multiLabelView);
  multiLabelView->fillBackground(0.0);
}

}  // namespace app
