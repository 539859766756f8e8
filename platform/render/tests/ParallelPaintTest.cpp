// Windows painted side by side on the paint threads come out as they do painted one by one, pixel
// for pixel, while they share what windows share: pictures (and their scaled, turned and sliced
// renders), text of one font (layouts and their bitmaps), shadow masks, rounded corners, and
// animations that step on the run loop's clock. A window painted in bands by several threads at
// once comes out as it does painted by one.

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <cairo.h>
#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "platform/render/tests/support/Box.h"
#include "platform/render/Backbuffer.h"
#include "platform/render/Painter.h"
#include "platform/render/WindowPainter.h"
#include "platform/render/tests/support/PictureView.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/testing/VirtualTimeTest.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

using namespace ui;
using foundation::AffineTransform;
using foundation::Rect;
using foundation::Size;

namespace {

constexpr const char* kBadgeSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20" viewBox="0 0 20 20">)"
    R"(<circle cx="10" cy="10" r="9" fill="#d02030"/><rect x="6" y="6" width="8" height="8" fill="#ffe000"/></svg>)";

// What every window of a test draws from: one set of pictures for all.
struct Shared {
  ImagePtr badge = Image::fromData(kBadgeSvg);
  ImagePtr photo;
  ImagePtr frame;
  ImagePtr animation;

  Shared() {
    // A raster with soft gradients, so every scaled copy differs from the picture itself.
    std::vector<unsigned char> rgba(37 * 23 * 4);
    for (int y = 0; y < 23; ++y)
      for (int x = 0; x < 37; ++x) {
        unsigned char* p = &rgba[(y * 37 + x) * 4];
        p[0] = static_cast<unsigned char>(x * 7);
        p[1] = static_cast<unsigned char>(y * 11);
        p[2] = static_cast<unsigned char>((x + y) * 4);
        p[3] = static_cast<unsigned char>(x < 3 ? 128 : 255);
      }
    photo = Image::fromPixels(37, 23, 37 * 4, true, rgba.data());
    frame = Image::fromPixels(37, 23, 37 * 4, true, rgba.data())->resizable({6, 6, 6, 6});
    std::vector<ImagePtr> frames;
    for (Color c : {Color::rgb(200, 30, 30), Color::rgb(30, 200, 30), Color::rgb(30, 30, 200)})
      frames.push_back(Image::solid({8, 8}, c));
    animation = Image::animated(frames, 0.3);
  }
};

using render::testing::box;

std::shared_ptr<render::testing::PictureView> picture(const ImagePtr& image, Rect frame) {
  auto v = View::make<render::testing::PictureView>(image);
  v->setFrame(frame);
  return v;
}

// Window i of a set: each the same kinds of views, at places and sizes of its own, so that
// windows ask the shared caches for different renders at the same time.
struct Scene {
  std::shared_ptr<Window> window;
  std::vector<std::shared_ptr<Label>> labels;
  std::shared_ptr<View> card;
  std::shared_ptr<ImageView> animated;
};

Scene buildScene(int i, const Shared& shared) {
  Scene s;
  const double scale = i % 3 == 0 ? 1.0 : (i % 3 == 1 ? 2.0 : 1.5);
  s.window = View::make<Window>(Size{150, 110});
  s.window->setScaleFactor(scale);
  s.window->setBackgroundColor(Color::rgb(20, 90, 40));

  auto panel = box(Rect(6, 6, 80 + i, 50), Color::rgb(240, 240, 235).withAlpha(0.9));
  panel->setCornerRadius(6 + i % 4);
  panel->setShadow({Color::black(), 0.6, {0, 2 + double(i % 2)}, 4});
  s.window->addSubview(panel);

  auto clipped = box(Rect(92, 6, 50, 40), Color::rgb(60, 60, 200));
  clipped->setCornerRadius(9);
  clipped->setClipsToBounds(true);
  clipped->addSubview(picture(shared.photo, Rect(-4, -3, 40 + i, 30 + i % 5)));
  s.window->addSubview(clipped);

  // The same texts in every window, and one of each window's own; one font for all.
  const std::string texts[] = {"1500", "Fold", "All in", "Table " + std::to_string(i),
                               "A long line that is cut off at the end"};
  for (int k = 0; k < 5; ++k) {
    auto label = View::make<Label>(texts[k]);
    label->setFont(Font::system(11 + (k == 4 ? 0 : i % 2)));
    label->setTextColor(k == 2 ? Color::rgb(250, 220, 0) : Color::black());
    label->setFrame(Rect(10 + (i % 4) * 0.25, 10 + k * 9.5, k == 4 ? 70 : 60, 12));
    panel->addSubview(label);
    s.labels.push_back(label);
  }

  s.window->addSubview(picture(shared.badge, Rect(10, 62, 16 + i % 3, 16 + i % 3)));
  s.window->addSubview(picture(shared.photo, Rect(32, 62, 30 + i, 20)));
  s.window->addSubview(picture(shared.frame, Rect(70, 60, 40 + i, 24 + i % 4)));

  s.card = picture(shared.photo, Rect(112, 60, 22, 30));
  s.card->setTransform(AffineTransform::rotation(0.1 * (i % 4) - 0.15));
  s.window->addSubview(s.card);

  auto faded = box(Rect(8, 90, 60, 14), Color::rgb(200, 100, 0));
  faded->setAlpha(0.6);
  faded->setCornerRadius(7);
  faded->addSubview(picture(shared.badge, Rect(2, 1, 12, 12)));
  s.window->addSubview(faded);

  s.animated = View::make<ImageView>(shared.animation);
  s.animated->setFrame(Rect(130, 92, 14, 14));
  s.window->addSubview(s.animated);
  return s;
}

uint32_t pixelAt(cairo_surface_t* s, int x, int y) {
  return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s))[x];
}

