#include "table/seat/PlayerCardContainer.h"

#include "platform/layout/ConstraintMaker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <tuple>

#include "platform/runloop/RunLoop.h"
#include "platform/ui/Image.h"

namespace app {

namespace {
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
}

void PlayerCardContainer::setupView() {
  setUserInteractionEnabled(false);
  setClipsToBounds(false);
  setBackgroundColor(ui::Color::clear());
  setHidden(true);
}

double PlayerCardContainer::widthFor(std::size_t count, double height) {
  if (count == 0) return 0;
  double w = height * cardBackAspectRatio();
  return w * 0.5 + w * static_cast<double>(count) * 0.5;
}

void PlayerCardContainer::setCards(const std::vector<std::optional<engine::Card>>& newCards, bool isFirstHalf,
                                   bool rotation, bool isR2T) {
  const auto previous = cards;  // a copy: newCards may be this very vector
  const auto previousFlags = side ? std::tuple(*side, useRotationEffect, isR2TContainer)
                                  : std::tuple(engine::HorizontalPlayerSide::left, !rotation, !isR2T);
  side = isFirstHalf ? engine::HorizontalPlayerSide::left : engine::HorizontalPlayerSide::right;
  useRotationEffect = rotation;
  cards = newCards;
  isR2TContainer = isR2T;

  double width = widthFor(cards.size(), frame().size.height);
  // Made apart from the constraint maker: the seat remakes the container's placement whenever
  // its cards change from backs to faces, and that must not take the width with it.
  if (!widthConstraint) {
    widthConstraint = widthAnchor().constraintEqualToConstant(width);
  } else {
    widthConstraint->setConstant(width);
  }
  if (!widthConstraint->isActive()) widthConstraint->activate();
  // Placed at the height the container has now; the next layout pass places them again should
  // it settle at another (no layout here: a whole table reload sets nine hands).
  // The seats are configured again on every action at the table, mostly with the hand they
  // show already: new card views would rebuild the window's layout plan each time.
  if (!sameHand(previous, previousFlags)) rebuildCardViews();
  setNeedsLayout();
}

bool PlayerCardContainer::sameHand(const std::vector<std::optional<engine::Card>>& previous,
                                   std::tuple<engine::HorizontalPlayerSide, bool, bool> previousFlags) const {
  if (cardViews.empty() || previousFlags != std::tuple(*side, useRotationEffect, isR2TContainer) ||
      previous.size() != cards.size())
    return false;
  for (std::size_t i = 0; i < cards.size(); ++i) {
    const auto &a = previous[i], &b = cards[i];
    if (a.has_value() != b.has_value()) return false;
    if (a && (!(*a == *b) || a->isDissolved != b->isDissolved || a->isRaised != b->isRaised)) return false;
  }
  return true;
}

void PlayerCardContainer::rebuildCardViews() {
  // The card views are kept from hand to hand, the spare ones hidden: taking views out of the
  // window and putting new ones in rebuilds its layout plan, and each deal did that at every
  // seat. A card still turning over is let go, so that its late face never lands on a new hand.
  std::vector<std::shared_ptr<CardCell>> pool;  // back to front
  for (const auto& v : std::vector<std::shared_ptr<ui::View>>(subviews())) {
    auto cell = std::dynamic_pointer_cast<CardCell>(v);
    if (!cell) continue;
    if (cell->animatingFlipCard) {
      cell->removeFromSuperview();
      continue;
    }
    pool.push_back(std::move(cell));
  }
  std::vector<std::size_t> shown;  // the index in `cards` of each card view
  for (std::size_t s = 0; s < cards.size(); ++s)
    if (!isR2TContainer || cards[s]) shown.push_back(s);
  while (pool.size() < shown.size()) {
    auto cell = ui::View::make<CardCell>();
    cell->setClipsToBounds(false);
    addSubview(cell);
    pool.push_back(std::move(cell));
  }
  cardViews.clear();
  positions_.clear();
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // Later cards lie in front, earlier ones in a rotated fan.
    const auto& cell = pool[useRotationEffect ? shown.size() - 1 - i : i];
    const std::size_t s = shown[i];
    cell->setHidden(false);
    cell->showAnew(cards[s]);
    cell->setTag(static_cast<int>(s) + 1);
    cardViews.push_back(cell);
    const int k = isR2TContainer ? static_cast<int>(s) : static_cast<int>(i);
    positions_.push_back(k);
    place(*cell, k);
  }
  for (std::size_t i = shown.size(); i < pool.size(); ++i) pool[i]->setHidden(true);
  updateSelection();
}

