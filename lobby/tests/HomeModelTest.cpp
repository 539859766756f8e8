// The home tab's model: the fixed tiles once a casino token came, the casino categories put
// before the casino tile, every tap reported to the owner, and the jackpot strip's rotation on
// the run loop's clock.

#include "lobby/HomeModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/SessionManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/runloop/testing/VirtualTimeTest.h"

namespace app {
namespace {

using Tap = HomeEvent::HomeTap;
using Answer = std::optional<std::vector<HomeCategory>>;

// A category source that holds its completions until the test answers them.
struct PendingFetches {
  std::vector<std::string> tokens;
  std::vector<std::function<void(Answer)>> completions;
  HomeModel::CategorySource source() {
    return [this](const std::string& token, std::function<void(Answer)> done) {
      tokens.push_back(token);
      completions.push_back(std::move(done));
    };
  }
};

struct HomeModelTest : ::testing::Test {
  std::shared_ptr<HomeModel> model(HomeModel::CategorySource source) {
    return std::make_shared<HomeModel>(
        std::vector<engine::Banner>{}, [this](const HomeEvent& e) { events.push_back(e); }, std::move(source));
  }
  static std::vector<std::string> names(const HomeModel& m) {
    std::vector<std::string> out;
    for (const auto& item : m.items.get()) out.push_back(item.name);
    return out;
  }
  std::vector<HomeEvent> events;
  PendingFetches fetches;
  const std::vector<std::string> fixed{"Hold'em", "Omaha", "Sit&Go", "Tournaments", "Casino Games"};
};

TEST_F(HomeModelTest, TheCategoriesFlaggedShownGoBeforeTheCasinoTile) {
  struct Case {
    const char* name;
    Answer answer;
    std::vector<std::string> tiles;
  };
  const std::vector<Case> cases = {
      {"two of three shown",
       std::vector<HomeCategory>{
           {11, "Slots", true, ""}, {12, "Hidden", false, ""}, {13, "Live", true, "http://x/13.png"}},
       {"Hold'em", "Omaha", "Sit&Go", "Tournaments", "Slots", "Live", "Casino Games"}},
      {"none shown", std::vector<HomeCategory>{{12, "Hidden", false, ""}}, fixed},
      {"empty", std::vector<HomeCategory>{}, fixed},
      {"failed", std::nullopt, fixed},
  };
  for (const auto& c : cases) {
    PendingFetches pending;
    auto m = model(pending.source());
    EXPECT_TRUE(m->items.get().empty()) << c.name;
    m->setCasinoToken("tok");
    EXPECT_EQ(names(*m), fixed) << c.name;
    EXPECT_TRUE(m->loadingCasinos.get()) << c.name;
    ASSERT_EQ(pending.tokens, std::vector<std::string>{"tok"}) << c.name;
    pending.completions[0](c.answer);
    EXPECT_FALSE(m->loadingCasinos.get()) << c.name;
    EXPECT_EQ(names(*m), c.tiles) << c.name;
  }
}

TEST_F(HomeModelTest, ANewTokenStartsOverAndTheOldAnswerIsDropped) {
  auto m = model(fetches.source());
  m->setCasinoToken("one");
  m->setCasinoToken("two");
  ASSERT_EQ(fetches.completions.size(), 2u);
  fetches.completions[0](std::vector<HomeCategory>{{1, "Old", true, ""}});
  EXPECT_EQ(names(*m), fixed);
  EXPECT_TRUE(m->loadingCasinos.get()) << "still waiting for the second";
  fetches.completions[1](std::vector<HomeCategory>{{2, "New", true, ""}});
  EXPECT_EQ(names(*m), (std::vector<std::string>{"Hold'em", "Omaha", "Sit&Go", "Tournaments", "New", "Casino Games"}));
  // No token: the fixed tiles, nothing fetched.
  m->setCasinoToken(std::nullopt);
  EXPECT_EQ(names(*m), fixed);
  EXPECT_EQ(fetches.completions.size(), 2u);
  EXPECT_FALSE(m->loadingCasinos.get());
}

TEST_F(HomeModelTest, EveryTileReportsItsTapAndAGoneModelAnswersNothing) {
  auto m = model(fetches.source());
  m->setCasinoToken("tok");
  fetches.completions[0](std::vector<HomeCategory>{{42, "Slots", true, ""}});
  for (const auto& item : m->items.get()) item.onAction();
  ASSERT_EQ(events.size(), 6u);
  const std::vector<Tap> taps{Tap::holdemTapped, Tap::omahaTapped, Tap::sitNGoTapped, Tap::tournamentsTapped};
  for (std::size_t i = 0; i < taps.size(); ++i) {
    const auto* item = std::get_if<HomeEvent::TappedItem>(&events[i].value);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->tap, taps[i]);
  }
  const auto* casino = std::get_if<HomeEvent::TappedCasinoId>(&events[4].value);
  ASSERT_TRUE(casino);
  EXPECT_EQ(casino->id, 42);
  EXPECT_EQ(std::get<HomeEvent::TappedItem>(events[5].value).tap, Tap::casinoTapped);

