#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "platform/engine/Localisation.h"
#include "platform/engine/Notification.h"
#include "platform/engine/ObservableClass.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Socket.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/UIMessageDisplayer.h"
#include "platform/engine/room/TableChat.h"
#include "platform/engine/table/ActiveTableModel.h"
#include "platform/engine/tests/support/RoomTableFixture.h"

namespace engine {
namespace {

namespace p = protocol;
using room::ChatGate;

// --- The gate, on its own ---

TEST(ChatGateTest, RefusesWhatTheRoomDoesNotTake) {
  const std::string longest(ChatGate::kMaxLength, 'a');
  std::string longestWide;  // 200 two-byte characters: counted as characters, not bytes
  for (std::size_t i = 0; i < ChatGate::kMaxLength; ++i) longestWide += "\xc3\xa4";
  struct Case {
    const char* name;
    std::string text;
    bool allowed;
    const char* refusal;  // nullptr: taken
  };
  const Case cases[] = {
      {"a line", "gl hf", true, nullptr},
      {"the longest line", longest, true, nullptr},
      {"the longest line of wide characters", longestWide, true, nullptr},
      {"one character too many", longest + "a", true, p::error::kChatTooLong},
      {"a table without chat", "gl hf", false, p::error::kChatNotAllowed},
      {"nothing", "", true, p::error::kBadPayload},
      {"only blanks", "  \t \n", true, p::error::kBadPayload},
      {"broken UTF-8", "ab\xc3", true, p::error::kBadPayload},
      {"a stray continuation byte", "\x80hi", true, p::error::kBadPayload},
  };
  for (const auto& c : cases) {
    ChatGate gate;
    auto refusal = gate.admitLine(1, c.text, 0, c.allowed);
    if (!c.refusal) {
      EXPECT_FALSE(refusal) << c.name;
    } else {
      ASSERT_TRUE(refusal) << c.name;
      EXPECT_EQ(refusal->error, c.refusal) << c.name;
    }
  }
}

TEST(ChatGateTest, AFewLinesPerWindowForEachPlayer) {
  ChatGate gate;
  for (int i = 0; i < ChatGate::kLinesPerWindow; ++i) EXPECT_FALSE(gate.admitLine(1, "hi", 0.1 * i, true)) << i;
  auto refusal = gate.admitLine(1, "hi", 1.0, true);
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->error, p::error::kChatTooFast);
  // Emoticons count against the same window; another player has a window of its own.
  ASSERT_TRUE(gate.admitEmoticon(1, 101, 1.0, true));
  EXPECT_FALSE(gate.admitLine(2, "hi", 1.0, true));
  // A refused line is not counted: once the first line is old enough, one more goes out.
  EXPECT_FALSE(gate.admitLine(1, "hi", ChatGate::kWindowSeconds, true));
  EXPECT_TRUE(gate.admitLine(1, "hi", ChatGate::kWindowSeconds, true));
}

TEST(ChatGateTest, OnlyTheRoomsEmoticons) {
  ChatGate gate;
  EXPECT_FALSE(gate.admitEmoticon(1, room::roomEmoticons().front().id, 0, true));
  auto unknown = gate.admitEmoticon(1, 999999, 0, true);
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->error, p::error::kBadPayload);
}

// --- The dealer's lines ---

