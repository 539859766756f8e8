#include "platform/engine/CachedImages.h"

#include "platform/engine/SkinPieces.h"
#include "platform/engine/SkinImages.h"

namespace engine {

void CachedImages::loadCachedImages() { SkinPieces::applyChosenLook(); }

std::string CachedImages::defaultAvatar() { return SkinImages::named("defaultAvatar"); }

}  // namespace engine
