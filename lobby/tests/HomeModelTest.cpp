// The home tab's model: the fixed tiles once a casino token came, the casino categories put
// before the casino tile, and every tap reported to the owner.

#include "lobby/HomeModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace app
