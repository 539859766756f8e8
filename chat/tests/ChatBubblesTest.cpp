#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/table/ChatShowing.h"
#include "chat/table/MessageBubbles.h"
#include "chat/table/TableChatMaker.h"
#include "chat/tests/support/ChatTableFixture.h"
#include "platform/engine/SoundManager.h"

namespace chat {
namespace {

using engine::EmoticonMuteState;
using engine::TableChatMessage;

class ChatBubblesTest : public testing::ChatTableTest {
 protected:
  ChatBubblesTest() {
    place(container, {0, 0, 800, 600});
    felt->setFrame({0, 0, 800, 600});
    container->addSubview(felt);
    left->setFrame({100, 300, 80, 80});    // centre x 140: the left half
    right->setFrame({600, 300, 80, 80});   // centre x 640
    middle->setFrame({360, 100, 80, 80});  // centre x 400: exactly the middle
    for (auto& seat : {left, right, middle}) felt->addSubview(seat);
    window->layoutIfNeeded();
  }
  std::vector<std::shared_ptr<MessageBubbleView>> bubbles() const {
    std::vector<std::shared_ptr<MessageBubbleView>> out;
    for (const auto& v : container->subviews())
      if (auto b = std::dynamic_pointer_cast<MessageBubbleView>(v)) out.push_back(b);
    return out;
  }
  std::shared_ptr<ui::View> container = ui::View::make<ui::View>();
  std::shared_ptr<ui::View> felt = ui::View::make<ui::View>();
  std::shared_ptr<ui::View> left = ui::View::make<ui::View>(), right = ui::View::make<ui::View>(),
                            middle = ui::View::make<ui::View>();
};

TEST_F(ChatBubblesTest, ANewerLineReplacesThePlayersBubbleAtOnce) {
  auto first = showMessageBubbleForPlayer(*container, *left, 501, "hi");
  advance(1.0);
  auto second = showMessageBubbleForPlayer(*container, *left, 501, "again");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->superview(), nullptr);
  ASSERT_EQ(bubbles().size(), 1u);
  EXPECT_EQ(bubbles()[0], second);
  EXPECT_EQ(second->label->text(), "again");
  EXPECT_EQ(second->tag(), 501 + kBubbleTagBase);
  // Another player's bubble, a second later, stands beside its own seat and does not touch it.
  advance(1.0);
  auto other = showMessageBubbleForPlayer(*container, *right, 504, "yo");
  EXPECT_EQ(bubbles().size(), 2u);
  EXPECT_EQ(second->superview(), container.get());
  // Faded in, kept two seconds, faded out and gone: about 2.6 s from its start.
  advance(kBubbleFade + kBubbleStay + kBubbleFade - 1.0 + 0.05);
  EXPECT_EQ(second->superview(), nullptr);
  EXPECT_EQ(other->superview(), container.get());
  advance(1.0);
  EXPECT_TRUE(bubbles().empty());
}

TEST_F(ChatBubblesTest, TheBubbleGrowsAwayFromTheSeatsSideAndWrapsAt140) {
  struct Case {
    const char* name;
    std::shared_ptr<ui::View> seat;
    bool growsRight;
  };
  const std::string longText(60, 'w');
  const Case cases[] = {
      {"left half", left, true}, {"right half", right, false}, {"the middle counts as right", middle, false}};
  int64_t player = 600;
  for (const auto& c : cases) {
    auto b = showMessageBubbleForPlayer(*container, *c.seat, ++player, longText + " " + longText);
    ASSERT_TRUE(b) << c.name;
    const ui::Rect seat = c.seat->frame(), frame = b->frame();
    EXPECT_EQ(frame.maxY(), seat.midY()) << c.name;
    EXPECT_EQ(c.growsRight ? frame.minX() : frame.maxX(), seat.midX()) << c.name;
    EXPECT_LE(frame.width(), kBubbleMaxTextWidth + 16) << c.name;
    EXPECT_GT(frame.height(), 40) << c.name;  // wrapped onto several lines
  }
  // A seat that is not on this felt gets no bubble.
  auto stray = ui::View::make<ui::View>();
  EXPECT_EQ(showMessageBubbleForPlayer(*container, *stray, 1, "x"), nullptr);
}

TEST_F(ChatBubblesTest, TheMuteSettingsDecideWhatALineShows) {
  const TableChatMessage text{501, "hi", std::nullopt, "Ana"}, sticker{501, "", 1, "Ana"},
      bubble{501, "Nice hand!", 101, "Ana"}, unknown{501, "?", 77, "Ana"};
  const auto S = EmoticonMuteState::shown, M = EmoticonMuteState::muted, H = EmoticonMuteState::hidden;
  struct Case {
    const char* name;
    TableChatMessage line;
    EmoticonMuteState gif, text;
    bool senderMuted;
    LineShowing showing;  // bubble, sticker, sound
  };
  const Case cases[] = {
      {"a line", text, H, H, false, {true, false, false}},
      {"a line of a muted player", text, S, S, true, {}},
      {"a sticker", sticker, S, H, false, {false, true, true}},
      {"a muted sticker", sticker, M, S, false, {false, true, false}},
      {"a hidden sticker", sticker, H, S, false, {}},
      {"a bubble", bubble, H, S, false, {true, false, true}},
      {"a muted bubble", bubble, S, M, false, {true, false, false}},
      {"a hidden bubble", bubble, S, H, false, {}},
      {"a sticker of a muted player", sticker, S, S, true, {}},
      {"an emoticon the session does not know", unknown, S, S, false, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(showingFor(c.line, c.gif, c.text, c.senderMuted), c.showing) << c.name;
}

TEST_F(ChatBubblesTest, TheTableSeesOnlyWhatTheSettingsLetThrough) {
  TableChatMaker maker;
  auto prefs = engine::EnginePreferences::standard();
  prefs.setEmoticonTextMuteState(EmoticonMuteState::hidden);
  maker.showChatLine(*container, *left, {501, "Nice hand!", 101, "Ana"}, false);
  EXPECT_TRUE(bubbles().empty());
  prefs.setEmoticonGifMuteState(EmoticonMuteState::muted);
  maker.showChatLine(*container, *right, {504, "", 1, "Bo"}, false);
  ASSERT_EQ(bubbles().size(), 1u);
  EXPECT_FALSE(bubbles()[0]->sticker->isHidden());
  EXPECT_TRUE(engine::SoundManager::shared().played().empty());  // muted: no sound
  prefs.setEmoticonGifMuteState(EmoticonMuteState::shown);
  maker.showChatLine(*container, *right, {504, "", 2, "Bo"}, false);
  EXPECT_EQ(bubbles().size(), 1u);  // Bo's second replaces the first
  EXPECT_EQ(engine::SoundManager::shared().played().size(), 1u);
}

}  // namespace
}  // namespace chat
