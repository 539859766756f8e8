#pragma once
// A sticker's picture wherever the chat shows one (the picker, the seat, the text chat): the
// frames the client holds for it played in a loop on the run loop's clock, its still picture
// when it has no frames, or its remote address through the image loader.

#include <memory>

#include "platform/ui/Image.h"
#include "platform/viewlayer/PokerImageView.h"

namespace chat {

// One round of a sticker's frames.
inline constexpr double kStickerLoopSeconds = 1.2;

// The local picture of a sticker, animated when it has frames; null when the client has no
// local file of it.
ui::ImagePtr stickerPicture(int emoticonId);
// Shows the sticker in `view`; a sticker the client knows nothing of leaves the view as it is.
void loadSticker(const std::shared_ptr<viewlayer::PokerImageView>& view, int emoticonId);

}  // namespace chat
