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

namespace {
std::size_t sharedPrefix(const std::vector<engine::Card>& a, const std::vector<engine::Card>& b) {
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}
}  // namespace

void CommunityCardsView::setCards(std::vector<engine::Card> publicCards, std::vector<engine::Card> communityT1Cards,
                                  std::vector<engine::Card> communityT2Cards) {
  const int rowsBefore = visibleRowCount();
  std::vector<engine::Card> first = std::move(publicCards);
  const std::size_t boardSize = first.size();
  // The first run: sent as its own cards, or as its whole board (which the board may already be).
  const std::size_t known = sharedPrefix(first, communityT1Cards);
  const bool wholeBoards = known > 0 && (known == communityT1Cards.size() || known == first.size());
  if (known == first.size() || known == 0)
    first.insert(first.end(), communityT1Cards.begin() + static_cast<std::ptrdiff_t>(known), communityT1Cards.end());
  // The second run: a whole board repeats the shared cards first, its own cards come after; own
  // cards alone follow the board's, which are then the shared ones.
  const std::size_t repeated = sharedPrefix(first, communityT2Cards);
  const std::size_t shared = wholeBoards || repeated > 0 ? repeated : boardSize;
  std::vector<engine::Card> second(communityT2Cards.begin() + static_cast<std::ptrdiff_t>(repeated),
                                   communityT2Cards.end());
  if (first.size() > kSlots) first.resize(kSlots);
  secondRunSlot_ = static_cast<int>(std::min<std::size_t>(shared, kSlots));
  if (second.size() > static_cast<std::size_t>(kSlots - secondRunSlot_))
    second.resize(static_cast<std::size_t>(kSlots - secondRunSlot_));
  rows_[0] = std::move(first);
  rows_[1] = std::move(second);
  for (int r = 0; r < kRows; ++r) showRow(r);
  if (visibleRowCount() != rowsBefore) invalidateIntrinsicContentSize();
  setNeedsLayout();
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
  return {layout::noIntrinsicMetric, kTextBand + rows * cardHeight + (rows - 1) * kGap};
}

void CommunityCardsView::layoutSubviews() {
  const double w = cardWidthFor(bounds().width());
  const double h = w / kCardAspect;
  double y = kTextBand;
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
    out += r == 0 ? "board:" : "second run:";
    for (const auto& c : rows_[r]) out += " " + c.toString();
  }
  return out;
}

}  // namespace viewlayer
