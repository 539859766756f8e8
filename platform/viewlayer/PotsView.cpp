#include "platform/viewlayer/PotsView.h"

#include "platform/viewlayer/ChipView.h"
#include "platform/viewlayer/PokerHorizontalLayout.h"

namespace viewlayer {

void PotsView::setData(const std::vector<engine::PotDetail>& pots, const engine::Currency& currency,
                       const std::optional<engine::ChipMoneyDisplayer::DisplayType>& chipDisplayType) {
  const int before = shown_;
  shown_ = 0;
  for (const auto& pot : pots) {
    if (pot.amount <= 0) continue;
    if (shown_ == static_cast<int>(chips_.size())) {
      // A left-hand position: the chip first, then the amount.
      chips_.push_back(Chipmaker::makeChipView(true, engine::CellPosition::p0));
      addSubview(chips_.back());
    }
    chips_[shown_++]->set(pot.amount, currency, chipDisplayType);
  }
  for (int i = shown_; i < static_cast<int>(chips_.size()); ++i) chips_[i]->set(0, currency, chipDisplayType);
  if (before != shown_) invalidateIntrinsicContentSize();
  setNeedsLayout();
}

void PotsView::reset() { setData({}, engine::Currency{}, std::nullopt); }

std::vector<std::shared_ptr<ChipView>> PotsView::shownPots() const { return {chips_.begin(), chips_.begin() + shown_}; }

foundation::Size PotsView::intrinsicContentSize() const {
  const auto chip = PokerHorizontalLayout::kChipSize;
  if (shown_ == 0) return {0, chip.height};
  return {shown_ * chip.width + (shown_ - 1) * kSpacing, chip.height};
}

void PotsView::layoutSubviews() {
  const auto chip = PokerHorizontalLayout::kChipSize;
  const double total = intrinsicContentSize().width;
  double x = (bounds().width() - total) / 2;
  for (int i = 0; i < shown_; ++i) {
    chips_[i]->setFrame({x, (bounds().height() - chip.height) / 2, chip.width, chip.height});
    x += chip.width + kSpacing;
  }
}

}  // namespace viewlayer
