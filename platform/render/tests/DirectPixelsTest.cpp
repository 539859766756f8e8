// Pictures and text the painter writes straight into an image's pixels come out as cairo draws
// them: the same window is painted into an image (the painter writes pixels itself) and through a
// sub-surface of an image (everything through cairo), and the two must agree pixel for pixel.

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <cairo.h>
#include <gtest/gtest.h>

#include "platform/render/Painter.h"
#include "platform/render/PixelFill.h"
#include "platform/render/tests/support/PictureView.h"
#include "platform/ui/DirectPixels.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PaintContext.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

using namespace ui;
using foundation::AffineTransform;
using foundation::Rect;
using foundation::Size;

namespace {

constexpr Size kWindow{64, 48};

// A red and a blue block in opposite corners and a green disc between them, on nothing.
constexpr const char* kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="16" viewBox="0 0 24 16">)"
                             R"(<rect x="0" y="0" width="12" height="8" fill="#ff0000"/>)"
                             R"(<rect x="12" y="8" width="12" height="8" fill="#0000ff" fill-opacity="0.6"/>)"
                             R"(<circle cx="12" cy="8" r="5" fill="#00ff00"/></svg>)";

// 20 x 14 pixels, every one different; with alpha, from clear to opaque across the picture.
ImagePtr raster(bool withAlpha, double scale = 1) {
  std::vector<unsigned char> px;
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 20; ++x) {
      px.insert(px.end(), {static_cast<unsigned char>(x * 12), static_cast<unsigned char>(y * 18),
                           static_cast<unsigned char>(255 - x * 5 - y * 3)});
      if (withAlpha) px.push_back(static_cast<unsigned char>((x * 14 + y * 7) % 256));
    }
  return Image::fromPixels(20, 14, withAlpha ? 80 : 60, withAlpha, px.data(), scale);
}

// 40 x 24 pixels as a table's felt is: clear around an opaque oval, its edge in between.
ImagePtr felt() {
  std::vector<unsigned char> px;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 40; ++x) {
      const double dx = (x + 0.5 - 20) / 18, dy = (y + 0.5 - 12) / 10;
      const double edge = std::clamp((1 - std::sqrt(dx * dx + dy * dy)) * 8, 0.0, 1.0);
      px.insert(px.end(), {static_cast<unsigned char>(20 + x), 120, static_cast<unsigned char>(40 + y * 3),
                           static_cast<unsigned char>(std::lround(edge * 255))});
    }
  return Image::fromPixels(40, 24, 160, true, px.data());
}

using Picture = render::testing::PictureView;

uint32_t pixel(cairo_surface_t* s, int x, int y) {
  auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  return reinterpret_cast<uint32_t*>(row)[x];
}

// What lies under the paint: stripes of four colours, some translucent, so that a pixel written
// outside the clip, or blended with the wrong thing, shows.
cairo_surface_t* underlay(double scale) {
  cairo_surface_t* s =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(kWindow.width * scale), int(kWindow.height * scale));
  cairo_t* cr = cairo_create(s);
  const double colours[4][4] = {{0.9, 0.2, 0.1, 1}, {0.1, 0.5, 0.9, 0.7}, {1, 1, 1, 1}, {0.2, 0.8, 0.3, 0.4}};
  for (int i = 0; i * 3 < cairo_image_surface_get_width(s); ++i) {
    const double* c = colours[i % 4];
    cairo_set_source_rgba(cr, c[0], c[1], c[2], c[3]);
    cairo_rectangle(cr, i * 3, 0, 3, cairo_image_surface_get_height(s));
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(s);
  return s;
}

