#include "ui/CachedAsyncImage/FeatureStorage.h"

namespace app::cachedasyncimage {

FeatureStorage& FeatureStorage::shared() {
  static FeatureStorage* storage = new FeatureStorage();  // for the whole process
  return *storage;
}

}  // namespace app::cachedasyncimage
