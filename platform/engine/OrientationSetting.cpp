#include "platform/engine/OrientationSetting.h"

#include "platform/engine/Skin.h"

namespace engine {

void setOrientation(foundation::Preferences& store) {
  store.set(kOrientationKey, static_cast<int64_t>(Skin::shared().orientation));
}

int storedOrientation(const foundation::Preferences& store) {
  return static_cast<int>(store.integer(kOrientationKey, 0));
}

}  // namespace engine
