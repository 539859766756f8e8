// The engine's hand replayer on the virtual clock: a recorded hand played at the replayer's
// table shows, after each step, the table as it stood at that moment, whether reached on the
// clock, by skipping or by stepping back; the controls (start/stop, pause, speed) follow the
// clock; a malformed replay answer is refused whole.

#include <gtest/gtest.h>

#include "platform/engine/HandHistoryProtocol.h"
#include "platform/engine/HandReplayPlayer.h"
#include "platform/engine/ObservableClass.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/room/HandReplay.h"
#include "platform/engine/table/ActiveTableModel.h"
#include "platform/runloop/testing/VirtualTimeTest.h"

namespace engine {
namespace {

using foundation::Json;
namespace hp = protocol::history;

// Fills only the fields that a blind or an action uses; cards, pots and shares keep their
// defaults, so board, collect and award steps are built by hand in recordedHand().
room::HistoryStep step(std::string kind, int seat, std::string type, int64_t amount, int64_t total) {
  room::HistoryStep s;
  s.kind = std::move(kind);
  s.seat = seat;
  s.type = std::move(type);
  s.amount = amount;
  s.total = total;
  return s;
}

// Three players, a raise called to the flop, a bet called, the pot to seat 0.
room::HandRecord recordedHand() {
  // The amounts must stay consistent with kMoments, which holds the chips, bets and pots worked
  // out by hand from this hand. Changing a stack, a blind or a step here means recomputing the
  // rows from that step on.
  room::HandRecord h;
  h.id = 100042;
  h.seatCount = 3;
  h.button = 0;
  h.smallBlind = 5;
  h.bigBlind = 10;
  h.seats = {{0, 11, "Ann", 1000, {"AS", "KS"}}, {1, 12, "Bob", 1000, {}}, {2, 13, "Cid", 1000, {}}};
  room::HistoryStep collect1;
  collect1.kind = "collect";
  // The first round leaves 30 from seat 0, 5 from the folded small blind and 30 from seat 2, which
  // makes 65.
  collect1.pots = {65};
  room::HistoryStep flop;
  flop.kind = "board";
  flop.cards = {"AH", "KD", "7C"};
  room::HistoryStep collect2;
  collect2.kind = "collect";
  // The pot's running size, not the round's share: 65 from before plus the bet of 40 and its call
  // of 40 gives 145.
  collect2.pots = {145};
  room::HistoryStep award;
  award.kind = "award";
  award.amount = 145;
  award.shares = {{0, 145}};
  // The last two numbers are the chips put in by this step and the seat's bet after it. Seat 2 has
  // already posted 10, so its call of a raise to 30 is 20 more with a total of 30; the fold adds 0
  // and leaves the 5 of the small blind standing.
  h.steps = {step("blind", 1, "sb", 5, 5),
             step("blind", 2, "bb", 10, 10),
             step("action", 0, "raise", 30, 30),
             step("action", 1, "fold", 0, 5),
             step("action", 2, "call", 20, 30),
             collect1,
             flop,
             step("action", 2, "check", 0, 0),
             step("action", 0, "bet", 40, 40),
             step("action", 2, "call", 40, 40),
             collect2,
             award};
  return h;
}

// The account is 11, the number given to Ann in seat 0, the one seat whose cards are recorded.
room::SessionRecord recordedSession() {
  room::SessionRecord s;
  s.id = 7;
  s.account = 11;
  s.tableName = "Replay";
  return s;
}

// The answer as the room sends it.
Json replayAnswer() {
  // Goes through the room's own replayFrames() and the protocol's key names, so the tests feed the
  // player what the room side produces and not a hand-written copy of it.
  Json frames = Json::array();
  for (auto& f : room::replayFrames(recordedHand(), recordedSession()))
    frames.push_back(Json{{hp::kDelay, f.delay}, {hp::kFrameName, f.event.name}, {hp::kFramePayload, f.event.payload}});
  return Json{{hp::kHandId, 100042}, {hp::kFrames, frames}};
}

// What the table shows: chips and bets by seat, the board's size, the pots.
struct Moment {
  std::vector<double> chips, bets;
  std::size_t board;
  std::vector<int64_t> pots;
  // Compares every field, the doubles exactly; that works because the chips in this hand are whole
  // numbers.
  bool operator==(const Moment&) const = default;
};

// Lets gtest print both moments in readable form when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Moment& m) {
  auto list = [&](const auto& v) {
    os << "[";
    for (auto x : v) os << x << " ";
    os << "]";
  };
  os << "chips ";
  list(m.chips);
  os << " bets ";
  list(m.bets);
  os << " board " << m.board << " pots ";
  list(m.pots);
  return os;
}

// After each frame, in order: the opening, the hand's start, then the twelve steps.
const std::vector<Moment> kMoments = {
    {{1000, 1000, 1000}, {0, 0, 0}, 0, {}}, {{1000, 1000, 1000}, {0, 0, 0}, 0, {}},
    {{1000, 995, 1000}, {0, 5, 0}, 0, {}},  {{1000, 995, 990}, {0, 5, 10}, 0, {}},
    {{970, 995, 990}, {30, 5, 10}, 0, {}},  {{970, 995, 990}, {30, 5, 10}, 0, {}},
    {{970, 995, 970}, {30, 5, 30}, 0, {}},  {{970, 995, 970}, {0, 0, 0}, 0, {65}},
    {{970, 995, 970}, {0, 0, 0}, 3, {65}},  {{970, 995, 970}, {0, 0, 0}, 3, {65}},
    {{930, 995, 970}, {40, 0, 0}, 3, {65}}, {{930, 995, 930}, {40, 0, 40}, 3, {65}},
    {{930, 995, 930}, {0, 0, 0}, 3, {145}}, {{1075, 995, 930}, {0, 0, 0}, 3, {}},
};

// Ties a player to the shared TableManager on virtual time. A test starts the player, moves the
// clock with advance() or uses the controls, and then reads the result from the replayer's table
// through moment(), not from the player itself.
class HandReplayPlayerTest : public runloop::testing::VirtualTimeTest {
 protected:
  void SetUp() override {
    // The manager is shared by the whole process, so a table left by an earlier test must go
    // before the player is attached.
    TableManager::shared().clear();
    // Counts the player's requests to refresh the view; the pause test compares the count before
    // and after.
    listener_.addListener(NotificationNames::resetHistoryViewState, [this](const Notification&) { ++refreshes; });
    auto frames = HandReplayPlayer::framesFromJson(replayAnswer());
    // Stops the set-up before the empty optional is dereferenced on the next line.
    ASSERT_TRUE(frames);
    frames_ = *frames;
    player = HandReplayPlayer::make(100042, frames_);
    TableManager::shared().setReplayer(player);
  }
  void TearDown() override {
    // Detaches the player from the shared manager first, so that the next test starts with neither
    // this player nor its table.
    TableManager::shared().setReplayer(nullptr);
    TableManager::shared().clear();
  }

