// The painter's walk skips subtrees that cannot reach the dirty area. What it skips must not
// change a pixel: a repaint of only the changed area gives the whole paint's picture, also where
// a subview sticks out of a parent that does not clip, and mid-animation.

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/tests/support/Box.h"
#include "platform/render/Painter.h"
#include "platform/runloop/testing/VirtualTime.h"
#include "platform/ui/Animation.h"
#include "platform/ui/PaintContext.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

using namespace ui;
using foundation::AffineTransform;
using foundation::Point;
using foundation::Rect;
using foundation::Size;

namespace {

using render::testing::box;

// Flushes first, since cairo may still hold drawing that has not reached the image memory. The
// stride counts bytes, so the row is found on the byte pointer before the cast to 32 bits. The
// value is premultiplied ARGB, so opaque blue reads 0xff0000ff. Neither x nor y is checked: both
// must lie on the surface.
uint32_t pixel(cairo_surface_t* s, int x, int y) {
  cairo_surface_flush(s);
  return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s))[x];
}

// Pixel for pixel inside area (whole pixels).
::testing::AssertionResult samePixels(cairo_surface_t* a, cairo_surface_t* b, Rect area) {
  // The count goes up at each mismatch, and its old value is zero at the first one alone, so fx
  // and fy keep the first in row order.
  int differing = 0, fx = -1, fy = -1;
  for (int y = int(area.minY()); y < int(area.maxY()); ++y)
    for (int x = int(area.minX()); x < int(area.maxX()); ++x)
      if (pixel(a, x, y) != pixel(b, x, y) && differing++ == 0) fx = x, fy = y;
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differing << " pixels differ, the first at (" << fx << "," << fy
                                       << "): " << std::hex << pixel(a, fx, fy) << " against " << pixel(b, fx, fy);
}

// The two tables of cases run the same way: paint the picture whole, change the views, repaint one
// area of the picture, paint the second surface whole and compare inside that area. The window and
// both surfaces are kSize on a side and paint() sets no scale, so a point is a pixel there and a
// dirty rectangle serves as pixel bounds as it stands.
class PaintWalkTest : public ::testing::Test {
 protected:
  static constexpr int kSize = 100;

  void SetUp() override {
    window = View::make<Window>(Size{kSize, kSize});
    // Opaque, so a repaint covers the magenta from repaint() and a whole paint covers what the
    // case before left on the surface.
    window->setBackgroundColor(Color::white());
    picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
    whole = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
  }
  void TearDown() override {
    cairo_surface_destroy(picture);
    cairo_surface_destroy(whole);
  }

  void paint(cairo_surface_t* s, const std::vector<Rect>& dirty) {
    window->layoutPass();
    cairo_t* cr = cairo_create(s);
    render::Painter::paint(*window, cr, dirty);
    cairo_destroy(cr);
  }
  // The picture kept across frames, repainted only where dirty. What was there is spoilt first,
  // so every pixel of the area must come from this paint.
  void repaint(Rect dirty) {
    cairo_t* cr = cairo_create(picture);
    cairo_rectangle(cr, dirty.x(), dirty.y(), dirty.width(), dirty.height());
    // Magenta is in no view or background here, so a pixel that the walk leaves out differs from
    // the whole paint instead of passing with its old value.
    cairo_set_source_rgb(cr, 1, 0, 1);
    cairo_fill(cr);
    cairo_destroy(cr);
    paint(picture, {dirty});
  }
  void paintPicture() { paint(picture, {window->bounds()}); }
  // What a whole paint of the same moment gives.
  void paintWhole() { paint(whole, {window->bounds()}); }

  std::shared_ptr<Window> window;
  cairo_surface_t* picture = nullptr;
  cairo_surface_t* whole = nullptr;
};

// A small parent that does not clip, at the window's top left; the cases hang views from it
// well outside its bounds and change them.
struct Case {
  std::string name;
  // Builds under parent and returns the change; the picture is painted whole in between.
  std::function<std::function<void()>(View& parent)> build;
  Rect dirty;  // in the window, outside the parent
  Point probe;
  // Expected at probe once the change is made. Without it a case would pass if both paints lacked
  // the change in the same way.
  Color after;
};