// The window painted over the dirty rectangles at scale, into the image itself or through a
// sub-surface of it (which keeps every drawing in cairo).
cairo_surface_t* paint(Window& window, double scale, const std::vector<Rect>& dirty, bool direct) {
  window.layoutPass();
  cairo_surface_t* s = underlay(scale);
  cairo_surface_t* target = direct ? cairo_surface_reference(s)
                                   : cairo_surface_create_for_rectangle(s, 0, 0, cairo_image_surface_get_width(s),
                                                                        cairo_image_surface_get_height(s));
  cairo_t* cr = cairo_create(target);
  cairo_scale(cr, scale, scale);
  render::Painter::paint(window, cr, dirty);
  cairo_destroy(cr);
  cairo_surface_destroy(target);
  cairo_surface_flush(s);
  return s;
}

// The largest difference of one channel between a and b, and where it first is.
int largestDifference(cairo_surface_t* a, cairo_surface_t* b, std::string& where) {
  int worst = 0;
  for (int y = 0; y < cairo_image_surface_get_height(a); ++y)
    for (int x = 0; x < cairo_image_surface_get_width(a); ++x)
      for (int c = 0; c < 4; ++c) {
        const int d = std::abs(int((pixel(a, x, y) >> (8 * c)) & 255) - int((pixel(b, x, y) >> (8 * c)) & 255));
        if (d > worst) {
          worst = d;
          std::ostringstream out;
          out << "at (" << x << "," << y << ") channel " << c << ": " << std::hex << pixel(a, x, y) << " against "
              << pixel(b, x, y);
          where = out.str();
        }
      }
  return worst;
}

// Both ways of painting agree within tolerance; direct says whether the direct way was taken.
void expectSameBothWays(Window& window, double scale, const std::vector<Rect>& dirty, std::optional<bool> direct,
                        int tolerance, const std::string& name) {
  const std::size_t before = detail::directDrawCount();
  cairo_surface_t* written = paint(window, scale, dirty, true);
  if (direct) {
    EXPECT_EQ(detail::directDrawCount() > before, *direct) << name;
  }
  const std::size_t between = detail::directDrawCount();
  cairo_surface_t* composited = paint(window, scale, dirty, false);
  EXPECT_EQ(detail::directDrawCount(), between) << name << ": a sub-surface is drawn through cairo";
  std::string where;
  EXPECT_LE(largestDifference(written, composited, where), tolerance) << name << " " << where;
  cairo_surface_destroy(written);
  cairo_surface_destroy(composited);
}

struct Scene {
  std::shared_ptr<Window> window = View::make<Window>(kWindow);
  std::shared_ptr<View> backdrop = View::make<View>(Rect(4, 4, 50, 36));
  std::shared_ptr<View> holder = View::make<View>(Rect(0, 0, kWindow.width, kWindow.height));
  Scene() {
    window->setBackgroundColor(Color::rgb(250, 250, 240));
    backdrop->setBackgroundColor(Color::rgb(30, 120, 200));
    window->addSubview(backdrop);
    window->addSubview(holder);
  }
  // view at frame (in the window), inside a parent that clips to clip when there is one.
  void place(const std::shared_ptr<View>& view, Rect frame, const std::optional<Rect>& clip, double radius = 0) {
    if (!clip) {
      view->setFrame(frame);
      holder->addSubview(view);
      return;
    }
    auto parent = View::make<View>(*clip);
    parent->setClipsToBounds(true);
    parent->setCornerRadius(radius);
    holder->addSubview(parent);
    view->setFrame(frame.offsetBy(-clip->x(), -clip->y()));
    parent->addSubview(view);
  }
};

enum class Kind { opaque, translucent, felt, opaqueAtScale2, svg, svgTemplate };

struct ImageCase {
  const char* name;
  double scale;
  Kind kind;
  Rect frame;
  double imageAlpha = 1;
  std::optional<Rect> clip = std::nullopt;  // a parent that clips to this frame
  double clipRadius = 0;
  std::vector<Rect> dirty = {Rect(0, 0, kWindow.width, kWindow.height)};
  double turn = 0, viewAlpha = 1;
  double ownRadius = 0;  // the picture's view clips its drawing to these rounded corners
  ContentMode mode = ContentMode::scaleToFill;
  bool direct = true;

