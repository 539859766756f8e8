// The bounty spells' effects at a tournament's table that bots play on the virtual clock: each
// kind cast at a moment it may and may not be, what it changes, what the watchers hear, and no
// chip made or lost on the way.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/BountySpellVariant.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/SpellUse.h"
#include "platform/engine/TournamentInfo.h"
#include "platform/engine/room/BotNames.h"
#include "platform/engine/room/TableSession.h"
#include "platform/engine/room/TournamentDirector.h"
#include "platform/engine/tests/support/FakePurse.h"
#include "platform/runloop/testing/VirtualTimeTest.h"

namespace engine::room {
namespace {

using testing::FakePurse;
using V = BountySpellVariant;
using S = PlayerSpellState;

// A client's end of the connection that is always open and keeps what it is sent, so a test can
// compare what two watchers heard.
class Listener : public RoomConnection {
 public:
  void send(RoomEvent event) override { events.push_back(std::move(event)); }
  void close() override {}
  bool isOpen() const override { return true; }
  // Events that cannot be read as a use are skipped, so a test that counts uses also checks that
  // they were readable.
  std::vector<SpellUse> uses() const {
    std::vector<SpellUse> out;
    for (const auto& e : events)
      if (e.name == spell_use::kEvent)
        if (auto u = SpellUse::fromJson(e.payload)) out.push_back(*u);
    return out;
  }
  int count(const std::string& name) const {
    int n = 0;
    for (const auto& e : events) n += e.name == name;
    return n;
  }
  std::vector<RoomEvent> events;
};

constexpr std::int64_t kMe = 1, kTid = 21;

class SpellsInForceTest : public runloop::testing::VirtualTimeTest {
 protected:
  // A fixed seed for the names and very short pauses keep the play repeatable and let many hands
  // fit into a few virtual seconds. By the end the tournament is running and both listeners watch
  // the user's table.
  SpellsInForceTest() : names_(Random(77)) {
    timing_.botThinkMin = 0.05;
    timing_.botThinkMax = 0.2;
    timing_.slowBotShare = 0;
    timing_.startPause = 0.1;
    timing_.nextHandPause = 0.3;
    timing_.collectPause = timing_.streetPause = timing_.resultPause = timing_.endPause = 0.05;
    timing_.botSamples = 4;
    timing_.turnSeconds = 0.5;
    timing_.timeBankSeconds = 0.5;
    TournamentDirector::Options options;
    options.botRegisterSeconds = 0.2;
    // The director is given the addresses of names_ and nextBot_, so they are declared before it
    // and destroyed after it.
    director_ = std::make_unique<TournamentDirector>(purse_, timing_, &names_, &nextBot_, 5, options);
    director_->start();
    TournamentRules r;
    r.id = kTid;
    r.name = "Spells";
    r.buyIn = 100;
    r.bounty = 20;
    // Four players fit at one table of six, so everyone is within reach of a spell and two seats
    // stay free.
    r.maxPlayers = 4;
    r.seatsPerTable = 6;
    // Deep stacks: nobody busts while the spells are tried.
    r.startingChips = 1000000;
    r.blinds = BlindStructure::standard(1000, 3600, 0, 60);
    r.bountySpells = true;
    r.spellIds = {1};
    t_ = &director_->add(r);
    // Checks the chip total after each hand of every test here, including those that never look at
    // stacks. Once the tournament is no longer running the comparison is skipped.
    director_->onHandFinished = [this](Tournament& t, std::int64_t) {
      if (t.phase() == TournamentPhase::running) {
        ASSERT_EQ(director_->chipsAtTables(kTid), t.chipsIssued()) << "a spell made or lost chips";
      }
    };
    EXPECT_TRUE(director_->registerPlayer(kTid, {kMe, "me", false, {}, false}).ok());
    // Time for the bots to register and the play to begin; the next line makes sure that it did.
    advance(5);
    EXPECT_EQ(t_->phase(), TournamentPhase::running);
    table_ = director_->session(t_->entrant(kMe)->tableId);
    table_->addWatcher(me_, kMe);
    // An id without a seat at the table: this listener hears what a mere onlooker hears.
    table_->addWatcher(other_, 999);
  }

