/*
 * Builds a bubble for a chat text or a sticker, sizes it, hangs it in the container beside a seat
 * and lets it remove itself. Both public functions first check that the seat lies in the
 * container, then fill a new bubble and hand it to present, which replaces the player's former
 * one. From there the steps are chained by callbacks: fade in, timer, fade out, removal. The
 * container owns the bubble on screen, and the callbacks hold it weakly.
 */
#include "chat/table/MessageBubbles.h"

#include <cmath>

#include "chat/table/StickerPicture.h"
#include "platform/design/Fonts.h"
#include "platform/engine/EmoticonProviderImpl.h"
#include "platform/engine/SkinImages.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLayout.h"

namespace chat {

namespace {
constexpr double kTextFontSize = 12;

// Font, wrapping and unlimited lines must stay the same as the label's in setupView, or the frame
// computed from this would not fit the text.
ui::Size measure(const std::string& text) {
  ui::TextStyle style;
  style.font = design::customFont(kTextFontSize);
  style.numberOfLines = 0;
  style.lineBreak = ui::LineBreakMode::byWordWrapping;
  return ui::measureText(ui::AttributedString(text), style, kBubbleMaxTextWidth);
}

// Climbs the parents, so a seat at any depth counts; a view is not inside itself.
bool inside(const ui::View& view, const ui::View& container) {
  for (const ui::View* v = view.superview(); v; v = v->superview())
    if (v == &container) return true;
  return false;
}

// Places the bubble of `size` beside the seat, fades it in and, once shown, out again.
std::shared_ptr<MessageBubbleView> present(ui::View& container, ui::View& seat, int64_t playerID,
                                           std::shared_ptr<MessageBubbleView> bubble, ui::Size size) {
  // Player 501 gets tag 2472.
  const int tag = static_cast<int>(playerID + kBubbleTagBase);
  bubble->setAlpha(0);
  bubble->setTag(tag);
  // The cast is needed besides the tag, since another kind of subview could carry the same number.
  // One match is enough because every new bubble removes the former, and leaving the loop at once
  // avoids walking a list that has just changed.
  for (const auto& sub : container.subviews())
    if (sub->tag() == tag && std::dynamic_pointer_cast<MessageBubbleView>(sub)) {
      sub->removeFromSuperview();
      break;
    }
  container.addSubview(bubble);
  // The seat may sit several levels down, so its rectangle is brought into the container's
  // coordinates, in which the bubble's frame is set.
  const ui::Rect cell = seat.convertRectTo(seat.bounds(), &container);
  // Not null here: both callers have passed inside(), which needs a parent.
  const ui::View* parent = seat.superview();
  const ui::Rect parentBounds = parent->convertRectTo(parent->bounds(), &container);
  // Left half: the bubble grows to the right of the seat's centre; else (the middle too) left.
  const bool leftHalf = cell.midX() < parentBounds.midX();
  // With a parent centred at 400, a seat centred at 140 gives x 140; one centred at 640 with a
  // bubble 156 wide gives 484, so the bubble ends at 640.
  const double x = leftHalf ? cell.midX() : cell.midX() - size.width;
  // The bottom edge lies on the seat's middle line: midY 340 and height 40 give y 300.
  bubble->setFrame({x, cell.midY() - size.height, size.width, size.height});
  // A replaced bubble can be freed while its callbacks are still pending; they then find nothing
  // and do nothing.
  std::weak_ptr<MessageBubbleView> weak = bubble;
  ui::animate(
      kBubbleFade,
      [weak] {
        if (auto b = weak.lock()) b->setAlpha(1);
      },
      [weak](bool finished) {
        if (!finished) return;
        // The stay is a timer, not an animation's delay: the bubble stays opaque meanwhile, so
        // an animated sticker in it plays.
        runloop::RunLoop::main().asyncAfter(kBubbleStay, [weak] {
          if (!weak.lock()) return;
          ui::AnimationOptions options;
          options.curve = ui::AnimationCurve::easeOut;
          ui::animate(
              kBubbleFade, 0, options,
              [weak] {
                if (auto b = weak.lock()) b->setAlpha(0);
              },
              [weak](bool) {
                // The finished flag is ignored, so a fade-out that was cut short still takes the
                // bubble away.
                if (auto b = weak.lock()) b->removeFromSuperview();
              });
        });
      });
  return bubble;
}
}  // namespace

void MessageBubbleView::setupView() {
  // Touches pass to whatever lies under the bubble.
  setUserInteractionEnabled(false);
  background = ui::View::make<viewlayer::PokerImageView>();
  background->imageNamed(engine::SkinImages::chatBubble());
  background->setContentMode(ui::ContentMode::scaleToFill);
  label = ui::View::make<viewlayer::LabelText>();
  label->setFont(design::customFont(kTextFontSize));
  label->setTextColor(ui::Color::black());
  label->setNumberOfLines(0);
  label->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
  sticker = ui::View::make<viewlayer::PokerImageView>();
  sticker->setContentMode(ui::ContentMode::scaleAspectFit);
  addSubview(background);
  addSubview(label);
  addSubview(sticker);
  background->makeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview(); });
  // 8 on each side is the 16 that showMessageBubbleForPlayer adds to the measured text.
  label->makeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview().inset(8); });
  sticker->makeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview().inset(4); });
}

// Needs setupView to have run, as that creates the three children switched here.
void MessageBubbleView::showTextMessage(const std::string& text) {
  label->setText(text);
  label->setHidden(false);
  sticker->setHidden(true);
  background->setHidden(false);
}

void MessageBubbleView::showSticker(int emoticonId) {
  label->setHidden(true);
  background->setHidden(true);
  sticker->setHidden(false);
  loadSticker(sticker, emoticonId);
}

std::shared_ptr<MessageBubbleView> showMessageBubbleForPlayer(ui::View& container, ui::View& seat, int64_t playerID,
                                                              const std::string& text) {
  if (!inside(seat, container)) return nullptr;
  auto bubble = ui::View::make<MessageBubbleView>();
  bubble->showTextMessage(text);
  const ui::Size size = measure(text);
  // Rounded up so that a fraction of a point does not force another line: text of 52.3 by 14.2
  // gives a bubble of 69 by 31.
  return present(container, seat, playerID, bubble, {std::ceil(size.width) + 16, std::ceil(size.height) + 16});
}

std::shared_ptr<MessageBubbleView> showStickerForPlayer(ui::View& container, ui::View& seat, int64_t playerID,
                                                        int emoticonId) {
  if (!inside(seat, container)) return nullptr;
  auto bubble = ui::View::make<MessageBubbleView>();
  bubble->showSticker(emoticonId);
  return present(container, seat, playerID, bubble, {kStickerSide, kStickerSide});
}

}  // namespace chat