  ImageCase roundedBy(double radius, ContentMode m) const {
    ImageCase c = *this;
    c.ownRadius = radius;
    c.mode = m;
    return c;
  }
  ImageCase faded(double a) const {
    return with([&](ImageCase& c) { c.imageAlpha = a; });
  }
  ImageCase clippedBy(Rect r, double radius = 0) const {
    return with([&](ImageCase& c) {
      c.clip = r;
      c.clipRadius = radius;
    });
  }
  ImageCase damaged(std::vector<Rect> rects) const {
    return with([&](ImageCase& c) { c.dirty = rects; });
  }
  ImageCase turned(double radians) const {
    return with([&](ImageCase& c) { c.turn = radians; });
  }
  ImageCase inFadedView(double a) const {
    return with([&](ImageCase& c) { c.viewAlpha = a; });
  }
  ImageCase throughCairo() const {
    return with([](ImageCase& c) { c.direct = false; });
  }

 private:
  template <typename F>
  ImageCase with(F&& change) const {
    ImageCase c = *this;
    change(c);
    return c;
  }
};

TEST(DirectPixelsTest, PicturesMatchCairoAtAnyScaleClipAndFade) {
  using C = ImageCase;
  const std::vector<ImageCase> cases = {
      C{"opaque, whole points, scale 1", 1, Kind::opaque, Rect(8, 10, 20, 14)},
      C{"opaque, fractional origin, scale 2", 2, Kind::opaque, Rect(8.3, 10.6, 20, 14)},
      C{"opaque, faded by the draw, scale 1", 1, Kind::opaque, Rect(8, 10, 20, 14)}.faded(0.5),
      C{"translucent, scale 1", 1, Kind::translucent, Rect(8.4, 10.2, 20, 14)},
      C{"translucent, faded by the draw, scale 2", 2, Kind::translucent, Rect(8, 10, 20, 14)}.faded(0.37),
      C{"clear, mixed and opaque stretches, scale 1", 1, Kind::felt, Rect(10, 12, 40, 24)},
      C{"clear, mixed and opaque stretches, faded, scale 2", 2, Kind::felt, Rect(10.2, 12, 40, 24)}.faded(0.7),
      C{"stretches cut by damaged areas, scale 1", 1, Kind::felt, Rect(10, 12, 40, 24)}.damaged(
          {Rect(13, 0, 16, 20), Rect(33, 25, 9, 20)}),
      C{"of scale 2 pixels, at scale 2", 2, Kind::opaqueAtScale2, Rect(30.5, 3, 10, 7)},
      C{"svg, fractional origin, scale 2", 2, Kind::svg, Rect(20.3, 10.6, 24, 16)},
      C{"svg, faded by the draw, scale 1", 1, Kind::svg, Rect(20, 10, 24, 16)}.faded(0.6),
      C{"template in a translucent tint, faded, scale 1", 1, Kind::svgTemplate, Rect(20.3, 10.6, 24, 16)}.faded(0.6),
      C{"template, scale 2", 2, Kind::svgTemplate, Rect(20, 10, 24, 16)},
      C{"cut by a clipping parent, scale 2", 2, Kind::translucent, Rect(8, 10, 20, 14)}.clippedBy(Rect(14, 5, 40, 12)),
      C{"cut by a clipping parent, opaque, scale 1", 1, Kind::opaque, Rect(8, 10, 20, 14)}.clippedBy(
          Rect(0, 16, 17, 30)),
      C{"cut by two damaged areas, scale 1", 1, Kind::translucent, Rect(8, 10, 20, 14)}.damaged(
          {Rect(0, 0, 15, 17), Rect(20, 20, 30, 20)}),
      C{"cut by two damaged areas, faded, scale 2", 2, Kind::svg, Rect(20.3, 10.6, 24, 16)}.faded(0.8).damaged(
          {Rect(10, 5, 20, 12.5), Rect(31, 18, 30, 20)}),
      // Through cairo: a turned view's clip, a rounded clip, a faded view painted as a group.
      C{"turned, scale 1", 1, Kind::svg, Rect(20.3, 10.6, 24, 16)}.turned(0.3).throughCairo(),
      C{"turned and faded, scale 2", 2, Kind::translucent, Rect(20.3, 10.6, 20, 14)}
          .faded(0.5)
          .clippedBy(Rect(0, 0, 40, 40))
          .turned(-0.2)
          .throughCairo(),
      C{"inside a rounded clip", 2, Kind::opaque, Rect(8, 10, 20, 14)}
          .clippedBy(Rect(10, 12, 30, 20), 6)
          .throughCairo(),
      C{"inside a faded view", 1, Kind::translucent, Rect(8, 10, 20, 14)}.inFadedView(0.5).throughCairo(),
      // A view's own rounded clip: a picture clear of the corners is written directly.
      C{"clear of its own rounded corners, scale 2", 2, Kind::opaque, Rect(6, 6, 36, 26)}.roundedBy(
          6, ContentMode::center),
      C{"clear of its own rounded corners, scale 1", 1, Kind::svg, Rect(6, 6, 40, 24)}.roundedBy(4,
                                                                                                 ContentMode::center),
      C{"filling its own rounded corners", 1, Kind::opaque, Rect(6, 6, 20, 14)}
          .roundedBy(5, ContentMode::scaleToFill)
          .throughCairo(),
      C{"translucent, filling its own rounded corners", 2, Kind::translucent, Rect(6, 6, 20, 14)}
          .roundedBy(3, ContentMode::scaleToFill)
          .throughCairo(),
      C{"clear of its own rounded corners between pixels", 1, Kind::opaque, Rect(6.5, 6.25, 36, 26)}.roundedBy(
          6, ContentMode::center),
      C{"reaching its own edge between pixels", 2, Kind::opaque, Rect(6.25, 6, 20, 14)}
          .roundedBy(2, ContentMode::scaleToFill)
          .throughCairo(),
  };
  const auto svg = Image::fromData(kSvg);
  ASSERT_TRUE(svg);
  for (const auto& c : cases) {
    ImagePtr image;
    switch (c.kind) {
      case Kind::opaque:
        image = raster(false);
        break;
      case Kind::translucent:
        image = raster(true);
        break;
      case Kind::felt:
        image = felt();
        break;
      case Kind::opaqueAtScale2:
        image = raster(false, 2);
        break;
      case Kind::svg:
        image = svg;
        break;
      case Kind::svgTemplate:
        image = svg->withRenderingMode(ImageRenderingMode::alwaysTemplate);
        break;
    }
    ASSERT_TRUE(image) << c.name;
    Scene scene;
    auto picture = View::make<Picture>(image);
    picture->imageAlpha = c.imageAlpha;
    if (c.kind == Kind::svgTemplate) picture->tint = Color::rgb(120, 0, 200).withAlpha(0.8);
    picture->setTransform(AffineTransform::rotation(c.turn));
    picture->setAlpha(c.viewAlpha);
    picture->mode = c.mode;
    if (c.ownRadius > 0) {
      picture->setClipsToBounds(true);
      picture->setCornerRadius(c.ownRadius);
    }
    scene.place(picture, c.frame, c.clip, c.clipRadius);
    expectSameBothWays(*scene.window, c.scale, c.dirty, c.direct, 0, c.name);
  }
}

