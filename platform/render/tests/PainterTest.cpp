/*
 * Checks the picture that the painter makes of a window's views, and that repainting only what
 * changed gives the same picture. The first fixture paints a window straight onto an image
 * surface, and its tests read single pixels back, allowing for rounding. The damage tests go
 * through the backbuffer instead: its update() takes the areas the window has marked, repaints
 * those and returns them, while the grid's cells count their own draws. There the order matters:
 * one update to fill the buffer, the counts back to zero, the change, then the update that is
 * judged.
 */
#include "platform/render/tests/support/Box.h"
#include "platform/render/Painter.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include <cairo.h>
#include <gtest/gtest.h>

#include "platform/render/Backbuffer.h"
#include "platform/render/RenderToPNG.h"
#include "platform/runloop/testing/VirtualTime.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PaintContext.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

using namespace ui;
using foundation::AffineTransform;
using foundation::Point;
using foundation::Rect;
using foundation::Size;

namespace {

struct Rgba {
  int r, g, b, a;  // straight (not premultiplied), 0...255
};

std::ostream& operator<<(std::ostream& os, const Rgba& c) {
  return os << "rgba(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

// Undoes cairo's premultiplied alpha: a stored blue of 128 at alpha 128 comes back as 255. With
// alpha 0 there is no colour to recover and nothing to divide by, so the channels read 0.
Rgba pixelAt(cairo_surface_t* s, int x, int y) {
  cairo_surface_flush(s);
  auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  uint32_t v = reinterpret_cast<uint32_t*>(row)[x];
  int a = v >> 24;
  auto un = [a](uint32_t c) { return a == 0 ? 0 : int(std::lround(c * 255.0 / a)); };
  return {un((v >> 16) & 255), un((v >> 8) & 255), un(v & 255), a};
}

::testing::AssertionResult isColor(cairo_surface_t* s, int x, int y, Color c, int tolerance = 3) {
  Rgba p = pixelAt(s, x, y);
  Rgba want{int(std::lround(c.r * 255)), int(std::lround(c.g * 255)), int(std::lround(c.b * 255)),
            int(std::lround(c.a * 255))};
  // Where no alpha is wanted the colour channels say nothing and are not compared. Otherwise each
  // channel may be off by the tolerance, which leaves room for rounding and blending.
  bool ok = std::abs(p.a - want.a) <= tolerance &&
            (want.a == 0 || (std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
                             std::abs(p.b - want.b) <= tolerance));
  if (ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "at (" << x << "," << y << ") " << p << ", want " << want;
}

using render::testing::box;

// A view with content of its own, and a note of the dirty rectangle draw() was given.
class Swatch : public View {
 public:
  explicit Swatch(Passkey key, Rect f) : View(key, f) {}
  void draw(PaintContext& ctx, Rect dirty) const override {
    lastDirty = dirty;
    ++draws;
    ctx.fillRect(Rect(-100, -100, 1000, 1000), Color::yellow());  // clipped to the bounds
  }
  // draw() is const, so its notes must be mutable. The count runs on over all paints until a test
  // sets it back.
  mutable Rect lastDirty;
  mutable int draws = 0;
};

// Black text at the top left of its bounds.
class Text : public View {
 public:
  Text(Passkey key, Rect f, std::string t) : View(key, f), text(std::move(t)) {}
  void draw(PaintContext& ctx, Rect) const override {
    TextStyle style;
    // The layout test measures its text with this same font; the two must stay alike for its
    // limits to hold.
    style.font = Font::bold(16);
    ctx.drawText(*TextLayout::make(AttributedString(text), style), {0, 0});
  }
  // A plain field, so assigning it tells the view nothing: a test that changes it calls
  // setNeedsDisplay() as well.
  std::string text;
};

// Dark means red below half. pixelAt() gives red 0 for a clear pixel too, so this needs an opaque
// background to tell text from nothing.
int darkPixels(cairo_surface_t* s, Rect r) {
  int n = 0;
  for (int y = int(r.minY()); y < int(r.maxY()); ++y)
    for (int x = int(r.minX()); x < int(r.maxX()); ++x) n += pixelAt(s, x, y).r < 128;
  return n;
}

class PainterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = View::make<Window>(Size{100, 100});
    window->setBackgroundColor(Color::white());
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 100);
  }
  void TearDown() override { cairo_surface_destroy(surface); }

  // The area comes from the test, not from what the window has marked. The surface is not wiped
  // between paints, so pixels outside dirty keep what an earlier paint left there.
  void paint(Rect dirty = Rect(0, 0, 100, 100)) {
    window->layoutPass();
    cairo_t* cr = cairo_create(surface);
    render::Painter::paint(*window, cr, dirty);
    cairo_destroy(cr);
  }

  std::shared_ptr<Window> window;
  cairo_surface_t* surface = nullptr;
};

}  // namespace

