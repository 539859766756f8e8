/*
 * Checks the engine's small table helpers: maps from raw numbers to enumerations, card sorting,
 * price payloads, a per-table switch that expires, sounds, emoticon files and log names. The
 * pricer, the sound manager and the emoticon provider are shared objects, so a test that uses one
 * puts it in a known state before its checks and settles it again at the end; otherwise a later
 * test could see its leftovers. Tests that need files work in a folder of their own under the
 * temporary directory and delete it both before and after.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/engine/AOFCache.h"
#include "platform/engine/BountySpellVariant.h"
#include "platform/engine/CurrentTableProvider.h"
#include "platform/engine/EmoticonProviderImpl.h"
#include "platform/engine/GameSounds.h"
#include "platform/engine/GameSpeedType.h"
#include "platform/engine/Loggers.h"
#include "platform/engine/RabbitHuntingPricer.h"
#include "platform/engine/SoundManager.h"
#include "platform/engine/Variant2.h"
#include "platform/foundation/Preferences.h"

namespace engine {
namespace {

using foundation::Json;

// An empty text stands for a card that is not known and becomes an empty slot. A text that
// Card::fromString refuses ends as the same empty slot, so a misspelt card in a row below would
// pass for an unknown one.
std::vector<std::optional<Card>> hand(const std::vector<const char*>& texts) {
  std::vector<std::optional<Card>> out;
  for (const char* t : texts) out.push_back(*t ? Card::fromString(t) : std::nullopt);
  return out;
}

TEST(Variant2Test, ServerNumbersMapToTheScreensPositionsAndBack) {
  struct Case {
    int server;
    // Left empty, the server number must be refused.
    std::optional<int> position;
  };
  // Numbers and positions do not run in step: 15 is at 11 while 24 is at 10, and 17 and 18 sit
  // crosswise at 14 and 13, so no fixed offset could replace the map. The accepted rows cover
  // positions 0 to 34 once each; the refused numbers lie right beside accepted ones, where a range
  // check would slip.
  const Case cases[] = {{-10, 0}, {1, 1},   {2, 2},   {3, 3},    {9, 4},    {10, 5},   {11, 6},   {12, 7},   {13, 8},
                        {14, 9},  {15, 11}, {16, 12}, {17, 14},  {18, 13},  {19, 16},  {20, 17},  {21, 18},  {22, 19},
                        {23, 20}, {24, 10}, {25, 22}, {26, 15},  {27, 21},  {28, 23},  {29, 24},  {30, 25},  {31, 26},
                        {32, 28}, {33, 27}, {34, 29}, {100, 30}, {800, 31}, {801, 32}, {802, 33}, {803, 34}, {0, {}},
                        {4, {}},  {8, {}},  {35, {}}, {99, {}},  {101, {}}, {799, {}}, {804, {}}, {-9, {}},  {-11, {}}};
  for (const auto& c : cases) {
    auto v = variant2FromServerNumber(c.server);
    // Fatal on a mismatch, because reading *c.position below needs both sides to be set.
    ASSERT_EQ(v.has_value(), c.position.has_value()) << c.server;
    if (!v) continue;
    EXPECT_EQ(position(*v), *c.position) << c.server;
    EXPECT_EQ(serverNumber(*v), c.server) << c.server;
  }
  // Equal names fold together in the set, so its size counts the distinct ones. Reading through
  // the optional unchecked relies on every position below kVariant2Count having a variant.
  std::set<std::string> names;
  for (int p = 0; p < kVariant2Count; ++p) names.insert(getStringName(*variant2AtPosition(p)));
  EXPECT_GE(names.size(), 30u);  // the families share their games' names, the rest are apart
  // The last position in the table above is 34, so 35 and -1 are the nearest ones outside.
  EXPECT_FALSE(variant2AtPosition(35));
  EXPECT_FALSE(variant2AtPosition(-1));
}

TEST(Variant2Test, TheUsersCardsSortAsThePreferenceSaysAndUnknownCardsStayPut) {
  struct Case {
    Variant2 variant;
    SortCardState state;
    std::vector<const char*> cards;
    std::vector<const char*> sorted;
  };
  // Known cards are sorted among the slots they hold, and an empty slot stays where it is: KD,
  // unknown, 2C going up gives 2C, unknown, KD. By color, the diamond comes first, then the hearts
  // from high to low, then the spade.
  const Case cases[] = {
      {Variant2::omaha, SortCardState::original, {"5H", "AS", "9D", "AH"}, {"5H", "AS", "9D", "AH"}},
      {Variant2::omaha, SortCardState::down, {"5H", "AS", "9D", "TH"}, {"AS", "TH", "9D", "5H"}},
      {Variant2::omaha, SortCardState::up, {"5H", "AS", "9D", "TH"}, {"5H", "9D", "TH", "AS"}},
      {Variant2::omaha, SortCardState::color, {"5H", "AS", "9D", "TH"}, {"9D", "TH", "5H", "AS"}},
      {Variant2::holdem, SortCardState::down, {"", "KD"}, {"", "KD"}},
      {Variant2::holdem, SortCardState::up, {"KD", "", "2C"}, {"2C", "", "KD"}},
      // Stud's up cards keep their places.
      {Variant2::stud, SortCardState::down, {"2C", "AS", "KD"}, {"2C", "AS", "KD"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(sortByCardState(c.variant, hand(c.cards), c.state), hand(c.sorted))
        << getStringName(c.variant) << " " << name(c.state);
}

TEST(TableHelpersTest, SpellIdsAreTheKindsPositionsLessTwo) {
  EXPECT_EQ(bountySpellVariantFromSpellId(5), BountySpellVariant::robAPlayer);
  // Id 6 plus 2 is position 8.
  EXPECT_EQ(static_cast<int>(*bountySpellVariantFromSpellId(6)), 8);
  // Id -1 would fall on position 1, below the first one that has a spell id.
  EXPECT_FALSE(bountySpellVariantFromSpellId(-1));
  // This id would be position kBountySpellVariantCount + 1, past the last.
  EXPECT_FALSE(bountySpellVariantFromSpellId(kBountySpellVariantCount - 1));
  for (int p = 2; p < kBountySpellVariantCount; ++p) {
    auto v = *bountySpellVariantAtPosition(p);
    EXPECT_EQ(bountySpellVariantFromSpellId(spellId(v)), v);
    EXPECT_NE(imageName(v, 0), imageName(v, 2));
  }
}

TEST(TableHelpersTest, TheTurnLengthFollowsTheTablesSpeed) {
  EXPECT_GT(getTimeToPlay(GameSpeedType::normal), getTimeToPlay(GameSpeedType::fast));
  EXPECT_GT(getTimeToPlay(GameSpeedType::fast), getTimeToPlay(GameSpeedType::turbo));
  // A raw speed that is not known falls back to normal.
  EXPECT_EQ(gameSpeedFromRaw(42), GameSpeedType::normal);
  for (int raw = 0; raw <= 3; ++raw) {
    auto speed = gameSpeedFromRaw(raw);
    // The way back starts from the seconds alone, so two different speeds with the same turn
    // length would fail here.
    EXPECT_EQ(gameSpeedForTurnSeconds(getTimeToPlay(speed)), speed);
  }
}

TEST(TableHelpersTest, TheRabbitHuntingPriceTakesOnlyWellFormedPrices) {
  auto& pricer = RabbitHuntingPricer::shared();
  pricer.reset();
  struct Case {
    Json payload;
    bool accepted;
    RabbitHuntingPricer::Price price;
  };
  // The rows run in order on one pricer, and their order matters: a refused payload must leave the
  // price as it was, so the rows after the third still expect its Paid{1, 50}.
  const Case cases[] = {
      {Json{{"free", true}, {"count", 3}}, true, RabbitHuntingPricer::Free{3}},
      {Json{{"free", true}}, true, RabbitHuntingPricer::Free{}},
      {Json{{"currencyId", 1}, {"amount", 50}}, true, RabbitHuntingPricer::Paid{1, 50}},
      {Json{{"currencyId", 1}, {"amount", -5}}, false, RabbitHuntingPricer::Paid{1, 50}},
      {Json{{"free", true}, {"count", -1}}, false, RabbitHuntingPricer::Paid{1, 50}},
      {Json{{"amount", 50}}, false, RabbitHuntingPricer::Paid{1, 50}},
      {Json("free"), false, RabbitHuntingPricer::Paid{1, 50}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pricer.apply(c.payload), c.accepted) << c.payload.dump();
    EXPECT_EQ(pricer.price, c.price) << c.payload.dump();
  }
  pricer.reset();
}

// Gives each test a preferences store in a folder named after that test, so two tests of this
// fixture do not share entries.
class AOFCacheTest : public ::testing::Test {
 protected:
  AOFCacheTest() {
    dir_ = std::filesystem::temp_directory_path() /
           ("aof-cache-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted earlier run may have left, which would otherwise be read as
    // stored switches.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    store_ = std::make_unique<foundation::Preferences>(dir_.string());
  }
  ~AOFCacheTest() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
  std::unique_ptr<foundation::Preferences> store_;
};

TEST_F(AOFCacheTest, TheSwitchIsKeptPerTableForADay) {
  const double t0 = 1'700'000'000;
  EXPECT_FALSE(AOFCache::get(*store_, 7, t0));
  AOFCache::set(*store_, 7, false, t0);
  // Stored an hour after table 7's switch, so one moment can find 7 expired and 8 still valid: at
  // the lifetime plus one second, 8 is only the lifetime less 3599 seconds old.
  AOFCache::set(*store_, 8, true, t0 + 3600);
  EXPECT_EQ(AOFCache::get(*store_, 7, t0 + 10), false);
  // Read at t0 + 10, before its own storing time of t0 + 3600; an entry dated ahead of the clock
  // still counts.
  EXPECT_EQ(AOFCache::get(*store_, 8, t0 + 10), true);
  EXPECT_FALSE(AOFCache::get(*store_, 9, t0 + 10));
  // A day later the first has expired; pruning drops it from the store, not the other.
  EXPECT_FALSE(AOFCache::get(*store_, 7, t0 + AOFCache::kLifetimeSeconds + 1));
  AOFCache::pruneExpiredEntries(*store_, t0 + AOFCache::kLifetimeSeconds + 1);
  // Looks into the stored object itself, keyed by the table's id as text, since get already hides
  // an expired entry whether or not it was pruned.
  EXPECT_FALSE(store_->object("engine.aof_cache")->contains("7"));
  EXPECT_EQ(AOFCache::get(*store_, 8, t0 + AOFCache::kLifetimeSeconds + 1), true);
  // A damaged store reads as nothing stored.
  store_->set("engine.aof_cache", std::string("garbage"));
  EXPECT_FALSE(AOFCache::get(*store_, 8, t0));
  // Writing over the damaged value must work too, or the switch could not be kept again.
  AOFCache::set(*store_, 8, true, t0);
  EXPECT_EQ(AOFCache::get(*store_, 8, t0), true);
}

TEST(TableHelpersTest, TheProviderCanBeFollowedWithoutItsCurrentValue) {
  CurrentTableProvider provider(7);
  std::vector<int64_t> all, changes;
  auto a = provider.onChange().sink([&](int64_t id) { all.push_back(id); });
  auto b = provider.onChangeSkippingCurrent().sink([&](int64_t id) { changes.push_back(id); });
  provider.set(9);
  provider.set(9);
  // The first subscriber gets the current 7 on subscribing. Setting 9 twice reaches both
  // subscribers twice: equal values are not filtered out.
  EXPECT_EQ(all, (std::vector<int64_t>{7, 9, 9}));
  EXPECT_EQ(changes, (std::vector<int64_t>{9, 9}));
}

TEST(TableHelpersTest, SoundsOfBidsAndFromTheRoom) {
  auto& sounds = SoundManager::shared();
  sounds.muted = false;
  sounds.clearRecord();
  GameSounds::shared().playBidSoundForType(BidType::check);
  GameSounds::shared().playBidSoundForType(BidType::allIn);
  sounds.playRemoteSound("http://127.0.0.1:8080/sounds/jackpot.ogg");
  sounds.playRemoteSound("javascript:alert(1)");
  sounds.playRemoteSound("/no/scheme.ogg");
  // Two bids and one http address make three; the address with another scheme and the one without
  // a scheme leave no record. Fatal, because the indexes below need the three entries.
  ASSERT_EQ(sounds.played().size(), 3u);
  EXPECT_EQ(sounds.played()[0].name, GameSounds::soundName(BidType::check));
  EXPECT_NE(sounds.played()[0].name, sounds.played()[1].name);
  EXPECT_EQ(sounds.played()[2].name, "http://127.0.0.1:8080/sounds/jackpot.ogg");
  // While muted, a sound is not even recorded, so the count stays at three.
  sounds.muted = true;
  GameSounds::shared().playBidSoundForType(BidType::fold);
  EXPECT_EQ(sounds.played().size(), 3u);
  sounds.muted = false;
  sounds.clearRecord();
}

TEST(TableHelpersTest, EmoticonsAreTheFilesOfTheFolder) {
  auto dir = std::filesystem::temp_directory_path() / "emoticons-test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // Number 3 has a picture and a sound, 4 only a picture, 5 only a sound. The others fail on the
  // name: no number, a negative one, another prefix.
  for (const char* f : {"emoticon_3.svg", "emoticon_3.ogg", "emoticon_4.png", "emoticon_5.ogg", "emoticon_x.svg",
                        "emoticon_-2.svg", "other_6.svg"})
    std::ofstream(dir / f) << "x";
  auto& provider = EmoticonProviderImpl::shared();
  provider.load(dir.string());
  ASSERT_TRUE(EmoticonProviderImpl::get(3));
  EXPECT_TRUE(EmoticonProviderImpl::get(3)->imageURL);
  EXPECT_TRUE(EmoticonProviderImpl::get(3)->soundURL);
  ASSERT_TRUE(EmoticonProviderImpl::get(4));
  EXPECT_FALSE(EmoticonProviderImpl::get(4)->soundURL);
  EXPECT_FALSE(EmoticonProviderImpl::get(5));  // a sound without a picture is no emoticon
  EXPECT_FALSE(EmoticonProviderImpl::get(6));
  EXPECT_FALSE(EmoticonProviderImpl::get(-2));
  provider.load("");
  std::filesystem::remove_all(dir);
}

TEST(TableHelpersTest, AnAnimatedEmoticonsFramesComeInTheOrderOfTheirNumbers) {
  auto dir = std::filesystem::temp_directory_path() / "emoticon-frames-test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // Only pictures numbered from 1 are frames, so x, 0 and the .ogg drop out and three remain. They
  // sort by value, 1, 02, 10, where sorting by text would put 02 first.
  for (const char* f : {"emoticon_3.svg", "emoticon_3_10.svg", "emoticon_3_02.svg", "emoticon_3_1.png",
                        "emoticon_3_x.svg", "emoticon_3_0.svg", "emoticon_3_4.ogg", "emoticon_4.svg", "emoticon_7_01.svg"})
    std::ofstream(dir / f) << "x";
  auto& provider = EmoticonProviderImpl::shared();
  provider.load(dir.string());
  auto three = EmoticonProviderImpl::get(3);
  ASSERT_TRUE(three);
  ASSERT_EQ(three->frameURLs.size(), 3u);
  EXPECT_EQ(three->frameURLs[0], "file://" + (dir / "emoticon_3_1.png").string());
  EXPECT_EQ(three->frameURLs[1], "file://" + (dir / "emoticon_3_02.svg").string());
  EXPECT_EQ(three->frameURLs[2], "file://" + (dir / "emoticon_3_10.svg").string());
  EXPECT_EQ(three->imageURL, "file://" + (dir / "emoticon_3.svg").string());  // frames leave the still alone
  ASSERT_TRUE(EmoticonProviderImpl::get(4));
  EXPECT_TRUE(EmoticonProviderImpl::get(4)->frameURLs.empty());
  EXPECT_FALSE(EmoticonProviderImpl::get(7));  // frames without the still picture
  provider.load("");
  std::filesystem::remove_all(dir);
}

TEST(TableHelpersTest, LogCategoriesHaveNamesOfTheirOwn) {
  std::set<std::string_view> names;
  // The cast relies on the categories being numbered from 0 without gaps. A name used twice would
  // leave the set smaller than the count.
  for (int i = 0; i < Loggers::kCategoryCount; ++i)
    names.insert(Loggers::categoryName(static_cast<Loggers::Category>(i)));
  EXPECT_EQ(names.size(), static_cast<std::size_t>(Loggers::kCategoryCount));
  EXPECT_EQ(Loggers::categoryName(Loggers::Category::table), "engine.table");
}

}  // namespace
}  // namespace engine