struct TextCase {
  const char* name;
  double scale;
  Rect frame;
  Color colour = Color::black();
  bool colouredRun = false;  // a run in a colour of its own: a bitmap in colour, not a mask
  bool cut = false;          // too long for the label, cut at its width
  std::optional<Rect> clip = std::nullopt;
  std::vector<Rect> dirty = {Rect(0, 0, kWindow.width, kWindow.height)};
  double ownRadius = 0;  // the label clips to these rounded corners

  TextCase roundedBy(double radius) const {
    TextCase c = *this;
    c.ownRadius = radius;
    return c;
  }
  TextCase withColouredRun() const {
    TextCase c = *this;
    c.colouredRun = true;
    return c;
  }
  TextCase cutAtItsWidth() const {
    TextCase c = *this;
    c.cut = true;
    return c;
  }
  TextCase clippedBy(Rect r) const {
    TextCase c = *this;
    c.clip = r;
    return c;
  }
  TextCase damaged(std::vector<Rect> rects) const {
    TextCase c = *this;
    c.dirty = std::move(rects);
    return c;
  }
};

TEST(DirectPixelsTest, TextMatchesCairoAtAnyScaleAndClip) {
  const Color red = Color::rgb(200, 40, 40), black = Color::black();
  using C = TextCase;
  const std::vector<TextCase> cases = {
      C{"one colour, scale 1", 1, Rect(6, 8, 50, 20)},
      C{"one colour, fractional origin, scale 2", 2, Rect(6.3, 8.55, 50, 20), red},
      C{"a translucent colour, scale 1", 1, Rect(6.6, 8, 50, 20), Color::rgb(20, 120, 220).withAlpha(0.5)},
      C{"a translucent colour, scale 2", 2, Rect(6, 8, 50, 20), Color::white().withAlpha(0.7)},
      C{"a coloured run, scale 1", 1, Rect(6, 8, 50, 20), black}.withColouredRun(),
      C{"a coloured run, scale 2", 2, Rect(6.3, 8.2, 50, 20), red}.withColouredRun(),
      C{"cut by a clipping parent, scale 2", 2, Rect(6, 8, 50, 20), red}.clippedBy(Rect(10, 14, 30, 20)),
      C{"cut by two damaged areas, scale 1", 1, Rect(6, 8, 50, 20)}.damaged({Rect(0, 0, 20, 15), Rect(25, 16, 30, 20)}),
      C{"inside its own rounded corners, scale 1", 1, Rect(6, 8, 50, 20), red}.roundedBy(6),
      C{"inside its own rounded corners, scale 2", 2, Rect(6, 8, 50, 20)}.roundedBy(4),
      C{"cut at its own width, scale 1", 1, Rect(6, 8, 30, 20)}.cutAtItsWidth(),
      C{"cut at its own width, scale 2", 2, Rect(6.25, 8.5, 30, 20), red}.cutAtItsWidth(),
  };
  for (const auto& c : cases) {
    Scene scene;
    auto label = View::make<Label>();
    if (c.colouredRun) {
      TextAttributes green;
      green.color = Color::rgb(0, 160, 60);
      label->setAttributedText(AttributedString("15").append("00", green));
    } else {
      label->setText(c.cut ? "Pot 1,250 in the middle" : "1500");
    }
    label->setTextColor(c.colour);
    if (c.ownRadius > 0) {
      // In the middle, as a pill's text is, clear of the corners.
      label->setTextAlignment(TextAlignment::center);
      label->setClipsToBounds(true);
      label->setCornerRadius(c.ownRadius);
    }
    if (c.cut) {
      label->setNumberOfLines(1);
      label->setLineBreakMode(LineBreakMode::byClipping);
    }
    scene.place(label, c.frame, c.clip);
    // A cut between pixels blends its edge pixels and goes through cairo; one on pixel edges
    // (as the font's metrics fall) may go either way.
    expectSameBothWays(*scene.window, c.scale, c.dirty, c.cut ? std::nullopt : std::optional(true), 0, c.name);
  }
}