TEST_F(PaintWalkTest, AChangeOutsideANonClippingParentRepaintsAsTheWholePaintDoes) {
  const Color blue = Color::blue(), red = Color::red();
  std::vector<Case> cases = {
      {"a child's colour",
       [&](View& p) {
         auto c = box(Rect(40, 40, 20, 20), red);
         p.addSubview(c);
         return [c, blue] { c->setBackgroundColor(blue); };
       },
       Rect(50, 50, 20, 20),
       {60, 60},
       blue},
      {"a grandchild's colour",
       [&](View& p) {
         // Window origins add up: the parent at (10,10), mid at (30,10), the leaf at (60,40).
         // Neither view above the leaf reaches the dirty area, so the leaf's extent has to count
         // two levels up.
         auto mid = View::make<View>(Rect(20, 0, 5, 5));
         auto leaf = box(Rect(30, 30, 20, 20), red);
         mid->addSubview(leaf);
         p.addSubview(mid);
         return [leaf, blue] { leaf->setBackgroundColor(blue); };
       },
       Rect(60, 40, 20, 20),
       {70, 50},
       blue},
      {"through a parent scaled twice",
       [&](View& p) {
         p.setTransform(AffineTransform::scale(2, 2));  // the parent covers 5...25
         // From the scaled parent's corner at 5, local 20...30 becomes 5 + 2 * 20 = 45 to 5 + 2 *
         // 30 = 65.
         auto c = box(Rect(20, 20, 10, 10), red);       // 45...65 in the window
         p.addSubview(c);
         return [c, blue] { c->setBackgroundColor(blue); };
       },
       Rect(45, 45, 20, 20),
       {55, 55},
       blue},
      {"through a parent turned a quarter",
       [&](View& p) {
         p.setTransform(AffineTransform::rotation(M_PI / 2));  // about (15,15)
         // Measured from the centre the child spans 35...45 by -5...5. The quarter turn takes
         // (x,y) to (-y,x), which gives -5...5 by 35...45, and adding 15 gives the window's
         // numbers.
         auto c = box(Rect(40, 0, 10, 10), red);               // 10...20 by 50...60 in the window
         p.addSubview(c);
         return [c, blue] { c->setBackgroundColor(blue); };
       },
       Rect(10, 50, 10, 10),
       {15, 55},
       blue},
      {"a child shown again",
       [&](View& p) {
         auto c = box(Rect(40, 40, 20, 20), blue);
         // Hidden during the first paint, so an extent of the parent reckoned then must not
         // outlive the change, or the walk would pass the child by.
         c->setHidden(true);
         p.addSubview(c);
         return [c] { c->setHidden(false); };
       },
       Rect(50, 50, 20, 20),
       {60, 60},
       blue},
      {"a child hidden",
       [&](View& p) {
         auto c = box(Rect(40, 40, 20, 20), blue);
         p.addSubview(c);
         return [c] { c->setHidden(true); };
       },
       Rect(50, 50, 20, 20),
       {60, 60},
       Color::white()},
      {"a child moved out by its transform",
       [&](View& p) {
         auto c = box(Rect(0, 0, 10, 10), blue);
         p.addSubview(c);
         return [c] { c->setTransform(AffineTransform::translation(60, 60)); };
       },
       Rect(70, 70, 10, 10),
       {75, 75},
       blue},
      {"a child moved out by its frame",
       [&](View& p) {
         auto c = box(Rect(0, 0, 10, 10), blue);
         p.addSubview(c);
         return [c] { c->setFrame(Rect(70, 0, 10, 10)); };
       },
       Rect(80, 10, 10, 10),
       {85, 15},
       blue},
      {"the parent's bounds origin",
       [&](View& p) {
         p.addSubview(box(Rect(0, 0, 10, 10), blue));
         return [&p] { p.setBounds(Rect(-50, -50, 10, 10)); };  // the child lands at 60...70
       },
       Rect(60, 60, 10, 10),
       {65, 65},
       blue},
      {"a child added",
       [&](View& p) { return [&p, blue] { p.addSubview(box(Rect(40, 40, 20, 20), blue)); }; },
       Rect(50, 50, 20, 20),
       {60, 60},
       blue},
      {"a grandchild added under a child inside the parent",
       [&](View& p) {
         auto mid = View::make<View>(Rect(0, 0, 5, 5));
         p.addSubview(mid);
         return [mid, blue] { mid->addSubview(box(Rect(50, 50, 10, 10), blue)); };
       },
       Rect(60, 60, 10, 10),
       {65, 65},
       blue},
      {"a middle view that stops clipping",
       [&](View& p) {
         auto mid = View::make<View>(Rect(0, 0, 5, 5));
         // While mid clips, the box at 50...60 is cut away whole, as mid covers 0...5. Lifting the
         // clip moves no view and adds none, yet what the parent can reach grows.
         mid->setClipsToBounds(true);
         mid->addSubview(box(Rect(50, 50, 10, 10), blue));
         p.addSubview(mid);
         return [mid] { mid->setClipsToBounds(false); };
       },
       Rect(60, 60, 10, 10),
       {65, 65},
       blue},
      {"a child's shadow alone",
       [&](View& p) {
         // White on white, at 50...70 by 50...60 in the window. Its shadow falls 8 lower and ends
         // at about 68, so the dirty area from 60 to 68 holds shadow and nothing of the child.
         auto c = box(Rect(40, 40, 20, 10), Color::white());
         p.addSubview(c);
         return [c] { c->setShadow(Shadow{.color = Color::black(), .opacity = 1, .offset = {0, 8}, .radius = 2}); };
       },
       Rect(50, 60, 20, 8),
       {60, 64},
       Color::black()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Goes over a copy, because each removal changes the window's own list.
    for (auto& s : std::vector(window->subviews())) s->removeFromSuperview();
    auto parent = View::make<View>(Rect(10, 10, 10, 10));
    window->addSubview(parent);
    auto change = c.build(*parent);
    // The walk has to have seen the tree before the change; painted for the first time after it,
    // there would be no older state to get wrong.
    paintPicture();
    change();
    repaint(c.dirty);
    paintWhole();
    // Compared inside the dirty area alone. Elsewhere the picture may rightly be old: a child
    // moved from 10 to 80 still shows at 10.
    EXPECT_TRUE(samePixels(picture, whole, c.dirty));
    uint32_t want = 0xff000000u | uint32_t(std::lround(c.after.r * 255)) << 16 |
                    uint32_t(std::lround(c.after.g * 255)) << 8 | uint32_t(std::lround(c.after.b * 255));
    EXPECT_EQ(pixel(whole, int(c.probe.x), int(c.probe.y)), want) << "the change shows";
  }
}

// Mid-animation a view is drawn where its presented values put it, which its cached extent
// (from the model) does not know.
TEST_F(PaintWalkTest, AViewMovingOutsideItsParentIsPaintedWhereItIsShown) {
  struct Moving {
    std::string name;
    std::function<void(View& parent)> start;  // builds, paints, then animates for a second
  };
  const Color blue = Color::blue();
  // Every case's parent covers 0...10, and the change inside animate() puts the view's model there
  // at once too. So by the model only the window meets the dirty area of 25...65, and the
  // presented values alone lead to the view.
  std::vector<Moving> cases = {
      {"its center",
       [&](View& p) {
         auto c = box(Rect(70, 70, 10, 10), blue);  // the parent's space is the window's
         p.addSubview(c);
         paintPicture();
         animate(1, 0, {.curve = AnimationCurve::linear}, [c] { c->setCenter({5, 5}); });  // 40...50 at half
       }},
      {"its transform",
       [&](View& p) {
         auto c = box(Rect(0, 0, 10, 10), blue);
         c->setTransform(AffineTransform::translation(80, 80));
         p.addSubview(c);
         paintPicture();
         animate(1, 0, {.curve = AnimationCurve::linear}, [c] { c->setTransform({}); });
       }},
      {"its size",
       [&](View& p) {
         auto c = box(Rect(0, 0, 90, 90), blue);
         p.addSubview(c);
         paintPicture();
         animate(1, 0, {.curve = AnimationCurve::linear}, [c] { c->setFrame(Rect(0, 0, 10, 10)); });
       }},
      {"a grandchild's center",
       [&](View& p) {
         auto mid = View::make<View>(Rect(0, 0, 10, 10));
         auto c = box(Rect(70, 70, 10, 10), blue);
         mid->addSubview(c);
         p.addSubview(mid);
         paintPicture();
         animate(1, 0, {.curve = AnimationCurve::linear}, [c] { c->setCenter({5, 5}); });
       }},
      {"a view moved under the parent while it moves",
       [&](View& p) {
         auto elsewhere = View::make<View>(Rect(0, 0, 10, 10));
         window->addSubview(elsewhere);
         auto c = box(Rect(70, 70, 10, 10), blue);
         elsewhere->addSubview(c);
         paintPicture();
         animate(1, 0, {.curve = AnimationCurve::linear}, [c] { c->setCenter({5, 5}); });
         // The animation began under elsewhere. The child then gets a new superview that the walk
         // has no reason to enter by its frame, and the path to the moving view must lead through
         // this one.
         auto mid = View::make<View>(Rect(0, 0, 10, 10));
         p.addSubview(mid);
         mid->addSubview(c);
       }},
  };
  for (const Moving& m : cases) {
    SCOPED_TRACE(m.name);
    runloop::testing::VirtualTime time;
    for (auto& s : std::vector(window->subviews())) s->removeFromSuperview();
    auto parent = View::make<View>(Rect(0, 0, 10, 10));
    window->addSubview(parent);
    m.start(*parent);
    time.advance(0.5);
    // Around where it is half way, apart from where the model puts it.
    const Rect dirty(25, 25, 40, 40);
    repaint(dirty);
    paintWhole();
    EXPECT_TRUE(samePixels(picture, whole, dirty));
    // Pixel 44 is inside the view in every case: the centers go from 75 to 5 and give 35...45, the
    // translation from 80 to 0 gives 40...50, and the size from 90 to 10 gives 0...50.
    EXPECT_EQ(pixel(whole, 44, 44), 0xff0000ffu) << "half way it is on screen";
    // Takes the one-second animation past its end, so none is left running when the next case
    // clears the window.
    time.advance(1);
  }
}

// Draws far past its bounds; the painter cuts it at its bounds, snapped to whole pixels.
class Spill : public View {
 public:
  using View::View;
  // Pays no heed to the dirty rectangle it is given, so the cut rests on the painter alone.
  void draw(PaintContext& ctx, Rect) const override { ctx.fillRect(Rect(-100, -100, 1000, 1000), Color::yellow()); }
};

TEST_F(PaintWalkTest, OwnContentIsCutAtItsBoundsWhereverTheDirtyAreaLies) {
  struct Placed {
    std::string name;
    Rect frame;
    double scale;
  };
  for (const Placed& p :
       {Placed{"whole points", Rect(20, 20, 40, 40), 1}, Placed{"fractions", Rect(20.4, 19.6, 40.3, 40.2), 1},
        Placed{"fractions at scale 2", Rect(20.3, 19.8, 40.1, 40.6), 2}}) {
    for (Rect dirty : {Rect(30, 30, 10, 10), Rect(15, 15, 10, 10), Rect(55, 30, 10, 10), Rect(20, 20, 40, 40),
                       Rect(0, 0, 100, 100)}) {
      SCOPED_TRACE(p.name + " " + std::to_string(dirty.x()) + "," + std::to_string(dirty.y()));
      for (auto& s : std::vector(window->subviews())) s->removeFromSuperview();
      auto spill = View::make<Spill>(p.frame);
      window->addSubview(spill);
      const int side = int(kSize * p.scale);
      cairo_surface_t* kept = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
      cairo_surface_t* full = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
      auto paintAt = [&](cairo_surface_t* s, Rect r) {
        cairo_t* cr = cairo_create(s);
        cairo_scale(cr, p.scale, p.scale);
        render::Painter::paint(*window, cr, std::vector<Rect>{r});
        cairo_destroy(cr);
      };
      window->layoutPass();
      paintAt(kept, Rect(0, 0, kSize, kSize));
      spill->setBackgroundColor(Color::blue());  // under the content, which covers it
      paintAt(kept, dirty);
      paintAt(full, Rect(0, 0, kSize, kSize));
      // The comparison counts pixels: at scale 2, the points 15...25 become 30...50.
      Rect device(dirty.x() * p.scale, dirty.y() * p.scale, dirty.width() * p.scale, dirty.height() * p.scale);
      EXPECT_TRUE(samePixels(kept, full, device));
      cairo_surface_destroy(kept);
      cairo_surface_destroy(full);
    }
  }
}

// A window of ten columns that do not clip, each holding ten cells, over its top half.
class WalkCountTest : public PaintWalkTest {
 protected:
  void SetUp() override {
    PaintWalkTest::SetUp();
    for (int i = 0; i < 10; ++i) {
      auto column = View::make<View>(Rect(i * 10.0, 0, 10, 50));
      // Cell j covers 5 * j to 5 * j + 5 and columns stand 10 apart, so cells touch but do not
      // overlap. The whole tree has 1 + 10 + 100 = 111 views.
      for (int j = 0; j < 10; ++j) column->addSubview(box(Rect(0, j * 5.0, 10, 5), Color::red()));
      window->addSubview(column);
      columns.push_back(column);
    }
    paintPicture();
  }
  render::Painter::WalkCounts countRepaint(Rect dirty) {
    // The counts belong to the Painter as a whole, not to a window, so they are cleared right
    // before the one paint that is measured.
    render::Painter::resetWalkCounts();
    repaint(dirty);
    return render::Painter::walkCounts();
  }
  std::vector<std::shared_ptr<View>> columns;
};

TEST_F(WalkCountTest, OnlyTheSubtreesThatMeetTheDirtyAreaAreEntered) {
  // The next column starts at 10 and the next cell at 5, right where the area ends, so meeting at
  // an edge does not count. A culled column's cells are not counted either: 3 visited and 18
  // culled make 21 of 111 views.
  auto counts = countRepaint(Rect(0, 0, 10, 5));
  EXPECT_EQ(counts.walks, 1u);
  EXPECT_EQ(counts.visited, 3u) << "the window, the first column and its first cell";
  EXPECT_EQ(counts.culled, 18u) << "nine columns and nine cells";

  // A cell moved out of its column, under another, is still reached.
  columns[0]->subviews()[9]->setFrame(Rect(85, 60, 10, 10));
  countRepaint(Rect(0, 0, 100, 100));
  counts = countRepaint(Rect(85, 60, 10, 10));
  EXPECT_EQ(counts.visited, 3u) << "the window, the first column and the cell";
  EXPECT_EQ(counts.culled, 18u);
}

TEST_F(WalkCountTest, AnAnimationEntersOnlyThePathToTheViewThatMoves) {
  runloop::testing::VirtualTime time;
  auto moving = columns[9]->subviews()[5];
  animate(1, [&] { columns[3]->subviews()[0]->setAlpha(0.5); });  // fades: moves nothing
  EXPECT_EQ(countRepaint(Rect(0, 0, 10, 5)).visited, 3u);

  animate(1, [&] { moving->setCenter({5, 45}); });
  time.advance(0.5);
  // Entered are the window, the first column and its cell, the last column and the moving cell.
  // Culled are eight columns and nine cells in each of the two columns entered: 8 + 9 + 9 = 26.
  auto counts = countRepaint(Rect(0, 0, 10, 5));
  EXPECT_EQ(counts.visited, 5u) << "and the moving cell's column and the cell";
  EXPECT_EQ(counts.culled, 26u);

  time.advance(1);
  EXPECT_EQ(countRepaint(Rect(0, 0, 10, 5)).visited, 3u) << "once nothing moves";
}

}  // namespace
