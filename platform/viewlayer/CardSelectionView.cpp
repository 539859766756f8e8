#include "platform/viewlayer/CardSelectionView.h"

#include <algorithm>

#include "platform/design/Colors.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace viewlayer {

void CardSelectionView::setupView() {
  setHidden(true);
  setBackgroundColor(design::Colors::primaryBackgroundColor().withAlpha(0.7));
  setCornerRadius(6);
}

void CardSelectionView::setCards(std::vector<engine::Card> cards) {
  cards_ = std::move(cards);
  selected_.clear();
  while (views_.size() < cards_.size()) {
    auto v = ui::View::make<ui::ImageView>();
    v->setContentMode(ui::ContentMode::scaleAspectFit);
    v->setUserInteractionEnabled(true);
    const int index = static_cast<int>(views_.size());
    auto weak = weakSelf<CardSelectionView>();
    v->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak, index](ui::GestureRecognizer&) {
      if (auto self = weak.lock()) self->toggleCard(index);
    }));
    addSubview(v);
    views_.push_back(v);
  }
  for (std::size_t i = 0; i < views_.size(); ++i) {
    views_[i]->setHidden(i >= cards_.size());
    if (i < cards_.size()) views_[i]->setImage(ui::Image::named(cards_[i].getCardImage(true)));
  }
  refreshMarks();
  setNeedsLayout();
}

void CardSelectionView::show() {
  shown_ = true;
  setHidden(false);
}

void CardSelectionView::close() {
  shown_ = false;
  setHidden(true);
}

void CardSelectionView::toggleCard(int index) {
  if (index < 0 || index >= static_cast<int>(cards_.size())) return;
  if (auto it = std::find(selected_.begin(), selected_.end(), index); it != selected_.end())
    selected_.erase(it);
  else
    selected_.insert(std::upper_bound(selected_.begin(), selected_.end(), index), index);
  refreshMarks();
  setNeedsLayout();
  if (onSelectionChanged) onSelectionChanged(selected_);
}

void CardSelectionView::setSelectedIndexes(std::vector<int> indexes) {
  const int count = static_cast<int>(cards_.size());
  std::erase_if(indexes, [count](int i) { return i < 0 || i >= count; });
  std::sort(indexes.begin(), indexes.end());
  indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
  if (indexes == selected_) return;
  selected_ = std::move(indexes);
  refreshMarks();
  setNeedsLayout();
}

void CardSelectionView::refreshMarks() {
  for (std::size_t i = 0; i < cards_.size(); ++i) {
    const bool picked = std::binary_search(selected_.begin(), selected_.end(), static_cast<int>(i));
    views_[i]->setAlpha(picked ? 0.55 : 1.0);
  }
}

void CardSelectionView::layoutSubviews() {
  const auto b = bounds();
  const int n = static_cast<int>(cards_.size());
  if (n == 0) return;
  const double pad = 4;
  const double h = b.height() - 2 * pad;
  const double w = h * 0.714;
  const double step = n > 1 ? std::min(w + pad, (b.width() - 2 * pad - w) / (n - 1)) : 0;
  const double start = (b.width() - (w + step * (n - 1))) / 2;
  for (int i = 0; i < n; ++i) {
    const bool picked = std::binary_search(selected_.begin(), selected_.end(), i);
    // A picked card stands out of the row.
    views_[i]->setFrame({start + i * step, pad - (picked ? pad : 0), w, h});
  }
}

std::string CardSelectionView::describeState() const {
  std::string out = shown_ ? "shown" : "closed";
  for (std::size_t i = 0; i < cards_.size(); ++i)
    out += (std::binary_search(selected_.begin(), selected_.end(), static_cast<int>(i)) ? " [" : " ") +
           cards_[i].toString() +
           (std::binary_search(selected_.begin(), selected_.end(), static_cast<int>(i)) ? "]" : "");
  return out;
}

}  // namespace viewlayer
