// The hand history's files read back at start: only indexed, the hands read when a query first
// needs them, with the same answers as before the restart; a file whose hands turn out damaged
// only then is left on disk and shows no hands, the others stay whole.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/HandHistoryProtocol.h"
#include "platform/engine/room/HandHistoryStore.h"

namespace engine::room {
namespace {

namespace hp = protocol::history;
using foundation::Json;

constexpr std::int64_t kMe = 7, kOther = 8;

HandRecord handOf(int i) {
  HandRecord h;
  h.date = 1.7e9 + i * 30.0;
  h.seatCount = 6;
  h.smallBlind = 5;
  h.bigBlind = 10;
  h.seats = {{0, kMe, "me", 1000, {"AS", "KD"}}, {1, 99, "bot", 1000, {}}};
  h.steps.push_back(HistoryStep{"blind", 1, "sb", 5, 5, false, {}, {}, {}});
  h.cards = "As Kd";
  h.result = i % 2 ? 20 : -10;
  h.mainPot = 40;
  h.winner = "me";
  h.stackAfter = 1000 + i;
  return h;
}

class HandHistoryStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("history-store-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Two tables of mine played in turns (their hand ids interleave), one of someone else.
  void fill() {
    HandHistoryStore store(dir.string());
    for (int i = 0; i < 30; ++i) {
      store.add(kMe, {101, 0, "Alpha", 1, 1, 1, 5}, handOf(i), 1000);
      if (i % 3 == 0) store.add(kMe, {102, 0, "Beta", 1, 1, 1, 5}, handOf(100 + i), 1000);
      if (i % 5 == 0) store.add(kOther, {101, 0, "Alpha", 1, 1, 1, 5}, handOf(200 + i), 1000);
    }
  }
  static Json answers(HandHistoryStore& store) {
    Json a;
    a["sessions"] = store.sessionsJson(kMe, 0, std::nullopt, std::nullopt, 0, std::nullopt);
    a["latest"] = *store.handsJson(kMe, std::nullopt, 0, 10);
    a["alpha"] = *store.handsJson(kMe, 1, 0, std::nullopt);
    a["beta"] = *store.handsJson(kMe, 2, 3, 4);
    a["recent"] = store.answer(kMe, hp::kRecent, Json::object()).payload;
    return a;
  }

  std::filesystem::path dir;
};

TEST_F(HandHistoryStoreTest, AfterARestartEveryAnswerIsTheSame) {
  Json before;
  std::int64_t someHand = 0;
  {
    fill();
    HandHistoryStore store(dir.string());
    before = answers(store);
    someHand = before["beta"][hp::kHandsList][0][hp::kId].get<std::int64_t>();
  }
  HandHistoryStore store(dir.string());
  EXPECT_EQ(store.sessionCount(), 3u);
  EXPECT_EQ(store.handCount(), 30u + 10u + 6u);
  // The list of sessions needs no hand read: counts and ends come from the index.
  auto sessions = store.sessionsJson(kMe, 0, std::nullopt, std::nullopt, 0, std::nullopt);
  EXPECT_EQ(sessions, before["sessions"]);
  EXPECT_EQ(sessions[hp::kSessionsList][1][hp::kHandCount], 30);
  EXPECT_EQ(sessions[hp::kSessionsList][1][hp::kEndAmount], 1000 + 29);
  EXPECT_EQ(answers(store), before);
  const HandRecord* h = store.hand(kMe, someHand);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->sessionId, 2);
  EXPECT_EQ(h->seats.size(), 2u);
  EXPECT_FALSE(store.hand(kOther, someHand));
  // New hands carry on after the ids read back.
  const auto& next = store.add(kMe, {103, 0, "Gamma", 1, 1, 1, 5}, handOf(1), 1000);
  EXPECT_GT(next.id, before["latest"][hp::kHandsList][0][hp::kId].get<std::int64_t>());
  EXPECT_EQ(next.sessionId, 4);
}

// A hand damaged after its id passes the index; its session shows no hands once read, its file
// stays on disk as it was, and the other sessions answer as before.
TEST_F(HandHistoryStoreTest, AHandDamagedPastItsIdLeavesItsFileAndTheOtherSessions) {
  fill();
  const auto beta = dir / "session-2.jsonl";
  std::vector<std::string> lines;
  {
    std::ifstream in(beta);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  ASSERT_GE(lines.size(), 4u);
  // The third hand's steps broken, after its id.
  auto at = lines[3].find("\"steps\"");
  ASSERT_NE(at, std::string::npos);
  lines[3] = lines[3].substr(0, at) + "\"steps\":[{]}";
  {
    std::ofstream out(beta, std::ios::trunc);
    for (const auto& l : lines) out << l << "\n";
  }
  const auto damaged = std::filesystem::file_size(beta);

  HandHistoryStore store(dir.string());
  EXPECT_EQ(store.sessionCount(), 3u);
  auto sessions = store.sessionsJson(kMe, 0, std::nullopt, std::nullopt, 0, std::nullopt);
  EXPECT_EQ(sessions[hp::kSessionsList][0][hp::kHandCount], 10);
  auto hands = store.handsJson(kMe, 2, 0, std::nullopt);
  ASSERT_TRUE(hands);
  EXPECT_TRUE((*hands)[hp::kHandsList].empty());
  ASSERT_TRUE(std::filesystem::exists(beta));
  EXPECT_EQ(std::filesystem::file_size(beta), damaged);
  // The latest hands are Alpha's alone now; Alpha's list is whole.
  auto latest = *store.handsJson(kMe, std::nullopt, 0, 10);
  ASSERT_EQ(latest[hp::kHandsList].size(), 10u);
  for (const auto& h : latest[hp::kHandsList]) EXPECT_EQ(h[hp::kSessionId], 1);
  EXPECT_EQ((*store.handsJson(kMe, 1, 0, std::nullopt))[hp::kHandsList].size(), 30u);
}

// Lines the index cannot take: the file is set aside at start, as before.
TEST_F(HandHistoryStoreTest, AFileTheIndexCannotReadIsSetAside) {
  struct Case {
    const char* what;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"a line that is no JSON", "not json"},
      {"a hand without an id", R"({"bb":10,"session":2})"},
      {"an id that is text", R"({"bb":10,"id":"12","session":2})"},
      {"an id seen in another file", R"({"bb":10,"id":100001,"session":2})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir);
    fill();
    const auto beta = dir / "session-2.jsonl";
    std::string header;
    {
      std::ifstream in(beta);
      std::getline(in, header);
    }
    {
      std::ofstream out(beta, std::ios::trunc);
      out << header << "\n" << c.line << "\n";
    }
    HandHistoryStore store(dir.string());
    EXPECT_EQ(store.sessionCount(), 2u);
    EXPECT_FALSE(std::filesystem::exists(beta));
  }
}

}  // namespace
}  // namespace engine::room
