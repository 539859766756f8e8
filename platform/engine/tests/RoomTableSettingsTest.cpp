/*
 * Changes table settings through the client's own calls and checks where they end up: on the seat,
 * in the table model's player record, or in the account's preferences. The calls' results are not
 * read directly; each test advances the clock and then looks at the room's state. Refusals show up
 * as displayed messages, which the fixture collects, so an empty list means nothing was refused.
 * The last test plays real hands to see the stored auto-muck choice applied at showdown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/TableSettings.h"
#include "platform/engine/UIMessageDisplayer.h"
#include "platform/engine/room/Accounts.h"
#include "platform/engine/tests/support/RoomTableFixture.h"

namespace engine {
namespace {

using room::TableSession;

class RoomTableSettingsTest : public testing::RoomTableTest {
 protected:
  void SetUp() override {
    RoomTableTest::SetUp();
    resetTableSettingsForTesting();
    UIMessageDisplayer::shared().display = [this](const EngineMessage& m) { messages.push_back(m.text); };
  }
  void TearDown() override {
    // The handler captures this fixture, so it is cleared before the fixture goes away; a later
    // message would otherwise write into a destroyed vector.
    UIMessageDisplayer::shared().display = {};
    RoomTableTest::TearDown();
  }
  // Gives the first open hold'em cash table with a free seat that also meets the rule. With no
  // match it records a failure and returns 0, which does not stop the caller, hence the session
  // assertion after joining.
  int64_t tableWhere(const std::function<bool(const room::LobbyEntry&)>& rule) {
    for (const auto& e : room().lobby().entries())
      if (e.kind == room::GameKind::cash && e.variant == room::variant::holdem && e.password.empty() &&
          e.seats - e.seated() >= 1 && TableSession::deals(e) && rule(e))
        return e.id;
    ADD_FAILURE() << "no such table";
    return 0;
  }
  std::vector<std::string> messages;
};

TEST_F(RoomTableSettingsTest, TheSeatKeepsRunItTwiceAndStraddleWhereTheTableOffersThem) {
  joinAndSit(0, tableWhere([](const room::LobbyEntry& e) { return e.runItTwice && e.straddle; }));
  ASSERT_TRUE(session());
  EXPECT_TRUE(straddleOffered(tableId)) << "from the lobby row";
  struct Case {
    int menuValue;
    int seat;
    R2TState shown;
  };
  // The menu and the seat number the choices differently: menu 2 stays 2, but 0 is kept as 1 (off)
  // and 1 as 0 (on).
  for (const Case& c : {Case{2, 2, R2TState::alwaysAsk}, Case{0, 1, R2TState::off}, Case{1, 0, R2TState::on}}) {
    setRunItTwice(tableId, c.menuValue);
    advance(0.5);
    EXPECT_EQ(mySeat().r2t, c.seat) << c.menuValue;
    const Player* me = TableManager::shared().table(tableId)->myPlayer();
    ASSERT_TRUE(me && me->r2tState);
    EXPECT_EQ(*me->r2tState, c.shown) << "the player's record follows";
  }
  setStraddleChoice(tableId, true);
  setStraddleForTable(tableId, true);
  advance(0.5);
  EXPECT_TRUE(mySeat().straddle);
  EXPECT_TRUE(straddleChoice(tableId));
  EXPECT_TRUE(messages.empty());
}

TEST_F(RoomTableSettingsTest, ATableWithoutThemRefusesWithAMessageAndTheChoiceGoesBack) {
  joinAndSit(0, tableWhere([](const room::LobbyEntry& e) { return !e.runItTwice && !e.straddle; }));
  ASSERT_TRUE(session());
  EXPECT_FALSE(straddleOffered(tableId));
  setStraddleChoice(tableId, true);  // as the panel does before it sends
  setStraddleForTable(tableId, true);
  setRunItTwice(tableId, 2);
  advance(0.5);
  EXPECT_FALSE(straddleChoice(tableId));
  EXPECT_FALSE(mySeat().straddle);
  // The messages are compared in order, so they must match the order of the two calls above.
  EXPECT_EQ(messages, (std::vector<std::string>{"Straddling is not allowed at this table.",
                                                "Run it twice is not played at this table."}));
}

TEST_F(RoomTableSettingsTest, AutoMuckIsKeptOnTheAccount) {
  TablePreferences prefs = TablePreferences::standard();
  prefs.setAutoMuckEnabled(true);
  setAutoMuck(1);
  advance(0.5);
  EXPECT_EQ(foundation::jsonBool(room().accounts().account(me)->preferences, "autoMuck"), true);
  EXPECT_TRUE(prefs.autoMuckEnabled());
  setAutoMuck(0);
  advance(0.5);
  EXPECT_EQ(foundation::jsonBool(room().accounts().account(me)->preferences, "autoMuck"), false);
  EXPECT_TRUE(messages.empty());
}

TEST_F(RoomTableSettingsTest, AutoMuckKeepsALosingHandFaceDownAtShowdownAndShowsAWinner) {
  setAutoMuck(1);
  advance(0.5);
  joinAndSit(0, tableWhere([](const room::LobbyEntry& e) { return !e.runItTwice; }));
  ASSERT_TRUE(session());
  int lost = 0, won = 0;
  int64_t seen = 0;
  runUntil(
      [&] {
        const auto* h = session()->hand();
        if (myTurn()) {
          // Checks and calls take the user to showdown as often as can be.
          Socket::shared().sendTableAction(tableId, h->legalActions().canCheck ? 13 : 14, 0);
          return false;
        }
        // The condition is polled repeatedly during one showdown; the remembered hand number makes
        // each hand count once.
        if (!h || !h->isOver() || !h->result().showdown || session()->handNumber() == seen ||
            session()->status() != static_cast<int>(GameStatusType::showdown))
          return false;
        const auto& shown = h->result().shown;
        if (std::none_of(shown.begin(), shown.end(), [&](const auto& s) { return s.seat == seat; })) return false;
        seen = session()->handNumber();
        // Any share of the pot counts as winning, so a split pot must be shown too.
        bool losing = h->result().wonBy(seat) == 0;
        EXPECT_EQ(mySeat().view.shown, !losing) << (losing ? "a losing hand is mucked" : "a winner shows");
        (losing ? lost : won)++;
        return lost > 0 && won > 0;
      },
      6000);
  // The run's own result is ignored, so these checks catch a time limit reached before both
  // outcomes occurred.
  EXPECT_GT(lost, 0);
  EXPECT_GT(won, 0);
}

}  // namespace
}  // namespace engine