::testing::AssertionResult samePicture(cairo_surface_t* a, cairo_surface_t* b) {
  cairo_surface_flush(a);
  cairo_surface_flush(b);
  const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
  if (w != cairo_image_surface_get_width(b) || h != cairo_image_surface_get_height(b))
    return ::testing::AssertionFailure() << "sizes differ";
  int differing = 0, fx = -1, fy = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (pixelAt(a, x, y) != pixelAt(b, x, y) && differing++ == 0) fx = x, fy = y;
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differing << " pixels differ, the first at (" << fx << "," << fy
                                       << "): " << std::hex << pixelAt(a, fx, fy) << " against " << pixelAt(b, fx, fy);
}

// A window of nothing but text: fonts, weights, alignments, wrapping and cutting, runs of
// colour, underlines and backgrounds, each label with a text of its own.
std::shared_ptr<Window> textWindow(int i, int round, std::vector<std::shared_ptr<Label>>& labels) {
  auto window = View::make<Window>(Size{230, 170});
  window->setScaleFactor(i % 3 == 0 ? 1.0 : (i % 3 == 1 ? 2.0 : 1.5));
  window->setBackgroundColor(Color::rgb(245, 245, 240));
  const TextAlignment alignments[] = {TextAlignment::left, TextAlignment::center, TextAlignment::right,
                                      TextAlignment::natural};
  const LineBreakMode cuts[] = {LineBreakMode::byTruncatingTail, LineBreakMode::byTruncatingHead,
                                LineBreakMode::byTruncatingMiddle, LineBreakMode::byClipping};
  for (int k = 0; k < 24; ++k) {
    const std::string who = "Seat " + std::to_string(k) + " of table " + std::to_string(i);
    auto label = View::make<Label>(who + (k % 3 == 0 ? " raises to " + std::to_string(100 * (k + round)) : ""));
    label->setFont(k % 5 == 0 ? Font::bold(9 + k % 4) : Font::system(8.5 + k % 5));
    label->setTextAlignment(alignments[k % 4]);
    label->setLineBreakMode(cuts[(k / 4) % 4]);
    if (k % 6 == 5) {
      label->setNumberOfLines(2);
      label->setLineBreakMode(LineBreakMode::byWordWrapping);
    }
    if (k % 7 == 3) {
      AttributedString runs(who + " ", TextAttributes{});
      runs.append("wins " + std::to_string(250 * (k + round)), [] {
        TextAttributes a;
        a.color = Color::rgb(180, 20, 20);
        a.underline = UnderlineStyle::single;
        a.backgroundColor = Color::rgb(255, 240, 180);
        return a;
      }());
      label->setAttributedText(runs);
    }
    label->setTextColor(k % 2 ? Color::black() : Color::rgb(20, 60, 160));
    label->setFrame(Rect(4 + (k % 2) * 112 + (i % 4) * 0.25, 4 + (k / 2) * 13.5, 106, k % 6 == 5 ? 24 : 13));
    window->addSubview(label);
    labels.push_back(label);
  }
  return window;
}

