#include "app/tour/ImagesTour.h"

#include <filesystem>

#include "app/gallery/ImagesGallery.h"
#include "app/tour/PrivateStores.h"
#include "platform/engine/room/PictureServer.h"
#include "platform/foundation/Log.h"
#include "platform/net/testing/MainContextPump.h"
#include "platform/runloop/RunLoop.h"
#include "platform/webimage/ImageManager.h"
#include "ui/CachedAsyncImage/FeatureStorage.h"

namespace app {

namespace {
// The window's title names the server's address, port and all: the server listens at this port,
// so the picture comes out the same on every run (a taken port gives another, logged).
constexpr int kTourPicturePort = 47312;
}  // namespace

bool tourImages(const TourShot& shoot) {
  using engine::room::PictureServer;
  auto& loop = runloop::RunLoop::main();
  net::testing::MainContextPump pump;
  auto server = PictureServer::start(nullptr, kTourPicturePort);
  if (!server) return false;
  const auto cacheDir = tour::makeRunFolder("zarvo-tour-images");
  if (cacheDir.empty()) return false;
  webimage::ImageManager::Config config;
  config.diskDirectory = cacheDir.string();
  auto manager = webimage::ImageManager::create(config);
  webimage::ImageManager::setShared(manager);
  cachedasyncimage::FeatureStorage::shared().imageCache->removeAll();

  server->setBehaviour(PictureServer::Behaviour::hold, "/avatars/2.png");
  server->setBehaviour(PictureServer::Behaviour::fail, "/avatars/3.png");
  server->setBehaviour(PictureServer::Behaviour::hold, "/banners/2.png");
  server->setBehaviour(PictureServer::Behaviour::notAnImage, "/banners/3.png");

  bool ok = true;
  {
    auto window = makeImagesGalleryWindow(*server);
    window->setVisible(true);
    window->layoutPass();
    // Everything not held has arrived or failed when only the two held loads remain.
    const bool settled = pump.until([&] {
      window->layoutPass();
      return server->heldCount() == 2 && manager->runningLoads() == 1 && server->requestCount() >= 11;
    });
    if (!settled) foundation::logError("tour", "the pictures did not arrive");
    for (int i = 0; i < 5; ++i) pump.turn();
    loop.advance(0.35);  // spinners a few steps on
    window->layoutPass();
    ok = settled && shoot(*window, "components-images");
    server->releaseHeld();
    pump.until([&] { return manager->runningLoads() == 0; }, 2);
  }
  webimage::ImageManager::setShared(nullptr);
  manager.reset();
  server.reset();
  std::filesystem::remove_all(cacheDir);
  return ok;
}

}  // namespace app
