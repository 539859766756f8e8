#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "lobby/LobbyChatModel.h"
#include "lobby/LobbyChatView.h"
#include "platform/engine/LobbyChatWire.h"
#include "platform/engine/LocalTransport.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/Socket.h"
#include "platform/engine/tests/support/FakeRoom.h"
#include "ui/testing/ComponentWindowTest.h"

namespace app {
namespace {

namespace p = engine::protocol;
namespace w = engine::protocol::lobbychat;
using engine::clean;
using foundation::Json;

Json line(const std::string& name, const std::string& text, int64_t player = 7) {
  return Json{{w::kName, name}, {w::kText, text}, {w::kPlayerId, player}, {w::kTime, 1.7e9}};
}

class LobbyChatTest : public testing::ComponentWindowTest {
 protected:
  LobbyChatTest() {
    engine::Socket::shared().resetForTesting();
    engine::Socket::shared().setTransport(std::make_shared<engine::LocalTransport>(room));
    engine::Socket::shared().connect();
    advance(1.0);
    view = place(ui::View::make<LobbyChatView>(), {0, 0, 320, 400});
    view->bind(chat);
  }
  ~LobbyChatTest() override { engine::Socket::shared().resetForTesting(); }

  void type(const std::string& text) {
    view->inputField->setText(text);
    view->sendTyped();
    advance(1.0);
  }

  std::shared_ptr<engine::testing::FakeRoom> room = std::make_shared<engine::testing::FakeRoom>();
  std::shared_ptr<LobbyChatModel> chat = std::make_shared<LobbyChatModel>();
  std::shared_ptr<LobbyChatView> view;
};

TEST_F(LobbyChatTest, TheRoomsLinesShowOldestFirstAndNewOnesJoinAtTheBottom) {
  EXPECT_EQ(view->messagesLabel->text(), clean("LABEL.NOCHATMESSAGES"));
  room->answers[p::kLobbyChat] = Json{
      {w::kMessages, Json::array({line("ann", "hi"), line("bob", "gl all", 0), Json{{w::kName, "x"}}, Json("junk")})}};
  chat->start();
  advance(1.0);
  EXPECT_EQ(view->messagesLabel->text(), "ann: hi\nbob: gl all");  // lines without a text are left out
  room->push(w::kMessage, line("cid", "evening"));
  advance(1.0);
  EXPECT_EQ(view->messagesLabel->text(), "ann: hi\nbob: gl all\ncid: evening");
  // Stopped, the lobby hears no more pushes.
  chat->stop();
  room->push(w::kMessage, line("dan", "late"));
  advance(1.0);
  EXPECT_EQ(chat->lines().size(), 3u);
}

TEST_F(LobbyChatTest, OnlyTheNewestLinesAreKeptAndShown) {
  chat->start();
  advance(1.0);
  for (std::size_t i = 0; i < LobbyChatModel::kKept + 3; ++i) room->push(w::kMessage, line("p", std::to_string(i)));
  advance(1.0);
  ASSERT_EQ(chat->lines().size(), LobbyChatModel::kKept);
  EXPECT_EQ(chat->lines().front().text, "3");
  const std::string& shown = view->messagesLabel->text();
  EXPECT_EQ(static_cast<std::size_t>(std::count(shown.begin(), shown.end(), '\n')) + 1, LobbyChatView::kShownLines);
  EXPECT_TRUE(shown.ends_with("p: " + std::to_string(LobbyChatModel::kKept + 2)));
}

TEST_F(LobbyChatTest, ALineGoesToTheRoomAndARefusedOneComesBackWithTheReason) {
  type("hello room");
  auto sent = room->sent(w::kSend);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].payload[w::kText], "hello room");
  EXPECT_EQ(view->inputField->text(), "");
  EXPECT_EQ(view->errorLabel->text(), "");

  struct Case {
    const char* code;
    const char* key;
  };
  const Case cases[] = {{p::error::kChatTooFast, "TEXT.CHAT_TOO_FAST"},
                        {p::error::kChatTooLong, "LOBBYCHAT.TOO_LONG"},
                        {p::error::kNotLoggedIn, "TEXT.CHAT_NOT_SENT"}};
  for (const auto& c : cases) {
    room->refusals[w::kSend] = c.code;
    type("again");
    EXPECT_EQ(view->inputField->text(), "again") << c.code;  // nothing the player wrote is lost
    EXPECT_EQ(view->errorLabel->text(), clean(c.key)) << c.code;
    view->inputField->setText("");
  }
  // Blank lines are not sent at all.
  const auto before = room->sent(w::kSend).size();
  type("   ");
  type("");
  EXPECT_EQ(room->sent(w::kSend).size(), before);
}

// The lines read from the bottom, next to the field: a few sit just above it, not in the
// middle; more than fit leave out the oldest.
TEST_F(LobbyChatTest, TheLinesSitAboveTheFieldAndTheNewestAlwaysShow) {
  chat->start();
  advance(1.0);
  room->push(w::kMessage, line("ann", "hi"));
  advance(1.0);
  window->layoutIfNeeded();
  const ui::Rect few = view->messagesLabel->frame();
  const double areaBottom = view->errorLabel->frame().minY() - 4;
  EXPECT_DOUBLE_EQ(few.maxY(), areaBottom);
  EXPECT_LT(few.height(), 40) << "one line high, at the bottom";

  for (int i = 0; i < 30; ++i) room->push(w::kMessage, line("p", "line " + std::to_string(i)));
  advance(1.0);
  window->layoutIfNeeded();
  const ui::Rect many = view->messagesLabel->frame();
  EXPECT_DOUBLE_EQ(many.maxY(), areaBottom);
  EXPECT_GE(many.minY(), view->headerView->frame().maxY() + 8) << "no higher than the header";
  const std::string& shown = view->messagesLabel->text();
  EXPECT_TRUE(shown.ends_with("p: line 29"));
  EXPECT_EQ(shown.find("ann: hi"), std::string::npos) << "the oldest gave way";
}

TEST_F(LobbyChatTest, AStripThatIsOnlyItsHeaderWhileClosedShowsItsBodyWhenOpened) {
  view->setBodyShownWhenClosed(false);
  EXPECT_TRUE(view->inputField->isHidden());
  EXPECT_TRUE(view->messagesLabel->isHidden());
  view->toggle();
  EXPECT_FALSE(view->inputField->isHidden());
  EXPECT_FALSE(view->messagesLabel->isHidden());
  view->toggle();
  EXPECT_TRUE(view->inputField->isHidden());
  view->setBodyShownWhenClosed(true);
  EXPECT_FALSE(view->inputField->isHidden());
}

}  // namespace
}  // namespace app