TEST(ParallelTextTest, TextShapedAndDrawnInBandsOnManyThreadsMatchesOneThread) {
  // Every cache cold: each band's thread shapes and draws the labels it meets on its own context,
  // eight at once over each window; the other copy is shaped and painted afresh on this thread
  // alone. Then every text changes and both paint again.
  constexpr int kTextWindows = 6;
  render::PaintPool pool(8);
  render::PaintPlan plan;
  plan.minBandArea = 1;
  std::vector<std::vector<std::shared_ptr<Label>>> sideLabels(kTextWindows), aloneLabels(kTextWindows);
  std::vector<std::shared_ptr<Window>> side, alone;
  std::vector<std::unique_ptr<render::Backbuffer>> sideBuffers, aloneBuffers;
  for (int i = 0; i < kTextWindows; ++i) {
    side.push_back(textWindow(i, 0, sideLabels[i]));
    alone.push_back(textWindow(i, 0, aloneLabels[i]));
    sideBuffers.push_back(std::make_unique<render::Backbuffer>(*side[i]));
    aloneBuffers.push_back(std::make_unique<render::Backbuffer>(*alone[i]));
  }
  for (int round = 0; round < 3; ++round) {
    if (round > 0)
      for (int i = 0; i < kTextWindows; ++i)
        for (auto* labels : {&sideLabels[i], &aloneLabels[i]})
          for (std::size_t k = 0; k < labels->size(); ++k)
            (*labels)[k]->setText("Round " + std::to_string(round) + ": seat " + std::to_string(k) + " bets " +
                                  std::to_string(40 * int(k) + i));
    for (int i = 0; i < kTextWindows; ++i) {
      TextLayout::clearCache();
      const auto repainted = render::paintWindows({sideBuffers[i].get()}, pool, plan);
      TextLayout::clearCache();
      EXPECT_EQ(repainted[0], aloneBuffers[i]->update()) << "round " << round << ", window " << i;
      EXPECT_TRUE(samePicture(sideBuffers[i]->surface(), aloneBuffers[i]->surface()))
          << "round " << round << ", window " << i;
    }
  }
}

// Two copies of a set of windows: one painted on the pool, one window after another.
class ParallelPaintTest : public runloop::testing::VirtualTimeTest {
 protected:
  static constexpr int kWindows = 16;

  ParallelPaintTest() {
    for (int i = 0; i < kWindows; ++i) {
      side.push_back(buildScene(i, shared));
      alone.push_back(buildScene(i, shared));
    }
    for (int i = 0; i < kWindows; ++i) {
      sideBuffers.push_back(std::make_unique<render::Backbuffer>(*side[i].window));
      aloneBuffers.push_back(std::make_unique<render::Backbuffer>(*alone[i].window));
    }
  }

  // Paints both copies and compares them window by window: pictures and what each repainted.
  void paintAndCompare(render::PaintPool& pool, const std::string& when, const render::PaintPlan& plan = {}) {
    std::vector<render::Backbuffer*> buffers;
    for (auto& b : sideBuffers) buffers.push_back(b.get());
    const auto repainted = render::paintWindows(buffers, pool, plan);
    ASSERT_EQ(repainted.size(), buffers.size());
    for (int i = 0; i < kWindows; ++i) compareWindow(i, repainted[i], when);
  }

  // Window i's copy painted one by one, against the other copy painted already.
  void compareWindow(int i, const std::vector<Rect>& repainted, const std::string& when) {
    const std::vector<Rect> one = aloneBuffers[i]->update();
    EXPECT_EQ(repainted, one) << when << ", window " << i;
    ASSERT_TRUE(sideBuffers[i]->surface() && aloneBuffers[i]->surface());
    EXPECT_TRUE(samePicture(sideBuffers[i]->surface(), aloneBuffers[i]->surface())) << when << ", window " << i;
  }

  // Each window of the side copy painted on its own in as many bands as the pool has threads,
  // against the other copy painted in one part; the walks count the bands painted.
  void paintInBandsAndCompare(render::PaintPool& pool, const std::string& when) {
    render::PaintPlan plan;
    plan.minBandArea = 1;
    for (int i = 0; i < kWindows; ++i) {
      render::Painter::resetWalkCounts();
      const auto repainted = render::paintWindows({sideBuffers[i].get()}, pool, plan);
      const std::size_t walks = render::Painter::walkCounts().walks;
      render::Painter::resetWalkCounts();
      compareWindow(i, repainted[0], when);
      const std::size_t whole = render::Painter::walkCounts().walks;
      if (whole > 0) {
        EXPECT_GT(walks, whole) << when << ", window " << i << ": painted in one part";
      }
    }
  }