  // An answer after the model is gone is dropped.
  m->setCasinoToken("late");
  auto late = fetches.completions.back();
  m.reset();
  late(std::vector<HomeCategory>{{1, "x", true, ""}});
}

// The jackpots come from the session and the strip's banner and rotation flag from the banner
// manager, as the room's settings and pushes fill them.
class HomeJackpotsTest : public runloop::testing::VirtualTimeTest {
 protected:
  void SetUp() override { setRoom(true, foundation::Json::array({banner(41)})); }
  void TearDown() override {
    model.reset();
    engine::SessionManager::shared().resetForTesting();
    setRoom(false, foundation::Json::array());
  }
  static foundation::Json banner(int id) { return foundation::Json{{"id", id}, {"imageUrl", "http://x/j.png"}}; }
  static void setRoom(bool enabled, const foundation::Json& banners) {
    engine::BannerManager::shared().setJackpotEnabled(enabled);
    engine::BannerManager::shared().setJackpotBanners(banners);
  }
  static void jackpots(int count) {
    std::vector<engine::JackPotsInfo> list;
    for (int i = 1; i <= count; ++i) list.push_back({i, "Table " + std::to_string(i), 1000.0 * i});
    engine::SessionManager::shared().setJackpotInfos(std::move(list));
  }
  void make() {
    model =
        std::make_shared<HomeModel>(std::vector<engine::Banner>{}, [this](const HomeEvent& e) { events.push_back(e); });
    model->setCasinoToken("tok");
  }
  int index() const { return model->currentIndex.get(); }

  std::shared_ptr<HomeModel> model;
  std::vector<HomeEvent> events;
};

TEST_F(HomeJackpotsTest, TheStripStepsEveryFiveSecondsAndWrapsRound) {
  jackpots(3);
  make();
  EXPECT_EQ(model->jackpotInfos->size(), 3u);
  ASSERT_TRUE(model->jackpotBanner.get());
  EXPECT_EQ(model->jackpotBanner.get()->id, 41);
  EXPECT_TRUE(model->isRotating());
  advance(4.99);
  EXPECT_EQ(index(), 0);
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    advance(i == 0 ? 0.01 : 5.0);
    seen.push_back(index());
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
}

TEST_F(HomeJackpotsTest, ANewTokenLeavesOneRotationRunning) {
  jackpots(3);
  make();
  model->setCasinoToken("again");
  model->setCasinoToken("and again");
  advance(5.0);
  EXPECT_EQ(index(), 1) << "one step per five seconds, not one per token";
}

TEST_F(HomeJackpotsTest, APushReplacesTheJackpotsAndAShorterListWrapsTheIndex) {
  jackpots(3);
  make();
  advance(10.0);
  ASSERT_EQ(index(), 2);
  jackpots(2);
  runUntilIdle();  // the push reaches the model on the main queue
  EXPECT_EQ(model->jackpotInfos->size(), 2u);
  advance(5.0);
  EXPECT_EQ(index(), 1) << "(2 + 1) modulo the new count";
}

TEST_F(HomeJackpotsTest, NoRotationWithoutJackpotsOrWithTheFlagOff) {
  struct Case {
    const char* name;
    bool enabled;
    int count;
  };
  for (const Case c : {Case{"flag off", false, 3}, Case{"no jackpots", true, 0}}) {
    setRoom(c.enabled, foundation::Json::array({banner(41)}));
    jackpots(c.count);
    make();
    EXPECT_FALSE(model->isRotating()) << c.name;
    advance(20.0);
    EXPECT_EQ(index(), 0) << c.name;
  }
}

TEST_F(HomeJackpotsTest, PausedTheRotationStopsUntilResumedAndAGoneModelLeavesNoTimer) {
  jackpots(3);
  make();
  model->pauseTimer();
  model->startTimer();  // a pause holds against a plain start
  advance(30.0);
  EXPECT_EQ(index(), 0);
  EXPECT_TRUE(model->isPaused());
  model->resumeTimer();
  advance(5.0);
  EXPECT_EQ(index(), 1);
  const std::size_t pending = time_.pendingCount();
  model.reset();
  EXPECT_LT(time_.pendingCount(), pending) << "the model's timer goes with it";
}

TEST_F(HomeJackpotsTest, UpdateBannersSetsTheBannerOnlyWhenNoneIsSet) {
  jackpots(2);
  setRoom(true, foundation::Json::array());
  make();
  EXPECT_FALSE(model->jackpotBanner.get());
  auto& center = foundation::NotificationCenter::defaultCenter();
  engine::BannerManager::shared().setJackpotBanners(foundation::Json::array({banner(7)}));
  center.post(HomeModel::kUpdateBannersName);
  ASSERT_TRUE(model->jackpotBanner.get());
  EXPECT_EQ(model->jackpotBanner.get()->id, 7);
  engine::BannerManager::shared().setJackpotBanners(foundation::Json::array({banner(8)}));
  center.post(HomeModel::kUpdateBannersName);
  EXPECT_EQ(model->jackpotBanner.get()->id, 7) << "a set banner stays";
}

}  // namespace
}  // namespace app
