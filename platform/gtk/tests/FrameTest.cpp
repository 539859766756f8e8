#include <gtest/gtest.h>

#include <cairo.h>

#include <vector>

#include "platform/gtk/Blit.h"
#include "platform/gtk/RunLoopSource.h"
#include "platform/render/Backbuffer.h"
#include "platform/ui/Window.h"

using namespace gtk;

namespace {

uint32_t pixelAt(cairo_surface_t* target, int x, int y) {
  auto* row =
      reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(target) + y * cairo_image_surface_get_stride(target));
  return row[x];
}

TEST(FrameTest, DamageWidensToWholePixels) {
  EXPECT_EQ(damageArea({10.5, 20.25, 5, 4.5}), (PixelRect{10, 20, 6, 5}));
  EXPECT_EQ(damageArea({0, 0, 100, 50}), (PixelRect{0, 0, 100, 50}));
  EXPECT_EQ(damageArea({}), PixelRect{});
}

// The backbuffer holds device pixels; the blit onto a point-space target at the same scale
// must put each window point where it belongs.
TEST(FrameTest, BlitPlacesAHiDpiBackbufferAtWindowPoints) {
  auto window = ui::View::make<ui::Window>(foundation::Size{40, 30});
  window->setScaleFactor(2);
  auto red = ui::View::make<ui::View>(foundation::Rect{10, 10, 10, 10});
  red->setBackgroundColor(ui::Color::rgb(255, 0, 0));
  window->addSubview(red);
  render::Backbuffer bb(*window);
  bb.update();

  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 80, 60);
  cairo_surface_set_device_scale(target, 2, 2);
  cairo_t* cr = cairo_create(target);
  blitBackbuffer(cr, bb);
  cairo_destroy(cr);
  cairo_surface_flush(target);
  auto pixel = [&](int x, int y) { return pixelAt(target, x, y) & 0xffffff; };
  EXPECT_EQ(pixel(30, 30), 0xff0000u);  // point (15,15)
  EXPECT_EQ(pixel(19, 19), 0xffffffu);  // point (9.5,9.5): the white base under a clear window
  EXPECT_EQ(pixel(41, 41), 0xffffffu);
  cairo_surface_destroy(target);
}

// The draw handler hands over the rectangles GTK clipped to; the blit touches only those.
TEST(FrameTest, BlitCopiesOnlyTheDamagedRectangles) {
  auto window = ui::View::make<ui::Window>(foundation::Size{40, 30});
  window->setBackgroundColor(ui::Color::rgb(255, 0, 0));
  render::Backbuffer bb(*window);
  bb.update();

  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 40, 30);
  cairo_t* cr = cairo_create(target);
  cairo_set_source_rgb(cr, 0, 0, 1);
  cairo_paint(cr);
  cairo_rectangle(cr, 0, 0, 5, 5);
  cairo_rectangle(cr, 30, 20, 6, 4);
  cairo_clip(cr);
  std::vector<foundation::Rect> rects = clipRectangles(cr);
  cairo_reset_clip(cr);
  EXPECT_EQ(rects, (std::vector<foundation::Rect>{{0, 0, 5, 5}, {30, 20, 6, 4}}));
  blitBackbuffer(cr, bb, rects);
  cairo_destroy(cr);
  cairo_surface_flush(target);
  auto pixel = [&](int x, int y) { return pixelAt(target, x, y) & 0xffffff; };
  EXPECT_EQ(pixel(2, 2), 0xff0000u);
  EXPECT_EQ(pixel(35, 23), 0xff0000u);
  EXPECT_EQ(pixel(20, 15), 0x0000ffu);  // between the two: untouched
  EXPECT_EQ(pixel(5, 5), 0x0000ffu);
  cairo_surface_destroy(target);
}