  // The same change in both copies.
  template <typename F>
  void change(F f) {
    for (int i = 0; i < kWindows; ++i) {
      f(side[i], i);
      f(alone[i], i);
    }
  }

  Shared shared;
  std::vector<Scene> side, alone;
  std::vector<std::unique_ptr<render::Backbuffer>> sideBuffers, aloneBuffers;
};

TEST_F(ParallelPaintTest, WindowsPaintedSideBySideMatchWindowsPaintedOneByOne) {
  // Cold: the side-by-side paint meets every cache empty, makes the renders, bitmaps and masks,
  // and the one-by-one paint draws from them.
  TextLayout::clearCache();
  render::PaintPool pool(4);
  paintAndCompare(pool, "first paint");
  change([](Scene& s, int i) {
    s.labels[0]->setText(std::to_string(1500 + 25 * (i % 3)));
    s.labels[3]->setText("Seat " + std::to_string(i % 5));
    s.card->setTransform(AffineTransform::rotation(-0.05 * (i % 3)));
  });
  paintAndCompare(pool, "after a change");
  change([](Scene& s, int i) {
    s.window->setScaleFactor(i % 2 ? 1.0 : 2.0);  // every window whole, at a new scale
  });
  paintAndCompare(pool, "at new scales");
  advance(0.11);  // the animations' next frame
  paintAndCompare(pool, "a frame later");
}

TEST_F(ParallelPaintTest, WindowsPaintedInBandsMatchWindowsPaintedWhole) {
  // Bands of one window draw the same labels, pictures, shadows, rounded clips and faded groups
  // on several threads at once: with cold caches, after changes here and there (several
  // rectangles of damage), at new scales, and one animation frame later.
  for (std::size_t threads : {2u, 3u, 5u, 8u}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    TextLayout::clearCache();
    render::PaintPool pool(threads);
    change([](Scene& s, int) { s.window->setNeedsDisplay(); });
    paintInBandsAndCompare(pool, "first paint");
    change([&](Scene& s, int i) {
      s.labels[0]->setText(std::to_string(1500 + 25 * (i % 3) + int(threads)));
      s.labels[4]->setText("Seat " + std::to_string(i % 5) + " has a long name, cut");
      s.card->setTransform(AffineTransform::rotation(-0.05 * (i % 3)));
      s.window->setNeedsDisplayInRect(Rect(1.25, 95.5, 20, 13));
    });
    paintInBandsAndCompare(pool, "after changes");
    change([&](Scene& s, int i) { s.window->setScaleFactor((i + threads) % 2 ? 1.0 : 2.0); });
    paintInBandsAndCompare(pool, "at new scales");
    advance(0.11);
    change([](Scene& s, int) { s.window->setNeedsDisplay(); });
    paintInBandsAndCompare(pool, "a frame later");
  }
}

TEST_F(ParallelPaintTest, BigWindowsAreCutIntoBandsAmongWholeSmallOnes) {
  // One window repainted whole beside fifteen with one label changed: the big one is cut, the
  // small ones painted whole, and all come out as painted one by one.
  render::PaintPool pool(4);
  paintAndCompare(pool, "first paint");
  change([](Scene& s, int i) {
    if (i == 3)
      s.window->setNeedsDisplay();
    else
      s.labels[1]->setText(i % 2 ? "Call" : "Raise");
  });
  render::PaintPlan plan;
  plan.minBandArea = 4000;
  render::Painter::resetWalkCounts();
  paintAndCompare(pool, "after a change", plan);
  // The side copy's walks and the one-by-one copy's: the window in bands takes more.
  const auto counts = render::Painter::walkCounts();
  EXPECT_GT(counts.walks, 2u * kWindows) << "no window was painted in bands";
  EXPECT_LE(counts.walks, 2u * kWindows + 3) << "small windows were painted in bands";
}

