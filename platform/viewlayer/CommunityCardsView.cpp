#include "platform/viewlayer/CommunityCardsView.h"

#include <algorithm>

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

namespace viewlayer {

namespace {
double cardWidthFor(double width) {
  return std::max(0.0,
                  (width - (CommunityCardsView::kSlots - 1) * CommunityCardsView::kGap) / CommunityCardsView::kSlots);
}
}  // namespace

void CommunityCardsView::setupView() {
  for (auto& row : slots_)
    for (auto& slot : row) {
      slot = ui::View::make<ui::ImageView>();
      slot->setContentMode(ui::ContentMode::scaleAspectFit);
      slot->setHidden(true);
      slot->setUserInteractionEnabled(false);
      addSubview(slot);
    }
}

void CommunityCardsView::setCards(std::vector<engine::Card> publicCards, std::vector<engine::Card> communityT1Cards,
                                  std::vector<engine::Card> communityT2Cards) {
  const int rowsBefore = visibleRowCount();
  rows_[0] = std::move(publicCards);
  rows_[1] = std::move(communityT1Cards);
  rows_[2] = std::move(communityT2Cards);
  for (auto& row : rows_)
    if (row.size() > kSlots) row.resize(kSlots);
  for (int r = 0; r < kRows; ++r) showRow(r);
  if (visibleRowCount() != rowsBefore) invalidateIntrinsicContentSize();
  setNeedsLayout();
}

int CommunityCardsView::firstSlot(int row) const {
  if (row == 0) return 0;
  return kSlots - static_cast<int>(rows_[row].size());
}

void CommunityCardsView::showRow(int row) {
  const auto& cards = rows_[row];
  const int first = firstSlot(row);
  for (int s = 0; s < kSlots; ++s) {
    auto& view = slots_[row][s];
    const int c = s - first;
    if (c < 0 || c >= static_cast<int>(cards.size())) {
      view->setHidden(true);
      continue;
    }
    view->setImage(ui::Image::named(cards[c].getCardImage(true)));
    view->setAlpha(cards[c].isDissolved ? 0.4 : 1.0);
    view->setHidden(false);
  }
}

int CommunityCardsView::visibleRowCount() const {
  int n = 1;
  for (int r = 1; r < kRows; ++r) n += !rows_[r].empty();
  return n;
}

foundation::Size CommunityCardsView::intrinsicContentSize() const {
  const double cardHeight = cardWidthFor(kDesignWidth) / kCardAspect;
  const int rows = visibleRowCount();
  return {layout::noIntrinsicMetric, rows * cardHeight + (rows - 1) * kGap};
}

void CommunityCardsView::layoutSubviews() {
  const double w = cardWidthFor(bounds().width());
  const double h = w / kCardAspect;
  double y = 0;
  for (int r = 0; r < kRows; ++r) {
    if (r > 0 && rows_[r].empty()) continue;
    const int first = firstSlot(r);
    for (int s = 0; s < kSlots; ++s) {
      const int c = s - first;
      // A card picked out of the row stands a little higher.
      const bool raised = c >= 0 && c < static_cast<int>(rows_[r].size()) && rows_[r][c].isRaised;
      slots_[r][s]->setFrame({s * (w + kGap), y - (raised ? h * 0.15 : 0), w, h});
    }
    y += h + kGap;
  }
}

std::string CommunityCardsView::describeState() const {
  std::string out;
  for (int r = 0; r < kRows; ++r) {
    if (r > 0 && rows_[r].empty()) continue;
    if (!out.empty()) out += " | ";
    out += r == 0 ? "board:" : "run " + std::to_string(r) + ":";
    for (const auto& c : rows_[r]) out += " " + c.toString();
  }
  return out;
}

}  // namespace viewlayer
