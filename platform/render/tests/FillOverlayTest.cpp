#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/tests/support/Box.h"
#include "platform/render/Backbuffer.h"
#include "platform/render/Painter.h"
#include "platform/render/tests/support/FullPaint.h"
#include "platform/runloop/testing/VirtualTimeTest.h"
#include "platform/ui/Animation.h"
#include "platform/ui/PaintContext.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

using namespace ui;
using foundation::AffineTransform;
using foundation::Rect;
using foundation::Size;

namespace {

using render::testing::box;

// Text of its own, and a count of how often it was drawn: a view under the overlay that a
// composed dim step must not draw.
class Text : public View {
 public:
  Text(Passkey key, Rect f, std::string t) : View(key, f), text(std::move(t)) {}
  void draw(PaintContext& ctx, Rect) const override {
    ++draws;
    TextStyle style;
    style.font = Font::bold(15);
    style.color = Color{0.1, 0.2, 0.6, 1};
    ctx.drawText(*TextLayout::make(AttributedString(text), style), {2, 1});
  }
  void setText(std::string t) {
    text = std::move(t);
    setNeedsDisplay();
  }
  std::string text;
  mutable int draws = 0;
};

double area(const std::vector<Rect>& rects) {
  double a = 0;
  for (const auto& r : rects) a += r.width() * r.height();
  return a;
}

// A table-like window: a felt with seats and text, a host holding the overlay and its banner,
// and a panel in front of the host that reaches over part of the overlay.
struct Scene {
  std::shared_ptr<Window> window = View::make<Window>(Size{320, 220});
  std::shared_ptr<View> host = View::make<View>(Rect(0, 20, 320, 200));
  std::shared_ptr<View> overlay = View::make<View>(Rect(0, 0, 320, 200));
  std::shared_ptr<View> banner = box(Rect(60, 80, 200, 36), Color{0, 0, 0, 0.6});
  std::shared_ptr<View> panel = box(Rect(250, 150, 90, 60), Color{0.9, 0.9, 0.2, 0.85});
  std::shared_ptr<Text> seat = View::make<Text>(Rect(20, 30, 120, 24), "Seat 3 1,250");
  std::shared_ptr<Text> far = View::make<Text>(Rect(180, 160, 120, 24), "Pot 40");

  Scene(double scale, Rect hostFrame) {
    window->setBackgroundColor(Color::white());
    window->setScaleFactor(scale);
    host->setFrame(hostFrame);
    auto felt = box(Rect(10, 10, 300, 180), Color{0.1, 0.5, 0.25, 1});
    felt->setCornerRadius(24);
    host->addSubview(felt);
    host->addSubview(box(Rect(30.5, 60.25, 80, 50), Color{0.8, 0.1, 0.1, 0.7}));
    host->addSubview(seat);
    host->addSubview(far);
    window->addSubview(host);
    window->addSubview(panel);
    overlay->setIsFillOverlay(true);
    banner->addSubview(View::make<Text>(Rect(10, 6, 180, 24), "Player wins 120"));
    banner->setAlpha(0);
    overlay->addSubview(banner);
  }
  void dim(double a) { overlay->setBackgroundColor(Color::black().withAlpha(a)); }
};

class FillOverlayTest : public runloop::testing::VirtualTimeTest {};

using render::testing::differenceFromFullPaint;

// Every step of a message's life, at two scales and in several places: the picture equals a full
// repaint. The copy under the overlay is painted with the device moved by whole pixels, where
// text may round a coverage differently: at most 1 level of a channel is allowed.
TEST_F(FillOverlayTest, EveryStepLooksAsAFullRepaint) {
  struct Place {
    const char* name;
    Rect hostFrame;
    bool composed;  // the dim steps are composed at scale 2
  };
  const Place places[] = {{"whole points", Rect(0, 20, 320, 200), true},
                          {"half points", Rect(0.5, 20, 320, 200), true},
                          {"thirds", Rect(1.0 / 3, 20, 320, 200), false}};
  struct Step {
    const char* name;
    std::function<void(Scene&)> change;
    bool dimStep;  // only the overlay's colour changed
  };
  const Step steps[] = {
      {"added clear", [](Scene& s) { s.host->addSubview(s.overlay); }, false},
      {"dim 1", [](Scene& s) { s.dim(0.2 / 3); }, true},
      {"banner shows", [](Scene& s) { s.banner->setAlpha(0.5); }, false},
      {"dim 2 and the banner moves",
       [](Scene& s) {
         s.dim(0.4 / 3);
         s.banner->setTransform(AffineTransform::translation(-20, 3));
       },
       false},
      {"dim 3 and a label under it changes",
       [](Scene& s) {
         s.dim(0.2);
         s.seat->setText("Seat 3 1,130");
       },
       false},
      {"a label under it changes", [](Scene& s) { s.far->setText("Pot 160"); }, false},
      {"the panel above moves", [](Scene& s) { s.panel->setFrame(Rect(230, 140, 90, 60)); }, false},
      {"dim 2", [](Scene& s) { s.dim(0.4 / 3); }, true},
      {"dim 1 and the banner fades",
       [](Scene& s) {
         s.dim(0.2 / 3);
         s.banner->setAlpha(0);
       },
       false},
      {"dim 0", [](Scene& s) { s.dim(0); }, true},
      {"removed clear", [](Scene& s) { s.overlay->removeFromSuperview(); }, false},
  };
  for (double scale : {1.0, 2.0})
    for (const auto& place : places) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << ", " << place.name);
      Scene scene(scale, place.hostFrame);
      render::Backbuffer buffer(*scene.window);
      buffer.update();
      const bool composed = place.composed && (scale == 2 || place.hostFrame.minX() == 0);
      for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const int seatDraws = scene.seat->draws;
        step.change(scene);
        const auto repainted = buffer.update();
        const int drawn = scene.seat->draws - seatDraws;  // before the full paint draws it too
        EXPECT_LE(differenceFromFullPaint(buffer, *scene.window), 1);
        if (step.dimStep && composed) {
          EXPECT_EQ(drawn, 0) << "the view under the overlay was repainted";
          EXPECT_FALSE(buffer.keptUnderArea().isEmpty());
        }
        if (step.dimStep && !composed) {
          EXPECT_GT(drawn, 0);
        }
        if (std::string(step.name) == "added clear" || std::string(step.name) == "removed clear") {
          EXPECT_EQ(area(repainted), 0) << "nothing visible changed";
        }
      }
      EXPECT_TRUE(buffer.keptUnderArea().isEmpty());  // dropped with the overlay
    }
}