TEST_F(PainterTest, BackgroundsStackInOrder) {
  auto a = box(Rect(10, 10, 40, 40), Color::red());
  auto b = box(Rect(30, 30, 40, 40), Color::blue());
  window->addSubview(a);
  window->addSubview(b);
  paint();
  EXPECT_TRUE(isColor(surface, 5, 5, Color::white()));
  EXPECT_TRUE(isColor(surface, 15, 15, Color::red()));
  EXPECT_TRUE(isColor(surface, 40, 40, Color::blue()));  // later sibling on top
  EXPECT_TRUE(isColor(surface, 65, 65, Color::blue()));
}

TEST_F(PainterTest, RoundedCornersFollowTheMask) {
  window->setBackgroundColor(Color::clear());
  auto all = box(Rect(0, 0, 40, 40), Color::blue());
  all->setCornerRadius(20);
  auto top = box(Rect(50, 0, 40, 40), Color::red());
  top->setCornerRadius(15, CornerMask::top());
  auto ring = box(Rect(0, 50, 40, 40), Color::green());
  ring->setCornerRadius(12);
  ring->setBorder(4, Color::black());
  window->addSubview(all);
  window->addSubview(top);
  window->addSubview(ring);
  paint();
  EXPECT_TRUE(isColor(surface, 1, 51, Color::clear()));
  EXPECT_TRUE(isColor(surface, 1, 70, Color::black()));
  EXPECT_TRUE(isColor(surface, 20, 52, Color::black()));
  EXPECT_TRUE(isColor(surface, 20, 70, Color::green()));
  EXPECT_TRUE(isColor(surface, 3, 60, Color::black()));  // the border follows the curve
  // The ring's corner turns about (12,62), and the border's inner edge has radius 12 - 4 = 8. The
  // middle of this pixel is about 6.4 from there, inside it; that of (3,60) is about 8.6, so still
  // border.
  EXPECT_TRUE(isColor(surface, 7, 57, Color::green()));
  EXPECT_TRUE(isColor(surface, 1, 1, Color::clear()));
  EXPECT_TRUE(isColor(surface, 20, 20, Color::blue()));
  EXPECT_TRUE(isColor(surface, 1, 38, Color::clear()));
  EXPECT_TRUE(isColor(surface, 51, 1, Color::clear()));
  EXPECT_TRUE(isColor(surface, 51, 38, Color::red()));
  EXPECT_TRUE(isColor(surface, 88, 38, Color::red()));
}

TEST_F(PainterTest, ClippingCutsSubviewsAndOwnContent) {
  struct Case {
    bool clips;
    double radius;
    Color outside;  // at (45,45), past the parent's edge
    Color corner;   // at (21,21), inside the parent's rounded corner
  };
  for (const Case& c : {Case{false, 0, Color::green(), Color::green()}, Case{true, 0, Color::white(), Color::green()},
                        Case{true, 8, Color::white(), Color::white()}}) {
    SCOPED_TRACE(c.clips ? (c.radius > 0 ? "rounded clip" : "clip") : "no clip");
    for (auto& s : std::vector(window->subviews())) s->removeFromSuperview();
    auto parent = View::make<View>(Rect(20, 20, 20, 20));
    parent->setClipsToBounds(c.clips);
    parent->setCornerRadius(c.radius);
    // Covers 10...60 in the window, past the parent's 20...40 on all sides. With radius 8 the
    // corner turns about (28,28); the pixel at (21,21) is about 9.2 away, so the rounded clip
    // takes it off.
    parent->addSubview(box(Rect(-10, -10, 50, 50), Color::green()));
    window->addSubview(parent);
    paint();
    EXPECT_TRUE(isColor(surface, 45, 45, c.outside));
    EXPECT_TRUE(isColor(surface, 21, 21, c.corner));
    EXPECT_TRUE(isColor(surface, 30, 30, Color::green()));
  }
  // draw() is cut at the bounds even without clipsToBounds.
  auto swatch = View::make<Swatch>(Rect(60, 60, 10, 10));
  window->addSubview(swatch);
  paint();
  EXPECT_TRUE(isColor(surface, 65, 65, Color::yellow()));
  EXPECT_TRUE(isColor(surface, 75, 65, Color::white()));
}

TEST_F(PainterTest, AlphaFadesAGroupAsAWhole) {
  // Parent red and child blue over the same square: the group shows half blue over white,
  // with no red mixed in; fading each view alone would let the red through.
  auto parent = box(Rect(10, 10, 30, 30), Color::red());
  parent->addSubview(box(Rect(0, 0, 30, 30), Color::blue()));
  parent->setAlpha(0.5);
  auto leaf = box(Rect(50, 10, 30, 30), Color::black());
  leaf->setAlpha(0.25);
  window->addSubview(parent);
  window->addSubview(leaf);
  paint();
  // Half blue and half white give (0.5,0.5,1). Faded one by one, red over white would give
  // (1,0.5,0.5) first and blue over that (0.5,0.25,0.75).
  EXPECT_TRUE(isColor(surface, 25, 25, Color{0.5, 0.5, 1, 1}));
  EXPECT_TRUE(isColor(surface, 65, 25, Color{0.75, 0.75, 0.75, 1}));
}