  std::int64_t bot(int n = 0) const {
    for (const auto& s : table_->seats())
      if (!s.free() && s.playerId != kMe && n-- == 0) return s.playerId;
    return 0;
  }
  // Throws when the player has no seat, since there would be nothing to return a reference to.
  const TableSession::Seat& seat(std::int64_t player) const {
    for (const auto& s : table_->seats())
      if (s.playerId == player) return s;
    throw std::runtime_error("not seated");
  }
  void give(std::int64_t player, V kind) { t_->giveSpellForTesting(player, static_cast<int>(kind)); }
  // When a player holds several of a kind, the last in the list decides; -1 means there is none.
  int stateOf(std::int64_t player, V kind) const {
    int last = -1;
    for (const auto& s : t_->entrant(player)->spells)
      if (s.variant == static_cast<int>(kind)) last = s.state;
    return last;
  }
  // The answer is taken before the clock moves, so it reflects the moment of the cast. Without
  // further arguments the user casts with no target.
  RoomAnswer cast(V kind, std::optional<std::int64_t> target = std::nullopt, std::int64_t who = kMe) {
    RoomAnswer a = director_->castSpell(kTid, table_->id(), who, spellId(kind), target);
    advance(0.05);  // the news follows the reply
    return a;
  }
  void untilBetweenHands() {
    // Steps of 0.01 s, because the pause between hands is only 0.3 s and a coarse step could jump
    // over it. The limit is 20 virtual seconds.
    for (int i = 0; i < 2000 && table_->hand(); ++i) advance(0.01);
    ASSERT_EQ(table_->hand(), nullptr);
  }
  // A hand the user plays, before any card of the flop is out.
  void untilMyHand() {
    for (int i = 0; i < 4000; ++i) {
      const auto& s = seat(kMe);
      // The user must have been dealt in and not have folded, since a hand that goes on without
      // the user doesn't count.
      if (table_->hand() && !table_->hand()->isOver() && s.view.dealtIn && !s.view.folded) return;
      advance(0.01);
    }
    // A fatal failure leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    FAIL() << "no hand of mine came";
  }
  // Gives up quietly after 200 virtual seconds; the checks after the call reveal a hand that never
  // ended.
  void untilHandsPlayed(std::int64_t n) {
    for (int i = 0; i < 20000 && table_->handsPlayed() < n; ++i) advance(0.01);
  }

  FakePurse purse_;
  DealerTiming timing_;
  BotNames names_;
  std::int64_t nextBot_ = 100;
  std::unique_ptr<TournamentDirector> director_;
  Tournament* t_ = nullptr;
  // Owned by the director, like t_, so neither is deleted here.
  TableSession* table_ = nullptr;
  std::shared_ptr<Listener> me_ = std::make_shared<Listener>(), other_ = std::make_shared<Listener>();
};

// Which kinds may be cast between hands, and what they are left as.
TEST_F(SpellsInForceTest, EachKindBetweenHandsIsCastOrRefusedWithoutLosingTheSpell) {
  struct Case {
    V kind;
    bool accepted;
    S after;
  } cases[] = {
      {V::shield, true, S::active},           {V::extraTime, true, S::used}, {V::reveal, false, S::available},
      {V::freeze, true, S::active},           {V::block, true, S::active},   {V::doubleBounty, true, S::active},
      {V::jackpotBoost, false, S::available},
  };
  // An accepted spell either acts at once and is used, as extra time is, or stays active to wait
  // for its moment. A refused one must remain available, and the refusal must carry a message.
  for (const auto& c : cases) {
    SCOPED_TRACE(text(c.kind));
    give(kMe, c.kind);
    untilBetweenHands();
    RoomAnswer a = cast(c.kind);
    EXPECT_EQ(a.ok(), c.accepted) << a.message;
    EXPECT_EQ(stateOf(kMe, c.kind), static_cast<int>(c.after));
    if (!c.accepted) {
      EXPECT_FALSE(a.message.empty());
    }
  }
  // A second one of a kind in force is refused and stays castable.
  give(kMe, V::shield);
  EXPECT_FALSE(cast(V::shield).ok());
  // This reads the second shield, being the last in the list, and not the one in force.
  EXPECT_EQ(stateOf(kMe, V::shield), static_cast<int>(S::available));
  // Nothing is cast without holding it, or at a table the caster does not sit at.
  EXPECT_FALSE(cast(V::robAPlayer, bot()).ok());
  // The spell is held this time, so the wrong table number is the only ground for the refusal.
  give(kMe, V::extraTime);
  EXPECT_FALSE(director_->castSpell(kTid, table_->id() + 1, kMe, spellId(V::extraTime)).ok());
  EXPECT_EQ(stateOf(kMe, V::extraTime), static_cast<int>(S::available));
}

TEST_F(SpellsInForceTest, ExtraTimeAddsToTheTimeBankAndEveryWatcherHearsIt) {
  give(kMe, V::extraTime);
  // Read before the cast, as the seat shows the live value.
  double before = seat(kMe).timeBank;
  ASSERT_TRUE(cast(V::extraTime).ok());
  EXPECT_DOUBLE_EQ(seat(kMe).timeBank, before + SpellsInForce::kExtraTimeSeconds);
  for (const auto* l : {me_.get(), other_.get()}) {
    auto uses = l->uses();
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].spellId, spellId(V::extraTime));
    EXPECT_EQ(uses[0].caster.id, kMe);
    EXPECT_FALSE(uses[0].target);
    ASSERT_EQ(uses[0].rows.size(), 1u);
    EXPECT_EQ(uses[0].rows[0].right, "+30 s");
  }
}

