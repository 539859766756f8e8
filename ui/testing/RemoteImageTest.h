#pragma once
// A test against the room's real picture server on 127.0.0.1, on virtual time: the shared
// remote-image loader gets a disk cache of its own in a fresh folder, and pump turns the GLib
// context the downloads run on together with the run loop. Test binaries only.

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/engine/room/PictureServer.h"
#include "platform/net/testing/MainContextPump.h"
#include "platform/runloop/testing/VirtualTimeTest.h"
#include "platform/webimage/ImageManager.h"

namespace app::testing {

class RemoteImageTest : public runloop::testing::VirtualTimeTest {
 protected:
  void SetUp() override {
    static int serial = 0;
    cacheDir = std::filesystem::temp_directory_path() /
               ("zarvo-image-test-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    std::filesystem::remove_all(cacheDir);
    server = engine::room::PictureServer::start();
    ASSERT_TRUE(server);
    makeManager();
  }
  void TearDown() override {
    webimage::ImageManager::setShared(nullptr);
    manager.reset();
    server.reset();
    std::filesystem::remove_all(cacheDir);
  }
  // A loader over the test's cache folder, installed as the shared one.
  void makeManager(std::size_t memoryBytes = 64u * 1024u * 1024u) {
    webimage::ImageManager::Config config;
    config.diskDirectory = cacheDir.string();
    config.memoryBytes = memoryBytes;
    config.timeout = kTimeout;
    manager = webimage::ImageManager::create(config);
    webimage::ImageManager::setShared(manager);
  }
  bool pumpUntil(const std::function<bool()>& done) { return pump.until(done); }

  static constexpr double kTimeout = 20;
  net::testing::MainContextPump pump;
  std::filesystem::path cacheDir;
  std::unique_ptr<engine::room::PictureServer> server;
  std::shared_ptr<webimage::ImageManager> manager;
};

}  // namespace app::testing