TEST_F(PainterTest, HiddenAndTransparentViewsAreSkipped) {
  auto hidden = View::make<Swatch>(Rect(10, 10, 20, 20));
  hidden->setBackgroundColor(Color::red());
  hidden->setHidden(true);
  auto invisible = View::make<Swatch>(Rect(40, 10, 20, 20));
  invisible->setBackgroundColor(Color::red());
  invisible->setAlpha(0);
  auto child = box(Rect(0, 0, 5, 5), Color::red());
  // The child has no flag of its own, so the white at (12,12) shows that hiding takes the whole
  // subtree along.
  hidden->addSubview(child);
  window->addSubview(hidden);
  window->addSubview(invisible);
  paint();
  EXPECT_TRUE(isColor(surface, 12, 12, Color::white()));
  EXPECT_TRUE(isColor(surface, 20, 20, Color::white()));
  EXPECT_TRUE(isColor(surface, 50, 20, Color::white()));
  // White pixels alone could also come from drawing with no effect; the counts show draw() was not
  // called.
  EXPECT_EQ(hidden->draws + invisible->draws, 0);
}

TEST_F(PainterTest, TransformsApplyAroundTheCenter) {
  auto scaled = box(Rect(20, 20, 20, 20), Color::red());
  scaled->setTransform(AffineTransform::scale(2, 2));  // covers 10...50
  auto rotated = box(Rect(60, 60, 20, 20), Color::blue());
  // Half the diagonal is 10 * 1.414, about 14.1, so the tip is near y = 55.9 and the pixel at
  // (70,57) lies just inside.
  rotated->setTransform(AffineTransform::rotation(M_PI / 4));  // a diamond around (70,70)
  window->addSubview(scaled);
  window->addSubview(rotated);
  paint();
  EXPECT_TRUE(isColor(surface, 12, 12, Color::red()));
  EXPECT_TRUE(isColor(surface, 48, 48, Color::red()));
  EXPECT_TRUE(isColor(surface, 52, 30, Color::white()));
  EXPECT_TRUE(isColor(surface, 61, 61, Color::white()));  // the square's corner turned away
  EXPECT_TRUE(isColor(surface, 70, 57, Color::blue()));   // the diamond's top tip
}

// The order matters: with the translation first the scale would double it to 80 by 20, and the box
// would start at x = 90, off every red pixel asked for below.
TEST_F(PainterTest, ATransformsTranslationMovesTheDrawingAfterTheScale) {
  auto moved = box(Rect(20, 20, 20, 20), Color::red());
  // Doubled about its centre (10...50), then 40 to the right and 10 down: 50...90 by 20...60.
  moved->setTransform(AffineTransform::scale(2, 2).concatenating(AffineTransform::translation(40, 10)));
  window->addSubview(moved);
  paint();
  EXPECT_TRUE(isColor(surface, 30, 30, Color::white())) << "drawn where it stood";
  EXPECT_TRUE(isColor(surface, 52, 22, Color::red()));
  EXPECT_TRUE(isColor(surface, 88, 58, Color::red()));
  EXPECT_TRUE(isColor(surface, 92, 40, Color::white()));
  EXPECT_TRUE(isColor(surface, 70, 62, Color::white()));
}

TEST_F(PainterTest, BoundsOriginScrollsTheSubviews) {
  auto scroller = View::make<View>(Rect(0, 0, 100, 100));
  // What sits at y = 40 in the scroller appears at 40 - 30 = 10, so the bar shows at 10...20 and
  // leaves its unscrolled place white.
  scroller->setBounds(Rect(0, 30, 100, 100));
  scroller->addSubview(box(Rect(0, 40, 100, 10), Color::red()));
  window->addSubview(scroller);
  paint();
  EXPECT_TRUE(isColor(surface, 50, 15, Color::red()));
  EXPECT_TRUE(isColor(surface, 50, 45, Color::white()));
}

