#include "ui/CachedAsyncImage/ImageCacheProtocol.h"

namespace app::cachedasyncimage {

ui::ImagePtr TemporaryImageCache::get(const std::string& url) const {
  std::lock_guard lock(mutex_);
  return cache_->image(url);
}

void TemporaryImageCache::set(const std::string& url, ui::ImagePtr image) {
  std::lock_guard lock(mutex_);
  cache_->store(url, std::move(image));
}

void TemporaryImageCache::setLimits(std::size_t /*countLimit*/, std::size_t totalCostLimit) {
  std::lock_guard lock(mutex_);
  if (totalCostLimit > 0) cache_->setByteLimit(totalCostLimit);
}

void TemporaryImageCache::removeAll() {
  std::lock_guard lock(mutex_);
  cache_->clearMemory();
}

}  // namespace app::cachedasyncimage