TEST(DealerLinesTest, TextsOfTheTableEvents) {
  std::vector<poker::Card> board = *poker::parseCards("AhKd2c");
  room::DealerContext context;
  context.nameOf = [](int64_t id) { return id == 7 ? std::string("Mira") : std::string(); };
  context.board = &board;
  context.currencyId = 1;  // USD, 100 units a dollar
  context.handNumber = 4200001;
  namespace m = p::message;
  struct Case {
    const char* event;
    foundation::Json payload;
    std::optional<room::DealerLine> line;
  };
  const Case cases[] = {
      {"handReset", foundation::Json::object(), room::DealerLine{"Dealer", "Hand #4200001 starts", 0, true}},
      {"playerBid", foundation::Json{{m::kPlayerID, 7}, {m::kValue, 50}, {m::kCode, 10}},
       room::DealerLine{"Mira", "posts the small blind $0.50", 7, false}},
      {"playerBid", foundation::Json{{m::kPlayerID, 7}, {m::kValue, 123456}, {m::kCode, 16}},
       room::DealerLine{"Mira", "raises to $1,234.56", 7, false}},
      {"playerBid", foundation::Json{{m::kPlayerID, 7}, {m::kValue, 0}, {m::kCode, 17}},
       room::DealerLine{"Mira", "folds", 7, false}},
      {"communityCardsChanged", foundation::Json::object(), room::DealerLine{"Dealer", "Flop: Ah Kd 2c", 0, true}},
      {"potResults", foundation::Json{{"winners", foundation::Json::array({{{"playerID", 7}, {"amount", 900}}})}},
       room::DealerLine{"Mira", "wins $9.00", 7, false}},
      // Nobody at the table by that id, an unknown action, an event the dealer leaves unsaid.
      {"playerBid", foundation::Json{{m::kPlayerID, 8}, {m::kValue, 50}, {m::kCode, 14}}, std::nullopt},
      {"playerBid", foundation::Json{{m::kPlayerID, 7}, {m::kValue, 50}, {m::kCode, 99}}, std::nullopt},
      {"turnStarted", foundation::Json::object(), std::nullopt},
  };
  for (const auto& c : cases) {
    auto line = room::dealerLineFor(c.event, c.payload, context);
    ASSERT_EQ(line.has_value(), c.line.has_value()) << c.event << " " << c.payload.dump();
    if (!line) continue;
    EXPECT_EQ(line->name, c.line->name) << c.event;
    EXPECT_EQ(line->text, c.line->text) << c.event;
    EXPECT_EQ(line->playerID, c.line->playerID) << c.event;
    EXPECT_EQ(line->isTableEvent, c.line->isTableEvent) << c.event;
  }
  board = *poker::parseCards("AhKd2c9s");
  EXPECT_EQ(room::dealerLineFor("communityCardsChanged", {}, context)->text, "Turn: Ah Kd 2c 9s");
  // A play-money table has no cents and no symbol.
  context.currencyId = 2;
  EXPECT_EQ(room::dealerLineFor(
                "potResults",
                foundation::Json{{"winners", foundation::Json::array({{{"playerID", 7}, {"amount", 2500}}})}}, context)
                ->text,
            "wins 2,500");
}

TEST(DealerLinesTest, ASecondRunSaysItsOwnBoard) {
  // The first run's whole board, and the second run's board so far, from where the run-out began.
  struct Case {
    const char* name;
    const char* firstBoard;
    const char* secondBoard;
    const char* secondLine;
  };
  const Case cases[] = {
      {"all-in before the flop: a second flop", "AhKd2c9s3h", "QcJc7d", "Second flop: Qc Jc 7d"},
      {"... and its turn", "AhKd2c9s3h", "QcJc7d8s", "Second turn: Qc Jc 7d 8s"},
      {"run twice from the flop: the shared flop, another turn", "AhKd2c9s3h", "AhKd2cTd", "Second turn: Ah Kd 2c Td"},
      {"run twice from the turn: only another river", "AhKd2c9s3h", "AhKd2c9s5d", "Second river: Ah Kd 2c 9s 5d"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<poker::Card> first = *poker::parseCards(c.firstBoard);
    std::vector<poker::Card> second = *poker::parseCards(c.secondBoard);
    room::DealerContext context;
    context.board = &first;
    context.secondBoard = &second;
    auto line = room::dealerLineFor("communityCardsChanged", foundation::Json{{"run", 2}}, context);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text, c.secondLine);
    EXPECT_TRUE(line->isTableEvent);
    // The first run's line still tells the first board.
    EXPECT_EQ(room::dealerLineFor("communityCardsChanged", foundation::Json::object(), context)->text,
              "River: Ah Kd 2c 9s 3h");
  }
  // No second board known: nothing is said rather than the first board's cards.
  std::vector<poker::Card> first = *poker::parseCards("AhKd2c9s3h");
  room::DealerContext context;
  context.board = &first;
  EXPECT_FALSE(room::dealerLineFor("communityCardsChanged", foundation::Json{{"run", 2}}, context));
}

// --- The engine's side ---