  // Reads seats 0 to 2 from the live table. Without a table or a game it records a failure and
  // returns an empty Moment, which equals no entry of kMoments, so the caller's comparison fails
  // too instead of reading through null.
  Moment moment() const {
    auto table = TableManager::shared().table(kReplayerTableID);
    EXPECT_TRUE(table && table->game);
    if (!table || !table->game) return {};
    Moment m{{}, {}, table->game->publicCards.size(), {}};
    for (int seat = 0; seat < 3; ++seat) {
      const auto& p = table->game->players.at(seat);
      m.chips.push_back(p.chips);
      m.bets.push_back(p.betAmount);
    }
    for (const auto& pot : table->game->pots) m.pots.push_back(pot.amount);
    return m;
  }
  // The wait before frame i, at speed 1.
  double delayOf(std::size_t i) const { return frames_.at(i).delay; }

  std::shared_ptr<HandReplayPlayer> player;
  std::vector<HandReplayPlayer::Frame> frames_;
  int refreshes = 0;
  ObservableClass listener_;
};

TEST_F(HandReplayPlayerTest, OnTheClockEachStepShowsTheTableOfThatMoment) {
  // The opening, the hand's start and twelve steps make 14 frames; were the counts different, the
  // indices below would run past one of the two lists.
  ASSERT_EQ(frames_.size(), kMoments.size());
  player->begin();
  auto table = TableManager::shared().table(kReplayerTableID);
  ASSERT_TRUE(table);
  EXPECT_TRUE(table->isReplay);
  EXPECT_TRUE(player->isRunning);
  // The position is the number of frames already shown, so at position i the table looks like
  // kMoments[i - 1]. begin() shows the opening at once, which is why the loop starts at 1.
  for (std::size_t i = 1; i < kMoments.size(); ++i) {
    EXPECT_EQ(player->position(), i);
    EXPECT_EQ(moment(), kMoments[i - 1]) << "after frame " << i - 1;
    // Not a moment early.
    advance(delayOf(i) - 0.01);
    EXPECT_EQ(player->position(), i);
    advance(0.01);
  }
  EXPECT_EQ(player->position(), kMoments.size());
  EXPECT_EQ(moment(), kMoments.back());
  // Told to its end: it stops by itself.
  EXPECT_FALSE(player->isRunning);
}

TEST_F(HandReplayPlayerTest, SteppingBackFromTheEndShowsEveryEarlierMoment) {
  player->begin();
  // Holds the clock, so that from here on only skip() and stepBack() move the position.
  player->pauseOrResume();
  while (player->position() < kMoments.size()) player->skip();
  EXPECT_EQ(moment(), kMoments.back());
  // Stepping back works while the replay is stopped too.
  for (std::size_t at = kMoments.size() - 1; at >= 1; --at) {
    player->stepBack();
    EXPECT_EQ(player->position(), std::max<std::size_t>(at, 1));
    EXPECT_EQ(moment(), kMoments[std::max<std::size_t>(at, 1) - 1]) << "back at " << at;
    if (at == 1) break;
  }
  // Not before the opening.
  player->stepBack();
  EXPECT_EQ(player->position(), 1u);
  // And forward again by skips, step by step.
  for (std::size_t i = 1; i < kMoments.size(); ++i) {
    player->skip();
    EXPECT_EQ(moment(), kMoments[i]) << "skipped to " << i;
  }
}

TEST_F(HandReplayPlayerTest, PauseHoldsTheClockAndResumeGoesOn) {
  player->begin();
  // The waits before frames 1 and 2 pass, so frames 0, 1 and 2 are shown and the position is 3.
  advance(delayOf(1) + delayOf(2));
  ASSERT_EQ(player->position(), 3u);
  // Taken just before the pause, so that refreshes from the frames already played do not count.
  const int before = refreshes;
  player->pauseOrResume();
  EXPECT_TRUE(player->isPaused);
  EXPECT_GT(refreshes, before);
  // Far longer than any wait in this hand, so a timer left running by the pause would move the
  // position.
  advance(600);
  EXPECT_EQ(player->position(), 3u);
  // A skip while paused shows one step and stays paused.
  player->skip();
  EXPECT_EQ(player->position(), 4u);
  EXPECT_EQ(moment(), kMoments[3]);
  advance(600);
  EXPECT_EQ(player->position(), 4u);
  player->pauseOrResume();
  EXPECT_FALSE(player->isPaused);
  // After the skip the next frame is number 4, and one full delay of that frame is enough after
  // resuming.
  advance(delayOf(4));
  EXPECT_EQ(player->position(), 5u);
}

TEST_F(HandReplayPlayerTest, StopKeepsTheTableAndStartAfterTheEndPlaysFromTheOpening) {
  player->begin();
  advance(delayOf(1) + delayOf(2));
  player->startOrStop();
  EXPECT_FALSE(player->isRunning);
  // Pause means nothing to a stopped replay.
  player->pauseOrResume();
  EXPECT_FALSE(player->isPaused);
  advance(600);
  EXPECT_EQ(player->position(), 3u);
  EXPECT_EQ(moment(), kMoments[2]);
  // Stopped partway, the replay goes on from position 3 and needs the wait before frame 3 again;
  // only a start after the last frame goes back to the opening.
  player->startOrStop();
  EXPECT_TRUE(player->isRunning);
  advance(delayOf(3));
  EXPECT_EQ(player->position(), 4u);
  // Long enough to play all the remaining frames, which also stops the player.
  advance(600);
  ASSERT_EQ(player->position(), kMoments.size());
  ASSERT_FALSE(player->isRunning);
  player->startOrStop();
  EXPECT_TRUE(player->isRunning);
  EXPECT_EQ(player->position(), 1u);
  EXPECT_EQ(moment(), kMoments[0]);
}

// For a first wait of 2 seconds: 1 second passes at speed 1, the other 1 is left, and at speed 2
// it takes 0.5, a quarter of the full wait.
TEST_F(HandReplayPlayerTest, SpeedShortensTheWaitsEvenTheOneUnderWay) {
  player->begin();
  EXPECT_EQ(player->speed(), 1);
  // Halfway through the first wait, twice as fast: the rest takes half as long.
  advance(delayOf(1) / 2);
  player->nextSpeed();
  EXPECT_EQ(player->speed(), 2);
  advance(delayOf(1) / 4 - 0.01);
  EXPECT_EQ(player->position(), 1u);
  advance(0.01);
  EXPECT_EQ(player->position(), 2u);
  // Called just as the second wait begins, so the whole of it runs at speed 4. The speeds go round
  // 1, 2, 4 and back to 1.
  player->nextSpeed();
  EXPECT_EQ(player->speed(), 4);
  advance(delayOf(2) / 4);
  EXPECT_EQ(player->position(), 3u);
  player->nextSpeed();
  EXPECT_EQ(player->speed(), 1);
}

// Each answer has one fault, and framesFromJson() must give back nothing at all, not the frames
// that could be read.
TEST(HandReplayFramesTest, AMalformedAnswerIsRefusedWhole) {
  const Json opened{{hp::kDelay, 0}, {hp::kFrameName, "table.opened"}, {hp::kFramePayload, Json::object()}};
  const Json event{{hp::kDelay, 0.5}, {hp::kFrameName, "table.event"}, {hp::kFramePayload, Json::object()}};
  // Puts the frame under test after a valid opening, so that a refusal is due to that frame alone.
  auto with = [&](Json frame) { return Json{{hp::kFrames, Json::array({opened, std::move(frame)})}}; };
  struct Case {
    const char* what;
    Json answer;
  };
  // Copies of the good event, each then spoiled in one place.
  Json negative = event, noPayload = event, unknown = event, textDelay = event;
  negative[hp::kDelay] = -1;
  noPayload.erase(hp::kFramePayload);
  unknown[hp::kFrameName] = "lobby.delta";
  textDelay[hp::kDelay] = "soon";
  const std::vector<Case> cases = {
      {"no frames", Json{{hp::kHandId, 1}}},
      {"an empty list", Json{{hp::kFrames, Json::array()}}},
      {"not opening the table first", Json{{hp::kFrames, Json::array({event, opened})}}},
      {"a negative pause", with(negative)},
      {"a pause that is text", with(textDelay)},
      {"a frame without payload", with(noPayload)},
      {"a message that is not the table's", with(unknown)},
      {"a frame that is no object", with(Json(3))},
      {"an answer that is no object", Json::array()},
  };
  for (const auto& c : cases) EXPECT_FALSE(HandReplayPlayer::framesFromJson(c.answer)) << c.what;
  // The control: the same builder with the unspoiled event is accepted, which shows that the cases
  // above fail for their fault and not for the missing hand id.
  auto good = HandReplayPlayer::framesFromJson(with(event));
  ASSERT_TRUE(good);
  EXPECT_EQ(good->size(), 2u);
}

}  // namespace
}  // namespace engine