TEST_F(SpellsInForceTest, RevealShowsOnlyTheCasterOneCardOfEachOpponentInTheHand) {
  give(kMe, V::reveal);
  // Reveal needs cards to show, so unlike in the test between hands it is cast while the user is
  // in play.
  ASSERT_NO_FATAL_FAILURE(untilMyHand());
  ASSERT_TRUE(cast(V::reveal).ok());
  EXPECT_EQ(stateOf(kMe, V::reveal), static_cast<int>(S::used));
  // Both watchers get the same single piece of news, and only the block with the cards differs.
  auto mine = me_->uses(), theirs = other_->uses();
  ASSERT_EQ(mine.size(), 1u);
  ASSERT_EQ(theirs.size(), 1u);
  ASSERT_TRUE(mine[0].block);
  // Gives null when the block has the other shape, so the assertion below fails cleanly instead of
  // an exception ending the test.
  const auto* cards = std::get_if<SpellUse::Multiple>(&*mine[0].block);
  ASSERT_NE(cards, nullptr);
  EXPECT_FALSE(cards->users.empty());
  // Each line starts with its owner's name, and the user is registered as "me".
  for (const auto& line : cards->users) EXPECT_EQ(line.find("me:"), std::string::npos) << "not the caster's own";
  EXPECT_FALSE(theirs[0].block) << "the cards are for the caster alone";
}

TEST_F(SpellsInForceTest, RobBetweenHandsMovesATenthOfTheTargetsStackAndSpinsTheReel) {
  give(kMe, V::robAPlayer);
  untilBetweenHands();
  EXPECT_FALSE(cast(V::robAPlayer).ok()) << "no target";
  EXPECT_FALSE(cast(V::robAPlayer, kMe).ok()) << "oneself";
  EXPECT_FALSE(cast(V::robAPlayer, 424242).ok()) << "nobody at this table";
  std::int64_t target = bot();
  // Copied right before the cast that counts, after the three refused ones.
  poker::Chips mine = seat(kMe).stack, theirs = seat(target).stack;
  ASSERT_TRUE(cast(V::robAPlayer, target).ok());
  EXPECT_EQ(stateOf(kMe, V::robAPlayer), static_cast<int>(S::used));
  // The same tenth is added here and taken off below, so no chip can vanish in rounding: from
  // 1,000,000 the caster gets 100,000 and the target keeps 900,000.
  EXPECT_EQ(seat(kMe).stack, mine + theirs / 10);
  EXPECT_EQ(seat(target).stack, theirs - theirs / 10);
  // The stack is kept twice, at the seat and with the entrant, and a rob has to change both.
  EXPECT_EQ(t_->entrant(kMe)->stack, seat(kMe).stack) << "the tournament counts the same chips";
  EXPECT_EQ(t_->entrant(target)->stack, seat(target).stack);
  EXPECT_EQ(director_->chipsAtTables(kTid), t_->chipsIssued());
  // The reel has an event of its own, sent beside the news of the cast.
  EXPECT_EQ(other_->count(protocol::kRobAPlayer), 1);
  auto uses = other_->uses();
  ASSERT_EQ(uses.size(), 1u);
  ASSERT_TRUE(uses[0].target);
  EXPECT_EQ(uses[0].target->id, target);
  EXPECT_FALSE(uses[0].blocked);
}