TEST(DealerChatEventTest, ALineIsKeptWithItsTableAndAnnounced) {
  TableManager::shared().clear();
  auto table = TableManager::shared().openTable(12);
  std::vector<std::any> announced;
  ObservableClass listener;
  listener.addListener(NotificationNames::dealerChatMessages,
                       [&](const Notification& n) { announced.push_back(n.object); });
  auto event = [](foundation::Json payload) {
    return foundation::Json{{p::table::kTableId, 12}, {p::table::kEvent, "dealerChat"}, {p::table::kPayload, payload}};
  };
  EXPECT_TRUE(handleTableEvent(event({{"name", "Mira"}, {"text", "folds"}, {"playerID", 7}, {"isTableEvent", false}})));
  EXPECT_TRUE(handleTableEvent(event({{"name", "Dealer"}, {"text", "Flop: Ah Kd 2c"}, {"isTableEvent", true}})));
  // Not an object: refused, nothing kept or announced.
  EXPECT_FALSE(handleTableEvent(event("folds")));
  ASSERT_EQ(table->dealerChatItems.size(), 2u);
  EXPECT_EQ(table->dealerChatItems[0].name, "Mira");
  EXPECT_EQ(table->dealerChatItems[0].playerID, 7);
  EXPECT_FALSE(table->dealerChatItems[0].isTableEvent);
  EXPECT_TRUE(table->dealerChatItems[1].isTableEvent);
  ASSERT_EQ(announced.size(), 2u);
  EXPECT_EQ(std::any_cast<int64_t>(announced[0]), 12);  // the table's id, as the panel reads it
  TableManager::shared().clear();
}

// --- At a table of the room ---

// Another client's connection that only listens.
class Listening : public RoomConnection {
 public:
  explicit Listening(std::function<void(const RoomEvent&)> onEvent) : onEvent_(std::move(onEvent)) {}
  void send(RoomEvent event) override { onEvent_(event); }
  void close() override {}
  bool isOpen() const override { return true; }

 private:
  std::function<void(const RoomEvent&)> onEvent_;
};

class TableChatRoomTest : public testing::RoomTableTest {
 protected:
  void SetUp() override {
    RoomTableTest::SetUp();
    UIMessageDisplayer::shared().display = [this](const EngineMessage& m) { popups.push_back(m.text); };
    dealer().timing().botChatChance = 0;  // only the lines the tests send
  }
  void TearDown() override {
    UIMessageDisplayer::shared().display = nullptr;
    RoomTableTest::TearDown();
  }
  // A table with chat (or a quiet one) where the user watches.
  void watch(bool withChat) {
    for (const auto& e : room().lobby().entries()) {
      if (e.kind != room::GameKind::cash || !e.password.empty() || room::chatAllowedAt(e) != withChat) continue;
      tableId = e.id;
      break;
    }
    ASSERT_NE(tableId, 0);
    Socket::shared().joinTable(tableId);
    advance(0.5);
    Socket::shared().getTableDetails(tableId);
    advance(0.5);
    ASSERT_TRUE(session());
  }
  std::shared_ptr<ActiveTableModel> model() { return TableManager::shared().table(tableId); }
  std::vector<std::string> popups;
};

TEST_F(TableChatRoomTest, TheSettingsOfferTheChatAndTheEmoticons) {
  const auto& session = SessionManager::shared();
  EXPECT_TRUE(session.textChatEnabled());
  EXPECT_TRUE(session.gifEmoticonsEnabled());
  EXPECT_TRUE(session.textBubbleEmoticonsEnabled());
  const auto emoticons = session.emoticons();
  ASSERT_EQ(emoticons.size(), room::roomEmoticons().size());
  for (std::size_t i = 0; i < emoticons.size(); ++i) {
    EXPECT_EQ(emoticons[i].id, room::roomEmoticons()[i].id);
    EXPECT_EQ(emoticons[i].type, room::roomEmoticons()[i].type);
    EXPECT_EQ(emoticons[i].text, room::roomEmoticons()[i].text);
    EXPECT_EQ(foundation::jsonString(session.setting()->raw["emoticons"][i], "sound"), room::roomEmoticons()[i].sound);
  }
}

TEST_F(TableChatRoomTest, ALineReachesEveryWatcherWithItsSendersName) {
  watch(true);
  ASSERT_TRUE(model()->chatAllowed);
  // A second watcher of the same table hears the line too.
  std::vector<foundation::Json> otherHeard;
  auto other = std::make_shared<Listening>([&](const RoomEvent& e) {
    if (e.name == p::kTableEvent && foundation::jsonString(e.payload, p::table::kEvent) == "chatMessageReceived")
      otherHeard.push_back(e.payload);
  });
  ASSERT_TRUE(session()->join(other, std::nullopt, "", std::nullopt).ok());

  const std::string line = "  <b>gl</b> & <span foreground=\"red\">hf</span>  ";
  Socket::shared().sendChatMessage(line, tableId);
  advance(0.5);
  ASSERT_EQ(model()->chatMessages.size(), 1u);
  const auto& heard = model()->chatMessages.back();
  EXPECT_EQ(heard.text, line);  // exactly as typed, blanks and all
  EXPECT_EQ(heard.name, "demo");
  EXPECT_EQ(heard.playerID, me);
  EXPECT_FALSE(heard.emoticonId);
  ASSERT_EQ(otherHeard.size(), 1u);
  EXPECT_EQ(foundation::jsonString(otherHeard[0][p::table::kPayload], "text"), line);
  EXPECT_TRUE(popups.empty());

  // A text bubble carries its words, a sticker only its id.
  const auto& bubble = *room::roomEmoticon(101);
  Socket::shared().sendChatEmoticon(bubble.id, tableId);
  advance(0.5);
  ASSERT_EQ(model()->chatMessages.size(), 2u);
  EXPECT_EQ(model()->chatMessages.back().emoticonId, bubble.id);
  EXPECT_EQ(model()->chatMessages.back().text, bubble.text);
}

