#include "platform/ui/DamageRegion.h"

#include <algorithm>
#include <random>
#include <vector>

#include <gtest/gtest.h>

using foundation::Rect;
using ui::DamageRegion;

namespace {

bool holds(const Rect& outer, const Rect& inner) {
  return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() && inner.minY() >= outer.minY() &&
         inner.maxY() <= outer.maxY();
}

std::vector<Rect> sorted(std::vector<Rect> v) {
  std::sort(v.begin(), v.end(), [](const Rect& a, const Rect& b) {
    return a.x() != b.x() ? a.x() < b.x() : a.y() != b.y() ? a.y() < b.y() : a.width() < b.width();
  });
  return v;
}

struct MergeCase {
  const char* name;
  std::vector<Rect> added;
  std::vector<Rect> expected;
};

TEST(DamageRegionTest, MergesOnlyWhatNearlyTouches) {
  const MergeCase cases[] = {
      {"far apart stay apart", {{10, 10, 20, 20}, {500, 400, 30, 10}}, {{10, 10, 20, 20}, {500, 400, 30, 10}}},
      {"overlapping merge", {{10, 10, 20, 20}, {20, 20, 20, 20}}, {{10, 10, 30, 30}}},
      {"a gap within reach merges", {{0, 0, 200, 200}, {203, 0, 200, 200}}, {{0, 0, 403, 200}}},
      {"a gap beyond reach stays", {{0, 0, 200, 1000}, {205, 0, 200, 1000}}, {{0, 0, 200, 1000}, {205, 0, 200, 1000}}},
      {"small neighbours apart stay apart, though their union adds little",
       {{10, 10, 40, 20}, {80, 10, 60, 24}},
       {{10, 10, 40, 20}, {80, 10, 60, 24}}},
      {"two small squares far apart stay two",
       {{10, 10, 10, 10}, {70, 10, 10, 10}},
       {{10, 10, 10, 10}, {70, 10, 10, 10}}},
      {"small squares a gap within reach merge", {{0, 0, 10, 10}, {14, 0, 10, 10}}, {{0, 0, 24, 10}}},
      {"small squares one point beyond reach stay",
       {{0, 0, 10, 10}, {0, 15, 10, 10}},
       {{0, 0, 10, 10}, {0, 15, 10, 10}}},
      {"diagonal neighbours within reach on both axes merge", {{0, 0, 10, 10}, {13, 13, 10, 10}}, {{0, 0, 23, 23}}},
      {"within reach on one axis only stays", {{0, 0, 10, 10}, {12, 40, 10, 10}}, {{0, 0, 10, 10}, {12, 40, 10, 10}}},
      {"a row apart stays", {{0, 0, 400, 10}, {0, 200, 400, 10}}, {{0, 0, 400, 10}, {0, 200, 400, 10}}},
      {"a rectangle inside another adds nothing", {{10, 10, 100, 100}, {20, 20, 5, 5}}, {{10, 10, 100, 100}}},
      {"a bridge joins both sides", {{0, 0, 100, 100}, {300, 0, 100, 100}, {90, 0, 220, 100}}, {{0, 0, 400, 100}}},
      {"a grown union reaches a third",
       {{0, 0, 100, 100}, {0, 150, 100, 100}, {300, 0, 100, 300}, {40, 40, 265, 150}},
       {{0, 0, 400, 300}}},
      {"fractions grow to whole points", {{10.5, 10.2, 5, 5}}, {{10, 10, 6, 6}}},
      {"the whole window swallows the rest",
       {{10, 10, 5, 5}, {900, 700, 5, 5}, {0, 0, 1100, 800}},
       {{0, 0, 1100, 800}}},
      {"empty rectangles add nothing", {{}, {5, 5, 0, 10}}, {}},
  };
  for (const auto& c : cases) {
    DamageRegion region;
    for (const auto& r : c.added) region.add(r);
    EXPECT_EQ(sorted(region.rects()), sorted(c.expected)) << c.name;
  }
}

TEST(DamageRegionTest, BeyondTheCapTheCheapestPairMerges) {
  DamageRegion region;
  // Eight squares far apart on a diagonal, then a ninth 120 to the right of the last: joining
  // those two adds the least.
  for (int i = 0; i < 8; ++i) region.add(Rect(i * 200.0, i * 200.0, 40, 40));
  ASSERT_EQ(region.rects().size(), DamageRegion::kMaxRects);
  region.add(Rect(1560, 1400, 40, 40));
  EXPECT_EQ(region.rects().size(), DamageRegion::kMaxRects);
  std::vector<Rect> expected;
  for (int i = 0; i < 7; ++i) expected.emplace_back(i * 200.0, i * 200.0, 40, 40);
  expected.emplace_back(1400, 1400, 200, 40);
  EXPECT_EQ(sorted(region.rects()), sorted(expected));
}

TEST(DamageRegionTest, NineSmallFarApartSquaresBecomeEightByTheCheapestPair) {
  // Nine 10x10 squares on a line, 50 apart except the last, 30 beyond the eighth: however
  // little each union adds, only the cap joins any, and it joins the closest two.
  DamageRegion region;
  for (int i = 0; i < 8; ++i) region.add(Rect(i * 60.0, 0, 10, 10));
  ASSERT_EQ(region.rects().size(), 8u);
  region.add(Rect(460, 0, 10, 10));
  std::vector<Rect> expected;
  for (int i = 0; i < 7; ++i) expected.emplace_back(i * 60.0, 0, 10, 10);
  expected.emplace_back(420, 0, 50, 10);
  EXPECT_EQ(sorted(region.rects()), sorted(expected));
}

// Whatever is added, the region stays within the cap, no two of its rectangles would merge,
// and every rectangle added lies whole inside one of them (nothing is lost).
TEST(DamageRegionTest, RandomDamageKeepsItsRules) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> at(0, 1000), size(0.5, 60);
  for (int round = 0; round < 50; ++round) {
    DamageRegion region;
    std::vector<Rect> added;
    int n = 1 + round % 25;
    for (int i = 0; i < n; ++i) {
      Rect r(at(random), at(random), size(random), size(random));
      added.push_back(r);
      region.add(r);
    }
    const auto& rects = region.rects();
    ASSERT_LE(rects.size(), DamageRegion::kMaxRects) << "round " << round;
    for (const auto& r : added)
      EXPECT_TRUE(std::any_of(rects.begin(), rects.end(), [&](const Rect& have) { return holds(have, r); }))
          << "round " << round << ": lost " << r.x() << "," << r.y();
    for (std::size_t i = 0; i < rects.size(); ++i)
      for (std::size_t j = i + 1; j < rects.size(); ++j)
        EXPECT_FALSE(DamageRegion::wouldMerge(rects[i], rects[j]))
            << "round " << round << ": " << i << " and " << j << " should be one";
  }
}

}  // namespace
