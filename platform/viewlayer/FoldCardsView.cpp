#include "platform/viewlayer/FoldCardsView.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/table/TableTypes.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

namespace viewlayer {

FoldCardsView::FoldCardsView(Passkey key, engine::CellPosition cellPosition) : BaseView(key), position_(cellPosition) {}

void FoldCardsView::setupView() {
  setUserInteractionEnabled(false);
  // Shown only while its seat's folded cards are to be seen.
  setHidden(true);
  setNumberOfCards(count_);
}

void FoldCardsView::setNumberOfCards(int count) {
  count = std::clamp(count, 0, kMaxCards);
  count_ = count;
  auto back = ui::Image::named(engine::Card::backImage());
  while (static_cast<int>(backs_.size()) < count) {
    auto v = ui::View::make<ui::ImageView>(back);
    v->setContentMode(ui::ContentMode::scaleAspectFit);
    addSubview(v);
    backs_.push_back(v);
  }
  for (int i = 0; i < static_cast<int>(backs_.size()); ++i) backs_[i]->setHidden(i >= count);
  setNeedsLayout();
}

void FoldCardsView::layoutSubviews() {
  const auto b = bounds();
  const double h = b.height();
  const double w = h * 0.714;
  const double step = count_ > 1 ? std::min(w * 0.45, (b.width() - w) / (count_ - 1)) : 0;
  const double start = (b.width() - (w + step * std::max(0, count_ - 1))) / 2;
  for (int i = 0; i < count_; ++i) {
    auto& v = backs_[i];
    v->setTransform(foundation::AffineTransform::identity());
    v->setFrame({start + i * step, 0, w, h});
    // A fan of a few degrees per card, around the middle one.
    const double angle = (i - (count_ - 1) / 2.0) * 8 * M_PI / 180;
    v->setTransform(foundation::AffineTransform::rotation(angle));
  }
}

std::string FoldCardsView::describeState() const { return std::to_string(count_) + " cards"; }

}  // namespace viewlayer
