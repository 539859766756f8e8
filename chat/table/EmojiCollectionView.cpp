/*
 * Offers the session's emoticons of one type as a grid and hands the id of a tapped one to
 * onSendEmoticonWithID. The gif type shows square pictures, the text type bubbles packed to the
 * left. The grid keeps no items of its own: counts, cells, text sizes and taps each filter the
 * session's list anew through offeredEmoticons. A repeating timer refreshes allowed_, which choose
 * obeys, while layout passes derive the display mode, and with it the picture size, from the
 * grid's width.
 */
#include "chat/table/EmojiCollectionView.h"

#include <cmath>

#include "chat/table/StickerPicture.h"
#include "platform/design/Fonts.h"
#include "platform/engine/EmoticonProviderImpl.h"
#include "platform/engine/Loggers.h"
#include "platform/engine/TableManager.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLayout.h"
#include "ui/LeftAlignedCollectionViewFlowLayout.h"
#include "ui/RemoteImageView.h"

namespace chat {

namespace {
constexpr const char* kEmojiCell = "emojiCell";
constexpr const char* kEmojiTextCell = "emojiTextCell";

const char* modeName(EmojiCollectionView::EmojiDisplayMode mode) {
  switch (mode) {
    case EmojiCollectionView::EmojiDisplayMode::mini:
      return "mini";
    case EmojiCollectionView::EmojiDisplayMode::medium:
      return "medium";
    case EmojiCollectionView::EmojiDisplayMode::big:
      return "big";
  }
  return "medium";
}

// Side of a picture cell; text bubbles don't use it. A value outside the enum counts as medium, as
// in modeName.
double cellSide(EmojiCollectionView::EmojiDisplayMode mode) {
  switch (mode) {
    case EmojiCollectionView::EmojiDisplayMode::mini:
      return 80;
    case EmojiCollectionView::EmojiDisplayMode::medium:
      return 140;
    case EmojiCollectionView::EmojiDisplayMode::big:
      return 200;
  }
  return 140;
}

}  // namespace

void EmojiCell::setupView() {
  imageView = ui::View::make<viewlayer::PokerImageView>();
  imageView->setContentMode(ui::ContentMode::scaleAspectFit);
  contentView()->addSubview(imageView);
  imageView->makeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview().inset(6); });
  setCornerRadius(8);
}

void EmojiTextCell::setupView() {
  textLabel = ui::View::make<viewlayer::LabelText>();
  textLabel->setFont(design::customFont(EmojiCollectionView::kTextFontSize));
  textLabel->setTextColor(ui::Color::white());
  textLabel->setTextAlignment(ui::TextAlignment::center);
  contentView()->addSubview(textLabel);
  textLabel->makeConstraints([](layout::ConstraintMaker& make) { make.center.equalToSuperview(); });
  setBackgroundColor(ui::Color{0.5, 0.5, 0.5, 0.1});
  setBorder(2, ui::Color{0.5, 0.5, 0.5, 0.4});
}

// Half the height gives round ends, so a bubble 40 high would get a radius of 20. It is set at
// each layout because the height is not known in setupView.
void EmojiTextCell::layoutSubviews() {
  BaseCollectionCell::layoutSubviews();
  setCornerRadius(bounds().height() / 2);
}

// Matches exact lower-case names; anything else, "GIF" included, gives no type.
std::optional<EmojiCollectionView::EmojiType> EmojiCollectionView::typeFromRaw(const std::string& raw) {
  if (raw == "gif") return EmojiType::gif;
  if (raw == "text") return EmojiType::text;
  return std::nullopt;
}

EmojiCollectionView::EmojiCollectionView(Passkey key, int64_t tableID, EmojiType type, EmojiDisplayMode displayMode,
                                         std::function<void(int)> onSend)
    : BaseView(key),
      onSendEmoticonWithID(std::move(onSend)),
      type_(type),
      tableID_(tableID),
      displayMode_(displayMode) {}