TEST_F(SpellsInForceTest, RobDuringAHandWaitsForItsEndAndAShieldBlocksIt) {
  std::int64_t shielded = bot(0), robbed = bot(1);
  give(shielded, V::shield);
  untilBetweenHands();
  // The bot casts its own shield, so it is already in force when the robs come.
  ASSERT_TRUE(cast(V::shield, std::nullopt, shielded).ok());
  ASSERT_EQ(other_->uses().size(), 1u) << "the shield's own news";
  // Cleared so that the counts below cover the robs alone.
  other_->events.clear();
  // Two of them, since each cast spends one.
  give(kMe, V::robAPlayer);
  give(kMe, V::robAPlayer);
  ASSERT_NO_FATAL_FAILURE(untilMyHand());
  // Read before the casts, so that the end of this very hand can be recognised.
  std::int64_t played = table_->handsPlayed();
  ASSERT_TRUE(cast(V::robAPlayer, shielded).ok());
  ASSERT_TRUE(cast(V::robAPlayer, robbed).ok());
  EXPECT_EQ(stateOf(kMe, V::robAPlayer), static_cast<int>(S::active)) << "in force till the hand ends";
  // No news goes out yet: whether a rob lands is settled only when the hand ends.
  EXPECT_TRUE(other_->uses().empty());
  untilHandsPlayed(played + 1);
  advance(0.05);
  auto uses = other_->uses();
  // The robs are settled in the order they were cast, so the shielded target comes first.
  ASSERT_EQ(uses.size(), 2u);
  EXPECT_TRUE(uses[0].blocked);
  ASSERT_TRUE(uses[0].target);
  EXPECT_TRUE(uses[0].target->immunity);
  EXPECT_EQ(stateOf(shielded, V::shield), static_cast<int>(S::used)) << "the shield is spent on it";
  EXPECT_FALSE(uses[1].blocked);
  EXPECT_EQ(uses[1].target->id, robbed);
  ASSERT_EQ(uses[1].rows.size(), 1u);
  // Only the sign is checked, because the stacks may have changed between the cast and the end of
  // the hand.
  EXPECT_GT(std::stoll(uses[1].rows[0].right), 0);
  EXPECT_EQ(other_->count(protocol::kRobAPlayer), 1) << "only the rob that landed spins the reel";
  EXPECT_EQ(director_->chipsAtTables(kTid), t_->chipsIssued());
}

TEST_F(SpellsInForceTest, FreezeSitsTheCasterOutOfTheNextHandWithoutABlind) {
  give(kMe, V::freeze);
  ASSERT_NO_FATAL_FAILURE(untilMyHand());
  std::int64_t played = table_->handsPlayed();
  ASSERT_TRUE(cast(V::freeze).ok());
  // The hand in which freeze is cast is played out first, as the spell applies to the one after
  // it.
  untilHandsPlayed(played + 1);
  for (int i = 0; i < 1000 && !table_->hand(); ++i) advance(0.01);
  ASSERT_NE(table_->hand(), nullptr);
  EXPECT_FALSE(seat(kMe).view.dealtIn);
  // Any of these three states means the spell is spent; which one depends on how the hand fell.
  int state = stateOf(kMe, V::freeze);
  EXPECT_TRUE(state == static_cast<int>(S::used) || state == static_cast<int>(S::usedBB) ||
              state == static_cast<int>(S::usedSB))
      << state;
  // The hand knows seats by number, so the player is looked up through the table. A hand that
  // leaves the user out altogether passes too.
  for (const auto& st : table_->hand()->seats())
    if (table_->seats()[static_cast<std::size_t>(st.seat)].playerId == kMe) {
      EXPECT_EQ(st.committed, 0);
    }
}

TEST_F(SpellsInForceTest, BlockKeepsOthersSpellsOffTheTableUntilTheHandEnds) {
  give(kMe, V::block);
  give(bot(), V::extraTime);
  give(kMe, V::extraTime);
  ASSERT_NO_FATAL_FAILURE(untilMyHand());
  std::int64_t played = table_->handsPlayed();
  ASSERT_TRUE(cast(V::block).ok());
  // The bot is refused because of the user's block, yet keeps its spell for later.
  RoomAnswer refused = cast(V::extraTime, std::nullopt, bot());
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ(stateOf(bot(), V::extraTime), static_cast<int>(S::available));
  EXPECT_TRUE(cast(V::extraTime).ok()) << "the caster's own spells pass";
  untilHandsPlayed(played + 1);
  // The block lasts for one hand: once that is over it is used, and the spell refused before goes
  // through.
  EXPECT_EQ(stateOf(kMe, V::block), static_cast<int>(S::used));
  EXPECT_TRUE(cast(V::extraTime, std::nullopt, bot()).ok());
}

TEST_F(SpellsInForceTest, MysteryCastsADrawnKindAndSaysWhich) {
  give(kMe, V::mystery);
  untilBetweenHands();
  ASSERT_TRUE(cast(V::mystery).ok());
  auto uses = me_->uses();
  ASSERT_EQ(uses.size(), 1u);
  // The news carries the mystery spell's own id; the first row is where the drawn kind is told.
  EXPECT_EQ(uses[0].spellId, spellId(V::mystery));
  ASSERT_FALSE(uses[0].rows.empty());
  EXPECT_EQ(uses[0].rows[0].left, "Mystery spell");
  // Which kind is drawn is left open, so the test asks only that the mystery spell can't be cast
  // again.
  EXPECT_NE(stateOf(kMe, V::mystery), static_cast<int>(S::available));
}

}  // namespace
}  // namespace engine::room