TEST_F(TableChatRoomTest, TheRoomsRefusalsAreToldAndNothingIsSaid) {
  watch(true);
  Socket::shared().sendChatMessage(std::string(ChatGate::kMaxLength + 1, 'x'), tableId);
  advance(0.5);
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups.back(), clean("TEXT.CHAT_TOO_LONG"));
  for (int i = 0; i <= ChatGate::kLinesPerWindow; ++i) Socket::shared().sendChatMessage("spam", tableId);
  advance(0.5);
  EXPECT_EQ(model()->chatMessages.size(), static_cast<std::size_t>(ChatGate::kLinesPerWindow));
  ASSERT_EQ(popups.size(), 2u);
  EXPECT_EQ(popups.back(), clean("TEXT.CHAT_TOO_FAST"));
}

TEST_F(TableChatRoomTest, AQuietTableTakesNoLineAndNoEmoticon) {
  watch(false);
  EXPECT_FALSE(model()->chatAllowed);
  EXPECT_FALSE(model()->canSendEmoji());
  Socket::shared().sendChatMessage("hello", tableId);
  Socket::shared().sendChatEmoticon(1, tableId);
  advance(0.5);
  EXPECT_TRUE(model()->chatMessages.empty());
  ASSERT_EQ(popups.size(), 2u);
  EXPECT_EQ(popups[0], clean("TEXT.CHAT_NOT_ALLOWED"));
}

TEST_F(TableChatRoomTest, TheDealersLinesFollowTheHandInOrder) {
  std::vector<int64_t> announced;
  ObservableClass listener;
  listener.addListener(NotificationNames::dealerChatMessages, [&](const Notification& n) {
    if (const auto* id = n.objectAs<int64_t>()) announced.push_back(*id);
  });
  watch(true);
  ASSERT_TRUE(runUntil([&] { return count("potResults") > 0 && count("tableCleared") > 0; }, 300));
  const auto& items = model()->dealerChatItems;
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(announced.size(), items.size());
  EXPECT_TRUE(std::all_of(announced.begin(), announced.end(), [&](int64_t id) { return id == tableId; }));
  // The first full hand: its start, the blinds (small before big), actions, a win.
  auto start = std::find_if(items.begin(), items.end(), [](const DealerChatItem& i) {
    return i.isTableEvent && i.text.find("starts") != std::string::npos;
  });
  ASSERT_NE(start, items.end());
  auto find = [&](const std::string& words) {
    return std::find_if(start, items.end(), [&](const DealerChatItem& i) { return i.text.find(words) == 0; });
  };
  auto small = find("posts the small blind"), big = find("posts the big blind"), wins = find("wins");
  ASSERT_NE(small, items.end());
  ASSERT_NE(big, items.end());
  ASSERT_NE(wins, items.end());
  EXPECT_LT(small, big);
  EXPECT_LT(big, wins);
  // Player lines name a player who sits at the table, with the id the colours go by.
  for (auto it = start; it != items.end(); ++it) {
    if (it->isTableEvent) continue;
    auto index = model()->playerIndex(it->playerID);
    ASSERT_TRUE(index) << it->name << ": " << it->text;
    EXPECT_EQ(model()->game->players[static_cast<std::size_t>(*index)].name, it->name);
  }
}

TEST_F(TableChatRoomTest, BotsChatNowAndThen) {
  dealer().timing().botChatChance = 1;  // after every hand
  watch(true);
  ASSERT_TRUE(runUntil([&] { return model()->chatMessages.size() >= 3; }, 600));
  for (const auto& line : model()->chatMessages) {
    auto index = model()->playerIndex(line.playerID);
    ASSERT_TRUE(index) << line.name;
    EXPECT_FALSE(line.name.empty());
    if (line.emoticonId)
      EXPECT_TRUE(room::roomEmoticon(*line.emoticonId));
    else
      EXPECT_FALSE(line.text.empty());
  }
}

}  // namespace
}  // namespace engine
