// The seat's moving and conditional parts: the turn-time bar, the one-second tick, the
// disconnection countdown, the hole and second-run cards, holding the user's own seat, the
// spell row, the target ring, the bid text and the dealer button.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <cairo.h>
#include <fmt/format.h>

#include "platform/design/Fonts.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/engine/BountySpellVariant.h"
#include "platform/engine/GameSpeedType.h"
#include "platform/engine/SortCardState.h"
#include "platform/engine/Variant2.h"
#include "platform/engine/table/ActiveTableModel.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "table/seat/FadingText.h"
#include "table/seat/PokerPlayerCell.h"
#include "ui/platform/Engine.h"

namespace app {

namespace {

// Whether two pictures give the same pixels at the dealer button's side on a seat, at each
// scale a screen may have.
bool samePixels(const ui::Image& a, const ui::Image& b) {
  constexpr double kButtonSide = 20;
  for (int scale = 1; scale <= 4; ++scale) {
    const foundation::Size pixels{kButtonSide * scale, kButtonSide * scale};
    cairo_surface_t* sa = a.surface(pixels);
    cairo_surface_t* sb = b.surface(pixels);
    if (!sa || !sb) return false;
    cairo_surface_flush(sa);
    cairo_surface_flush(sb);
    const int w = cairo_image_surface_get_width(sa), h = cairo_image_surface_get_height(sa);
    if (w != cairo_image_surface_get_width(sb) || h != cairo_image_surface_get_height(sb)) return false;
    if (cairo_image_surface_get_format(sa) != cairo_image_surface_get_format(sb)) return false;
    const int strideA = cairo_image_surface_get_stride(sa), strideB = cairo_image_surface_get_stride(sb);
    const unsigned char *da = cairo_image_surface_get_data(sa), *db = cairo_image_surface_get_data(sb);
    if (!da || !db) return false;
    for (int y = 0; y < h; ++y)
      if (std::memcmp(da + y * strideA, db + y * strideB, static_cast<std::size_t>(w) * 4) != 0) return false;
  }
  return true;
}

// The dealer button's frames with each one that looks like the frame before it (around the
// cycle) given as that same picture, so the button repaints only where its picture changes.
// Worked out once for the set every seat loads.
std::vector<ui::ImagePtr> repeatsShared(std::vector<ui::ImagePtr> frames) {
  static std::vector<ui::ImagePtr> lastLoaded, lastShared;
  if (frames == lastLoaded) return lastShared;
  lastLoaded = frames;
  for (std::size_t i = 1; i < frames.size(); ++i)
    if (samePixels(*frames[i], *frames[i - 1])) frames[i] = frames[i - 1];
  if (frames.size() > 1 && frames.front() != frames.back() && samePixels(*frames.front(), *frames.back())) {
    const ui::ImagePtr first = frames.front();
    for (auto& f : frames)
      if (f == first) f = frames.back();
  }
  lastShared = frames;
  return frames;
}

// The sort rank of a spell's state in the row: lower first.
int spellRank(engine::PlayerSpellState state) {
  int s = static_cast<int>(state);
  if (s == 1) return 0;
  if (s == 0 || s == 7) return 1;
  return 2;
}

// The picture state of a spell's icon.
int spellImageState(engine::PlayerSpellState state) {
  int s = static_cast<int>(state);
  if (s == 0) return 0;
  if (s == 1) return 2;
  return 1;
}

}  // namespace

// ---- Turn-time bar ----

void PokerPlayerCell::setRemainingTimeToPlay(double seconds) {
  if (seconds == remainingTimeToPlay_) return;
  remainingTimeToPlay_ = seconds;
  updateTimebar();
}

void PokerPlayerCell::updateTimebar() {
  if (remainingTimeToPlay_ <= 0) {
    timebar->clear();
    return;
  }
  double total = kDefaultTurnSeconds;
  if (auto table = tableData_.lock()) {
    if (const auto& turn = table->currentTurn())
      total = turn->totalTime();
    else
      total = engine::getTimeToPlay(table->summary.speed);
  }
  // A turn without a length shows full rather than dividing by nothing.
  timebar->setProgress(total > 0 ? remainingTimeToPlay_ * 100.0 / total : 100.0);
}

// ---- One-second tick ----

void PokerPlayerCell::timerTick() {
  auto table = tableData_.lock();
  const engine::Player* player = seatState_.player();
  if (!table || !player) return;
  // The model's own player: the countdown and the call time move while the seat's copy stays.
  const engine::Player* live = table->game ? table->game->player(player->id) : nullptr;
  const engine::Player& current = live ? *live : *player;
  updateDisconnectionProtection(current);
  callTimeView->setupCalltimeLabelForPlayer(current);
}

// ---- Disconnection protection ----

void PokerPlayerCell::updateDisconnectionProtection(const engine::Player& player) {
  auto table = tableData_.lock();
  if (!table) return;
  auto protection = table->disconnectionProtection(player.id);
  if (!protection) {
    disconnectionProtectionIcon->setHidden(true);
    disconnectionProtectionOverlay->setHidden(true);
    return;
  }
  int remaining = std::max(0, protection->remainingTime);
  showDisconnectionProtection(fmt::format("{:02d}:{:02d}", remaining / 60, remaining % 60));
}

void PokerPlayerCell::showDisconnectionProtection(const std::optional<std::string>& text) {
  if (!text) {
    disconnectionProtectionIcon->setHidden(true);
    disconnectionProtectionOverlay->setHidden(true);
    return;
  }
  disconnectionProtectionIcon->setHidden(false);
  disconnectionProtectionOverlay->setHidden(false);
  ui::AttributedString label;
  ui::TextAttributes time, gap, caption;
  time.font = design::customFont(9);
  gap.font = design::customFont(4);
  caption.font = design::customBoldFont(4.6);
  time.color = gap.color = caption.color = ui::Color::white();
  label.append(*text, time);
  label.append("\n", gap);
  label.append("DISCONNECTION\nPROTECTION", caption);
  disconnectionProtectionOverlayLabel->setAttributedText(std::move(label));
}

// ---- Hole cards ----

bool PokerPlayerCell::hasNoKnownCards() const {
  const engine::Player* player = seatState_.player();
  if (!player || !player->cards) return true;
  return std::none_of(player->cards->begin(), player->cards->end(), [](const auto& c) { return c.has_value(); });
}

void PokerPlayerCell::configureCardsView() {
  auto table = tableData_.lock();
  engine::Variant2 variant = table ? table->variant() : engine::Variant2{};
  int variantPosition = engine::position(variant);
  bool enlarged = (table && (variantPosition == 1 || variantPosition == 5)) ||
                  (cellPosition_ == engine::CellPosition::p5 && engine::SessionManager::shared().isMyid(playerID()));
  double multiplier = 1.2;
  if (enlarged)
    multiplier = engine::SkinControllerDataSource::cardSizeRatio() * 1.2;
  else if (table && table->prefersSmallCards())
    multiplier = 1.2 * 0.75;
  CardViewLayout placement{multiplier, isLeftHandSeat(), hasNoKnownCards()};
  if (lastCardViewLayout_ == placement) {
    engine::Loggers::log(fmt::format("{} - skip layout update", "configureCardsView()"),
                         engine::Loggers::Category::table);
    return;
  }
  // The hand keeps one left edge and one bottom on the seat, which placeCardsView() moves by
  // their constants: constraints made anew would build the seat's layout plan again, and each
  // hand turns backs into faces and back at every seat. Only the height is made anew, with its
  // multiplier.
  if (!cardsLeft_) {
    cardsLeft_ = cardsView->leftAnchor().constraintEqualTo(leftAnchor());
    cardsBottom_ = cardsView->bottomAnchor().constraintEqualTo(topAnchor());
    cardsLeft_->activate();
    cardsBottom_->activate();
  }
  if (!lastCardViewLayout_ || lastCardViewLayout_->multiplier != multiplier)
    cardsView->remakeConstraints(
        [&](layout::ConstraintMaker& make) { make.height.equalTo(heightAnchor()).multipliedBy(multiplier); });
  lastCardViewLayout_ = placement;
  placeCardsView();
  // Placed at the window's next layout pass, with every other seat changed by the same event: a
  // pass here would solve the whole window once per seat (a hand's end reloads nine of them).
  // The container places its cards again once it has its new height.
}

void PokerPlayerCell::placeCardsView() {
  if (!cardsLeft_ || !lastCardViewLayout_) return;
  const CardViewLayout& placement = *lastCardViewLayout_;
  const ui::Size size = bounds().size;
  double left, bottom;
  if (placement.rotation) {
    // Backs only: tucked behind the seat's outer corner.
    left = placement.isRight ? -8 : size.width - 28;
    bottom = 8;
  } else {
    // Centred over the seat, at the width the container takes for its cards at its height.
    left =
        (size.width - PlayerCardContainer::widthFor(cardsView->cards.size(), size.height * placement.multiplier)) / 2;
    bottom = 0;
  }
  if (std::abs(cardsLeft_->constant() - left) > 1e-9) cardsLeft_->setConstant(left);
  if (std::abs(cardsBottom_->constant() - bottom) > 1e-9) cardsBottom_->setConstant(bottom);
}

void PokerPlayerCell::layoutSubviews() {
  BouncyView::layoutSubviews();
  // The seat's size is settled now: a centred hand follows it.
  placeCardsView();
}

void PokerPlayerCell::showCards(const std::vector<std::optional<engine::Card>>& cards) {
  const engine::Player* player = seatState_.player();
  foundation::logDebug("table", "🃏 PokerPlayerCell showCards called with {} cards, player: {}", cards.size(),
                       player ? player->name.c_str() : "nil");
  auto table = tableData_.lock();
  if (!table) {
    cardsView->setCards(cards, isLeftHandSeat(), hasNoKnownCards(), false);
    return;
  }
  engine::SortCardState sort = engine::SortCardStates::getCurrent();
  auto sorted = engine::sortByCardState(table->variant(), cards, sort);
  cardsView->setCards(sorted, isLeftHandSeat(), hasNoKnownCards(), false);
  placeCardsView();  // a centred hand of another size
  foundation::logDebug("table", "🃏 Regular cards set, count: {}", sorted.size());
  if (player && player->r2tCards && !player->r2tCards->empty()) {
    foundation::logDebug("table", "🎯 R2T cards found, count: {}, regular cards count: {}", player->r2tCards->size(),
                         sorted.size());
    auto r2t = engine::sortByCardState(table->variant(), *player->r2tCards, sort);
    cardsR2TView->setCards(r2t, isLeftHandSeat(), false, true);
    cardsR2TView->setHidden(cardsView->isHidden());
    foundation::logDebug("table", "🎯 R2T visibility synced, cardsView.isHidden: {}, cardsR2TView.isHidden: {}",
                         cardsView->isHidden(), cardsR2TView->isHidden());
    if (!cardsView->isHidden()) layoutR2TCards();
    return;
  }
  cardsR2TView->setCards({}, isLeftHandSeat(), false, false);
  cardsR2TView->setHidden(true);
}

void PokerPlayerCell::layoutR2TCards() {
  cardsR2TView->removeFromSuperview();
  insertSubviewBelow(cardsR2TView, cardsView.get());
  cardsR2TView->remakeConstraints([&](layout::ConstraintMaker& make) {
    make.trailing.equalTo(cardsView->trailingAnchor());
    make.bottom.equalTo(cardsView->topAnchor()).offset(25);
    make.height.equalTo(cardsView->heightAnchor());
  });
}

void PokerPlayerCell::resetCards() { cardsView->flipCards(); }

void PokerPlayerCell::tappedCards() {
  if (onTappedCards) onTappedCards();
}

// ---- Holding the user's own seat ----

void PokerPlayerCell::pressDown() {
  BouncyView::pressDown();
  isBeingHeld_ = true;
  updateHeldState();
}

void PokerPlayerCell::release() {
  BouncyView::release();
  isBeingHeld_ = false;
  updateHeldState();
}

void PokerPlayerCell::updateHeldState() {
  const engine::Player* player = seatState_.player();
  if (!player || !engine::SessionManager::shared().isMyid(player->id)) return;
  if (onCellHeld) onCellHeld(isBeingHeld_);
  applyCardVisibility(*player);
}

// ---- Spells ----

std::vector<engine::PlayerSpell> PokerPlayerCell::sortSpellsByState(const std::vector<engine::PlayerSpell>& spells) {
  std::vector<engine::PlayerSpell> sorted = spells;
  std::stable_sort(sorted.begin(), sorted.end(), [](const engine::PlayerSpell& a, const engine::PlayerSpell& b) {
    return spellRank(a.state) < spellRank(b.state);
  });
  return sorted;
}

void PokerPlayerCell::showSpells(const std::vector<engine::PlayerSpell>& spells) {
  std::vector<engine::PlayerSpell> sorted = sortSpellsByState(spells);
  std::size_t shown = std::min(sorted.size(), kMaxSpellIcons);
  auto weak = weakSelf<PokerPlayerCell>();
  auto makeIcon = [&](ui::ImagePtr image) {
    auto icon = ui::View::make<ui::ImageView>(std::move(image));
    icon->setContentMode(ui::ContentMode::scaleAspectFit);
    icon->makeConstraints([&](layout::ConstraintMaker& make) { make.width.height.equalTo(24); });
    icon->setUserInteractionEnabled(true);
    icon->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
      if (auto self = weak.lock()) self->tappedSpells();
    }));
    spellStackView->addArrangedSubview(icon);
  };
  // From the last shown to the first: the best-ranked spell ends rightmost, in front.
  for (std::size_t i = shown; i-- > 0;) {
    auto variant = engine::bountySpellVariantAtPosition(sorted[i].variant);
    if (!variant) continue;
    auto image = ui::Image::named(engine::imageName(*variant, spellImageState(sorted[i].state)));
    if (!image) continue;
    makeIcon(image);
  }
  if (sorted.size() > kMaxSpellIcons) makeIcon(ui::Image::named("spell_more"));
}