TEST_F(PainterTest, BorderGradientAndShadow) {
  auto framed = box(Rect(10, 10, 30, 30), Color::red());
  framed->setBorder(3, Color::black());
  framed->addSubview(box(Rect(0, 0, 30, 30), Color::green()));
  auto faded = View::make<View>(Rect(50, 10, 40, 40));
  Gradient gradient;
  gradient.colors = {Color::red(), Color::blue()};
  // No direction is set, so the default one has to run from top to bottom: red near y = 10, blue
  // near y = 50.
  faded->setGradient(gradient);
  auto lifted = box(Rect(10, 60, 30, 20), Color::white());
  // The shadow keeps the view's size and falls 4 lower, to 64...84. So (25,82) is in it below the
  // view's edge at 80, and (25,95) is 11 beyond it.
  lifted->setShadow(Shadow{.color = Color::black(), .opacity = 1, .offset = {0, 4}, .radius = 3});
  window->addSubview(framed);
  window->addSubview(faded);
  window->addSubview(lifted);
  paint();
  EXPECT_TRUE(isColor(surface, 11, 25, Color::black()));  // border above the subview
  EXPECT_TRUE(isColor(surface, 25, 25, Color::green()));
  Rgba top = pixelAt(surface, 70, 11), bottom = pixelAt(surface, 70, 48);
  EXPECT_GT(top.r, 200);
  EXPECT_LT(top.b, 50);
  EXPECT_GT(bottom.b, 200);
  EXPECT_LT(bottom.r, 50);
  EXPECT_LT(pixelAt(surface, 25, 82).r, 200);             // under the view: shadowed
  EXPECT_TRUE(isColor(surface, 25, 95, Color::white()));  // beyond the blur
  EXPECT_TRUE(isColor(surface, 25, 70, Color::white()));  // the view itself

  // Identical shadows share one blurred mask.
  std::size_t masks = render::Painter::shadowCacheSize();
  // Same size and same shadow as lifted, at another place: the place must not be part of what
  // picks the mask.
  auto twin = box(Rect(50, 60, 30, 20), Color::white());
  twin->setShadow(lifted->layer().shadow);
  window->addSubview(twin);
  paint();
  EXPECT_EQ(render::Painter::shadowCacheSize(), masks);
}

TEST_F(PainterTest, DamageRepaintsOnlyTheDirtyRect) {
  auto left = box(Rect(0, 0, 40, 40), Color::red());
  auto right = box(Rect(60, 60, 40, 40), Color::red());
  // A child far outside its small, non-clipping parent.
  auto anchor = View::make<View>(Rect(0, 50, 5, 5));
  auto stray = View::make<Swatch>(Rect(50, -50, 10, 10));  // at (50,0) in the window
  anchor->addSubview(stray);
  window->addSubview(left);
  window->addSubview(right);
  window->addSubview(anchor);
  paint();
  EXPECT_TRUE(isColor(surface, 55, 5, Color::yellow()));

  left->setBackgroundColor(Color::blue());
  right->setBackgroundColor(Color::blue());
  stray->draws = 0;
  // Meets left and stray but not right, so right keeps its old red on the surface although its
  // colour has changed.
  paint(Rect(0, 0, 70, 20));
  EXPECT_TRUE(isColor(surface, 10, 10, Color::blue()));
  EXPECT_TRUE(isColor(surface, 10, 30, Color::red()));  // same view, outside the rect
  EXPECT_TRUE(isColor(surface, 80, 80, Color::red()));  // untouched view
  EXPECT_EQ(stray->draws, 1);
  // In the view's own coordinates and cut to its bounds: the area spans 0...70 in the window and
  // the view only 50...60.
  EXPECT_EQ(stray->lastDirty, Rect(0, 0, 10, 10));
  EXPECT_TRUE(isColor(surface, 55, 5, Color::yellow()));

  stray->draws = 0;
  paint(Rect(70, 70, 10, 10));
  EXPECT_EQ(stray->draws, 0);  // culled: it does not meet the rect
  EXPECT_TRUE(isColor(surface, 75, 75, Color::blue()));
}

TEST_F(PainterTest, BackbufferRepaintsWhatTheWindowMarked) {
  auto a = box(Rect(10, 10, 20, 20), Color::red());
  window->addSubview(a);
  render::Backbuffer buffer(*window);
  EXPECT_EQ(buffer.update(), std::vector<Rect>{window->bounds()});
  ASSERT_NE(buffer.surface(), nullptr);
  EXPECT_TRUE(isColor(buffer.surface(), 20, 20, Color::red()));
  // The first update took the window's marks, and nothing has changed since.
  EXPECT_TRUE(buffer.update().empty());

  a->setBackgroundColor(Color::green());
  std::vector<Rect> repainted = buffer.update();
  ASSERT_EQ(repainted.size(), 1u);
  // The box is 20 wide; the limit leaves some room round it but rules out a repaint of the window.
  EXPECT_LE(repainted[0].width(), 30);
  EXPECT_TRUE(isColor(buffer.surface(), 20, 20, Color::green()));
  EXPECT_TRUE(window->dirtyRegion().isEmpty());

  // Pixels kept at the old scale are of no use, so all is painted again on a surface of 200 by
  // 200. The point (20,20) is now the pixel (40,40).
  window->setScaleFactor(2);
  EXPECT_EQ(buffer.update(), std::vector<Rect>{window->bounds()});
  EXPECT_EQ(cairo_image_surface_get_width(buffer.surface()), 200);
  EXPECT_TRUE(isColor(buffer.surface(), 40, 40, Color::green()));
}

