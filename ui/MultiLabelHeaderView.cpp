#include "ui/MultiLabelHeaderView.h"

#include "platform/design/Colors.h"
#include "platform/engine/Skin.h"
#include "ui/CTABackground.h"

namespace app {

void MultiLabelHeaderView::setupView() {
  if (engine::Skin::shared().useTabbedLayout)
    setBackgroundColor(design::Colors::tertiaryBackgroundColor());
  else
    makeCTABackground(*this, {}, false);
  addSubview(multiLabelView);
  multiLabelView->fillBackground(0.0);
}

}  // namespace app
