// The room's jackpots as the client hears them: with the login answer, then pushed when they
// change; and what the client does with a push it cannot read.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/Jackpots.h"
#include "platform/engine/room/BadBeatJackpot.h"
#include "platform/engine/room/RoomJackpots.h"
#include "platform/engine/room/Room.h"
#include "platform/engine/tests/support/RoomTableFixture.h"

namespace engine {
namespace {

using foundation::Json;

class RoomJackpotsTest : public testing::RoomTableTest {
 protected:
  static const std::vector<JackPotsInfo>& heard() { return SessionManager::shared().jackpotInfos(); }
  const room::LobbyEntry* entry(int64_t id) { return room().lobby().find(id); }
};

// Signed in, the client has the room's biggest jackpots of the default currency, largest
// first, each at the seed its table's first hand starts from, and only tables where a
// jackpot can be hit.
TEST_F(RoomJackpotsTest, TheLoginAnswerNamesTheBiggestJackpots) {
  const auto& list = heard();
  ASSERT_EQ(list.size(), room::kShownJackpots);
  int64_t biggestBlind = 0;
  for (const auto& e : room().lobby().entries())
    if (e.kind == room::GameKind::cash && e.currencyId == 1 && e.variant == room::variant::holdem)
      biggestBlind = std::max(biggestBlind, e.bigBlind);
  EXPECT_GE(list.front().amount, 200.0 * biggestBlind) << "no hold'em table has a bigger one";
  for (std::size_t i = 0; i < list.size(); ++i) {
    const room::LobbyEntry* e = entry(list[i].id);
    ASSERT_TRUE(e) << list[i].name;
    EXPECT_EQ(list[i].name, e->name);
    EXPECT_EQ(e->kind, room::GameKind::cash);
    EXPECT_EQ(e->currencyId, 1);
    auto variant = room::TableSession::pokerVariantOf(e->variant);
    ASSERT_TRUE(variant);
    EXPECT_TRUE(room::BadBeatJackpot::paysOn(*variant)) << e->name;
    EXPECT_EQ(list[i].amount, 200.0 * e->bigBlind) << "the seed of a table nobody deals yet";
    if (i > 0) {
      EXPECT_GE(list[i - 1].amount, list[i].amount);
    }
  }
}

// A table dealt long enough to overtake the others: the client hears its jackpot as it stands
// within the room's check interval, first in the list.
TEST_F(RoomJackpotsTest, AGrowingJackpotIsPushedAsItStands) {
  const int64_t id = heard().back().id;
  room::TableSession* table = dealer().open(id);
  ASSERT_TRUE(table);
  ASSERT_TRUE(runUntil([&] { return table->jackpot() != nullptr; }, 120));
  const double leader = heard().front().amount;
  while (table->jackpot()->amount() <= leader) table->mutableJackpot()->handDealt();
  const double grown = static_cast<double>(table->jackpot()->amount());
  ASSERT_TRUE(runUntil([&] { return !heard().empty() && heard().front().id == id; }, 60));
  EXPECT_GE(heard().front().amount, grown);
  EXPECT_EQ(heard().size(), room::kShownJackpots);
}

TEST_F(RoomJackpotsTest, APushThatIsNoListChangesNothing) {
  const auto before = heard();
  for (Json payload : {Json{{kJackpotsField, "lots"}}, Json::object(), Json{{kJackpotsField, Json::object()}}}) {
    room().inject(RoomEvent::push(kJackpotsPush, payload));
    advance(0.5);
    EXPECT_EQ(heard(), before) << payload.dump();
  }
  // Entries without an id or with no finite, non-negative amount are left out.
  room().inject(RoomEvent::push(
      kJackpotsPush,
      Json{{kJackpotsField,
            Json::array({Json{{"id", 3}, {"name", "Three"}, {"amount", 1200}}, Json{{"name", "No id"}, {"amount", 5}},
                         Json{{"id", 4}, {"amount", -1}}, Json{{"id", 5}, {"amount", "many"}}})}}));
  advance(0.5);
  EXPECT_EQ(heard(), (std::vector<JackPotsInfo>{{3, "Three", 1200}}));
}

}  // namespace
}  // namespace engine
