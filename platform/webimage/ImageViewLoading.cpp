#include "platform/webimage/ImageViewLoading.h"

#include <unordered_map>

#include "platform/ui/ImageView.h"

namespace webimage {

namespace {
// The load under way per view; an entry outlives its view only until that load ends.
std::unordered_map<const ui::ImageView*, std::pair<std::uint64_t, runloop::Cancellable>>& loads() {
  static std::unordered_map<const ui::ImageView*, std::pair<std::uint64_t, runloop::Cancellable>> map;
  return map;
}
std::uint64_t nextLoad = 0;
}  // namespace

void cancelImageLoad(const ui::ImageView& view) {
  auto it = loads().find(&view);
  if (it == loads().end()) return;
  auto handle = it->second.second;
  loads().erase(it);
  handle.cancel();
}

void setImage(const std::shared_ptr<ui::ImageView>& view, std::optional<std::string> url, ui::ImagePtr placeholder,
              ImageOptions options, ImageContext context, ImageManager::Completion completion, ImageManager& manager) {
  if (!view) return;
  cancelImageLoad(*view);
  view->setImage(std::move(placeholder));
  const ui::ImageView* key = view.get();
  const std::uint64_t id = ++nextLoad;
  auto done = std::make_shared<bool>(false);
  std::weak_ptr<ui::ImageView> weak = view;
  auto handle = manager.loadImage(std::move(url), options, std::move(context),
                                  [weak, key, id, done, completion](const LoadResult& result) {
                                    *done = true;
                                    if (auto it = loads().find(key); it != loads().end() && it->second.first == id)
                                      loads().erase(it);
                                    auto view = weak.lock();
                                    if (!view) return;
                                    if (result.image) view->setImage(result.image);
                                    if (completion) completion(result);
                                  });
  // A memory hit has completed inside the call.
  if (!*done) loads()[key] = {id, handle};
}

}  // namespace webimage
