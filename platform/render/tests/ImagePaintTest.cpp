// Images as the painter puts them on screen: where they land, at what sharpness, at any scale,
// origin and fade, compared pixel by pixel with the picture drawn exactly where it belongs.

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <cairo.h>
#include <gtest/gtest.h>

#include "platform/render/Painter.h"
#include "platform/render/tests/support/PictureView.h"
#include "platform/ui/Image.h"
#include "platform/ui/PaintContext.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

using namespace ui;
using foundation::AffineTransform;
using foundation::Rect;
using foundation::Size;

namespace {

// 24 x 16 points: a red and a blue block in opposite corners and a green disc between them, on
// nothing (so a template shows the same shapes in its tint).
constexpr const char* kPictureSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="16" viewBox="0 0 24 16">)"
    R"(<rect x="0" y="0" width="12" height="8" fill="#ff0000"/>)"
    R"(<rect x="12" y="8" width="12" height="8" fill="#0000ff"/>)"
    R"(<circle cx="12" cy="8" r="5" fill="#00ff00"/></svg>)";

// The same shapes as vectors in the picture's own 24 x 16 space; one colour for all with tint.
void drawPictureShapes(cairo_t* cr, const std::optional<Color>& tint) {
  auto shape = [&](double r, double g, double b, auto path) {
    if (tint)
      cairo_set_source_rgba(cr, tint->r, tint->g, tint->b, tint->a);
    else
      cairo_set_source_rgb(cr, r, g, b);
    path();
    cairo_fill(cr);
  };
  shape(1, 0, 0, [&] { cairo_rectangle(cr, 0, 0, 12, 8); });
  shape(0, 0, 1, [&] { cairo_rectangle(cr, 12, 8, 12, 8); });
  shape(0, 1, 0, [&] { cairo_arc(cr, 12, 8, 5, 0, 2 * M_PI); });
}

// A view that draws one image over its bounds with what a case asks.
using Picture = render::testing::PictureView;

constexpr Size kWindow{64, 48};

cairo_surface_t* whiteSurface(double scale) {
  cairo_surface_t* s =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(kWindow.width * scale), int(kWindow.height * scale));
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_destroy(cr);
  return s;
}

uint32_t pixel(cairo_surface_t* s, int x, int y) {
  auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  return reinterpret_cast<uint32_t*>(row)[x];
}

int channel(uint32_t v, int c) { return int((v >> (8 * c)) & 255); }

// Every pixel of a lies, channel by channel, within the range of b's pixels at most one pixel
// away (give or take tolerance): the same picture, no edge moved by a whole pixel or more.
// Empty when it holds, else where it does not.
std::string firstPixelOutside(cairo_surface_t* a, cairo_surface_t* b, int tolerance) {
  cairo_surface_flush(a);
  cairo_surface_flush(b);
  const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t v = pixel(a, x, y);
      for (int c = 0; c < 4; ++c) {
        int lo = 255, hi = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = std::clamp(x + dx, 0, w - 1), ny = std::clamp(y + dy, 0, h - 1);
            lo = std::min(lo, channel(pixel(b, nx, ny), c));
            hi = std::max(hi, channel(pixel(b, nx, ny), c));
          }
        if (channel(v, c) < lo - tolerance || channel(v, c) > hi + tolerance) {
          std::ostringstream out;
          out << "pixel (" << x << "," << y << ") channel " << c << " is " << channel(v, c) << ", around it " << lo
              << "..." << hi;
          return out.str();
        }
      }
    }
  return {};
}

struct Scene {
  std::shared_ptr<Window> window = View::make<Window>(kWindow);
  std::shared_ptr<Picture> picture;

  explicit Scene(ImagePtr image) : picture(View::make<Picture>(std::move(image))) {
    window->setBackgroundColor(Color::white());
    window->addSubview(picture);
  }
  cairo_surface_t* paint(double scale) {
    window->layoutPass();
    cairo_surface_t* s = whiteSurface(scale);
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, scale, scale);
    render::Painter::paint(*window, cr, window->bounds());
    cairo_destroy(cr);
    return s;
  }
};

struct Case {
  const char* name;
  double scale;
  Rect frame;
  ContentMode mode = ContentMode::scaleToFill;
  std::optional<Color> tint = std::nullopt;
  double imageAlpha = 1, viewAlpha = 1;
  double turn = 0;  // radians about the view's centre
};

