/*
 * Finds the picture for an emoticon id, preferring local frames, then the local still, then the
 * remote address. stickerPicture handles local files alone, and loadSticker turns to the network
 * when that yields nothing.
 */
#include "chat/table/StickerPicture.h"

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/EmoticonProviderImpl.h"
#include "ui/RemoteImageView.h"

namespace chat {

namespace {
constexpr std::string_view kFileScheme = "file://";

bool isFile(const std::string& url) { return url.rfind(kFileScheme, 0) == 0; }
ui::ImagePtr fromFileURL(const std::string& url) { return ui::Image::fromFile(url.substr(kFileScheme.size())); }
}  // namespace

ui::ImagePtr stickerPicture(int emoticonId) {
  auto local = engine::EmoticonProviderImpl::get(emoticonId);
  if (!local) return nullptr;
  std::vector<ui::ImagePtr> frames;
  for (const auto& url : local->frameURLs)
    if (isFile(url))
      if (auto frame = fromFileURL(url)) frames.push_back(std::move(frame));
  // Frames that failed to load were skipped above; a single remaining one makes no loop, so the
  // still picture is tried instead.
  if (frames.size() > 1) return ui::Image::animated(std::move(frames), kStickerLoopSeconds);
  if (local->imageURL && isFile(*local->imageURL)) return fromFileURL(*local->imageURL);
  return nullptr;
}

void loadSticker(const std::shared_ptr<viewlayer::PokerImageView>& view, int emoticonId) {
  if (auto picture = stickerPicture(emoticonId)) {
    view->setImage(std::move(picture));
    return;
  }
  auto local = engine::EmoticonProviderImpl::get(emoticonId);
  // A local address that failed to load is not tried again here.
  if (local && local->imageURL && !isFile(*local->imageURL)) app::setImage(view, *local->imageURL);
}

}  // namespace chat