void EmojiCollectionView::setupView() {
  setAccessibilityIdentifier(type_ == EmojiType::gif ? "chat.stickers" : "chat.bubbles");
  setBackgroundColor(ui::Color::clear());
  std::shared_ptr<ui::CollectionViewFlowLayout> layout =
      type_ == EmojiType::gif ? std::make_shared<ui::CollectionViewFlowLayout>()
                              : std::make_shared<app::LeftAlignedCollectionViewFlowLayout>();
  // The packing reads the layout's own spacing: the same as the delegate's.
  layout->setMinimumInteritemSpacing(type_ == EmojiType::gif ? 0 : 12);
  layout->setMinimumLineSpacing(type_ == EmojiType::gif ? 0 : 12);
  collectionView_ = ui::View::make<app::BaseCollectionView>(ui::Rect{}, layout);
  collectionView_->setBackgroundColor(ui::Color::clear());
  collectionView_->setDataSource(
      std::static_pointer_cast<ui::CollectionViewDataSource>(sharedSelf<EmojiCollectionView>()));
  collectionView_->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(sharedSelf<EmojiCollectionView>()));
  // Both cell kinds are registered whatever the type; cellForItem picks one by type_.
  collectionView_->registerCell<EmojiCell>(kEmojiCell);
  collectionView_->registerCell<EmojiTextCell>(kEmojiTextCell);
  collectionView_->setContentInset({12, 0, 0, 0});
  addSubview(collectionView_);
  collectionView_->makeConstraints([](layout::ConstraintMaker& make) {
    make.top.bottom.equalToSuperview();
    make.left.equalToSuperview().offset(12);
    make.right.equalToSuperview().offset(-12);
  });
  // The timer's callback holds the view weakly, so the timer doesn't keep a closed page alive.
  timer_.addRepeating(kCheckInterval, 0, weak_from_this(), [weak = weakSelf<EmojiCollectionView>()] {
    if (auto self = weak.lock()) self->checkAvailability();
  });
  // Sets the state at once rather than waiting for the timer. It has to come after the grid is
  // made, since it changes the grid's alpha and selection.
  checkAvailability();
}

// Keeps the session's order, and an item's index in the grid is its index in this result. With
// three emoticons of the right type and statuses 0, 1, 0, item 1 is the third emoticon.
std::vector<engine::Emoticon> EmojiCollectionView::offeredEmoticons() const {
  std::vector<engine::Emoticon> offered;
  const std::string raw = rawValue(type_);
  for (auto& e : engine::SessionManager::shared().emoticons())
    if (e.status == 0 && e.type == raw) offered.push_back(e);
  return offered;
}

// A table the manager doesn't know counts as not allowed. Fading and selection change together, so
// the grid looks disabled exactly when it takes no taps.
void EmojiCollectionView::checkAvailability() {
  auto table = engine::TableManager::shared().table(tableID_);
  allowed_ = table && table->canSendEmoji();
  collectionView_->setAlpha(allowed_ ? 1.0 : kDisabledAlpha);
  collectionView_->setAllowsSelection(allowed_);
}

// The limits belong to the larger mode: 499 is mini, 500 and 799 are medium, 800 is big. A grid
// not yet laid out has width 0 and so counts as mini.
EmojiCollectionView::EmojiDisplayMode EmojiCollectionView::modeForWidth(double width) {
  if (width < 500) return EmojiDisplayMode::mini;
  if (width < 800) return EmojiDisplayMode::medium;
  return EmojiDisplayMode::big;
}

void EmojiCollectionView::layoutSubviews() {
  BaseView::layoutSubviews();
  // The width is read during this pass, but the mode is applied later from the main run loop, as
  // it invalidates the grid's layout. The view may be gone by then, hence the weak pointer.
  const EmojiDisplayMode mode = modeForWidth(collectionView_->bounds().width());
  // After the current layout pass.
  runloop::RunLoop::main().async([weak = weakSelf<EmojiCollectionView>(), mode] {
    if (auto self = weak.lock()) self->setDisplayMode(mode);
  });
}