// Where the walk would not paint the dim as one square fill over what lies under it, each
// change repaints as before, and still looks the same.
TEST_F(FillOverlayTest, AFadedRoundedOrTurnedWayRepaintsAsBefore) {
  const std::function<void(Scene&)> ways[] = {
      [](Scene& s) { s.host->setAlpha(0.8); },
      [](Scene& s) {
        s.host->setClipsToBounds(true);
        s.host->setCornerRadius(12);
      },
      [](Scene& s) { s.host->setTransform(AffineTransform::rotation(0.05)); },
      [](Scene& s) { s.overlay->setCornerRadius(6); },
  };
  int i = 0;
  for (const auto& way : ways) {
    SCOPED_TRACE(i++);
    Scene scene(1, Rect(0, 20, 320, 200));
    scene.host->addSubview(scene.overlay);
    way(scene);
    render::Backbuffer buffer(*scene.window);
    buffer.update();
    for (double a : {0.2 / 3, 0.4 / 3, 0.2, 0.0}) {
      const int seatDraws = scene.seat->draws;
      scene.dim(a);
      buffer.update();
      EXPECT_GT(scene.seat->draws, seatDraws) << a;
      EXPECT_LE(differenceFromFullPaint(buffer, *scene.window), 1) << a;
      EXPECT_TRUE(buffer.keptUnderArea().isEmpty());
    }
  }
}

// Two messages at once: the second overlay lies above the first, whose copy stays; the second's
// steps are composed too, as changes above the first.
TEST_F(FillOverlayTest, ASecondOverlayAboveTheFirstIsComposedToo) {
  for (double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    Scene scene(scale, Rect(0, 20, 320, 200));
    auto second = View::make<View>(Rect(0, 0, 320, 200));
    second->setIsFillOverlay(true);
    render::Backbuffer buffer(*scene.window);
    buffer.update();
    scene.host->addSubview(scene.overlay);
    scene.dim(0.2 / 3);
    buffer.update();
    scene.host->addSubview(second);
    for (double a : {0.2 / 3, 0.4 / 3, 0.2}) {
      const int seatDraws = scene.seat->draws;
      second->setBackgroundColor(Color::black().withAlpha(a));
      scene.dim(a);
      buffer.update();
      EXPECT_EQ(scene.seat->draws, seatDraws) << a;
      EXPECT_LE(differenceFromFullPaint(buffer, *scene.window), 1) << a;
    }
    // The first goes while the second still dims: repainted as any change.
    scene.overlay->removeFromSuperview();
    buffer.update();
    EXPECT_LE(differenceFromFullPaint(buffer, *scene.window), 1);
    second->setBackgroundColor(Color::black().withAlpha(0.1));
    buffer.update();
    EXPECT_LE(differenceFromFullPaint(buffer, *scene.window), 1);
  }
}

// While the banner slides in under an animation, frame by frame, the picture holds.
TEST_F(FillOverlayTest, ASlidingBannerOverTheDimLooksAsAFullRepaint) {
  for (double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    Scene scene(scale, Rect(0, 20, 320, 200));
    render::Backbuffer buffer(*scene.window);
    buffer.update();
    scene.host->addSubview(scene.overlay);
    scene.banner->setTransform(AffineTransform::translation(300, 0));
    scene.dim(0.1);
    animate(0.3, [&] {
      scene.banner->setAlpha(1);
      scene.banner->setTransform(AffineTransform::identity());
    });
    for (int frame = 0; frame < 20; ++frame) {
      advance(1.0 / 60);
      if (frame == 8) scene.dim(0.2);
      buffer.update();
      ASSERT_LE(differenceFromFullPaint(buffer, *scene.window), 1) << frame;
    }
  }
}

}  // namespace
