// The room's run-it-twice question: a player whose preference is to be asked stops the hand at
// its all-in; the board runs twice only when every player left says yes, and the second run's
// halves of the pots stand in their own row.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/TableSettings.h"
#include "platform/engine/room/Dealer.h"
#include "platform/engine/table/AskQuestionPromptYesNoViewModel.h"
#include "platform/engine/table/RunItTwiceQuestion.h"
#include "platform/engine/tests/support/RoomTableFixture.h"

namespace engine {
namespace {

namespace p = engine::protocol;
using poker::Chips;

class RoomRunItTwiceQuestionTest : public testing::RoomTableTest {
 protected:
  void SetUp() override {
    RoomTableTest::SetUp();
    auto& timing = dealer().timing();
    timing.botRunTwiceShare = 1;  // no bot declines by preference
    timing.botJoinChance = 0;
    timing.botDisconnectChance = 0;
    timing.botChatChance = 0;
    timing.botSamples = 8;
    timing.botThinkMin = timing.botThinkMax = 0.2;
    timing.collectPause = timing.streetPause = timing.resultPause = 0.1;
    timing.endPause = 0.2;
    timing.nextHandPause = 0.6;  // room to buy in again between hands
    timing.runItTwiceSeconds = 6;
    int64_t id = 0;
    for (const auto& e : room().lobby().entries())
      if (e.kind == room::GameKind::cash && e.runItTwice && !e.dealt && e.limit == room::limit::noLimit &&
          e.variant == room::variant::holdem && e.password.empty() && e.seats >= 6 && e.seats - e.seated() >= 1) {
        id = e.id;
        break;
      }
    ASSERT_NE(id, 0);
    auto* entry = room().lobby().mutableEntry(id);
    // Short stacks: all-ins come often.
    entry->minBuyIn = entry->bigBlind * 2;
    entry->maxBuyIn = entry->bigBlind * 4;
    for (auto& s : entry->seatList) s.chips = 0;
    joinAndSit(0, id);
    ASSERT_GT(mySeat().stack, 0);
    send(table_settings::kSetRunItTwice, foundation::Json{{p::table::kValue, 2}});  // always ask
    advance(0.2);
    ASSERT_EQ(mySeat().r2t, 2);
    replies.clear();
  }

  std::shared_ptr<AskQuestionPromptYesNoViewModel> question() {
    auto t = TableManager::shared().table(tableId);
    return t ? t->pendingQuestion() : nullptr;
  }
  bool secondRunPotShown() {
    auto t = TableManager::shared().table(tableId);
    if (!t || !t->game) return false;
    return std::any_of(t->game->pots.begin(), t->game->pots.end(), [](const PotDetail& p) { return p.isR2T; });
  }

