/*
 * Tests the lobby chat by asking it directly, with no socket between. Requests go in through
 * answer(), which returns a result to the sender, while accepted lines come out through a callback
 * that the fixture collects in a list. The tests compare the two with the history a later reader
 * gets, for players' lines, refused lines and the bots' own chatter. The virtual clock drives the
 * time stamps, the rate window and the bots' pauses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/LobbyChatWire.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/room/LobbyChat.h"
#include "platform/runloop/testing/VirtualTimeTest.h"

namespace engine::room {
namespace {

namespace p = protocol;
namespace w = protocol::lobbychat;
using foundation::Json;

class RoomLobbyChatTest : public runloop::testing::VirtualTimeTest {
 protected:
  std::vector<RoomEvent> pushed;
  // The callback appends to the list of pushed events, so that list is declared first and outlives
  // the chat.
  LobbyChat chat{runloop::RunLoop::main(), 5, 1.7e9, [this](RoomEvent e) { pushed.push_back(std::move(e)); }};

  RoomAnswer say(std::optional<std::int64_t> account, const std::string& text) {
    return chat.answer(account, "ann", w::kSend, Json{{w::kText, text}});
  }
  std::vector<std::string> history() {
    std::vector<std::string> out;
    auto a = chat.answer(1, "ann", p::kLobbyChat, Json::object());
    EXPECT_TRUE(a.ok());
    for (const auto& line : a.payload[w::kMessages]) out.push_back(line[w::kText].get<std::string>());
    return out;
  }
  // Bots' lines carry player id 0. Counting the others keeps a test exact even when a bot speaks
  // while the clock is advanced.
  std::size_t playerLines() const {
    std::size_t n = 0;
    for (const auto& e : pushed) n += e.payload[w::kPlayerId].get<std::int64_t>() != 0;
    return n;
  }
};

TEST_F(RoomLobbyChatTest, APlayersLineGoesToEveryoneAndStaysForLaterComers) {
  // Moves the clock off zero, so the time stamp checked below proves that elapsed seconds are
  // added to the starting wall clock.
  advance(3);
  auto a = say(42, "hello lobby");
  ASSERT_TRUE(a.ok()) << a.error;
  ASSERT_EQ(pushed.size(), 1u);
  EXPECT_EQ(pushed[0].name, w::kMessage);
  EXPECT_EQ(pushed[0].payload[w::kName], "ann");
  EXPECT_EQ(pushed[0].payload[w::kText], "hello lobby");
  EXPECT_EQ(pushed[0].payload[w::kPlayerId], 42);
  EXPECT_DOUBLE_EQ(pushed[0].payload[w::kTime].get<double>(), 1.7e9 + 3);
  EXPECT_EQ(history(), std::vector<std::string>{"hello lobby"});
}

TEST_F(RoomLobbyChatTest, TheTablesGateHoldsInTheLobbyAndARefusedLineGoesNowhere) {
  struct Case {
    const char* what;
    std::optional<std::int64_t> account;
    Json payload;
    const char* refusal;
  };
  const Case cases[] = {
      {"not signed in", std::nullopt, Json{{w::kText, "hi"}}, p::error::kNotLoggedIn},
      {"too long", 1, Json{{w::kText, std::string(ChatGate::kMaxLength + 1, 'a')}}, p::error::kChatTooLong},
      {"blank", 1, Json{{w::kText, "   "}}, p::error::kBadPayload},
      {"not UTF-8", 1, Json{{w::kText, "ab\xc3"}}, p::error::kBadPayload},
      {"no text", 1, Json::object(), p::error::kBadPayload},
      {"text not a string", 1, Json{{w::kText, 7}}, p::error::kBadPayload},
  };
  for (const auto& c : cases) {
    auto a = chat.answer(c.account, "ann", w::kSend, c.payload);
    EXPECT_EQ(a.error, c.refusal) << c.what;
  }
  // Reading the history needs a signed-in account too, not just speaking.
  EXPECT_FALSE(chat.answer(std::nullopt, "", p::kLobbyChat, Json::object()).ok());
  EXPECT_TRUE(pushed.empty());
  EXPECT_TRUE(history().empty());

  // The rate is counted per player: a fourth line within the window is refused, another
  // player's is not, and after the window the first may speak again.
  for (int i = 0; i < ChatGate::kLinesPerWindow; ++i) EXPECT_TRUE(say(1, "line").ok());
  EXPECT_EQ(say(1, "one more").error, p::error::kChatTooFast);
  EXPECT_TRUE(say(2, "me too").ok());
  advance(ChatGate::kWindowSeconds + 0.1);
  EXPECT_TRUE(say(1, "again").ok());
  // Player 1's full window, player 2's line and player 1's line after the wait: the window's count
  // plus two. The refused line was not pushed.
  EXPECT_EQ(playerLines(), static_cast<std::size_t>(ChatGate::kLinesPerWindow) + 2);
}

TEST_F(RoomLobbyChatTest, OnlyTheNewestLinesAreKept) {
  for (std::size_t i = 0; i < LobbyChat::kKept + 5; ++i) {
    // A new account for each line keeps the per-player rate limit out of the way.
    ASSERT_TRUE(
        chat.answer(static_cast<std::int64_t>(100 + i), "p", w::kSend, Json{{w::kText, std::to_string(i)}}).ok());
  }
  auto lines = history();
  ASSERT_EQ(lines.size(), LobbyChat::kKept);
  // Lines are numbered from 0 and five more are sent than are kept, so 0 to 4 drop out and 5 is
  // the oldest left.
  EXPECT_EQ(lines.front(), "5");
  EXPECT_EQ(lines.back(), std::to_string(LobbyChat::kKept + 4));
}

TEST_F(RoomLobbyChatTest, BotsSpeakNowAndThenOnTheRoomsClock) {
  advance(LobbyChat::kBotPauseMin - 0.1);
  EXPECT_TRUE(pushed.empty());
  advance(LobbyChat::kBotPauseMax * 20);
  // One line a pause at most (stickers are left out): some lines, never more than one a pause.
  EXPECT_GE(pushed.size(), 5u);
  // If every pause were the shortest possible, this is how many would fit into the time advanced,
  // plus one for a pause already running.
  EXPECT_LE(pushed.size(), static_cast<std::size_t>(LobbyChat::kBotPauseMax * 20 / LobbyChat::kBotPauseMin) + 1);
  for (const auto& e : pushed) {
    EXPECT_EQ(e.payload[w::kPlayerId], 0);
    EXPECT_FALSE(e.payload[w::kName].get<std::string>().empty());
    EXPECT_FALSE(e.payload[w::kText].get<std::string>().empty());
  }
}

}  // namespace
}  // namespace engine::room