// The picture as it should look: its shapes drawn as vectors into the rectangle the view's
// content mode gives, turned and faded as the view is.
cairo_surface_t* expected(const Case& c) {
  cairo_surface_t* s = whiteSurface(c.scale);
  cairo_t* cr = cairo_create(s);
  cairo_scale(cr, c.scale, c.scale);
  cairo_translate(cr, c.frame.midX(), c.frame.midY());
  cairo_rotate(cr, c.turn);
  cairo_translate(cr, -c.frame.width() / 2, -c.frame.height() / 2);
  Rect dst(0, 0, c.frame.width(), c.frame.height());
  if (c.mode == ContentMode::center) dst = Rect(c.frame.width() / 2 - 12, c.frame.height() / 2 - 8, 24, 16);
  cairo_push_group(cr);
  cairo_translate(cr, dst.x(), dst.y());
  cairo_scale(cr, dst.width() / 24, dst.height() / 16);
  drawPictureShapes(cr, c.tint);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, c.imageAlpha * c.viewAlpha);
  cairo_destroy(cr);
  return s;
}

TEST(ImagePaintTest, AnSvgLandsWithinAPixelOfItsExactPlaceAtAnyScaleOriginAndFade) {
  auto svg = Image::fromData(kPictureSvg);
  ASSERT_TRUE(svg);
  auto templ = svg->withRenderingMode(ImageRenderingMode::alwaysTemplate);
  const Color tint = Color::rgb(120, 0, 200);
  const std::vector<Case> cases = {
      {"natural size, whole points, scale 1", 1, Rect(8, 10, 24, 16)},
      {"natural size, whole points, scale 2", 2, Rect(8, 10, 24, 16)},
      {"natural size, fractional origin, scale 1", 1, Rect(8.3, 10.6, 24, 16)},
      {"natural size, fractional origin, scale 2", 2, Rect(8.3, 10.6, 24, 16)},
      {"grown to a fractional size, scale 1", 1, Rect(5.45, 7.2, 37.35, 24.9)},
      {"grown to a fractional size, scale 2", 2, Rect(5.45, 7.2, 37.35, 24.9)},
      {"shrunk to a fractional size, scale 2", 2, Rect(5.45, 7.2, 17.1, 11.4)},
      {"centred in a wider view, scale 1", 1, Rect(3, 4, 41.5, 25.25), ContentMode::center},
      {"centred in a wider view, scale 2", 2, Rect(3, 4, 41.5, 25.25), ContentMode::center},
      {"faded by the draw, fractional origin", 1, Rect(8.3, 10.6, 30, 20), ContentMode::scaleToFill, std::nullopt, 0.5},
      {"inside a faded view, scale 2", 2, Rect(8.3, 10.6, 30, 20), ContentMode::scaleToFill, std::nullopt, 1, 0.5},
      {"template in its tint, scale 1", 1, Rect(8.3, 10.6, 30, 20), ContentMode::scaleToFill, tint},
      {"template in its tint, faded, scale 2", 2, Rect(8.3, 10.6, 30, 20), ContentMode::scaleToFill, tint, 0.6},
      {"turned a quarter, scale 1", 1, Rect(20.3, 10.6, 24, 16), ContentMode::scaleToFill, std::nullopt, 1, 1,
       M_PI / 2},
      {"turned a little, scale 2", 2, Rect(20.3, 10.6, 24, 16), ContentMode::scaleToFill, std::nullopt, 1, 1, 0.3},
      {"turned a little, scale 1", 1, Rect(20.3, 10.6, 24, 16), ContentMode::scaleToFill, std::nullopt, 1, 1, 0.3},
      {"turned the other way, scale 1", 1, Rect(20.3, 10.6, 24, 16), ContentMode::scaleToFill, std::nullopt, 1, 1,
       -0.3},
      {"turned and faded, scale 1", 1, Rect(20.8, 10.1, 24, 16), ContentMode::scaleToFill, std::nullopt, 0.5, 1, 0.3},
      {"turned and grown, scale 2", 2, Rect(15.8, 8.1, 36, 24), ContentMode::scaleToFill, std::nullopt, 1, 1, -0.2},
      {"template turned, scale 1", 1, Rect(20.3, 10.6, 24, 16), ContentMode::scaleToFill, tint, 1, 1, 0.3},
  };
  for (const auto& c : cases) {
    Scene scene(c.tint ? templ : svg);
    scene.picture->setFrame(c.frame);
    scene.picture->setTransform(AffineTransform::rotation(c.turn));
    scene.picture->setAlpha(c.viewAlpha);
    scene.picture->mode = c.mode;
    scene.picture->tint = c.tint;
    scene.picture->imageAlpha = c.imageAlpha;
    cairo_surface_t* painted = scene.paint(c.scale);
    cairo_surface_t* want = expected(c);
    // Both ways: nothing drawn that is not there, nothing there that is not drawn.
    EXPECT_EQ(firstPixelOutside(painted, want, 12), "") << c.name;
    EXPECT_EQ(firstPixelOutside(want, painted, 12), "") << c.name;
    cairo_surface_destroy(painted);
    cairo_surface_destroy(want);
  }
}