void EmojiCollectionView::setDisplayMode(EmojiDisplayMode mode) {
  // Each layout pass posts a call to this method, so stopping at an unchanged mode keeps layout
  // and invalidation from setting each other off without end.
  if (mode == displayMode_) return;
  // Must be stored before the layout is invalidated, because sizeForItem reads it when the grid
  // asks for sizes again.
  displayMode_ = mode;
  engine::debugPrintPretty(std::string("Setting mode: ") + modeName(mode));
  ui::animate(0.5, [weak = std::weak_ptr<app::BaseCollectionView>(collectionView_)] {
    if (auto grid = weak.lock()) grid->collectionViewLayout()->invalidateLayout();
  });
}

// Uses the result of the last availability check. The index is tested against a fresh list, which
// may be shorter than the one the grid loaded.
void EmojiCollectionView::choose(int item) {
  if (!allowed_ || !onSendEmoticonWithID) return;
  const auto offered = offeredEmoticons();
  if (item < 0 || static_cast<std::size_t>(item) >= offered.size()) return;
  onSendEmoticonWithID(offered[static_cast<std::size_t>(item)].id);
}

int EmojiCollectionView::numberOfItems(ui::CollectionView&, int) { return static_cast<int>(offeredEmoticons().size()); }

// An item beyond the fresh list, or a cell of another class, is returned as dequeued, without
// content.
std::shared_ptr<ui::CollectionViewCell> EmojiCollectionView::cellForItem(ui::CollectionView& cv,
                                                                         ui::IndexPath indexPath) {
  const auto offered = offeredEmoticons();
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (type_ == EmojiType::gif) {
    auto cell = cv.dequeueReusableCell(kEmojiCell, indexPath);
    auto emoji = std::dynamic_pointer_cast<EmojiCell>(cell);
    if (!emoji || row >= offered.size()) return cell;
    loadSticker(emoji->imageView, offered[row].id);
    return cell;
  }
  auto cell = cv.dequeueReusableCell(kEmojiTextCell, indexPath);
  auto text = std::dynamic_pointer_cast<EmojiTextCell>(cell);
  if (!text || row >= offered.size()) return cell;
  text->textLabel->setText(offered[row].text);
  return cell;
}

// Selection serves only as the tap: the item is deselected without animation, so no mark stays,
// and choose then decides whether anything is sent.
void EmojiCollectionView::didSelectItem(ui::CollectionView& cv, ui::IndexPath indexPath) {
  cv.deselectItem(indexPath, false);
  choose(indexPath.row);
}

// Rounds the text width up so that the label isn't short by a fraction, then adds 16, which is 8
// on either side of the centred label. Text 53.2 wide gives 54 + 16 = 70. The font has to stay the
// one EmojiTextCell sets.
ui::Size EmojiCollectionView::textBubbleSize(const std::string& text) {
  ui::TextStyle style;
  style.font = design::customFont(kTextFontSize);
  return {std::ceil(ui::measureText(ui::AttributedString(text), style).width) + 16, kTextHeight};
}

// Pictures depend on the mode alone. A page 320 wide leaves a grid of 320 - 24 = 296, which is
// mini, so three cells of 80 fit in a row and a fourth would need 320.
std::optional<ui::Size> EmojiCollectionView::sizeForItem(ui::CollectionView&, ui::CollectionViewFlowLayout&,
                                                         ui::IndexPath indexPath) {
  if (type_ == EmojiType::gif) {
    const double side = cellSide(displayMode_);
    return ui::Size{side, side};
  }
  const auto offered = offeredEmoticons();
  const auto row = static_cast<std::size_t>(indexPath.row);
  return textBubbleSize(row < offered.size() ? offered[row].text : std::string());
}

// Change these gaps together with the ones given to the layout in setupView.
std::optional<double> EmojiCollectionView::minimumLineSpacingForSection(ui::CollectionView&,
                                                                        ui::CollectionViewFlowLayout&, int) {
  return type_ == EmojiType::gif ? 0.0 : 12.0;
}

// With the gap of 12, bubbles 70 and 90 wide need 70 + 12 + 90 = 172 to share a row.
std::optional<double> EmojiCollectionView::minimumInteritemSpacingForSection(ui::CollectionView&,
                                                                             ui::CollectionViewFlowLayout&, int) {
  return type_ == EmojiType::gif ? 0.0 : 12.0;
}

}  // namespace chat