// An opaque picture is copied as it is; once the window lets something through, the white
// base goes under it again. The target starts blue, so a pixel the blit did not write shows.
TEST(FrameTest, BlitCopiesAnOpaquePictureAndBlendsATranslucentOne) {
  auto window = ui::View::make<ui::Window>(foundation::Size{20, 10});
  window->setBackgroundColor(ui::Color::rgb(0, 128, 0));
  auto half = ui::View::make<ui::View>(foundation::Rect{10, 0, 10, 10});
  half->setBackgroundColor(ui::Color::rgb(255, 0, 0).withAlpha(0.5));
  window->addSubview(half);
  render::Backbuffer bb(*window);
  EXPECT_FALSE(bb.isOpaque());  // nothing painted yet

  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 20, 10);
  auto blit = [&] {
    bb.update();
    cairo_t* cr = cairo_create(target);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_paint(cr);
    blitBackbuffer(cr, bb);
    cairo_destroy(cr);
    cairo_surface_flush(target);
  };
  auto pixel = [&](int x, int y) { return pixelAt(target, x, y); };

  blit();
  EXPECT_TRUE(bb.isOpaque());
  EXPECT_EQ(pixel(2, 2), 0xff008000u);
  const uint32_t blended = pixel(15, 5);
  EXPECT_EQ(blended >> 24, 0xffu);
  EXPECT_NEAR(double((blended >> 16) & 0xff), 0xff * 0.5, 1.5);
  EXPECT_NEAR(double((blended >> 8) & 0xff), 0x80 * 0.5, 1.5);

  half->setBackgroundColor(ui::Color::rgb(0, 0, 0));  // a part repainted, still opaque
  blit();
  EXPECT_TRUE(bb.isOpaque());
  EXPECT_EQ(pixel(15, 5), 0xff000000u);

  window->setBackgroundColor(ui::Color::rgb(0, 128, 0).withAlpha(0));
  blit();
  EXPECT_FALSE(bb.isOpaque());
  EXPECT_EQ(pixel(2, 2), 0xffffffffu);  // white under what the window leaves clear, not the blue
  EXPECT_EQ(pixel(15, 5), 0xff000000u);
  cairo_surface_destroy(target);
}

// A clear window whose screen lies exactly over it, opaque, is just as opaque; anything that
// lets a pixel through is not.
TEST(FrameTest, AWindowIsOpaqueThroughTheScreenLaidOverIt) {
  struct Case {
    const char* what;
    foundation::Rect frame;
    double alpha, corner;
    bool opaque;
  };
  const Case cases[] = {
      {"over all of it", {0, 0, 20, 10}, 1, 0, true},
      {"one point short", {0, 0, 20, 9}, 1, 0, false},
      {"moved by half a point", {0.5, 0, 20, 10}, 1, 0, false},
      {"faded", {0, 0, 20, 10}, 0.9, 0, false},
      {"rounded", {0, 0, 20, 10}, 1, 4, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto window = ui::View::make<ui::Window>(foundation::Size{20, 10});
    auto holder = ui::View::make<ui::View>(foundation::Rect{0, 0, 20, 10});  // clear, as a root view
    auto screen = ui::View::make<ui::View>(c.frame);
    screen->setBackgroundColor(ui::Color::rgb(0, 128, 0));
    screen->setAlpha(c.alpha);
    screen->setCornerRadius(c.corner);
    holder->addSubview(screen);
    window->addSubview(holder);
    render::Backbuffer bb(*window);
    bb.update();
    EXPECT_EQ(bb.isOpaque(), c.opaque);
  }
}

TEST(FrameTest, RunLoopTimeoutsFollowTheDeadline) {
  double d = 0;
  EXPECT_EQ(RunLoopSource::timeoutMilliseconds(5, nullptr), -1);
  d = 5;
  EXPECT_EQ(RunLoopSource::timeoutMilliseconds(5, &d), 0);
  d = 4;
  EXPECT_EQ(RunLoopSource::timeoutMilliseconds(5, &d), 0);  // overdue
  d = 5.0101;
  EXPECT_EQ(RunLoopSource::timeoutMilliseconds(5, &d), 11);  // rounded up, never early
  d = 1e12;
  EXPECT_GT(RunLoopSource::timeoutMilliseconds(0, &d), 0);  // far away does not overflow
}

}  // namespace