// Backgrounds with square corners land anywhere: on pixel edges, between them, narrower than a
// pixel. Written directly they must come out as cairo's fill does, byte for byte.
TEST(DirectPixelsTest, SquareBackgroundsMatchCairoBetweenPixels) {
  struct FillCase {
    const char* name;
    double scale;
    Rect frame;
    Color colour;
    std::optional<Rect> clip = std::nullopt;
    std::vector<Rect> dirty = {Rect(0, 0, kWindow.width, kWindow.height)};
    bool direct = true;  // the fill itself is written directly
  };
  const Color opaque = Color::rgb(200, 40, 90), faint = Color::rgb(20, 160, 220).withAlpha(0.3);
  const Color half = Color::rgb(255, 255, 255).withAlpha(0.5), odd = Color::rgb(33, 77, 201).withAlpha(0.71);
  const std::vector<FillCase> cases = {
      {"whole pixels, opaque", 1, Rect(6, 8, 30, 20), opaque},
      {"whole pixels, translucent", 1, Rect(6, 8, 30, 20), faint},
      {"whole pixels at scale 2, an alpha that rounds apart", 2, Rect(6.5, 8, 30, 20.5), odd},
      {"fractional edges, opaque", 1, Rect(6.3, 8.55, 30.4, 20.1), opaque},
      {"fractional edges, translucent", 1, Rect(6.3, 8.55, 30.4, 20.1), faint},
      {"fractional edges at scale 2", 2, Rect(6.3, 8.55, 30.4, 20.1), half},
      {"thirds of a point", 1, Rect(10.0 / 3, 20.0 / 3, 100.0 / 3, 50.0 / 3), opaque},
      {"thirds of a point at scale 2", 2, Rect(10.0 / 3, 20.0 / 3, 100.0 / 3, 50.0 / 3), odd},
      {"narrower than a pixel", 1, Rect(10.2, 5.1, 0.5, 30.3), opaque},
      {"within one pixel", 1, Rect(10.2, 5.1, 0.5, 0.6), faint},
      {"a hair line at scale 2", 2, Rect(3, 20.25, 50, 0.25), opaque},
      {"out past the window's edges", 1, Rect(-3.4, -2.7, 80.2, 60.9), faint},
      {"cut by a clipping parent", 2, Rect(6.3, 8.55, 30.4, 20.1), opaque, Rect(9.5, 10, 20, 12.5)},
      {"cut by a clipping parent between pixels",
       2,
       Rect(6.3, 8.55, 30.4, 20.1),
       opaque,
       Rect(9.25, 10, 20, 12.5),
       {Rect(0, 0, kWindow.width, kWindow.height)},
       false},
      {"damage edges crossing the fill's edge pixels",
       2,
       Rect(6.3, 8.55, 30.4, 20.1),
       faint,
       std::nullopt,
       {Rect(6, 8, 10.5, 5)}},
      // Clipped to several rectangles, cairo samples a fill's edges in rows.
      {"cut by two damaged areas",
       1,
       Rect(6.3, 8.55, 40.4, 30.1),
       odd,
       std::nullopt,
       {Rect(0, 0, 20, 15), Rect(25, 16, 30, 20)},
       false},
      {"on whole pixels, cut by two damaged areas",
       2,
       Rect(6.5, 8, 40, 30.5),
       odd,
       std::nullopt,
       {Rect(0, 0, 20, 15), Rect(25, 16, 30, 20)}},
  };
  for (const auto& c : cases) {
    Scene scene;
    auto fill = View::make<View>();
    fill->setBackgroundColor(c.colour);
    scene.place(fill, c.frame, c.clip);
    render::Painter::resetWalkCounts();
    expectSameBothWays(*scene.window, c.scale, c.dirty, std::nullopt, 0, c.name);
    // The window's and the backdrop's background, and the fill's: the image gets them directly,
    // the sub-surface none.
    EXPECT_EQ(render::Painter::walkCounts().directFills, c.direct ? 3u : 2u) << c.name;
  }
}