TEST(BackbufferBandsTest, BandsCoverTheDamageOnceOnWholeDevicePixelsAndAboutEvenly) {
  struct Case {
    double scale;
    std::vector<Rect> damage;
    std::size_t bands;
  };
  const Case cases[] = {
      {1, {Rect(0, 74, 675, 526)}, 4},
      {2, {Rect(0, 74, 675, 526)}, 8},
      {1.5, {Rect(0, 0, 300, 200)}, 3},
      {1, {Rect(10, 10, 200, 20), Rect(300, 400, 50, 180)}, 4},  // a wide strip above a tall column
      {2, {Rect(0, 0, 50, 50), Rect(60, 0, 50, 50), Rect(0, 300, 400, 10)}, 5},
      {1, {Rect(0, 0, 100, 3)}, 8},       // fewer rows than bands asked for
      {2, {Rect(0.5, 0.5, 40, 0.5)}, 4},  // one device row
  };
  for (const auto& c : cases) {
    auto window = View::make<Window>(Size{700, 620});
    window->setScaleFactor(c.scale);
    render::Backbuffer buffer(*window);
    (void)buffer.update();
    for (const Rect& r : c.damage) window->addDirtyRect(r);
    ASSERT_TRUE(buffer.prepare());
    const double total = buffer.pendingArea();
    const std::size_t made = buffer.cutBands(c.bands);
    SCOPED_TRACE(::testing::Message() << "scale " << c.scale << ", " << c.damage.size() << " rects, " << c.bands
                                      << " bands");
    ASSERT_GE(made, 1u);
    ASSERT_LE(made, c.bands);
    // Every device pixel of the damage in exactly one band, and nothing else.
    const int pw = static_cast<int>(std::ceil(700 * c.scale)), ph = static_cast<int>(std::ceil(620 * c.scale));
    std::vector<int> inDamage(static_cast<std::size_t>(pw * ph)), inBands(inDamage.size());
    auto mark = [&](std::vector<int>& grid, const Rect& r) {
      const double x0 = r.minX() * c.scale, y0 = r.minY() * c.scale, x1 = r.maxX() * c.scale, y1 = r.maxY() * c.scale;
      for (double v : {x0, y0, x1, y1}) EXPECT_NEAR(v, std::round(v), 1e-6) << "off the device pixels";
      for (long y = std::lround(y0); y < std::lround(y1); ++y)
        for (long x = std::lround(x0); x < std::lround(x1); ++x) ++grid[static_cast<std::size_t>(y * pw + x)];
    };
    buffer.paintPrepared();
    for (const Rect& r : buffer.takeRepainted()) mark(inDamage, r);
    double biggest = 0, row = 0;  // row: the most one device row of the damage can hold
    for (const Rect& r : c.damage) row += r.width() / c.scale;
    for (std::size_t i = 0; i < made; ++i) {
      for (const Rect& r : buffer.band(i)) mark(inBands, r);
      biggest = std::max(biggest, buffer.bandArea(i));
    }
    EXPECT_EQ(inBands, inDamage);
    EXPECT_TRUE(std::all_of(inBands.begin(), inBands.end(), [](int n) { return n <= 1; }));
    // No band holds more than its share by over one device row of the damage.
    EXPECT_LE(biggest, total / double(made) + row + 1e-6);
    const double rows = (c.damage.back().maxY() - c.damage.front().minY()) * c.scale;
    if (rows >= double(c.bands) && c.damage.size() == 1) {
      EXPECT_EQ(made, c.bands);
    }
  }
}

TEST_F(ParallelPaintTest, OnePaintThreadPaintsAsUpdateDoes) {
  render::PaintPool pool(1);
  EXPECT_EQ(pool.threads(), 1u);
  paintAndCompare(pool, "first paint");
  change([](Scene& s, int i) { s.labels[1]->setText(i % 2 ? "Call" : "Check"); });
  paintAndCompare(pool, "after a change");
}

TEST_F(ParallelPaintTest, AnimationsDrawnOnPaintThreadsMoveOn) {
  // An image view drawn on a paint thread asks the main thread for its next frame.
  foundation::LogCapture log;
  render::PaintPool pool(4);
  paintAndCompare(pool, "first paint");
  for (int i = 0; i < kWindows; ++i) EXPECT_EQ(side[i].animated->currentFrame(), 0u) << i;
  advance(0.11);
  for (int i = 0; i < kWindows; ++i) EXPECT_EQ(side[i].animated->currentFrame(), 1u) << i;
  paintAndCompare(pool, "second frame");
  advance(0.1);
  for (int i = 0; i < kWindows; ++i) EXPECT_EQ(side[i].animated->currentFrame(), 2u) << i;
  EXPECT_FALSE(log.contains("runloop", "off the loop's thread"));
}

