#pragma once
// What every loader of the image-loading module shares: one picture cache for the process and
// the network manager.

#include <memory>

#include "ui/CachedAsyncImage/ImageCacheProtocol.h"
#include "ui/CachedAsyncImage/NetworkManager.h"

namespace app::cachedasyncimage {

class FeatureStorage {
 public:
  static FeatureStorage& shared();
  std::shared_ptr<ImageCacheProtocol> imageCache = std::make_shared<TemporaryImageCache>();
  std::shared_ptr<NetworkProtocol> network = std::make_shared<NetworkManager>();
};

}  // namespace app::cachedasyncimage