void PokerPlayerCell::removeSpellViews() {
  std::vector<std::shared_ptr<ui::View>> arranged = spellStackView->arrangedSubviews();
  for (auto& v : arranged) {
    spellStackView->removeArrangedSubview(v.get());
    v->removeConstraints();
    v->removeFromSuperview();
  }
}

void PokerPlayerCell::tappedSpells() {
  if (onSpellsTapped) onSpellsTapped();
}

void PokerPlayerCell::setIsCastable(bool castable) {
  isCastable_ = castable;
  overlayCastingImageView->setHidden(!castable);
}

// ---- Bid text ----

void PokerPlayerCell::showBid(engine::BidType bid) {
  showFadingText(*avatarCircle->imageView, engine::getTextToShow(bid));
}

// ---- Dealer button ----

void PokerPlayerCell::setupDealerIcon() {
  auto first = ui::Image::named("dealer_1");
  if (!first) {
    dealerIcon->imageNamed(engine::SkinImages::named("dealer"));
    dealerFrameCount_ = dealerIcon->image() ? 1 : 0;
    return;
  }
  std::vector<ui::ImagePtr> frames{first};
  for (int i = 2; i <= kDealerFrames; ++i) {
    auto frame = ui::Image::named("dealer_" + std::to_string(i));
    // Every frame or none: a broken set shows the still button.
    if (!frame) {
      dealerIcon->imageNamed(engine::SkinImages::named("dealer"));
      dealerFrameCount_ = dealerIcon->image() ? 1 : 0;
      return;
    }
    frames.push_back(frame);
  }
  dealerFrameCount_ = frames.size();
  dealerIcon->setAnimationImages(repeatsShared(std::move(frames)), 1.0);
}

}  // namespace app