// A picture drawn at its own pixel size keeps every pixel as it is, wherever its view stands:
// a one-pixel checkerboard stays black and white, not grey, and keeps all its black pixels.
TEST(ImagePaintTest, APictureAtItsOwnPixelSizeStaysSharpAtAFractionalOrigin) {
  std::vector<unsigned char> checker;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      for (int c = 0; c < 3; ++c) checker.push_back((x + y) % 2 ? 255 : 0);
  struct Sharp {
    double scale;
    foundation::Point origin;
  };
  for (const Sharp& c : {Sharp{1, {10.4, 5.7}}, Sharp{1, {10.5, 5.5}}, Sharp{2, {10.3, 5.85}}, Sharp{2, {3, 4}}}) {
    auto image = Image::fromPixels(8, 8, 8 * 3, false, checker.data(), c.scale);
    ASSERT_TRUE(image);
    Scene scene(image);
    scene.picture->setFrame(Rect(c.origin.x, c.origin.y, image->size().width, image->size().height));
    cairo_surface_t* painted = scene.paint(c.scale);
    cairo_surface_flush(painted);
    int black = 0, grey = 0;
    for (int y = 0; y < cairo_image_surface_get_height(painted); ++y)
      for (int x = 0; x < cairo_image_surface_get_width(painted); ++x) {
        const int g = channel(pixel(painted, x, y), 1);
        black += g <= 2;
        grey += g > 2 && g < 253;
      }
    const std::string name =
        "scale " + std::to_string(c.scale) + " at " + std::to_string(c.origin.x) + "," + std::to_string(c.origin.y);
    EXPECT_EQ(black, 32) << name;
    EXPECT_EQ(grey, 0) << name;
    // The top left pixel is black, at most half a pixel from where the view puts it.
    const int x0 = int(std::lround(c.origin.x * c.scale)), y0 = int(std::lround(c.origin.y * c.scale));
    EXPECT_LE(channel(pixel(painted, x0, y0), 1), 2) << name;
    cairo_surface_destroy(painted);
  }
}

}  // namespace

namespace {

// An opaque picture covers what is under it, and no more than its view shows: inside rounded
// corners that clip, and blended as a whole inside a faded view.
TEST(ImagePaintTest, AnOpaquePictureCoversOnlyWhatItsViewShows) {
  std::vector<unsigned char> red;
  for (int i = 0; i < 40 * 40; ++i) red.insert(red.end(), {255, 0, 0});
  auto image = Image::fromPixels(40, 40, 40 * 3, false, red.data());
  ASSERT_TRUE(image);
  struct Shown {
    const char* name;
    double scale, viewAlpha;
  };
  for (const Shown& c : {Shown{"scale 1", 1, 1}, Shown{"scale 2", 2, 1}, Shown{"faded, scale 1", 1, 0.5},
                         Shown{"faded, scale 2", 2, 0.5}}) {
    Scene scene(image);
    scene.window->setBackgroundColor(Color::rgb(0, 0, 255));
    scene.picture->setFrame(Rect(10.3, 4.6, 40, 40));
    scene.picture->setCornerRadius(12);
    scene.picture->setClipsToBounds(true);
    scene.picture->setAlpha(c.viewAlpha);
    cairo_surface_t* painted = scene.paint(c.scale);
    cairo_surface_flush(painted);
    auto at = [&](double x, double y) { return pixel(painted, int(x * c.scale), int(y * c.scale)); };
    const int red = int(std::lround(255 * c.viewAlpha)), blue = 255 - red;
    // The middle and the last whole pixels at two edges are red (over blue when faded); the
    // pixels the rounded corners cut off keep the blue beneath.
    for (auto [x, y] : {std::pair{30.0, 24.0}, std::pair{49.0, 24.0}, std::pair{30.0, 43.5}}) {
      EXPECT_NEAR(channel(at(x, y), 2), red, 3) << c.name << " at " << x << "," << y;
      EXPECT_NEAR(channel(at(x, y), 0), blue, 3) << c.name << " at " << x << "," << y;
    }
    for (auto [x, y] : {std::pair{11.0, 5.5}, std::pair{49.5, 5.5}, std::pair{11.0, 43.5}, std::pair{49.5, 43.5}}) {
      EXPECT_EQ(channel(at(x, y), 2), 0) << c.name << ": a corner at " << x << "," << y;
      EXPECT_EQ(channel(at(x, y), 0), 255) << c.name << ": a corner at " << x << "," << y;
    }
    cairo_surface_destroy(painted);
  }
}

}  // namespace