TEST_F(ParallelPaintTest, NothingDamagedPaintsNothing) {
  render::PaintPool pool(3);
  paintAndCompare(pool, "first paint");
  std::vector<render::Backbuffer*> buffers;
  for (auto& b : sideBuffers) buffers.push_back(b.get());
  // A hidden window only lays out and forgets its damage; the others have none.
  sideBuffers[2]->setShown(false);
  side[2].labels[0]->setText("9999");
  for (const auto& rects : render::paintWindows(buffers, pool)) EXPECT_TRUE(rects.empty());
  EXPECT_FALSE(sideBuffers[2]->surface());
  // Shown again, it is painted whole.
  sideBuffers[2]->setShown(true);
  const auto again = render::paintWindows(buffers, pool);
  ASSERT_EQ(again[2].size(), 1u);
  EXPECT_EQ(again[2][0], side[2].window->bounds());
  for (int i = 0; i < kWindows; ++i)
    if (i != 2) {
      EXPECT_TRUE(again[i].empty()) << i;
    }
}

TEST_F(ParallelPaintTest, WalkCountsAddUpOverThreads) {
  render::PaintPool pool(4);
  std::vector<render::Backbuffer*> buffers;
  for (auto& b : sideBuffers) buffers.push_back(b.get());
  render::Painter::resetWalkCounts();
  (void)render::paintWindows(buffers, pool);
  const auto together = render::Painter::walkCounts();
  render::Painter::resetWalkCounts();
  for (auto& b : aloneBuffers) (void)b->update();
  const auto oneByOne = render::Painter::walkCounts();
  EXPECT_EQ(together.walks, oneByOne.walks);
  EXPECT_EQ(together.visited, oneByOne.visited);
  EXPECT_EQ(together.culled, oneByOne.culled);
  EXPECT_GE(together.walks, std::size_t(kWindows));
}

TEST(PaintPoolTest, RunsEveryPartOnceWhateverTheSizes) {
  struct Case {
    std::size_t threads, parts;
  };
  const Case cases[] = {{1, 0}, {1, 5}, {2, 1}, {2, 7}, {4, 3}, {4, 64}, {8, 2}, {8, 8}, {8, 200}};
  for (const auto& c : cases)
    for (bool fromBack : {false, true}) {
      render::PaintPool pool(c.threads);
      EXPECT_EQ(pool.threads(), c.threads);
      // Jobs of several sizes in a row: workers left asleep by a small job join the next.
      for (std::size_t parts : {c.parts, std::size_t{2}, c.parts, c.parts}) {
        std::vector<std::atomic<int>> runs(parts);
        pool.run(
            parts, [&](std::size_t i) { runs[i].fetch_add(1); }, fromBack);
        for (std::size_t i = 0; i < parts; ++i)
          EXPECT_EQ(runs[i].load(), 1) << c.threads << " threads, " << parts << " parts, part " << i
                                       << (fromBack ? ", caller from the back" : "");
      }
    }
}

TEST(PaintPoolTest, TheCallerPaintsWithinItsBudgetAndTheWorkersTakeTheRest) {
  // Each part costs the caller a millisecond on its work clock.
  struct Case {
    std::size_t threads, parts;
    double budget;
    std::size_t callerMost;
  };
  const Case cases[] = {{2, 2, 0.0005, 1}, {2, 9, 0.0025, 3}, {4, 40, 0.003, 3},
                        {4, 40, 0, 0},     {8, 3, 0.001, 1},  {8, 100, 0.0049, 5}};
  for (const auto& c : cases) {
    render::PaintPool pool(c.threads);
    runloop::VirtualClock work;
    std::vector<std::atomic<int>> runs(c.parts);
    std::atomic<std::size_t> byCaller{0};
    const auto caller = std::this_thread::get_id();
    pool.run(
        c.parts,
        [&](std::size_t i) {
          runs[i].fetch_add(1);
          if (std::this_thread::get_id() != caller) return;
          byCaller.fetch_add(1);
          work.advance(0.001);
        },
        true, c.budget, &work);
    for (std::size_t i = 0; i < c.parts; ++i)
      EXPECT_EQ(runs[i].load(), 1) << c.threads << " threads, " << c.parts << " parts, part " << i;
    EXPECT_LE(byCaller.load(), c.callerMost) << c.threads << " threads, " << c.parts << " parts";
  }
}

TEST(PaintPoolTest, TheProcessPoolLeavesOneHardwareThreadAndStaysSmall) {
  const std::size_t n = render::PaintPool::defaultThreads();
  EXPECT_GE(n, 1u);
  if (!std::getenv("ZARVO_PAINT_THREADS")) {
    EXPECT_LE(n, 8u);
  }
  EXPECT_EQ(render::PaintPool::shared().threads(), n);
  EXPECT_GE(render::PaintPool::shared().workerCpuSeconds(), 0.0);
}

}  // namespace