// Every position and size of an edge within a pixel, at every coverage step: an opaque and a
// translucent colour over what is there.
TEST(DirectPixelsTest, BoxEdgesCoverPixelsAsCairoDoes) {
  for (const Color& colour : {Color::rgb(250, 10, 130), Color::rgb(10, 200, 90).withAlpha(0.45)})
    for (int from = 0; from < 256; from += 3)
      for (int size = 1; size < 700; size += 23) {
        const double x = 2 + from / 256.0, y = 1 + (from * 7 % 256) / 256.0, w = size / 256.0, h = 3 + size / 512.0;
        cairo_surface_t* viaCairo = underlay(1);
        cairo_surface_t* written = underlay(1);
        cairo_t* cr = cairo_create(viaCairo);
        cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, colour.a);
        cairo_rectangle(cr, x, y, w, h);
        cairo_fill(cr);
        cairo_destroy(cr);
        cairo_surface_flush(viaCairo);
        render::PixelFill fill(reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(written)),
                               cairo_image_surface_get_stride(written), cairo_image_surface_get_width(written),
                               cairo_image_surface_get_height(written));
        fill.box(x, y, w, h, colour, {0, 0, 64, 48});
        std::string where;
        ASSERT_EQ(largestDifference(written, viaCairo, where), 0) << x << " " << y << " " << w << " " << h << where;
        cairo_surface_destroy(viaCairo);
        cairo_surface_destroy(written);
      }
}

