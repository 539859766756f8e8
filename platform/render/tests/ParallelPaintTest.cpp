// Windows painted side by side on the paint threads come out as they do painted one by one, pixel
// for pixel, while they share what windows share: pictures (and their scaled, turned and sliced
// renders), text of one font (layouts and their bitmaps), shadow masks, rounded corners, and
// animations that step on the run loop's clock.

#include <atomic>
#include <cstdlib>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <cairo.h>
#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "platform/render/tests/support/Box.h"
#include "platform/render/Backbuffer.h"
#include "platform/render/Painter.h"
#include "platform/render/WindowPainter.h"
#include "platform/render/tests/support/PictureView.h"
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
  void paintAndCompare(render::PaintPool& pool, const std::string& when) {
    std::vector<render::Backbuffer*> buffers;
    for (auto& b : sideBuffers) buffers.push_back(b.get());
    const auto repainted = render::paintWindows(buffers, pool);
    ASSERT_EQ(repainted.size(), buffers.size());
    for (int i = 0; i < kWindows; ++i) {
      const std::vector<Rect> one = aloneBuffers[i]->update();
      EXPECT_EQ(repainted[i], one) << when << ", window " << i;
      ASSERT_TRUE(sideBuffers[i]->surface() && aloneBuffers[i]->surface());
      EXPECT_TRUE(samePicture(sideBuffers[i]->surface(), aloneBuffers[i]->surface())) << when << ", window " << i;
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
    if (i != 2) EXPECT_TRUE(again[i].empty()) << i;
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
  const Case cases[] = {{1, 0}, {1, 5}, {2, 1}, {2, 7}, {4, 3}, {4, 64}, {8, 8}, {8, 200}};
  for (const auto& c : cases) {
    render::PaintPool pool(c.threads);
    EXPECT_EQ(pool.threads(), c.threads);
    for (int round = 0; round < 3; ++round) {
      std::vector<std::atomic<int>> runs(c.parts);
      pool.run(c.parts, [&](std::size_t i) { runs[i].fetch_add(1); });
      for (std::size_t i = 0; i < c.parts; ++i)
        EXPECT_EQ(runs[i].load(), 1) << c.threads << " threads, " << c.parts << " parts, part " << i;
    }
  }
}

TEST(PaintPoolTest, TheProcessPoolLeavesOneHardwareThreadAndStaysSmall) {
  const std::size_t n = render::PaintPool::defaultThreads();
  EXPECT_GE(n, 1u);
  if (!std::getenv("ZARVO_PAINT_THREADS")) EXPECT_LE(n, 8u);
  EXPECT_EQ(render::PaintPool::shared().threads(), n);
  EXPECT_GE(render::PaintPool::shared().workerCpuSeconds(), 0.0);
}

}  // namespace