TEST_F(PainterTest, RenderToPngWritesAReadableFile) {
  window->addSubview(box(Rect(0, 0, 50, 100), Color::blue()));
  // The process id keeps test runs side by side from writing the same file.
  auto path =
      (std::filesystem::temp_directory_path() / ("zarvo-painter-" + std::to_string(::getpid()) + ".png")).string();
  ASSERT_TRUE(render::renderToPNG(*window, path, 2));
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), 200);
  EXPECT_EQ(cairo_image_surface_get_height(png), 200);
  EXPECT_TRUE(isColor(png, 50, 100, Color::blue()));
  EXPECT_TRUE(isColor(png, 150, 100, Color::white()));
  cairo_surface_destroy(png);
  // Gone before the second write, so the next read cannot find the first file and take it for the
  // new one.
  std::filesystem::remove(path);

  ASSERT_TRUE(render::renderToPNG(*window, path));  // the window's own scale
  png = cairo_image_surface_create_from_png(path.c_str());
  EXPECT_EQ(cairo_image_surface_get_width(png), 100);
  cairo_surface_destroy(png);
  std::filesystem::remove(path);
  EXPECT_FALSE(render::renderToPNG(*window, "/nonexistent-dir/x.png"));
}

TEST_F(PainterTest, PaintsPresentedValuesWhileAnimating) {
  runloop::testing::VirtualTime time;
  auto v = box(Rect(0, 0, 40, 40), Color::black());
  window->addSubview(v);
  animate(1.0, 0, AnimationOptions{.curve = AnimationCurve::linear}, [&] {
    v->setAlpha(0);
    v->setCenter({70, 70});
  });
  EXPECT_EQ(v->alpha(), 0);  // the model is already at the end
  time.advance(0.5);
  paint();
  // Half way: half faded, and half way from (20,20) to (70,70).
  EXPECT_TRUE(isColor(surface, 45, 45, Color{0.5, 0.5, 0.5, 1}, 6));
  // Where the view began, at 0...40. Half way its center is (45,45) and it covers 25...65, so
  // nothing of it is left here.
  EXPECT_TRUE(isColor(surface, 10, 10, Color::white()));
  time.advance(1);
  paint();
  EXPECT_TRUE(isColor(surface, 70, 70, Color::white()));
}

TEST_F(PainterTest, TextLandsInItsLayoutAtAnyTransform) {
  auto layout = TextLayout::make(AttributedString("Wg"), TextStyle{.font = Font::bold(16)});
  Size size = layout->size();
  auto plain = View::make<Text>(Rect(10, 10, 60, 30), "Wg");
  auto shifted = View::make<Text>(Rect(10.5, 50.25, 60, 30), "Wg");  // off the pixel grid
  window->addSubview(plain);
  window->addSubview(shifted);
  for (int pass = 0; pass < 2; ++pass) {  // the second paint reuses the text's bitmap
    SCOPED_TRACE(pass);
    paint();
    EXPECT_GT(darkPixels(surface, Rect(10, 10, size.width, size.height)), 20);
    // Strips right of the text and below it must be empty: the ink keeps to the size the layout
    // reports.
    EXPECT_EQ(darkPixels(surface, Rect(10 + size.width + 2, 10, 10, 30)), 0);
    EXPECT_EQ(darkPixels(surface, Rect(10, 10 + size.height + 1, 60, 5)), 0);
    // The shifted text starts at 10.5 by 50.25, so the area searched is two points larger, and
    // smoothed edges may move some pixels across the half-dark line: hence a margin of 15.
    EXPECT_NEAR(darkPixels(surface, Rect(10, 50, size.width + 2, size.height + 2)),
                darkPixels(surface, Rect(10, 10, size.width, size.height)), 15);
  }
  // Turned upside down about its center, the text sits at the bottom right of its bounds.
  plain->setTransform(AffineTransform::rotation(M_PI));
  paint();
  // The bounds span 10...70 by 10...40. The half turn takes the text's top left corner to (70,40),
  // so all to the left of 70 minus its width is empty.
  EXPECT_EQ(darkPixels(surface, Rect(10, 10, 60 - size.width - 1, 30)), 0);
  EXPECT_GT(darkPixels(surface, Rect(70 - size.width, 40 - size.height, size.width, size.height)), 20);
}

TEST_F(PainterTest, TheKeyboardFocusIsARingInTheTintColourInsideTheControl) {
  auto button = View::make<ui::Button>();
  button->setFrame({20, 20, 60, 30});
  button->setCornerRadius(4);
  button->setTintColor(Color::red());
  window->addSubview(button);
  // The ring needs both a key window and a first responder. Here there is only the first of them,
  // and the edge pixel is still white.
  window->setKeyWindow(true);
  paint();
  EXPECT_TRUE(isColor(surface, 21, 35, Color::white()));

  ASSERT_TRUE(button->becomeFirstResponder());
  paint();
  // Left, right, top and bottom edges, and not the middle.
  EXPECT_TRUE(isColor(surface, 21, 35, Color::red()));
  EXPECT_TRUE(isColor(surface, 78, 35, Color::red()));
  EXPECT_TRUE(isColor(surface, 50, 21, Color::red()));
  EXPECT_TRUE(isColor(surface, 50, 48, Color::red()));
  EXPECT_TRUE(isColor(surface, 50, 35, Color::white()));

  // A window in the background shows no focus.
  window->setKeyWindow(false);
  paint();
  EXPECT_TRUE(isColor(surface, 21, 35, Color::white()));
}

