// The room's picture server reaches the client as the settings' resource base URL.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/engine/LocalRoom.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Skin.h"
#include "platform/engine/room/SecureRandom.h"
#include "platform/engine/room/ServerInfo.h"
#include "platform/foundation/Preferences.h"
#include "platform/runloop/testing/VirtualTimeTest.h"

namespace engine {
namespace {

class PictureServerTest : public runloop::testing::VirtualTimeTest {};

TEST_F(PictureServerTest, TheRoomsSettingsCarryThePictureAddressToTheSkin) {
  room::RoomConfig config;
  config.cashTables = config.sitAndGos = config.tournaments = config.spinAndGos = 1;
  auto local = LocalRoom::start(config);
  ASSERT_TRUE(local->pictures());
  const std::string base = local->pictures()->baseURL();
  EXPECT_EQ(base.rfind("http://127.0.0.1:", 0), 0u) << base;
  EXPECT_EQ(base.back(), '/');
  EXPECT_EQ(local->room()->config().resourceBaseURL, base);

  auto settings = local->room()->serverInfo().gameSettings();
  EXPECT_EQ(foundation::jsonString(settings, protocol::setting::kResourceBaseURL), base);
  Skin::shared().resourceBaseURL.clear();
  SessionManager::shared().setSetting(Setting::fromJson(settings));
  ASSERT_TRUE(SessionManager::shared().setting());
  EXPECT_EQ(SessionManager::shared().setting()->resourceBaseURL, base);
  EXPECT_EQ(Skin::shared().resourceBaseURL, base);
  Skin::shared().resourceBaseURL.clear();
}

std::string portOf(const room::PictureServer& server) {
  const std::string& base = server.baseURL();  // "http://127.0.0.1:<port>/"
  const auto colon = base.rfind(':');
  return base.substr(colon + 1, base.size() - colon - 2);
}

// A port asked for is the one listened at while it is free; a taken one, or one that is no port,
// gives a port the system picks rather than no server.
TEST(PictureServerPort, ListensAtThePortAskedForElseAtOneTheSystemPicks) {
  auto first = room::PictureServer::start();
  ASSERT_TRUE(first);
  const std::string taken = portOf(*first);
  auto beside = room::PictureServer::start(nullptr, std::stoi(taken));
  ASSERT_TRUE(beside);
  EXPECT_NE(portOf(*beside), taken);
  first.reset();
  auto again = room::PictureServer::start(nullptr, std::stoi(taken));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->baseURL(), "http://127.0.0.1:" + taken + "/");
  for (int notAPort : {-1, 65536, 70000}) {
    auto server = room::PictureServer::start(nullptr, notAPort);
    ASSERT_TRUE(server) << notAPort;
    EXPECT_NE(portOf(*server), "0") << notAPort;
  }
}

// The room's picture port comes from the preferences; values that are no port are ignored.
TEST_F(PictureServerTest, TheRoomListensAtThePicturePortOfItsPreferences) {
  const int freePort = [] {
    auto probe = room::PictureServer::start();
    return std::stoi(portOf(*probe));
  }();
  struct Case {
    std::optional<int64_t> preference;
    int port;  // the room's config
  };
  const Case cases[] = {{std::nullopt, 0}, {0, 0}, {-5, 0}, {65536, 0}, {freePort, freePort}};
  const auto dir = std::filesystem::temp_directory_path() / ("picture-port-" + room::SecureRandom::hex(4));
  for (const auto& c : cases) {
    std::filesystem::remove_all(dir);
    foundation::Preferences prefs(dir.string());
    if (c.preference) prefs.set("room.picture_port", *c.preference);
    room::RoomConfig config = room::RoomConfig::fromSettings(&prefs);
    EXPECT_EQ(config.picturePort, c.port);
    if (c.port == 0) continue;
    config.cashTables = config.sitAndGos = config.tournaments = config.spinAndGos = 1;
    auto local = LocalRoom::start(config);
    EXPECT_EQ(local->room()->config().resourceBaseURL, "http://127.0.0.1:" + std::to_string(c.port) + "/");
  }
  std::filesystem::remove_all(dir);
}

TEST(PictureServerPictures, AvatarsAreDeterministicPNGs) {
  const auto a = room::PictureServer::avatarPNG(5, 64), b = room::PictureServer::avatarPNG(5, 64);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, room::PictureServer::avatarPNG(6, 64));
  EXPECT_EQ(a.compare(0, 8, "\x89PNG\r\n\x1a\n", 8), 0);
}

}  // namespace
}  // namespace engine
