#pragma once
// The image-loading module's keyed picture store, and its memory-only implementation. Safe
// from any thread: the loader writes it from its image-processing queue.

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

#include "platform/ui/Image.h"
#include "platform/webimage/MemoryImageCache.h"

namespace app::cachedasyncimage {

class ImageCacheProtocol {
 public:
  virtual ~ImageCacheProtocol() = default;
  virtual ui::ImagePtr get(const std::string& url) const = 0;
  // No image removes the entry.
  virtual void set(const std::string& url, ui::ImagePtr image) = 0;
  // countLimit is kept for callers of the platform's signature; the bound that holds is bytes.
  virtual void setLimits(std::size_t countLimit, std::size_t totalCostLimit) = 0;
  virtual void removeAll() = 0;
};

class TemporaryImageCache : public ImageCacheProtocol {
 public:
  // Without limits it keeps what memory allows: the platform cache's own bound.
  TemporaryImageCache() : cache_(std::make_shared<webimage::MemoryImageCache>()) {}
  ui::ImagePtr get(const std::string& url) const override;
  void set(const std::string& url, ui::ImagePtr image) override;
  void setLimits(std::size_t countLimit, std::size_t totalCostLimit) override;
  void removeAll() override;

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<webimage::MemoryImageCache> cache_;
};

}  // namespace app::cachedasyncimage