namespace {

// Shows its background and counts how often it is painted.
class CountingCell : public View {
 public:
  using View::View;
  // Draws nothing of its own; the painter shows the background without it, and the call alone is
  // what counts.
  void draw(PaintContext&, Rect) const override { ++draws; }
  mutable int draws = 0;
};

// A grid of ten by ten cells that count their paints, in a window of 400 by 300 points.
class DamagePaintTest : public ::testing::Test {
 protected:
  static constexpr int kColumns = 10, kRows = 10;

  void SetUp() override {
    window = View::make<Window>(Size{400, 300});
    window->setBackgroundColor(Color::white());
    for (int i = 0; i < kColumns * kRows; ++i) {
      // Cells repeat every 40 by 30 points with 2 left free on each side, so neighbours are 4
      // apart. Index i is row * 10 + column: cell 99 stands at (362,272).
      auto cell = View::make<CountingCell>(Rect((i % kColumns) * 40.0 + 2, (i / kColumns) * 30.0 + 2, 36, 26));
      cell->setBackgroundColor(Color::red());
      window->addSubview(cell);
      cells.push_back(cell);
    }
    buffer = std::make_unique<render::Backbuffer>(*window);
    // Fills the buffer whole, which draws every cell and takes the window's first marks; the
    // counts then start from zero.
    buffer->update();
    resetCounts();
  }

  // Knows only the grid: a view that a test adds must be set back by the test.
  void resetCounts() {
    for (auto& c : cells) c->draws = 0;
  }
  int drawnCells() const {
    int n = 0;
    for (auto& c : cells) n += c->draws > 0;
    return n;
  }
  static double areaOf(const std::vector<Rect>& rects) {
    double a = 0;
    for (const auto& r : rects) a += r.width() * r.height();
    return a;
  }

  std::shared_ptr<Window> window;
  std::vector<std::shared_ptr<CountingCell>> cells;
  // Declared after window, so it goes first when the fixture is destroyed; it was made from that
  // window.
  std::unique_ptr<render::Backbuffer> buffer;
};

}  // namespace

TEST_F(DamagePaintTest, TwoFarApartChangesRepaintOnlyTheirTwoAreas) {
  cells[0]->setBackgroundColor(Color::blue());
  cells[99]->setBackgroundColor(Color::blue());
  std::vector<Rect> repainted = buffer->update();
  ASSERT_EQ(repainted.size(), 2u);
  // Two cells come to 1872 square points. One rectangle round both would be 396 by 296 and cover
  // nearly the whole window.
  EXPECT_EQ(areaOf(repainted), 2 * 36 * 26);
  EXPECT_EQ(drawnCells(), 2);
  EXPECT_EQ(cells[0]->draws, 1);
  EXPECT_EQ(cells[99]->draws, 1);
  EXPECT_TRUE(isColor(buffer->surface(), 1, 1, Color::white()));  // between the cell and the edge
}

// One walk paints every area: a view across both is drawn once, clipped to them, and its
// translucent fill is blended once at each pixel, as a whole paint gives it.
TEST_F(DamagePaintTest, AViewAcrossTwoAreasIsDrawnOnceAndBlendedOnce) {
  auto veil = View::make<CountingCell>(window->bounds());
  veil->setBackgroundColor(Color::black().withAlpha(0.5));
  window->addSubview(veil);
  buffer->update();
  resetCounts();
  veil->draws = 0;
  cells[0]->setBackgroundColor(Color::blue());
  cells[99]->setBackgroundColor(Color::blue());
  ASSERT_EQ(buffer->update().size(), 2u);
  EXPECT_EQ(veil->draws, 1);
  EXPECT_EQ(drawnCells(), 2);
  // Comes after the checks on the counts, as this whole paint draws every cell and the veil again.
  cairo_surface_t* whole = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 400, 300);
  cairo_t* cr = cairo_create(whole);
  render::Painter::paint(*window, cr, window->bounds());
  cairo_destroy(cr);
  for (int i : {0, 55, 99}) {
    const Rect f = cells[i]->frame();
    for (Point p : {Point{f.midX(), f.midY()}, Point{f.minX() + 0.5, f.minY() + 0.5}}) {
      Rgba got = pixelAt(buffer->surface(), int(p.x), int(p.y)), want = pixelAt(whole, int(p.x), int(p.y));
      EXPECT_TRUE(std::abs(got.r - want.r) <= 1 && std::abs(got.g - want.g) <= 1 && std::abs(got.b - want.b) <= 1 &&
                  std::abs(got.a - want.a) <= 1)
          << "cell " << i << ": " << got << " vs " << want;
    }
  }
  // Half black over blue leaves 128. Blended a second time it would be near 64, well outside the
  // tolerance.
  EXPECT_TRUE(isColor(buffer->surface(), int(cells[0]->frame().midX()), int(cells[0]->frame().midY()),
                      Color::rgb(0, 0, 128), 2));
  cairo_surface_destroy(whole);
}

