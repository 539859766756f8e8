#pragma once
// A window of pictures loaded by address from the room's picture server: remote image views
// (loaded, loading, failed with the retry button), thumbnails, and the declarative image
// module's placeholder, picture and error with retry. For the tour and for developers.

#include <memory>

#include "platform/engine/room/PictureServer.h"
#include "platform/ui/Window.h"

namespace app {

// Set the server's behaviours first: the addresses shown are avatars 1 to 3 and 11 to 15,
// banners 1 to 3.
std::shared_ptr<ui::Window> makeImagesGalleryWindow(const engine::room::PictureServer& server,
                                                    foundation::Size size = {1000, 640});

}  // namespace app
