// An animated poker image view moves to its next picture on the run loop's clock, whichever
// thread painted it: a paint thread leaves the scheduling to the main thread.

#include <thread>

#include <cairo.h>
#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "platform/runloop/testing/VirtualTimeTest.h"
#include "platform/ui/Image.h"
#include "platform/ui/PaintContext.h"
#include "platform/ui/Window.h"
#include "platform/viewlayer/PokerImageView.h"

using foundation::Rect;
using foundation::Size;

namespace {

class PokerImageViewTest : public runloop::testing::VirtualTimeTest {
 protected:
  PokerImageViewTest() {
    view->setFrame({10, 10, 20, 20});
    window->addSubview(view);
    std::vector<ui::ImagePtr> frames;
    for (ui::Color c : {ui::Color::rgb(200, 0, 0), ui::Color::rgb(0, 200, 0), ui::Color::rgb(0, 0, 200)})
      frames.push_back(ui::Image::solid({4, 4}, c));
    view->setAnimationImages(frames, 0.3);  // a picture every tenth of a second
    window->layoutPass();
    window->clearDirty();
  }
  // What the painter does for the view, on the calling thread.
  void draw() {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 20, 20);
    cairo_t* cr = cairo_create(surface);
    ui::PaintContext ctx(cr);
    view->draw(ctx, view->bounds());
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  bool damaged() const { return !window->damage().rects().empty(); }
  // Scheduling on the run loop from another thread is a fault the loop reports.
  bool scheduledOffThread() const { return log.contains("runloop", "off the loop's thread"); }

  foundation::LogCapture log;
  std::shared_ptr<ui::Window> window = ui::View::make<ui::Window>(Size{100, 100});
  std::shared_ptr<viewlayer::PokerImageView> view = ui::View::make<viewlayer::PokerImageView>();
};

TEST_F(PokerImageViewTest, ADrawnAnimationAsksForItsNextPictureWhenItIsDue) {
  struct Case {
    const char* name;
    bool onOtherThread;
  };
  for (const Case& c : {Case{"main thread", false}, Case{"paint thread", true}}) {
    SCOPED_TRACE(c.name);
    if (c.onOtherThread)
      std::thread([this] { draw(); }).join();
    else
      draw();
    const std::size_t shown = view->currentAnimationFrame();
    advance(0.09);
    EXPECT_FALSE(damaged());
    advance(0.02);
    EXPECT_TRUE(damaged());
    EXPECT_EQ(view->currentAnimationFrame(), (shown + 1) % 3);
    window->clearDirty();
    // Not drawn again: no further picture is asked for. (Ends on a picture's start, so the next
    // case draws at one too: pictures change on the cycle's own tenths.)
    advance(0.29);
    EXPECT_FALSE(damaged());
  }
  EXPECT_FALSE(scheduledOffThread());
}

TEST_F(PokerImageViewTest, DrawnTwiceBeforeItIsDueAsksOnce) {
  std::thread([this] {
    draw();
    draw();
  }).join();
  draw();
  advance(0.11);
  EXPECT_TRUE(damaged());
  window->clearDirty();
  // One request, answered once: nothing more until drawn again.
  advance(0.25);
  EXPECT_FALSE(damaged());
  EXPECT_FALSE(scheduledOffThread());
}

}  // namespace
