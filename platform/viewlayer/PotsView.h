#pragma once
// The pots in the middle of the table: one chip with its amount per pot, in the engine's
// order (the main pot first), side by side and centred.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/ChipMoneyDisplayer.h"
#include "platform/engine/table/TableTypes.h"
#include "platform/viewlayer/BaseView.h"

namespace viewlayer {

class ChipView;

class PotsView : public BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "PotsView"; }

  static constexpr double kSpacing = 4;

  void setData(const std::vector<engine::PotDetail>& pots, const engine::Currency& currency,
               const std::optional<engine::ChipMoneyDisplayer::DisplayType>& chipDisplayType);
  // No pots.
  void reset();

  // The chip views in use, one per pot.
  std::vector<std::shared_ptr<ChipView>> shownPots() const;

  foundation::Size intrinsicContentSize() const override;
  void layoutSubviews() override;

 private:
  std::vector<std::shared_ptr<ChipView>> chips_;
  int shown_ = 0;
};

}  // namespace viewlayer