// A translucent span is blended several pixels at a time: every destination byte must come out
// as one pixel at a time does, at lengths that leave a remainder.
TEST(DirectPixelsTest, BlendingSeveralPixelsAtOnceMatchesOneAtATime) {
  const uint32_t colours[] = {0xFF3366CCu, 0x80402010u, 0x01010000u, 0xB4B4B4B4u, 0x00000000u, 0x7F000000u};
  std::vector<uint32_t> under(259);
  for (std::size_t i = 0; i < under.size(); ++i)
    under[i] =
        i % 7 == 0 ? 0 : (uint32_t(i * 37 % 256) << 24 | uint32_t(i * 11 % 256) << 16 | uint32_t(i % 97) << 8 | 5);
  // Premultiplied: no channel above the alpha.
  for (auto& u : under) {
    const uint32_t a = u >> 24;
    u = a << 24 | std::min((u >> 16) & 255, a) << 16 | std::min((u >> 8) & 255, a) << 8 | std::min(u & 255, a);
  }
  for (const uint32_t colour : colours)
    for (const int length : {1, 3, 4, 7, 259}) {
      std::vector<uint32_t> spanned = under, want = under;
      pixel::overSpan(spanned.data(), length, colour);
      for (int i = 0; i < length; ++i) pixel::over(want[i], colour);
      EXPECT_EQ(spanned, want) << std::hex << colour << " over " << std::dec << length;
    }
}

// Text written directly, then a stroke through cairo that runs past the view's bounds: the
// stroke must still be cut at the bounds, as when the painter clipped before drawing.
class TextThenSpill : public View {
 public:
  using View::View;
  void draw(PaintContext& ctx, Rect) const override {
    auto layout = TextLayout::make(AttributedString("88"), TextStyle{.font = {}, .color = Color::rgb(10, 10, 10)}, -1);
    ctx.drawText(*layout, {2, 1});
    ctx.strokeLine({-10, bounds().midY()}, {bounds().width() + 10, bounds().midY() + 3}, 3,
                   Color::rgb(240, 20, 20).withAlpha(0.8));
  }
};

