/*
 * Plays a local room's dealer against the client over virtual time. Requests go out through Socket
 * or as raw payloads, the room's TableSession acts on them, and the events that come back update
 * the TableManager models and are noted by a recorder. The tests then compare three views of a
 * table: the session's seats, the client's model and the lobby row. Nothing arrives until the
 * clock moves, so a request is followed by advance or runUntil before its effect is checked.
 * Settings that shape a session, such as timings or lobby rows, are changed before the table is
 * joined.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/ApiManager.h"
#include "platform/engine/LobbyManager.h"
#include "platform/engine/LocalRoom.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Socket.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/UIMessageDisplayer.h"
#include "platform/engine/room/TableSession.h"
#include "platform/engine/table/ActiveTableModel.h"
#include "platform/engine/table/PokerGameHandleDelegate.h"
#include "platform/engine/table/TableWire.h"
#include "platform/foundation/MemoryKeychain.h"
#include "platform/runloop/testing/VirtualTimeTest.h"

#include "platform/engine/tests/support/RoomTableFixture.h"

namespace engine {
namespace {

namespace p = protocol;
using room::TableSession;
using testing::Heard;

// Adds nothing to its base, which supplies the state the tests share: tableId and seat for the
// table in use, me for the user's player id, replies for the answers to send, and the recorder.
class DealerTableTest : public testing::RoomTableTest {};

TEST_F(DealerTableTest, PrivateTablesAskForTheirPassword) {
  tableId = pickTable();
  room().lobby().mutableEntry(tableId)->password = "4821";
  struct Case {
    const char* name;
    std::optional<std::string> password;
    bool accepted;
  };
  const Case cases[] = {
      {"no password", std::nullopt, false}, {"wrong password", "1234", false}, {"right password", "4821", true}};
  for (const auto& c : cases) {
    // Cleared for each case, so that exactly one joinResult is expected per attempt. The accepted
    // case comes last because it leaves the user watching the table.
    recorder->heard.clear();
    Socket::shared().joinTable(tableId, c.password);
    advance(0.5);
    ASSERT_EQ(count("joinResult"), 1u) << c.name;
    // The event's code carries the answer as 1 or 0, which is why it can be compared with a bool.
    EXPECT_EQ(recorder->heard[static_cast<std::size_t>(indexOf("joinResult"))].code, c.accepted) << c.name;
    EXPECT_EQ(session()->watcherCount(), c.accepted ? 1u : 0u) << c.name;
  }
  // Accepted: the details load the whole table into the model.
  Socket::shared().getTableDetails(tableId);
  advance(0.5);
  EXPECT_EQ(count("tableDataLoaded"), 1u);
  auto model = TableManager::shared().table(tableId);
  ASSERT_TRUE(model && model->game);
  // The model holds one player entry per seat, free seats included; playerCount below counts only
  // the occupied ones.
  EXPECT_EQ(model->game->players.size(), session()->seats().size());
  EXPECT_EQ(model->minimumBuyIn, static_cast<double>(session()->entry().minBuyIn));
  EXPECT_EQ(model->game->playerCount(),
            static_cast<int>(std::count_if(session()->seats().begin(), session()->seats().end(),
                                           [](const auto& s) { return !s.free(); })));
  // The lobby row says the table is private.
  EXPECT_TRUE(room().lobby().entryJson(tableId, now())[p::row::kPasswordProtected].get<bool>());
}

TEST_F(DealerTableTest, SeatAndBuyInWithinTheTableLimits) {
  dealer().timing().startPause = 1000;  // no hand while buying in
  tableId = pickTable();
  Socket::shared().joinTable(tableId);
  advance(0.5);
  const auto& e = session()->entry();
  int taken = static_cast<int>(
      std::find_if(session()->seats().begin(), session()->seats().end(), [](const auto& s) { return !s.free(); }) -
      session()->seats().begin());
  // The first free seat, as an index from 0. The tests use find_if without checking for the end,
  // so they rely on the picked table having a free seat.
  seat = static_cast<int>(
      std::find_if(session()->seats().begin(), session()->seats().end(), [](const auto& s) { return s.free(); }) -
      session()->seats().begin());
  // Asking for a seat that exists but is taken is a valid request that gets refused. The four
  // after it name no seat at all and fail as bad payloads, which the list of replies below tells
  // apart.
  send(p::kTakeSeat, {{p::table::kSeat, taken}});
  send(p::kTakeSeat, {{p::table::kSeat, 99}});
  send(p::kTakeSeat, {{p::table::kSeat, (int64_t{1} << 32) + seat}});  // not narrowed to the free seat
  send(p::kTakeSeat, {{p::table::kSeat, -1}});
  send(p::kTakeSeat, {{p::table::kSeat, "2"}});
  advance(0.5);
  EXPECT_TRUE(mySeat().free());
  send(p::kTakeSeat, {{p::table::kSeat, seat}});
  advance(0.5);
  // Replies come in the order of the requests, so the list lines up with the six sends above.
  EXPECT_EQ(replies, (std::vector<std::string>{p::error::kRefused, p::error::kBadPayload, p::error::kBadPayload,
                                               p::error::kBadPayload, p::error::kBadPayload, "ok"}));
  // Seated without chips: asked to buy in.
  auto asked = indexOf("buyChipsStatus", 0, me);
  ASSERT_GE(asked, 0);
  EXPECT_EQ(recorder->heard[static_cast<std::size_t>(asked)].code, 6);
  // Its value names the seat, not an amount.
  EXPECT_EQ(recorder->heard[static_cast<std::size_t>(asked)].value, seat);
  // The client must know it holds the seat before it is asked to buy chips for it.
  EXPECT_LT(indexOf("playerSeatUpdated", 0, me), asked);
  EXPECT_EQ(mySeat().status, room::seat_status::noChips);

  replies.clear();
  // One chip below the minimum, one above the maximum, and text in place of a number: the limits
  // themselves are allowed, as the later buy-ins show.
  send(p::kBuyChips, {{p::table::kAmount, e.minBuyIn - 1}});
  send(p::kBuyChips, {{p::table::kAmount, e.maxBuyIn + 1}});
  send(p::kBuyChips, {{p::table::kAmount, "lots"}});
  advance(0.5);
  EXPECT_EQ(replies, (std::vector<std::string>{p::error::kBadPayload, p::error::kBadPayload, p::error::kBadPayload}));
  EXPECT_EQ(mySeat().stack, 0);
  send(p::kBuyChips, {{p::table::kAmount, e.minBuyIn}});
  advance(0.5);
  EXPECT_EQ(replies.back(), "ok");
  EXPECT_EQ(mySeat().stack, e.minBuyIn);
  EXPECT_EQ(mySeat().status, room::seat_status::playing);
  // Adding chips: up to the maximum in all.
  send(p::kBuyChips, {{p::table::kAmount, e.maxBuyIn - e.minBuyIn + 1}});
  // The limit applies to the stack after the purchase. With minBuyIn already there, maxBuyIn -
  // minBuyIn lands exactly on the maximum and is accepted, while one chip more, sent just before,
  // is turned down.
  send(p::kBuyChips, {{p::table::kAmount, e.maxBuyIn - e.minBuyIn}});
  advance(0.5);
  EXPECT_EQ(replies[replies.size() - 2], p::error::kBadPayload);
  EXPECT_EQ(replies.back(), "ok");
  EXPECT_EQ(mySeat().stack, e.maxBuyIn);
  // The model follows: the user sits with the chips and plays.
  auto model = TableManager::shared().table(tableId);
  ASSERT_TRUE(model && model->myPlayer());
  EXPECT_EQ(model->myChips(), static_cast<double>(e.maxBuyIn));
  EXPECT_EQ(model->playerStatus, PlayerStatus::playing);
  // The lobby row shows the player in the seat.
  EXPECT_EQ(room().lobby().find(tableId)->seatList[static_cast<std::size_t>(seat)].name, "demo");
  // A status past 32 bits is no "sit out next hand" (4).
  replies.clear();
  // Cut down to 32 bits, this number would be 4 and pass as a real status, so the room has to
  // check the range before it narrows the value.
  send(p::kChangeTableStatus, {{p::table::kStatus, (int64_t{1} << 32) + room::seat_status::sitOutNextHand}});
  advance(0.5);
  EXPECT_EQ(replies, (std::vector<std::string>{p::error::kBadPayload}));
  EXPECT_EQ(mySeat().status, room::seat_status::playing);
}

TEST_F(DealerTableTest, AnUnpaidSeatIsGivenUpWhenTheBuyInTimeRunsOut) {
  tableId = pickTable();
  Socket::shared().joinTable(tableId);
  advance(0.5);
  seat = static_cast<int>(
      std::find_if(session()->seats().begin(), session()->seats().end(), [](const auto& s) { return s.free(); }) -
      session()->seats().begin());
  Socket::shared().takeSeat(tableId, seat);
  // One second short of the limit the seat must still be the user's, which shows that it is not
  // released early.
  advance(dealer().timing().buyInSeconds - 1);
  EXPECT_EQ(mySeat().playerId, me);
  ASSERT_TRUE(runUntil([&] { return mySeat().playerId != me; }, 30));
  // One update for sitting down and at least one more for the seat being given up.
  EXPECT_GE(count("playerSeatUpdated", me), 2u);
}

TEST_F(DealerTableTest, AHandRunsFromResetToClearedWithTheChipsKept) {
  // With no new bots sitting down, no chips are brought to the table from outside, so the totals
  // at the start and the end can be compared.
  dealer().timing().botJoinChance = 0;
  joinAndSit();
  // The user checks or calls whenever it is its turn, and never sees another player's cards
  // before the showdown.
  int peeked = 0, looked = 0;
  // The hook runs as each event is heard, so it sees the model as it stood at that moment. Looking
  // only after the hand would miss cards that were visible too early.
  recorder->onEvent = [&](const Heard& h) {
    if (h.event == "playerCardsChanged" || h.event == "playerBid") {
      auto model = TableManager::shared().table(tableId);
      bool showdown = model->status == GameStatusType::showdown;
      for (const auto& pl : model->game->players) {
        // Only other players who hold cards before the showdown matter here. The looked counter
        // proves that such players were really inspected; without it, a peeked count of zero could
        // mean that nothing was checked.
        if (pl.id == 0 || pl.id == me || showdown || !pl.cards) continue;
        ++looked;
        for (const auto& c : *pl.cards) peeked += c.has_value();
      }
    }
    if (h.event == "turnStarted" && h.player == me) {
      auto legal = session()->hand()->legalActions();
      // Action 13 is a check and 14 a call. One of them is picked from the legal actions, so the
      // user stays in without raising.
      Socket::shared().sendTableAction(tableId, legal.canCheck ? 13 : 14, 0);
    }
  };
  ASSERT_TRUE(runUntil([&] { return dealtIn(); }, 120));
  // Taken once the user is dealt in, so it already includes the user's buy-in.
  poker::Chips atStart = session()->chipsInPlay();
  std::size_t from = 0;  // the user's first hand (the bots may have been playing before)
  for (std::size_t i = 0; i < recorder->heard.size(); ++i)
    if (recorder->heard[i].event == "handReset") from = i;
  ASSERT_TRUE(runUntil([&] { return indexOf("tableCleared", from) >= 0; }, 300));
  // The hook refers to local variables of this test, so it is removed before they go out of scope.
  // It also stops acting for the user.
  recorder->onEvent = nullptr;
  EXPECT_GT(looked, 0);
  EXPECT_EQ(peeked, 0);

  // The order of a hand.
  const auto& h = recorder->heard;
  // Searches no earlier than the user's first hand, whatever start is asked for, so events of the
  // bots' earlier hands cannot satisfy the checks below.
  auto at = [&](const std::string& e, std::size_t after = 0, int64_t player = -1) {
    return indexOf(e, std::max(after, from), player);
  };
  auto dealing = at("gameStatusChanged");
  EXPECT_EQ(h[static_cast<std::size_t>(dealing)].code, 1);
  auto blind = at("playerBid");
  EXPECT_GT(blind, dealing);
  EXPECT_EQ(h[static_cast<std::size_t>(blind)].code, 10);  // the small blind first
  // The search starts one past the first blind, as it would otherwise find the same event again.
  EXPECT_EQ(h[static_cast<std::size_t>(at("playerBid", static_cast<std::size_t>(blind) + 1))].code, 11);
  auto cards = at("playerCardsChanged");
  EXPECT_GT(cards, blind);
  EXPECT_EQ(h[static_cast<std::size_t>(cards)].player, me);  // the user's own cards first
  auto preflop = at("gameStatusChanged", static_cast<std::size_t>(cards));
  EXPECT_EQ(h[static_cast<std::size_t>(preflop)].code, 2);
  auto turn = at("turnStarted");
  EXPECT_GT(turn, preflop);
  EXPECT_EQ(h[static_cast<std::size_t>(turn)].value, 15);
  auto result = at("potResults");
  auto over = at("gameStatusChanged", static_cast<std::size_t>(result));
  EXPECT_GT(result, turn);
  EXPECT_EQ(h[static_cast<std::size_t>(over)].code, 5);
  EXPECT_GT(at("tableCleared"), over);
  // Every action was followed by the seat's change, and every turn started before its action.
  for (std::size_t i = static_cast<std::size_t>(preflop); i < static_cast<std::size_t>(over); ++i)
    if (h[i].event == "playerBid") {
      // Reading h[i + 1] stays within the list because i stops before over, which is itself a
      // valid index.
      EXPECT_EQ(h[i + 1].event, "playerChanged");
      EXPECT_EQ(h[i + 1].player, h[i].player);
    }
  // Streets come with their cards.
  for (std::size_t i = static_cast<std::size_t>(preflop); i < static_cast<std::size_t>(over); ++i)
    if (h[i].event == "communityCardsChanged") {
      // The cards must come before the new status, so that a client told of a street already has
      // its board.
      EXPECT_EQ(h[i + 1].event, "gameStatusChanged");
      EXPECT_TRUE(h[i + 1].code == 3 || h[i + 1].code == 4 || h[i + 1].code == 6) << h[i + 1].code;
    }

  // Chips are kept: the pots paid out are what went in, and the table holds what it held.
  poker::Chips paid = 0;
  for (std::size_t i = from; i < h.size(); ++i)
    if (h[i].event == "potResults") paid += h[i].value;
  EXPECT_GT(paid, 0);
  poker::Chips stacks = 0;
  for (const auto& s : session()->seats()) stacks += s.stack;
  // The table has been cleared, so no chips are left in bets or pots and the stacks alone must add
  // up to the total from the start.
  EXPECT_EQ(stacks, atStart);
  // The client's model agrees with the room's seats.
  auto model = TableManager::shared().table(tableId);
  ASSERT_TRUE(model && model->game);
  double modelChips = 0;
  for (const auto& pl : model->game->players) modelChips += pl.chips;
  EXPECT_EQ(modelChips, static_cast<double>(atStart));
  EXPECT_TRUE(model->game->publicCards.empty());
}

TEST_F(DealerTableTest, ABustedUserIsOfferedOneRebuyAndTheSeatIsKeptForTheBuyInTime) {
  // The table is picked before sitting down because its minimum buy-in has to be known. A small
  // stack is lost sooner.
  const int64_t table = pickTable();
  joinAndSit(room().lobby().find(table)->minBuyIn, table);
  const int64_t bought = mySeat().stack;
  ASSERT_GT(bought, 0);
  // Sitting down already caused a buy-in prompt, so the later check compares with this count and
  // not with zero.
  const auto askedBefore = count("buyChipsStatus", me);
  // All in at every turn until the chips are gone.
  ASSERT_TRUE(runUntil(
      [&] {
        if (myTurn()) send(p::kTableAction, {{p::table::kAction, 18}, {p::table::kAmount, 0}});
        // An all-in player also has a stack of 0 while the hand is still running and may yet win,
        // so the user counts as busted only when no hand is left.
        return session()->hand() == nullptr && mySeat().playerId == me && mySeat().stack == 0;
      },
      20000));
  ASSERT_TRUE(runUntil([&] { return count("rebuyNeeded", me) > 0; }, 10));
  const double bustedAt = now();
  EXPECT_EQ(count("rebuyNeeded", me), 1u);
  // One prompt: no second buy-in prompt comes with the rebuy offer.
  advance(1.0);
  EXPECT_EQ(count("buyChipsStatus", me), askedBefore);
  EXPECT_EQ(mySeat().status, room::seat_status::noChips);
  // Nobody buys: the seat goes back to the table when the buy-in time is up, not before.
  ASSERT_TRUE(runUntil([&] { return mySeat().playerId != me; }, dealer().timing().buyInSeconds + 5));
  // The release must not come early. One second of slack covers the gap between the moment the
  // chips ran out and the moment the test noticed it.
  EXPECT_GE(now() - bustedAt, dealer().timing().buyInSeconds - 1);
  EXPECT_EQ(count("rebuyNeeded", me), 1u);
}

TEST_F(DealerTableTest, AUserWhoWinsWithoutAShowdownMayShowTheCards) {
  joinAndSit();
  // The user checks where it can and folds otherwise, until everybody folds to its big blind.
  ASSERT_TRUE(runUntil(
      [&] {
        if (myTurn()) {
          // Both actions go out on the same turn. Facing a bet, the check is illegal and is
          // refused, so the fold behind it is the one that counts.
          send(p::kTableAction, {{p::table::kAction, 13}, {p::table::kAmount, 0}});
          send(p::kTableAction, {{p::table::kAction, 17}, {p::table::kAmount, 0}});
        }
        return count("showCardsQuestion", me) > 0;
      },
      40000));
  const auto& q = recorder->heard[static_cast<std::size_t>(indexOf("showCardsQuestion", 0, me))];
  EXPECT_GE(q.value, 1);
  EXPECT_FALSE(mySeat().view.shown);
  // Counted before the cards are shown, so that showing them must cause exactly one further event.
  const auto cardsHeard = count("playerCardsChanged", me);
  replies.clear();
  send(p::kShowCards, {{p::table::kShow, true}});
  advance(0.1);
  EXPECT_EQ(replies, std::vector<std::string>{"ok"});
  EXPECT_TRUE(mySeat().view.shown);
  EXPECT_FALSE(mySeat().view.cards.empty());
  EXPECT_EQ(count("playerCardsChanged", me), cardsHeard + 1);
  // One answer per question; none once the hand is cleared.
  send(p::kShowCards, {{p::table::kShow, true}});
  send(p::kShowCards, {{p::table::kShow, "yes"}});
  advance(0.1);
  // The replies were not cleared since the first answer, so its "ok" leads the list. The repeated
  // answer is refused, and the one with text instead of a bool is a bad payload.
  EXPECT_EQ(replies, (std::vector<std::string>{"ok", p::error::kRefused, p::error::kBadPayload}));
}

TEST_F(DealerTableTest, TheDealerOnDutyComesWithTheTableAndANewOneIsAnnounced) {
  tableId = pickTable();
  Socket::shared().joinTable(tableId);
  advance(0.5);
  Socket::shared().getTableDetails(tableId);
  advance(0.5);
  auto model = TableManager::shared().table(tableId);
  ASSERT_TRUE(model);
  ASSERT_TRUE(model->dealerStatus.has_value());
  // A copy, because the model's own status is replaced when the shift changes and the old values
  // are needed for the comparison at the end.
  const DealerStatus first = *model->dealerStatus;
  EXPECT_NE(first.imageURL.find("dealer_"), std::string::npos);
  EXPECT_EQ(first.nextLevelPrice, static_cast<double>(session()->entry().bigBlind));
  // The dealer already on duty arrives with the table details and is not announced as a change.
  EXPECT_EQ(count("dealerStatusChanged"), 0u);
  // The shift changes after a round of hands: the watchers hear of it with the new offer.
  const auto handsBefore = session()->handsPlayed();
  ASSERT_TRUE(runUntil([&] { return count("dealerStatusChanged") > 0; }, 20000));
  // Whole-number division gives the number of the shift. With 10 hands per dealer, for example, 7
  // hands would be shift 0 and 10 hands shift 1. The first announcement must come exactly one
  // shift after the start.
  EXPECT_EQ((session()->handsPlayed() / TableSession::kHandsPerDealer) - (handsBefore / TableSession::kHandsPerDealer),
            1);
  ASSERT_TRUE(model->dealerStatus.has_value());
  EXPECT_NE(model->dealerStatus->imageURL, first.imageURL);
  EXPECT_NE(model->dealerStatus->nextLevel, first.nextLevel);
}

TEST_F(DealerTableTest, TheTurnClockAndTimeBankFoldASlowPlayerThenSitItOut) {
  joinAndSit();
  ASSERT_TRUE(runUntil([&] { return myTurn(); }, 600));
  double started = now();
  EXPECT_EQ(recorder->heard.back().event, "bettingControlsChanged");
  // The turn clock, then the time bank, then the fold.
  ASSERT_TRUE(runUntil([&] { return count("turnTimerStarted", me) == 1; }, 20));
  // The clock only moves in steps while waiting, so the measured time may be slightly off the
  // configured one.
  EXPECT_NEAR(now() - started, dealer().timing().turnSeconds, 0.3);
  EXPECT_EQ(recorder->heard[static_cast<std::size_t>(indexOf("turnTimerStarted", 0, me))].value, 30);
  // Running out of the turn clock does not end the turn; it only starts the time bank.
  EXPECT_TRUE(myTurn());
  ASSERT_TRUE(runUntil([&] { return !myTurn(); }, 40));
  // Measured from the start of the turn, so it is the sum of both: the bank begins when the turn
  // clock is used up.
  EXPECT_NEAR(now() - started, dealer().timing().turnSeconds + dealer().timing().timeBankSeconds, 0.3);
  // The fold may have ended the hand, in which case there is no hand left to ask.
  EXPECT_TRUE(session()->hand() == nullptr || session()->hand()->seat(seat)->folded);
  EXPECT_EQ(mySeat().timeBank, 0);
  // A first timeout is only counted and the player stays in the game; it is the second one,
  // further down, that sits the user out.
  EXPECT_EQ(mySeat().timeouts, 1);
  EXPECT_EQ(mySeat().status, room::seat_status::playing);
  // The next time the bank is empty: folded after the turn clock, and sat out.
  ASSERT_TRUE(runUntil([&] { return session()->hand() == nullptr; }, 60));
  ASSERT_TRUE(runUntil([&] { return myTurn(); }, 600));
  started = now();
  ASSERT_TRUE(runUntil([&] { return !myTurn(); }, 20));
  EXPECT_NEAR(now() - started, dealer().timing().turnSeconds, 0.3);
  // Still one: with an empty bank no second bank period is started, so the turn ends after the
  // turn clock alone.
  EXPECT_EQ(count("turnTimerStarted", me), 1u);
  EXPECT_EQ(mySeat().status, room::seat_status::sittingOut);
  // Sat out: not dealt in again.
  ASSERT_TRUE(runUntil([&] { return session()->hand() == nullptr; }, 60));
  // The running hand has to end first, and only then does a new one show whether the user is dealt
  // in.
  ASSERT_TRUE(runUntil([&] { return session()->hand() != nullptr; }, 60));
  EXPECT_FALSE(dealtIn());
}

TEST_F(DealerTableTest, SittingOutTakesEffectAfterTheHandAndBackDealsInAgain) {
  joinAndSit();
  ASSERT_TRUE(runUntil([&] { return dealtIn(); }, 120));
  Socket::shared().changeTableStatus(4, tableId);
  advance(0.1);
  // During a hand the request is only noted. The status turns into sittingOut once the hand is
  // over.
  EXPECT_EQ(mySeat().status, room::seat_status::sitOutNextHand);
  EXPECT_TRUE(dealtIn());  // still in this hand
  recorder->onEvent = [&](const Heard& h) {
    // Action 17 is a fold. It keeps the user from running into the clock, since a timeout could
    // sit the user out as well and hide what the request did.
    if (h.event == "turnStarted" && h.player == me) Socket::shared().sendTableAction(tableId, 17, 0);
  };
  ASSERT_TRUE(runUntil([&] { return session()->hand() == nullptr; }, 120));
  EXPECT_EQ(mySeat().status, room::seat_status::sittingOut);
  ASSERT_TRUE(runUntil([&] { return session()->hand() != nullptr; }, 60));
  EXPECT_FALSE(dealtIn());
  Socket::shared().changeTableStatus(1, tableId);
  advance(0.1);
  EXPECT_EQ(mySeat().status, room::seat_status::playing);
  // Coming back does not put the user into a hand already under way, so that one is played out
  // before the next deal is checked.
  ASSERT_TRUE(runUntil([&] { return session()->hand() == nullptr; }, 120));
  ASSERT_TRUE(runUntil([&] { return session()->hand() != nullptr; }, 60));
  EXPECT_TRUE(dealtIn());
  auto model = TableManager::shared().table(tableId);
  EXPECT_EQ(model->playerStatus, PlayerStatus::playing);
}

TEST_F(DealerTableTest, LeavingMidHandFoldsTheHandAndFreesTheSeatAfterIt) {
  // Each case sits down again at a running table and wants to be dealt the next hand.
  dealer().timing().waitForBigBlind = false;
  struct Case {
    const char* name;
    bool leaveTable;    // else only the seat (status 7)
    bool foldedBefore;  // the user folded first, the hand goes on without it
  };
  for (Case c : {Case{"leave the seat", false, false}, Case{"leave the table", true, false},
                 Case{"fold, then leave the seat", false, true}}) {
    SCOPED_TRACE(c.name);
    joinAndSit();
    if (c.foldedBefore) {
      // Fold pre-flop and leave while the others play on.
      ASSERT_TRUE(runUntil(
          [&] {
            // Repeated at each check, since the turn may come at any moment. The wait ends only
            // while the hand goes on without the user, and would miss its goal if the fold ended
            // the hand.
            if (myTurn()) Socket::shared().sendTableAction(tableId, 17, 0);
            return dealtIn() && session()->hand()->seat(seat)->folded && !session()->hand()->isOver();
          },
          600));
    } else {
      // Leaving while somebody else is to act is the harder case: the user's fold cannot simply be
      // the action of the current turn.
      ASSERT_TRUE(runUntil([&] { return dealtIn() && !myTurn(); }, 120));
    }
    poker::Chips total = session()->chipsInPlay();
    // Marks where the events after the leaving begin, so an earlier seat update from sitting down
    // is not mistaken for the seat being freed.
    std::size_t from = recorder->heard.size();
    if (c.leaveTable)
      Socket::shared().leaveTable(tableId);
    else
      Socket::shared().changeTableStatus(7, tableId);
    advance(0.1);
    ASSERT_NE(session()->hand(), nullptr);
    EXPECT_EQ(mySeat().playerId, me);  // the seat is held until the hand is over
    EXPECT_TRUE(mySeat().leaving);
    // The leaving player's chips stay counted until the hand ends; taking them off in the middle
    // would upset the total.
    EXPECT_EQ(session()->chipsInPlay(), total);
    ASSERT_TRUE(runUntil([&] { return session()->hand() == nullptr || session()->hand()->seat(seat)->folded; }, 120));
    ASSERT_TRUE(runUntil([&] { return session()->hand() == nullptr; }, 120));
    EXPECT_NE(mySeat().playerId, me);
    EXPECT_EQ(session()->accountingErrors(), 0u);
    // Giving up the seat leaves the user watching the table, while leaving the table ends that
    // too.
    EXPECT_EQ(session()->watcherCount(), c.leaveTable ? 0u : 1u);
    if (!c.leaveTable) {
      // Still watching: heard the seat go.
      EXPECT_GE(indexOf("playerSeatUpdated", from, me), 0);
      EXPECT_EQ(TableManager::shared().table(tableId)->myPlayer(), nullptr);
    }
    // Sent in every case, so that the next one starts from outside the table with an empty list of
    // events.
    Socket::shared().leaveTable(tableId);
    advance(1);
    recorder->heard.clear();
  }
}

TEST_F(DealerTableTest, AFullTableSeatsTheWaitingListInTurn) {
  // No new bots sit down, so a freed seat is not taken by one of them.
  dealer().timing().botJoinChance = 0;
  tableId = pickTable();
  // Full up before anyone looks.
  auto* entry = room().lobby().mutableEntry(tableId);
  for (std::size_t i = 0; i < entry->seatList.size(); ++i)
    if (!entry->seatList[i].occupied)
      entry->seatList[i] = room::LobbySeat{true, "Filler" + std::to_string(i), entry->maxBuyIn};
  Socket::shared().joinTable(tableId);
  advance(0.5);
  // With the table full, asking for a seat directly is refused; the waiting list is the way in.
  send(p::kTakeSeat, {{p::table::kSeat, 0}});
  send(p::kWaitingList, {{p::table::kValue, 1}});
  advance(0.5);
  EXPECT_EQ(replies, (std::vector<std::string>{p::error::kRefused, "ok"}));
  ASSERT_EQ(session()->waiting().size(), 1u);
  EXPECT_EQ(room().lobby().find(tableId)->waiting, std::vector<std::string>{"demo"});
  // A bot leaves after some hands; the seat goes to the user, who is asked to buy in.
  ASSERT_TRUE(runUntil([&] { return count("buyChipsStatus", me) > 0; }, 20000));
  // Which bot leaves is up to the room, so the seat is looked up by the player id instead of being
  // known beforehand.
  auto sat = std::find_if(session()->seats().begin(), session()->seats().end(),
                          [&](const auto& s) { return s.playerId == me; });
  ASSERT_NE(sat, session()->seats().end());
  EXPECT_EQ(sat->status, room::seat_status::noChips);
  EXPECT_TRUE(session()->waiting().empty());
  // The session's list and the lobby row must be emptied together, or the lobby would go on
  // showing somebody who already sits.
  EXPECT_TRUE(room().lobby().find(tableId)->waiting.empty());
}

TEST_F(DealerTableTest, AJoinTheRoomRefusesIsToldAndOpensNoTable) {
  // 0 stands for none found. The loop does not stop at a match, so the last cash table that is not
  // dealt is the one used.
  int64_t undealt = 0;
  for (const auto& e : room().lobby().entries())
    if (e.kind == room::GameKind::cash && !room::TableSession::deals(e)) undealt = e.id;
  ASSERT_NE(undealt, 0) << "every cash table is dealt; nothing to refuse";
  std::vector<EngineMessage> shown;
  auto& displayer = UIMessageDisplayer::shared();
  // The displayer is shared by the whole process and the replacement refers to a local vector. The
  // previous one is therefore put back before the first check that could end the test early.
  auto previous = displayer.display;
  displayer.display = [&](const EngineMessage& m) { shown.push_back(m); };
  Socket::shared().joinTable(undealt);
  EXPECT_NE(TableManager::shared().table(undealt), nullptr);  // opened while the join travels
  advance(0.5);
  displayer.display = previous;
  EXPECT_EQ(count("joinResult"), 0u);  // no password prompt for a refusal of another kind
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, clean("TEXT.ERROR"));
  EXPECT_EQ(shown[0].text, clean("TEXT.TABLE_NOT_AVAILABLE"));
  // The model opened in advance must go again when the refusal arrives, or the client would keep a
  // table it never joined.
  EXPECT_EQ(TableManager::shared().table(undealt), nullptr);
}

TEST_F(DealerTableTest, AnIllegalActionIsRefusedAndChangesNothing) {
  joinAndSit();
  // Waits for another player's open turn, so that the call sent next is out of turn.
  ASSERT_TRUE(runUntil([&] { return dealtIn() && !myTurn() && session()->turnOpen(); }, 120));
  send(p::kTableAction, {{p::table::kAction, 14}, {p::table::kAmount, 0}});  // not my turn
  advance(0.05);
  ASSERT_TRUE(runUntil([&] { return myTurn(); }, 120));
  auto legal = session()->hand()->legalActions();
  // Events, heard messages and the stack are recorded only once the turn has come, since a refused
  // request must leave them exactly as they are here.
  const std::size_t events = session()->hand()->events().size();
  const std::size_t heard = recorder->heard.size();
  const poker::Chips stack = mySeat().stack;
  struct Case {
    int64_t action;
    foundation::Json amount;
  };
  const int64_t wrap = int64_t{1} << 32;  // numbers that narrowed to an int would become the action
  // The last four use a fold, which is legal at this moment, so only the amount can be the reason
  // for the refusal: negative, too large, fractional or text.
  std::vector<Case> cases = {{99, 0},  {wrap + 13, 0},          {wrap + 14, 0}, {wrap + 17, 0},
                             {17, -1}, {17, p::kMaxAmount + 1}, {17, 2.5},      {17, "10"}};
  // One chip below the smallest allowed total. Which of these cases apply depends on the situation
  // the user is in, so they are added from the legal actions.
  if (legal.canRaise) cases.push_back({16, legal.minTotal - 1});
  if (legal.canBet) cases.push_back({15, legal.minTotal - 1});
  if (legal.canCall) cases.push_back({13, 0});  // a check when there is a bet to call
  if (legal.canCheck) cases.push_back({14, 0});
  // Illegal either way: more than the stack when a bet is allowed, and a bet of 100 when none is.
  cases.push_back({15, legal.canBet ? stack + 1'000'000 : 100});
  replies.clear();
  for (auto c : cases) send(p::kTableAction, {{p::table::kAction, c.action}, {p::table::kAmount, c.amount}});
  advance(0.05);
  ASSERT_EQ(replies.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_NE(replies[i], "ok") << cases[i].action << " " << cases[i].amount.dump();
  EXPECT_TRUE(myTurn());
  EXPECT_EQ(session()->hand()->events().size(), events);
  EXPECT_EQ(mySeat().stack, stack);
  // Refusals go only to the sender as replies; the table hears nothing of them.
  EXPECT_EQ(recorder->heard.size(), heard);
  // A legal one goes through.
  send(p::kTableAction, {{p::table::kAction, 17}, {p::table::kAmount, 0}});
  advance(0.05);
  EXPECT_EQ(replies.back(), "ok");
  EXPECT_FALSE(myTurn());
}

TEST_F(DealerTableTest, AnAnteNobodyMatchedGoesBackAndTheChipsAddUp) {
  // Two bots with one big blind each are all-in on an ante of five: most of the user's ante is
  // matched by nobody.
  dealer().timing().botJoinChance = 0;
  // A long pause before the first hand gives the user time to sit down, so the hand is played by
  // all three.
  dealer().timing().startPause = 1000;
  tableId = pickTable();
  // No session may exist yet, because the ante and the seats written below are meant to be picked
  // up when it opens.
  ASSERT_EQ(session(), nullptr);
  auto* row = room().lobby().mutableEntry(tableId);
  const poker::Chips bb = row->bigBlind;
  row->ante = 5 * bb;
  for (std::size_t i = 0; i < row->seatList.size(); ++i)
    row->seatList[i] = room::LobbySeat{i < 2, "bot" + std::to_string(i), bb};
  joinAndSit(0, tableId);
  ASSERT_TRUE(runUntil([&] { return dealtIn(); }, 1200));
  const poker::Chips total = session()->chipsInPlay();
  ASSERT_TRUE(runUntil([&] {
    // Checked at each step of the wait, so chips lost or created for only a moment are noticed as
    // well.
    EXPECT_EQ(session()->chipsInPlay(), total);
    return session()->hand()->isOver() && session()->status() == static_cast<int>(GameStatusType::handOver);
  }));
  // The wait stops while the status is still hand over, before the table is cleared, so the
  // finished hand can still be read.
  const auto* hand = session()->hand();
  std::vector<poker::event::BetReturned> returned;
  for (const auto& e : hand->events())
    if (auto* r = std::get_if<poker::event::BetReturned>(&e)) returned.push_back(*r);
  ASSERT_EQ(returned.size(), 1u);
  EXPECT_EQ(returned[0].seat, seat);
  // The user puts in 5 big blinds and each bot can match only 1. The other 4 go back, and the pot
  // holds 3 * 1 = 3 big blinds.
  EXPECT_EQ(returned[0].fromAnte, 4 * bb);
  ASSERT_EQ(hand->result().pots.size(), 1u);
  EXPECT_EQ(hand->result().pots[0].amount, 3 * bb);
  EXPECT_EQ(count("chipsMovedToPlayer", me), 1u);
  EXPECT_EQ(session()->accountingErrors(), 0u);
  EXPECT_EQ(mySeat().view.bet, 0);
}

TEST_F(DealerTableTest, TheSameSeedDealsTheSameHands) {
  // Plays a fixed stretch of virtual time with a fixed way of acting, so the seed is the only
  // thing that differs between runs. Returns the events heard and the number of hands.
  auto play = [&] {
    joinAndSit();
    recorder->onEvent = [&](const Heard& h) {
      if (h.event == "turnStarted" && h.player == me) {
        auto legal = session()->hand()->legalActions();
        Socket::shared().sendTableAction(tableId, legal.canCheck ? 13 : 14, 0);
      }
    };
    advance(400);
    recorder->onEvent = nullptr;
    return std::make_pair(recorder->heard, session()->handsPlayed());
  };
  auto first = play();
  stop();
  // The same seed as the first run, after a full stop, so no state of the old room can carry over;
  // the third run uses another one.
  start(11);
  auto second = play();
  stop();
  start(12);
  auto other = play();
  EXPECT_GT(first.second, 5);
  EXPECT_EQ(dealer().session(tableId)->accountingErrors(), 0u);
  EXPECT_EQ(first.second, second.second);
  // Compares the complete event lists, so a difference in a single card, bet or order would show.
  EXPECT_TRUE(first.first == second.first);
  EXPECT_FALSE(first.first == other.first);
}

TEST_F(DealerTableTest, BotTablesKeepDealingAndTheLobbyFollowsTheirSeats) {
  std::vector<int64_t> ids;
  for (const auto& e : room().lobby().entries())
    if (TableSession::deals(e) && ids.size() < 6) ids.push_back(e.id);
  ASSERT_EQ(ids.size(), 6u);
  for (auto id : ids) ASSERT_NE(dealer().open(id), nullptr);
  // Opening a table twice gives back the same session; a second one would deal the same seats
  // twice.
  EXPECT_EQ(dealer().open(ids[0]), dealer().session(ids[0]));  // once per table
  advance(3000);
  // Hand counts are noted partway, so the later comparison shows that tables are still dealing and
  // did not stall after a good start.
  std::vector<int64_t> hands;
  for (auto id : ids) hands.push_back(dealer().session(id)->handsPlayed());
  advance(1500);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const auto* t = dealer().session(ids[i]);
    EXPECT_GT(hands[i], 20) << ids[i];
    EXPECT_GT(t->handsPlayed(), hands[i]) << ids[i];
    EXPECT_EQ(t->accountingErrors(), 0u) << ids[i];
    // The lobby row shows the seats as they are.
    const auto* row = room().lobby().find(ids[i]);
    int seated =
        static_cast<int>(std::count_if(t->seats().begin(), t->seats().end(), [](const auto& s) { return !s.free(); }));
    EXPECT_EQ(row->seated(), seated) << ids[i];
    // Compared seat by seat, since equal totals could hide players shown in the wrong seats.
    for (std::size_t k = 0; k < t->seats().size(); ++k) EXPECT_EQ(row->seatList[k].name, t->seats()[k].name);
  }
  // A table the dealer does not deal is not opened.
  for (const auto& e : room().lobby().entries())
    if (e.kind == room::GameKind::cash && !TableSession::deals(e)) {
      EXPECT_EQ(dealer().open(e.id), nullptr);
      break;
    }
}

TEST_F(DealerTableTest, InjectedTableEventsReachTheDelegates) {
  tableId = pickTable();
  Socket::shared().joinTable(tableId);
  advance(0.5);
  // Drops the events of the join, so that only the injected ones are counted.
  recorder->heard.clear();
  room().inject(RoomEvent::push(p::kTableEvent, tableEventJson(tableId, "gameStatusChanged", {{"status", 13}})));
  room().inject(RoomEvent::push(p::kTableEvent, tableEventJson(tableId, "noSuchEvent")));
  advance(0.1);
  // Two events were sent and one is heard: the unknown name is dropped without reaching a delegate
  // or stopping the first.
  ASSERT_EQ(recorder->heard.size(), 1u);
  EXPECT_EQ(recorder->heard[0].code, 13);
}

// Bot tables of the further variants deal hand after hand: the chips on a table stay the same
// from a hand's start to its end, the told stacks match the dealt ones, and at pineapple tables
// everybody still in holds two cards once the flop is out.
TEST_F(DealerTableTest, TablesOfTheFurtherVariantsDealWholeHandsWithTheChipsKept) {
  dealer().timing().botJoinChance = 0;
  // The order matters: a table's position in ids gives its variant here, and pineapple has to stay
  // last for the final check.
  const int variants[] = {room::variant::omaha3, room::variant::omaha5,    room::variant::omaha5HiLo,
                          room::variant::omaha6, room::variant::shortDeck, room::variant::pineapple};
  std::vector<int64_t> ids;
  for (const auto& e : room().lobby().entries()) {
    if (ids.size() == std::size(variants)) break;
    if (e.kind != room::GameKind::cash || e.variant != room::variant::holdem || e.seats != 6 || !e.password.empty())
      continue;
    // Skips tables that already run, because their session was opened with the old variant.
    if (dealer().session(e.id)) continue;
    auto* row = room().lobby().mutableEntry(e.id);
    // ids has not grown yet, so its size is the index of the next variant to hand out.
    row->variant = variants[ids.size()];
    row->limit = row->variant == room::variant::shortDeck || row->variant == room::variant::pineapple
                     ? room::limit::noLimit
                     : room::limit::potLimit;
    ids.push_back(e.id);
  }
  ASSERT_EQ(ids.size(), std::size(variants));
  for (auto id : ids) ASSERT_NE(dealer().open(id), nullptr) << id;

  // -1 matches no hand number, so the first hand seen at a table counts as new and its chips are
  // recorded.
  std::vector<int64_t> handAt(ids.size(), -1);
  std::vector<poker::Chips> chipsAt(ids.size(), 0);
  std::vector<int> flopsSeen(ids.size(), 0), showdowns(ids.size(), 0);
  // 4000 steps of 0.25 seconds make 1000 seconds. The short steps let the checks look into the
  // middle of hands, not just at their results.
  for (int step = 0; step < 4000; ++step) {
    advance(0.25);
    for (std::size_t k = 0; k < ids.size(); ++k) {
      const TableSession* t = dealer().session(ids[k]);
      const auto* hand = t->hand();
      if (!hand) continue;
      if (t->handNumber() != handAt[k]) {
        handAt[k] = t->handNumber();
        chipsAt[k] = t->chipsInPlay();
      }
      ASSERT_EQ(t->chipsInPlay(), chipsAt[k]) << variants[k] << " table " << ids[k] << " hand " << t->handNumber();
      for (const auto& st : hand->seats()) {
        if (st.dealtIn) {
          // Discards are counted with the cards held, so the sum stays the number dealt. In
          // pineapple, 3 cards before the discard and 2 + 1 after it both give 3.
          ASSERT_EQ(st.cards.size() + st.discarded.size(),
                    static_cast<std::size_t>(poker::holeCardCount(hand->config().variant)));
        }
      }
      // Counts steps, not hands: one showdown can be seen in several steps. It is only good for
      // telling whether there was one at all.
      if (hand->isOver() && hand->result().showdown) ++showdowns[k];
      bool flopTold = t->status() == 3 || t->status() == 4 || t->status() == 6;
      // Status 3, 4 and 6 mean that the flop has been told. The discard must be done by then, so
      // each player still in has two cards.
      if (variants[k] == room::variant::pineapple && flopTold && !hand->isOver()) {
        ++flopsSeen[k];
        for (const auto& seat : t->seats()) {
          if (seat.view.dealtIn && !seat.view.folded) {
            ASSERT_EQ(seat.view.cards.size(), 2u) << seat.name;
          }
        }
      }
    }
  }
  for (std::size_t k = 0; k < ids.size(); ++k) {
    const TableSession* t = dealer().session(ids[k]);
    EXPECT_GT(t->handsPlayed(), 10) << variants[k];
    EXPECT_GT(showdowns[k], 0) << variants[k];
    EXPECT_EQ(t->accountingErrors(), 0u) << variants[k];
  }
  // The last entry belongs to pineapple; without a flop seen there, the two-card check would never
  // have run.
  EXPECT_GT(flopsSeen.back(), 0);
}

TEST_F(DealerTableTest, OnlyTablesTheDeckCanServeAreDealt) {
  room::LobbyEntry e;
  e.kind = room::GameKind::cash;
  struct Case {
    int variant, seats;
    bool dealt;
  };
  // Seats times hole cards plus the board must fit the deck. Six-card omaha needs 6 * 6 + 5 = 41
  // cards at 6 seats, but 9 * 6 = 54 at 9 seats is more than 52. Razz and badugi are refused at
  // seat counts where stud and triple draw are accepted.
  const Case cases[] = {{room::variant::omaha6, 6, true},      {room::variant::omaha6, 9, false},
                        {room::variant::omaha5, 8, true},      {room::variant::omaha5, 9, false},
                        {room::variant::omaha5HiLo, 9, false}, {room::variant::shortDeck, 9, true},
                        {room::variant::pineapple, 9, true},   {room::variant::omaha3, 9, true},
                        {room::variant::stud, 8, true},        {room::variant::stud, 9, false},
                        {room::variant::tripleDraw, 6, true},  {room::variant::tripleDraw, 9, false},
                        {room::variant::razz, 8, false},       {room::variant::badugi, 6, false}};
  for (const Case& c : cases) {
    e.variant = c.variant;
    e.seats = c.seats;
    EXPECT_EQ(TableSession::deals(e), c.dealt) << c.variant << " at " << c.seats;
  }
  e.variant = room::variant::pineapple;
  // Pineapple at an accepted variant but another kind of game, to show that the kind alone is
  // enough to rule a table out.
  e.kind = room::GameKind::sitAndGo;
  EXPECT_FALSE(TableSession::deals(e));
}

TEST_F(DealerTableTest, AClosedTableLeavesTheLobbyAndItsSessionGoesSafely) {
  // The client's lobby has to be loaded first, as the removal later arrives as a change to the
  // rows it already holds.
  Socket::shared().getLobbyTables(foundation::Json::object(), room::kCashMask);
  advance(0.5);
  auto& store = LobbyManager::shared();
  joinAndSit();
  ASSERT_NE(session(), nullptr);
  ASSERT_NE(store.table(tableId), nullptr);
  ASSERT_NE(TableManager::shared().table(tableId), nullptr);
  const auto seq = store.sequence();
  const std::size_t sessions = dealer().sessionCount();
  // The session's clocks are running: a hand is dealt or about to be.
  ASSERT_TRUE(runUntil([&] { return session()->hand() != nullptr; }, 60));

  // On the room's side the session and the lobby entry are gone at once. The client learns of it
  // through messages, so its model and row are checked only after time has moved on.
  ASSERT_TRUE(room().closeTable(tableId));
  EXPECT_EQ(dealer().session(tableId), nullptr);
  EXPECT_EQ(dealer().sessionCount(), sessions - 1);
  EXPECT_EQ(room().lobby().find(tableId), nullptr);
  advance(0.5);
  // The table window's model went with "table.closed"; the row went in a delta that fit.
  EXPECT_EQ(TableManager::shared().table(tableId), nullptr);
  EXPECT_EQ(store.table(tableId), nullptr);
  // Not loading means the change was applied to the rows at hand, without fetching the list again.
  EXPECT_FALSE(store.isLoading());
  EXPECT_GT(store.sequence(), seq);

  // Whatever the closed session had scheduled finds nothing to run on.
  recorder->heard.clear();
  // Long enough for timers of the closed session to come due, had they been left running.
  advance(120);
  EXPECT_EQ(count("handReset"), 0u);
  // The table is gone for requests too; a second close finds nothing.
  replies.clear();
  send(p::kTakeSeat, foundation::Json{{p::table::kSeat, 0}});
  advance(0.5);
  EXPECT_EQ(replies, (std::vector<std::string>{p::error::kNotFound}));
  EXPECT_FALSE(room().closeTable(tableId));
  // Only cash tables close this way.
  for (const auto& e : room().lobby().entries())
    if (e.kind != room::GameKind::cash) {
      EXPECT_FALSE(room().closeTable(e.id));
      break;
    }
}

TEST_F(DealerTableTest, RowsTheRoomAddsAndRemovesReachTheLobbyInItsDeltas) {
  // Returns a set because the comparison further down needs sorted ids, and only rows of kind 0
  // are kept.
  auto cashIds = [](auto&& rows) {
    std::set<int64_t> ids;
    for (const auto& e : rows)
      if (static_cast<int>(e.kind) == 0) ids.insert(e.id);
    return ids;
  };
  Socket::shared().getLobbyTables(foundation::Json::object(), room::kCashMask);
  advance(0.5);
  auto& store = LobbyManager::shared();
  const std::set<int64_t> before = cashIds(room().lobby().entries());
  ASSERT_EQ(store.size(), before.size());
  room().lobby().setTableTurnover(0.5);
  const auto seq = store.sequence();
  // Waits for 40 update intervals, so that enough rounds pass for tables both to close and to
  // open.
  advance(room().config().lobbyUpdateInterval * 40);

  const std::set<int64_t> after = cashIds(room().lobby().entries());
  std::vector<int64_t> closed, opened;
  // Closed tables are those in before but not in after, and opened ones the reverse. A table that
  // came and went in between appears in neither list.
  std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(closed));
  std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(opened));
  ASSERT_FALSE(closed.empty());
  ASSERT_FALSE(opened.empty());
  // The store followed delta by delta, without asking for the whole list again.
  EXPECT_FALSE(store.isLoading());
  // At least one numbered delta per interval; the store's number would lag behind if it had passed
  // over some of them.
  EXPECT_GE(*store.sequence(), *seq + 40);
  EXPECT_EQ(store.size(), after.size());
  for (auto id : closed) EXPECT_EQ(store.table(id), nullptr) << id;
  for (auto id : opened) {
    const LobbyTable* row = store.table(id);
    ASSERT_NE(row, nullptr) << id;
    const room::LobbyEntry* e = room().lobby().find(id);
    // An added row must arrive with its contents, not just its id, so its fields are compared with
    // the room's entry.
    EXPECT_EQ(row->name, e->name);
    EXPECT_EQ(row->seatedPlayers, e->seated());
    EXPECT_EQ(row->bigBlind, e->bigBlind);
  }
}

}  // namespace
}  // namespace engine