TEST_F(DamagePaintTest, NeighboursMergeIntoOneArea) {
  cells[0]->setBackgroundColor(Color::blue());
  cells[1]->setBackgroundColor(Color::blue());  // four points to the right of the first
  std::vector<Rect> repainted = buffer->update();
  ASSERT_EQ(repainted.size(), 1u);
  // From 2 to 38 and from 42 to 78. Joined they cover 76 * 26 = 1976, only 104 more than the two
  // apart.
  EXPECT_EQ(repainted[0], Rect(2, 2, 76, 26));
  EXPECT_EQ(drawnCells(), 2);
}

TEST_F(DamagePaintTest, ManyScatteredChangesStayWithinTheCapAndAllShow) {
  // Every other cell of the top, middle and bottom rows: fifteen areas apart, so the cap joins
  // the cheapest pairs, neighbours within a row, and rows far apart never.
  std::vector<int> changed;
  for (int row : {0, 4, 9})
    for (int col = 0; col < kColumns; col += 2) changed.push_back(row * kColumns + col);
  for (int i : changed) cells[i]->setBackgroundColor(Color::blue());
  std::vector<Rect> repainted = buffer->update();
  EXPECT_LE(repainted.size(), ui::DamageRegion::kMaxRects);
  for (int i = 0; i < 100; ++i) {
    int row = i / kColumns;
    // Joining neighbours in a row also takes in the unchanged cell between them, so only the other
    // rows must be left undrawn.
    if (row != 0 && row != 4 && row != 9) {
      EXPECT_EQ(cells[i]->draws, 0) << "cell " << i;
    }
  }
  for (int i : changed) {
    Rect f = cells[i]->frame();
    EXPECT_TRUE(isColor(buffer->surface(), int(f.midX()), int(f.minY()) + 1, Color::blue())) << "cell " << i;
  }
}

TEST_F(DamagePaintTest, AFullInvalidationStillRepaintsEverything) {
  cells[0]->setBackgroundColor(Color::blue());
  // Put between two small changes, so neither an earlier nor a later one may split the whole area
  // or add to it.
  window->addDirtyRect(window->bounds());
  cells[99]->setBackgroundColor(Color::blue());
  EXPECT_EQ(buffer->update(), std::vector<Rect>{window->bounds()});
  EXPECT_EQ(drawnCells(), 100);

  resetCounts();
  // One point taller is enough: a new size repaints all.
  window->setSize(Size{400, 301});
  EXPECT_EQ(buffer->update(), std::vector<Rect>{window->bounds()});
  EXPECT_EQ(drawnCells(), 100);
}

// The picture after repainting only the damage is the picture a whole paint makes, whatever
// changed and at any scale.
TEST(DamagePictureTest, RepaintingTheDamageGivesTheWholePaintsPicture) {
  struct Scene {
    std::shared_ptr<Window> window = View::make<Window>(Size{300, 200});
    std::shared_ptr<View> a, b, shadowed, parent, stray;
    std::shared_ptr<Text> text;
    Scene() {
      window->setBackgroundColor(Color::rgb(30, 60, 90));
      a = box(Rect(5, 5, 30, 20), Color::red());
      b = box(Rect(250, 160, 40, 30), Color::green());
      b->setCornerRadius(7);
      shadowed = box(Rect(120, 80, 40, 30), Color::white());
      shadowed->setShadow(Shadow{Color::black(), 0.6, Size{3, 3}, 6});
      parent = box(Rect(200, 20, 30, 30), Color::blue());
      stray = box(Rect(20, 20, 30, 10), Color::yellow());  // sticks out of its parent
      parent->addSubview(stray);
      text = View::make<Text>(Rect(10, 150, 120, 30), "Stack 1,200");
      // The cast gives the list a single type; its order is the painting order, with the text on
      // top.
      for (auto& v : {a, b, shadowed, parent, std::shared_ptr<View>(text)}) window->addSubview(v);
    }
  };
  struct Case {
    const char* name;
    // Plain function pointers, so a change can hold no state and must work through the scene it is
    // given.
    void (*change)(Scene&);
  };
  const Case cases[] = {
      {"two colours far apart",
       [](Scene& s) {
         s.a->setBackgroundColor(Color::blue());
         s.b->setBackgroundColor(Color::yellow());
       }},
      {"a view moved across the window", [](Scene& s) { s.a->setFrame(Rect(200.5, 150.25, 30, 20)); }},
      {"a view hidden", [](Scene& s) { s.b->setHidden(true); }},
      {"a shadowed view moved", [](Scene& s) { s.shadowed->setFrame(Rect(60, 100, 40, 30)); }},
      {"a subview outside its parent", [](Scene& s) { s.stray->setBackgroundColor(Color::green()); }},
      {"text changed",
       [](Scene& s) {
         s.text->text = "Stack 980";
         s.text->setNeedsDisplay();
         s.a->setAlpha(0.5);
       }},
  };
  // At 1.5 a point edge such as 5 falls at 7.5, in the middle of a pixel, where a cut at the
  // damage's edge could blend a pixel twice.
  for (double scale : {1.0, 1.5, 2.0}) {
    for (const auto& c : cases) {
      Scene s;
      s.window->setScaleFactor(scale);
      render::Backbuffer buffer(*s.window);
      buffer.update();
      c.change(s);
      buffer.update();

      // Sized from the buffer, so both pictures have the same pixels whatever the scale rounds to.
      cairo_surface_t* whole =
          cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(buffer.surface()),
                                     cairo_image_surface_get_height(buffer.surface()));
      cairo_t* cr = cairo_create(whole);
      // The painter works in points; drawing to a bare surface has to bring the scale itself.
      cairo_scale(cr, scale, scale);
      render::Painter::paint(*s.window, cr, s.window->bounds());
      cairo_destroy(cr);
      int differ = 0, firstX = -1, firstY = -1;
      for (int y = 0; y < cairo_image_surface_get_height(whole); ++y)
        for (int x = 0; x < cairo_image_surface_get_width(whole); ++x) {
          Rgba p = pixelAt(buffer.surface(), x, y), q = pixelAt(whole, x, y);
          bool same = std::abs(p.r - q.r) <= 1 && std::abs(p.g - q.g) <= 1 && std::abs(p.b - q.b) <= 1 &&
                      std::abs(p.a - q.a) <= 1;
          if (!same && differ++ == 0) firstX = x, firstY = y;
        }
      // The message is put together only on a failure, so the pixel at (-1,-1) is not read when
      // none differs.
      EXPECT_EQ(differ, 0) << c.name << " at scale " << scale << ": first at (" << firstX << "," << firstY << ") "
                           << pixelAt(buffer.surface(), firstX, firstY) << " vs " << pixelAt(whole, firstX, firstY);
      cairo_surface_destroy(whole);
    }
  }
}

