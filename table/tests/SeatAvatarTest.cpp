// A seat's avatar comes from the room's picture server: the address the seat builds from the
// resource base URL and the seat's avatar name is one the server answers.

#include <gtest/gtest.h>

#include "platform/engine/SessionManager.h"
#include "platform/engine/Skin.h"
#include "platform/engine/SkinImages.h"
#include "platform/engine/table/ActiveTableModel.h"
#include "platform/ui/Image.h"
#include "platform/ui/Window.h"
#include "table/seat/PokerPlayerCell.h"
#include "ui/testing/RemoteImageTest.h"

namespace app {
namespace {

// Points the seats' resource base URL at the base fixture's picture server, so a cell configured
// here loads its avatar over a real request.
class SeatAvatarTest : public testing::RemoteImageTest {
 protected:
  void SetUp() override {
    RemoteImageTest::SetUp();
    engine::Skin::shared().resourceBaseURL = server->baseURL();
    table->game.emplace(7);
    // The test writes to seat index 2, so the seats must exist first.
    table->game->players.resize(10);
    window->setVisible(true);
  }
  void TearDown() override {
    // The skin is shared, and an address left in it would send later tests to this server.
    engine::Skin::shared().resourceBaseURL.clear();
    RemoteImageTest::TearDown();
  }

  std::shared_ptr<ui::Window> window = ui::View::make<ui::Window>(foundation::Size{400, 300});
  std::shared_ptr<engine::ActiveTableModel> table = std::make_shared<engine::ActiveTableModel>(7);
};

TEST_F(SeatAvatarTest, TheSeatShowsThePictureTheRoomServesForItsAvatarName) {
  // Held to compare with the picture shown at the end, where equality means the placeholder
  // stayed.
  const auto placeholder = ui::Image::named(engine::SkinImages::named("defaultAvatar"));
  struct Case {
    const char* avatarName;
    const char* path;  // what the server is asked for
    bool shown;        // the room's picture replaces the placeholder
  } cases[] = {
      {"avatar_03", "/avatar/avatar_03", true},
      {"avatar_12", "/avatar/avatar_12", true},
      {"nobody_has_this", "/avatar/nobody_has_this", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.avatarName);
    engine::Player p;
    p.id = 9;
    p.name = "Alice";
    p.status = engine::PlayerStatus::playing;
    p.avatarName = c.avatarName;
    table->game->players[2] = p;
    auto cell = ui::View::make<PokerPlayerCell>(engine::CellPosition::p2);
    cell->setFrame({{150, 150}, {PokerPlayerCell::kWidth, PokerPlayerCell::kHeight}});
    cell->setIsLayoutRoot(true);
    window->addSubview(cell);
    // Read before configure, so a request made for an earlier row can't satisfy the wait.
    const std::size_t before = server->requestCount();
    cell->configure(table, p, false);
    EXPECT_EQ(cell->avatarSource(), server->baseURL() + "avatar/" + c.avatarName);
    // Both halves are needed: no load is running before the request goes out either, so the count
    // has to rise first.
    ASSERT_TRUE(pumpUntil([&] { return server->requestCount() > before && manager->runningLoads() == 0; }));
    EXPECT_EQ(server->requestCount(c.path), 1u);
    auto shown = cell->avatarCircle->imageView->image();
    // An avatar the server doesn't have still leaves an image, the placeholder, never an empty
    // circle.
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown != placeholder, c.shown);
    if (c.shown) {
      EXPECT_GT(shown->size().width, 0);
    }
    cell->removeFromSuperview();
  }
}

}  // namespace
}  // namespace app
