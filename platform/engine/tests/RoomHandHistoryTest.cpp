// The room's hand history against hands really played on the virtual clock: what it keeps, how
// the history requests page and add up, a restart, a damaged file, and a replay reaching the
// replayer's table.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>

#include "platform/engine/HandHistoryProtocol.h"
#include "platform/engine/HandHistoryRepository.h"
#include "platform/engine/HandReplayPlayer.h"
#include "platform/engine/room/HandHistoryStore.h"
#include "platform/engine/room/Room.h"
#include "platform/engine/tests/support/RoomTableFixture.h"

namespace engine::testing {
namespace {

namespace hp = protocol::history;
using Repository = HandHistoryRepository;

class RoomHandHistoryTest : public RoomTableTest {
 protected:
  // Quick hands: the bots think at once and the dealer barely pauses.
  void quicken() {
    auto& t = dealer().timing();
    t.botThinkMin = t.botThinkMax = 0.05;
    t.slowBotShare = 0;
    t.startPause = t.nextHandPause = t.collectPause = t.streetPause = t.resultPause = t.endPause = 0.05;
    t.botSamples = 4;
    t.botDisconnectChance = 0;
  }

  // Sits down and plays until the store holds `hands` of the player's hands: a check where it
  // may, else a call now and then, else a fold.
  void play(std::size_t hands) {
    quicken();
    joinAndSit();
    int turn = 0;
    ASSERT_TRUE(runUntil(
        [&] {
          if (myTurn()) {
            auto legal = session()->hand()->legalActions();
            int bid = legal.canCheck                     ? static_cast<int>(BidType::check)
                      : legal.canCall && ++turn % 3 == 0 ? static_cast<int>(BidType::call)
                                                         : static_cast<int>(BidType::fold);
            Socket::shared().sendTableAction(tableId, bid, 0);
            advance(0.05);
          }
          return room().history().handCount() >= hands;
        },
        20000));
    // Out of the next hands, so that the history stands still while it is read.
    Socket::shared().changeTableStatus(4, tableId);
    ASSERT_TRUE(runUntil(
        [&] {
          if (myTurn()) Socket::shared().sendTableAction(tableId, static_cast<int>(BidType::fold), 0);
          return mySeat().status == room::seat_status::sittingOut && !dealtIn();
        },
        600));
  }

  Repository::Sessions sessions(std::optional<int> offset, std::optional<int> limit,
                                std::optional<foundation::Date> from = std::nullopt,
                                std::optional<foundation::Date> to = std::nullopt) {
    std::optional<Repository::Sessions> got;
    AppEnvironment::live().handHistoryRepository->getSessions(HandHistorySessionViewType::ring, from, to, offset, limit,
                                                              [&](Repository::Sessions s) { got = std::move(s); });
    advance(0.5);
    EXPECT_TRUE(got);
    return got.value_or(Repository::Error{"no answer"});
  }
  std::vector<Repository::HandResponseDTO::HandDTO> hands(Repository::HandSessionRequestType request) {
    std::optional<Repository::Hands> got;
    AppEnvironment::live().handHistoryRepository->getSessionHands(request,
                                                                  [&](Repository::Hands h) { got = std::move(h); });
    advance(0.5);
    if (!got || !std::holds_alternative<std::vector<Repository::HandResponseDTO::HandDTO>>(*got)) {
      ADD_FAILURE() << "the hands were not answered";
      return {};
    }
    return std::get<0>(std::move(*got));
  }
  RoomEvent raw(const char* name, foundation::Json payload) {
    std::optional<RoomEvent> got;
    Socket::shared().request(name, std::move(payload), [&](RoomEvent&& r) { got = std::move(r); });
    advance(0.5);
    EXPECT_TRUE(got);
    return got ? std::move(*got) : RoomEvent{};
  }
  void restart() {
    std::size_t before = room().history().handCount();
    local_.reset();
    resetEngine();
    local_ = LocalRoom::start(settings_.get(), EnginePreferences(*settings_, keychain_));
    ServerMessageHandler::shared().addDelegate(recorder);
    Socket::shared().connect();
    advance(1.0);
    Socket::shared().loginWithCredentials({"demo", kPassword}, true);
    advance(1.0);
    ASSERT_TRUE(SessionManager::shared().isLoggedIn());
    ASSERT_EQ(room().history().handCount(), before);
  }
  std::filesystem::path historyDir() const { return dir_ / LocalRoom::kHistoryDirectoryName; }
};

// A few hundred hands: one session, every hand in it, newest first, pages that add up, and
// results that account for the whole stack's change.
TEST_F(RoomHandHistoryTest, HundredsOfHandsAreKeptInOrderPagedAndAddUp) {
  play(220);
  const std::size_t played = room().history().handCount();

  auto answer = sessions(0, 5);
  ASSERT_TRUE(std::holds_alternative<std::vector<Repository::SessionResponseDTO::Session>>(answer));
  const auto& list = std::get<0>(answer);
  ASSERT_EQ(list.size(), 1u);
  const auto& s = list[0];
  EXPECT_EQ(s.handCount, static_cast<int64_t>(played));
  EXPECT_EQ(s.startAmount, session()->entry().maxBuyIn);
  EXPECT_EQ(s.smallBlind, session()->entry().smallBlind);
  EXPECT_EQ(s.tableName, session()->entry().name);

  auto all = hands(Repository::HandSessionRequestType::session(s.id));
  ASSERT_EQ(all.size(), played);
  for (std::size_t i = 1; i < all.size(); ++i) EXPECT_GT(all[i - 1].id, all[i].id) << "newest first, at " << i;
  // Every chip the player won or lost is in the hands' results.
  int64_t sum =
      std::accumulate(all.begin(), all.end(), int64_t{0}, [](int64_t a, const auto& h) { return a + h.result; });
  ASSERT_TRUE(s.endAmount);
  EXPECT_EQ(sum, *s.endAmount - s.startAmount);
  EXPECT_EQ(*s.endAmount, mySeat().stack);
  for (const auto& h : all) {
    EXPECT_EQ(CardParser::parseCards(h.cards).size(), 2u) << h.id;
    EXPECT_TRUE(HandHistoryDates::serverLongStringFormatter().date(h.date)) << h.date;
  }

  // Pages of the hands: offset and limit cut the same list, the total stays the whole.
  auto page = raw(hp::kHands, {{hp::kSessionId, s.id}, {hp::kOffset, 50}, {hp::kLimitField, 25}});
  ASSERT_TRUE(page.ok());
  const auto& rows = page.payload[hp::kHandsList];
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[0][hp::kId].get<int64_t>(), all[50].id);
  EXPECT_EQ(rows[24][hp::kId].get<int64_t>(), all[74].id);
  EXPECT_EQ(page.payload[hp::kTotal].get<int64_t>(), static_cast<int64_t>(played));
  auto last =
      raw(hp::kHands, {{hp::kSessionId, s.id}, {hp::kOffset, static_cast<int64_t>(played) - 3}, {hp::kLimitField, 25}});
  EXPECT_EQ(last.payload[hp::kHandsList].size(), 3u);