// A table's worth of views, as a seat and the felt around it are: rounded, clipping panels,
// labels with backgrounds at fractional places, a picture, square badges between pixels, a
// faded group, and views that draw both directly and through cairo. Painted into the image
// (every fast path) and through a sub-surface (none), it must give the same bytes.
TEST(DirectPixelsTest, ATableLikeTreeGivesTheSameBytesWithAndWithoutTheFastPaths) {
  auto build = [] {
    auto window = View::make<Window>(kWindow);
    window->setBackgroundColor(Color::rgb(20, 90, 40));
    auto seat = View::make<View>(Rect(3.5, 2.25, 40, 30));
    seat->setBackgroundColor(Color::rgb(30, 30, 30).withAlpha(0.85));
    seat->setCornerRadius(6);
    seat->setClipsToBounds(true);
    window->addSubview(seat);
    auto name = View::make<Label>();
    name->setText("Ann");
    name->setTextColor(Color::white());
    name->setFrame(Rect(2.3, 1.6, 30, 12));
    seat->addSubview(name);
    auto stack = View::make<Label>();
    stack->setText("1,500");
    stack->setTextColor(Color::rgb(250, 220, 90));
    stack->setBackgroundColor(Color::rgb(60, 60, 70));
    stack->setFrame(Rect(4, 15, 30, 12));
    seat->addSubview(stack);
    auto badge = View::make<View>(Rect(44.4, 3.3, 9.6, 6.2));
    badge->setBackgroundColor(Color::rgb(200, 30, 30));
    window->addSubview(badge);
    auto pill = View::make<Label>();
    pill->setText("Bet 40");
    pill->setTextAlignment(TextAlignment::center);
    pill->setBackgroundColor(Color::rgb(240, 240, 240).withAlpha(0.6));
    pill->setCornerRadius(4);
    // Rounded, between pixels at either scale: cairo fills it both ways.
    pill->setFrame(Rect(20.3, 33, 36, 12));
    window->addSubview(pill);
    auto picture = View::make<Picture>(raster(true));
    picture->setFrame(Rect(45, 12, 15, 10));
    window->addSubview(picture);
    auto faded = View::make<View>(Rect(2, 36, 14, 10));
    faded->setAlpha(0.5);
    auto inside = View::make<Label>();
    inside->setText("7");
    inside->setFrame(Rect(1, 0, 12, 10));
    faded->addSubview(inside);
    window->addSubview(faded);
    auto spill = View::make<TextThenSpill>(Rect(40.5, 24, 20, 9));
    window->addSubview(spill);
    return window;
  };
  const std::vector<std::vector<Rect>> damages = {{Rect(0, 0, kWindow.width, kWindow.height)},
                                                  {Rect(5, 4, 20, 20)},
                                                  {Rect(0, 0, 30, 20), Rect(35, 22, 29, 26)},
                                                  {Rect(41, 25, 10, 5)}};
  for (const double scale : {1.0, 2.0})
    for (const auto& dirty : damages) {
      auto window = build();
      std::ostringstream name;
      name << "scale " << scale << ", " << dirty.size() << " damaged areas from (" << dirty[0].x() << ","
           << dirty[0].y() << ")";
      // Inside the seat everything stays with cairo (its clip is rounded); elsewhere text and
      // pictures are written directly.
      const bool seatOnly = dirty.size() == 1 && dirty[0].width() < kWindow.width && dirty[0].x() < 30;
      expectSameBothWays(*window, scale, dirty, !seatOnly, 0, name.str());
    }
}

// A view's own drawing through cairo after text written directly stays inside its bounds.
TEST(DirectPixelsTest, DrawingThroughCairoAfterDirectTextIsStillCutAtTheBounds) {
  for (const double scale : {1.0, 2.0}) {
    auto paintWith = [&](std::shared_ptr<View> view) {
      Scene scene;
      scene.place(view, Rect(20, 10, 20, 10), std::nullopt);
      return paint(*scene.window, scale, {Rect(0, 0, kWindow.width, kWindow.height)}, true);
    };
    const std::size_t before = detail::directDrawCount();
    cairo_surface_t* spilt = paintWith(View::make<TextThenSpill>());
    EXPECT_GT(detail::directDrawCount(), before) << "the text is written directly";
    cairo_surface_t* empty = paintWith(View::make<View>());
    const int y = int(15.5 * scale);
    // Left and right of the bounds, on the stroke's line, nothing changed; inside, it shows.
    for (const int x : {int(19 * scale), int(40 * scale)})
      EXPECT_EQ(pixel(spilt, x, y), pixel(empty, x, y)) << "scale " << scale << " at " << x;
    EXPECT_NE(pixel(spilt, int(30 * scale), y), pixel(empty, int(30 * scale), y)) << "scale " << scale;
    cairo_surface_destroy(spilt);
    cairo_surface_destroy(empty);
  }
}

}  // namespace
