// The room's picture server reaches the client as the settings' resource base URL.

#include <gtest/gtest.h>

#include "platform/engine/LocalRoom.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Skin.h"
#include "platform/engine/room/ServerInfo.h"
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

TEST(PictureServerPictures, AvatarsAreDeterministicPNGs) {
  const auto a = room::PictureServer::avatarPNG(5, 64), b = room::PictureServer::avatarPNG(5, 64);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, room::PictureServer::avatarPNG(6, 64));
  EXPECT_EQ(a.compare(0, 8, "\x89PNG\r\n\x1a\n", 8), 0);
}

}  // namespace
}  // namespace engine