  // The latest ten over every session are the session's ten newest.
  auto latest = hands(Repository::HandSessionRequestType::latest(10));
  ASSERT_EQ(latest.size(), 10u);
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(latest[i].id, all[i].id);

  // Dates: a range around now holds the session, one before it does not.
  auto now = foundation::Date::fromSeconds(room().lobby().wallClockAtZero() + room().now());
  auto in = sessions(std::nullopt, std::nullopt, now.addingSeconds(-86400), now.addingSeconds(60));
  ASSERT_TRUE(std::holds_alternative<std::vector<Repository::SessionResponseDTO::Session>>(in));
  EXPECT_EQ(std::get<0>(in).size(), 1u);
  auto before = sessions(std::nullopt, std::nullopt, now.addingSeconds(-3 * 86400), now.addingSeconds(-2 * 86400));
  ASSERT_TRUE(std::holds_alternative<std::vector<Repository::SessionResponseDTO::Session>>(before));
  EXPECT_TRUE(std::get<0>(before).empty());
}

// Leaving the table ends the session; sitting down again starts a new one, listed first.
TEST_F(RoomHandHistoryTest, EachStayAtATableIsASessionOfItsOwn) {
  play(3);
  int64_t first = tableId;
  Socket::shared().leaveTable(first);
  ASSERT_TRUE(runUntil([&] { return session() == nullptr || mySeat().playerId != me; }, 120));
  std::size_t afterFirst = room().history().handCount();
  joinAndSit(0, first);
  ASSERT_TRUE(runUntil(
      [&] {
        if (myTurn()) {
          Socket::shared().sendTableAction(tableId, static_cast<int>(BidType::fold), 0);
          advance(0.05);
        }
        return room().history().handCount() >= afterFirst + 2;
      },
      3000));
  auto answer = sessions(0, 10);
  ASSERT_TRUE(std::holds_alternative<std::vector<Repository::SessionResponseDTO::Session>>(answer));
  const auto& list = std::get<0>(answer);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_GT(list[0].id, list[1].id);
  EXPECT_EQ(list[1].handCount, static_cast<int64_t>(afterFirst));
  // A limit of one gives the newest only.
  auto one = sessions(0, 1);
  ASSERT_EQ(std::get<0>(one).size(), 1u);
  EXPECT_EQ(std::get<0>(one)[0].id, list[0].id);
}

// The history outlives the room; a damaged file is set aside and the other sessions stay.
TEST_F(RoomHandHistoryTest, SurvivesARestartAndSetsADamagedFileAside) {
  play(4);
  auto before = hands(Repository::HandSessionRequestType::latest(10));
  ASSERT_FALSE(before.empty());
  restart();
  auto after = hands(Repository::HandSessionRequestType::latest(10));
  EXPECT_EQ(after, before);

  // A second session's file, then one cut short by a crash in the middle of a line.
  const auto* kept = room().history().session(1);
  ASSERT_TRUE(kept);
  std::filesystem::path good = historyDir() / "session-1.jsonl";
  std::filesystem::path bad = historyDir() / "session-2.jsonl";
  std::filesystem::copy_file(good, bad);
  {
    std::string text;
    std::ifstream in(bad);
    std::getline(in, text);
    in.close();
    // The header names its own id; the hand line breaks off.
    auto header = foundation::parseJson(text).value();
    header["id"] = 2;
    std::ofstream out(bad, std::ios::trunc);
    out << header.dump() << "\n"
        << R"({"id": 999999, "session": 2, "da)";
  }
  restart();
  EXPECT_EQ(room().history().sessionCount(), 1u);
  EXPECT_EQ(hands(Repository::HandSessionRequestType::latest(10)), before);
  EXPECT_FALSE(std::filesystem::exists(bad));
  bool setAside = false;
  for (const auto& e : std::filesystem::directory_iterator(historyDir()))
    setAside |= e.path().filename().string().rfind("session-2.jsonl.damaged-", 0) == 0;
  EXPECT_TRUE(setAside);
}

