#pragma once
// The skin's pictures as the client draws them now.

#include <string>

namespace engine {

class CachedImages {
 public:
  // Takes up the look the player chose (theme or pieces, SkinPieces): the skin's
  // colours and table pictures change at once; views pick them up as they are drawn again.
  static void loadCachedImages();
  // The avatar shown where a player has none.
  static std::string defaultAvatar();
};

}  // namespace engine
