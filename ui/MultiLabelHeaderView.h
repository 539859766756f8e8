#pragma once
// A section header that is one percentage label row, over the tabbed layout's tertiary
// background or, in the plain layout, the call-to-action image.

#include <memory>

#include "ui/MultiHorizontalLabelView.h"
#include "ui/platform/ViewLayer.h"

namespace app {

class MultiLabelHeaderView : public BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "MultiLabelHeaderView"; }

  std::shared_ptr<MultiHorizontalLabelView> multiLabelView = ui::View::make<MultiHorizontalLabelView>();

  void setupView() override;
};

}  // namespace app
