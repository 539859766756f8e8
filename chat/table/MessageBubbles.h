#pragma once
// Chat lines beside the seats: a speech bubble with the words fades in next to the sender's
// seat, stays two seconds, fades out and goes. A player has one bubble at a time (found by its
// tag, the player id plus kBubbleTagBase): a newer line replaces the one still on screen.
// Stickers show the same way, as the sticker's picture.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/View.h"
#include "platform/viewlayer/BaseView.h"
#include "platform/viewlayer/LabelText.h"
#include "platform/viewlayer/PokerImageView.h"

namespace chat {

class MessageBubbleView : public viewlayer::BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "MessageBubbleView"; }
  void setupView() override;
  void showTextMessage(const std::string& text);
  void showSticker(int emoticonId);
  std::shared_ptr<viewlayer::PokerImageView> background;
  std::shared_ptr<viewlayer::LabelText> label;
  std::shared_ptr<viewlayer::PokerImageView> sticker;
};

inline constexpr int kBubbleTagBase = 1971;
inline constexpr double kBubbleMaxTextWidth = 140;
inline constexpr double kBubbleFade = 0.3;
inline constexpr double kBubbleStay = 2.0;
inline constexpr double kStickerSide = 64;

// Shows text beside `seat` (a view inside `container`); the previous bubble of the player goes.
// Returns the bubble (null when the seat is not inside the container).
std::shared_ptr<MessageBubbleView> showMessageBubbleForPlayer(ui::View& container, ui::View& seat, int64_t playerID,
                                                              const std::string& text);
std::shared_ptr<MessageBubbleView> showStickerForPlayer(ui::View& container, ui::View& seat, int64_t playerID,
                                                        int emoticonId);

}  // namespace chat
