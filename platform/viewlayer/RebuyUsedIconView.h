#pragma once
// How many rebuys a player has used: a small round badge with the count, in the accent colour
// once the player reached the table's rebuy threshold; hidden at 0.

#include <memory>
#include <string>

#include "platform/viewlayer/BaseView.h"
#include "platform/viewlayer/LabelText.h"

namespace viewlayer {

class RebuyUsedIconView : public BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "RebuyUsedIconView"; }

  std::shared_ptr<LabelText> label = ui::View::make<LabelText>();

  void setAmount(int amount, bool isThreshold);
  int amount() const { return amount_; }
  bool isThreshold() const { return threshold_; }

  void setupView() override;

 private:
  int amount_ = 0;
  bool threshold_ = false;
};

}  // namespace viewlayer
