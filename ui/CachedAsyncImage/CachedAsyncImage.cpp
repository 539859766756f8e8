#include "ui/CachedAsyncImage/CachedAsyncImage.h"

#include <cmath>
#include <memory>

#include "platform/declarative/Observation.h"
#include "platform/declarative/State.h"
#include "ui/CachedAsyncImage/FeatureStorage.h"
#include "ui/CachedAsyncImage/ImageLoader.h"

namespace app {

using namespace declarative;
using cachedasyncimage::FeatureStorage;
using cachedasyncimage::ImageLoader;

std::string cachedAsyncImagePercent(double fraction) {
  if (!std::isfinite(fraction)) return "0";
  return std::to_string(static_cast<long long>(std::trunc(std::clamp(fraction, 0.0, 1.0) * 100)));
}

Node CachedAsyncImage(std::string url, CachedAsyncImagePlaceholder placeholder, CachedAsyncImageContent image,
                      CachedAsyncImageError error) {
  return Component([url = std::move(url), placeholder = std::move(placeholder), image = std::move(image),
                    error = std::move(error)] {
    // The view's own loader: made on the first evaluation, kept for the view's life.
    auto holder = useState(std::shared_ptr<ImageLoader>());
    if (!holder.get()) {
      auto& storage = FeatureStorage::shared();
      const_cast<std::shared_ptr<ImageLoader>&>(holder.get()) =
          ImageLoader::create(storage.imageCache, storage.network);
    }
    std::shared_ptr<ImageLoader> loader = holder.get();
    const ImageLoader::State& state = observe(loader->state);
    Node content;
    if (std::holds_alternative<ImageLoader::Idle>(state)) {
      content = Node(ui::Color::clear()).onAppear([loader, url] { loader->load(url); });
    } else if (auto* loading = std::get_if<ImageLoader::Loading>(&state)) {
      if (placeholder) content = placeholder(cachedAsyncImagePercent(loading->fraction));
    } else if (auto* loaded = std::get_if<ImageLoader::Loaded>(&state)) {
      if (image) content = image(loaded->image);
    } else if (auto* failed = std::get_if<ImageLoader::Failed>(&state)) {
      if (error) content = error(failed->message, [loader, url] { loader->load(url); });
    }
    return VStack({content}).onChange(
        url, std::function<void(const std::string&)>([loader](const std::string& newUrl) { loader->load(newUrl); }));
  });
}

}  // namespace app