void PlayerCardContainer::place(CardCell& cell, int k) {
  if (cell.shownImageName().empty()) {
    // Nothing to show: unplaced, as a new card view is.
    ui::performWithoutAnimation([&] {
      cell.setTransform(ui::AffineTransform::identity());
      cell.setFrame({});
    });
    return;
  }
  auto picture = ui::Image::named(cell.shownImageName());
  if (!picture || picture->size().height <= 0) return;
  double h = frame().size.height;
  double ratio = picture->size().width / picture->size().height;
  double w = h * ratio;
  bool raised = cell.card && cell.card->isRaised;
  double y = raised ? h / 5 : h / 3;
  ui::performWithoutAnimation([&] {
    if (!useRotationEffect) {
      cell.setTransform(ui::AffineTransform::identity());
      cell.setFrame({{w * k * 0.5, y}, {w, h}});
      return;
    }
    bool secondHalf = side == engine::HorizontalPlayerSide::right;
    double x = secondHalf ? 2.0 * k : -2.0 * k;
    cell.setTransform(ui::AffineTransform::identity());
    cell.setFrame({{x, y + 2.0 * k}, {w, h}});
    double degrees = (k + 1) * kFanDegrees * (secondHalf ? 1 : -1);
    double scale = cards.size() <= 5 ? 0.85 : 1.0;
    cell.setTransform(ui::AffineTransform::rotation(degrees * kRadiansPerDegree)
                          .concatenating(ui::AffineTransform::scale(scale, scale)));
  });
}

void PlayerCardContainer::layoutSubviews() {
  // A container laid out after its cards were set (a seat placed late) places them again at
  // its settled height, and keeps its width at half a card per card plus half a card.
  if (widthConstraint) {
    double width = widthFor(cards.size(), frame().size.height);
    if (std::abs(widthConstraint->constant() - width) > 0.01) widthConstraint->setConstant(width);
  }
  for (std::size_t i = 0; i < cardViews.size() && i < positions_.size(); ++i) {
    ui::Rect f = cardViews[i]->bounds();
    if (std::abs(f.size.height - frame().size.height) > 0.01) place(*cardViews[i], positions_[i]);
  }
}

void PlayerCardContainer::updateSelection() {
  for (std::size_t i = 0; i < cardViews.size(); ++i) {
    auto& view = cardViews[i];
    view->isSelected =
        std::find(selectedIndexes.begin(), selectedIndexes.end(), static_cast<int>(i)) != selectedIndexes.end();
    if (view->card && !view->card->isDissolved) view->disolveOverlayView->setAlpha(view->isSelected ? 1 : 0);
  }
}

void PlayerCardContainer::flipCards() {
  for (auto& view : cardViews) {
    if (!view->card || view->animatingFlipCard) continue;
    view->animatingFlipCard = view->card;
    std::puts("--- Doing flip animation.");
    std::string back = cardBackImageName();
    view->showImageQuietly(back);
    std::weak_ptr<CardCell> weak = view;
    engine::Card face = *view->card;
    (void)runloop::RunLoop::main().asyncAfter(kFlipDelay, [weak, face] {
      if (auto cell = weak.lock()) cell->flip(face);
    });
  }
}

}  // namespace app