TEST_F(DamagePaintTest, AHiddenWindowKeepsNoPictureAndIsPaintedWholeWhenShown) {
  EXPECT_EQ(buffer->bytes(), std::size_t(400 * 4 * 300));
  buffer->setShown(false);
  EXPECT_EQ(buffer->surface(), nullptr);
  EXPECT_EQ(buffer->bytes(), 0u);

  cells[5]->setBackgroundColor(Color::blue());
  // Hidden, the update paints nothing yet still takes the window's marks, as the check on damage()
  // shows. Nothing is lost by it: the next picture is painted whole.
  EXPECT_TRUE(buffer->update().empty());
  EXPECT_EQ(buffer->surface(), nullptr);
  EXPECT_EQ(drawnCells(), 0);
  EXPECT_TRUE(window->damage().isEmpty());

  buffer->setShown(true);
  EXPECT_EQ(buffer->update(), std::vector<Rect>{window->bounds()});
  EXPECT_EQ(drawnCells(), 100);
  EXPECT_EQ(buffer->bytes(), std::size_t(400 * 4 * 300));
  EXPECT_TRUE(isColor(buffer->surface(), 5 * 40 + 20, 3, Color::blue()));  // the change made while hidden
  EXPECT_TRUE(isColor(buffer->surface(), 6 * 40 + 20, 3, Color::red()));
  EXPECT_TRUE(isColor(buffer->surface(), 1, 1, Color::white()));
}

// A resizable picture filling a wide, short view: its caps keep their size (a 4-point red
// border stays 4 points), the middle stretches; the same picture not resizable stretches whole.
TEST_F(PainterTest, AResizableImageStretchesOnlyBetweenItsCaps) {
  auto framed = Image::drawn(
      {20, 20},
      [](cairo_t* cr) {
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 1, 0);
        cairo_rectangle(cr, 4, 4, 12, 12);
        cairo_fill(cr);
      },
      1.0);
  // Caps of 4 match the drawn border. The source's 12 green points in the middle stretch to 92
  // across and 22 down.
  auto fitted = View::make<ImageView>(framed->resizable(foundation::EdgeInsets::all(4)));
  fitted->setContentMode(ContentMode::scaleToFill);
  fitted->setFrame(Rect(0, 10, 100, 30));
  auto stretched = View::make<ImageView>(framed);
  stretched->setContentMode(ContentMode::scaleToFill);
  stretched->setFrame(Rect(0, 60, 100, 30));
  window->addSubview(fitted);
  window->addSubview(stretched);
  paint();
  for (int x : {1, 98}) EXPECT_TRUE(isColor(surface, x, 25, Color::red(), 10)) << x;
  for (int x : {6, 50, 93}) EXPECT_TRUE(isColor(surface, x, 25, Color::rgb(0, 255, 0), 10)) << x;
  EXPECT_TRUE(isColor(surface, 50, 11, Color::red(), 10));
  EXPECT_TRUE(isColor(surface, 50, 18, Color::rgb(0, 255, 0), 10));
  // Without caps the border grows with the picture: 20 points at this width.
  EXPECT_TRUE(isColor(surface, 10, 75, Color::red(), 10));
  EXPECT_TRUE(isColor(surface, 25, 75, Color::rgb(0, 255, 0), 10));
}