  // Plays (all-in on each turn, buying in again when out) until the user is asked; false when
  // no question came in time. Chips on the table stay the same through each hand.
  bool playUntilAsked(double limit = 3000) {
    int64_t hand = 0;
    Chips total = 0;
    return runUntil(
        [&] {
          if (!session()->hand()) {
            if (mySeat().stack == 0 && !mySeat().free())
              Socket::shared().buyChips(tableId, static_cast<double>(session()->entry().maxBuyIn));
            return false;
          }
          if (session()->handNumber() != hand) {
            hand = session()->handNumber();
            total = session()->chipsInPlay();
          }
          EXPECT_EQ(session()->chipsInPlay(), total) << "hand " << hand;
          if (myTurn()) send(p::kTableAction, foundation::Json{{p::table::kAction, 18}});
          return question() != nullptr;
        },
        limit);
  }
  // Runs the asked hand to its end; whether it ran twice.
  bool finishHand() {
    const int64_t hand = session()->handNumber();
    bool shownTwice = false;
    EXPECT_TRUE(runUntil(
        [&] {
          shownTwice = shownTwice || secondRunPotShown();
          const auto* h = session()->hand();
          return session()->handNumber() != hand || !h || h->isOver();
        },
        60));
    const auto* h = session()->hand();
    bool twice = h && session()->handNumber() == hand && h->runsTwice();
    // The second run's pots stand in their own row exactly when the board runs twice.
    EXPECT_EQ(shownTwice, twice);
    return twice;
  }
};

TEST_F(RoomRunItTwiceQuestionTest, TheBoardRunsTwiceOnlyWhenEverybodyAsksForIt) {
  struct Case {
    const char* name;
    double botsSayYes;
    enum { yes, no, silent } user;
    bool runsTwice;
  };
  const Case cases[] = {
      {"all say yes", 1, Case::yes, true},
      {"the user says no", 1, Case::no, false},
      {"the user lets the time run out", 1, Case::silent, false},
      {"a bot says no", 0, Case::yes, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dealer().timing().botRunTwiceYes = c.botsSayYes;
    ASSERT_TRUE(playUntilAsked());
    ASSERT_TRUE(session()->asksRunItTwice());
    const double askedAt = now();
    auto q = question();
    EXPECT_TRUE(q->isCounting());
    if (c.botsSayYes == 0) {
      // The bots' no comes before the time is up and closes the user's question.
      ASSERT_TRUE(runUntil([&] { return question() == nullptr; }, 5));
      EXPECT_LT(now() - askedAt, dealer().timing().runItTwiceSeconds);
      EXPECT_FALSE(session()->asksRunItTwice());
    } else if (c.user == Case::yes) {
      q->onConfirm();
    } else if (c.user == Case::no) {
      q->onCancel();
    } else {
      ASSERT_TRUE(runUntil([&] { return !session()->asksRunItTwice(); }, 10));
      EXPECT_GE(now() - askedAt, dealer().timing().runItTwiceSeconds - 0.3);
      EXPECT_EQ(question(), nullptr) << "closed by the room or by its own clock";
    }
    EXPECT_EQ(finishHand(), c.runsTwice);
    EXPECT_EQ(question(), nullptr);
  }
  EXPECT_EQ(session()->accountingErrors(), 0u);
}

TEST_F(RoomRunItTwiceQuestionTest, TheTablesDetailsRetellAnOpenQuestionWithTheTimeLeft) {
  dealer().timing().botRunTwiceYes = 1;
  ASSERT_TRUE(playUntilAsked());
  advance(2);
  // The client lost the question (a window opened again): the details bring it back.
  auto table = TableManager::shared().table(tableId);
  table->setPendingQuestion(nullptr);
  Socket::shared().getTableDetails(tableId);
  advance(0.2);
  auto q = question();
  ASSERT_TRUE(q);
  EXPECT_TRUE(q->isCounting());
  // It counts the four seconds left, not the whole six again: a second on, about 75 % is left.
  advance(1);
  EXPECT_GT(q->percentLeft(), 65);
  EXPECT_LT(q->percentLeft(), 78);
  // Answered, the details tell it no more.
  q->onConfirm();
  advance(0.2);
  table->setPendingQuestion(nullptr);
  Socket::shared().getTableDetails(tableId);
  advance(0.2);
  EXPECT_EQ(question(), nullptr);
  EXPECT_TRUE(finishHand());
}

TEST_F(RoomRunItTwiceQuestionTest, AnAnswerNobodyAskedForIsRefusedAndChangesNothing) {
  send(run_it_twice::kAnswer, foundation::Json{{p::table::kValue, true}});
  send(run_it_twice::kAnswer, foundation::Json{{p::table::kValue, 1}});
  advance(0.2);
  EXPECT_EQ(replies, (std::vector<std::string>{p::error::kRefused, p::error::kBadPayload}));
  dealer().timing().botRunTwiceYes = 1;
  ASSERT_TRUE(playUntilAsked());
  replies.clear();
  send(run_it_twice::kAnswer, foundation::Json{{p::table::kValue, true}});
  send(run_it_twice::kAnswer, foundation::Json{{p::table::kValue, false}});  // once only
  advance(0.2);
  EXPECT_EQ(replies, (std::vector<std::string>{"ok", p::error::kRefused}));
  EXPECT_TRUE(finishHand());
}

TEST_F(RoomRunItTwiceQuestionTest, NoChipIsMadeOrLostOverManyHandsWithTheQuestion) {
  room::Random answers(5);
  int asked = 0, twice = 0;
  for (; asked < 8; ++asked) {
    dealer().timing().botRunTwiceYes = 0.8;
    ASSERT_TRUE(playUntilAsked()) << "question " << asked;
    auto q = question();
    double r = answers.unit();
    if (r < 0.6)
      q->onConfirm();
    else if (r < 0.8)
      q->onCancel();  // else silent
    twice += finishHand();
  }
  EXPECT_GE(twice, 1);
  EXPECT_EQ(session()->accountingErrors(), 0u);
}

}  // namespace
}  // namespace engine