// A replay opens the replayer's table with the player's seat and cards and tells the hand to
// its end; an unknown hand, and an id that is no number, are refused with a clear answer.
TEST_F(RoomHandHistoryTest, AReplayReachesTheReplayerTableAndBadIdsAreRefused) {
  play(2);
  auto latest = hands(Repository::HandSessionRequestType::latest(1));
  ASSERT_EQ(latest.size(), 1u);
  const auto* record = room().history().hand(me, latest[0].id);
  ASSERT_TRUE(record);
  recorder->heard.clear();
  Socket::shared().getReplayerForHand(latest[0].id);
  advance(60);
  auto replay = TableManager::shared().table(kReplayerTableID);
  ASSERT_TRUE(replay);
  EXPECT_TRUE(replay->isReplay);
  ASSERT_TRUE(replay->game);
  auto mine = replay->game->seatIndex(me);
  ASSERT_TRUE(mine);
  EXPECT_GE(count("handReset"), 1u);
  EXPECT_GE(count("potResults"), 1u);
  // The engine's player told it to the end and stopped there.
  auto player = std::dynamic_pointer_cast<HandReplayPlayer>(TableManager::shared().replayer());
  ASSERT_TRUE(player);
  EXPECT_EQ(player->handId(), latest[0].id);
  EXPECT_EQ(player->position(), player->frameCount());
  EXPECT_FALSE(player->isRunning);

  std::vector<std::string> shown;
  UIMessageDisplayer::shared().display = [&](const EngineMessage& m) { shown.push_back(m.text); };
  Socket::shared().getReplayerForHand(424242);
  advance(1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("424242"), std::string::npos) << shown[0];

  auto notNumber = raw(hp::kReplay, {{hp::kHandId, "12a"}});
  ASSERT_FALSE(notNumber.ok());
  EXPECT_EQ(notNumber.error->code, protocol::error::kBadPayload);
  auto someoneElses = raw(hp::kReplay, {{hp::kHandId, latest[0].id + 1000}});
  EXPECT_EQ(someoneElses.error->code, protocol::error::kNotFound);
  UIMessageDisplayer::shared().display = nullptr;
}

// Refused before any request: a reversed range and an empty one.
TEST_F(RoomHandHistoryTest, AReversedOrEmptyRangeIsRefusedBeforeAnyRequest) {
  auto t = foundation::Date::fromSeconds(1'700'000'000);
  struct Case {
    foundation::Date from, to;
  };
  for (Case c : {Case{t, t.addingSeconds(-1)}, Case{t, t}}) {
    Socket::shared().clearSentRequests();
    auto answer = sessions(0, std::nullopt, c.from, c.to);
    ASSERT_TRUE(std::holds_alternative<Repository::Error>(answer));
    EXPECT_FALSE(std::get<Repository::Error>(answer).localizedDescription.empty());
    for (const auto& r : Socket::shared().sentRequests()) EXPECT_NE(r.name, hp::kSessions);
  }
  // The room holds to it too.
  auto refused = raw(hp::kSessions, {{hp::kKind, 0}, {hp::kFrom, 10.0}, {hp::kTo, 5.0}});
  EXPECT_EQ(refused.error->code, protocol::error::kBadPayload);
}

}  // namespace
}  // namespace engine::testing
