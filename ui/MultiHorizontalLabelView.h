#pragma once
// A line of text columns side by side, each taking its percentage of the row's width. Showing
// a list as long as the one shown updates the texts in place (widths, alignments and font
// stay as built); a list of another length rebuilds the columns.

#include <memory>
#include <vector>

#include "ui/ScalingLabelConfig.h"
#include "ui/platform/ViewLayer.h"

namespace app {

class MultiHorizontalLabelView : public BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "MultiHorizontalLabelView"; }

  static constexpr double kLabelHeight = 20;

  void setLabels(const std::vector<ScalingLabelConfig>& labels);

  // The columns in order; each one's tag is its index.
  const std::vector<std::shared_ptr<LabelWithSymbolView>>& currentLabels() const { return currentLabels_; }
  // For the labels built from now on.
  ui::Font font;

 protected:
  void didInit() override;

 private:
  std::vector<std::shared_ptr<LabelWithSymbolView>> currentLabels_;
};

}  // namespace app
