#include "platform/ui/Image.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <cairo.h>
#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "platform/ui/PaintContext.h"
#include "platform/ui/ResourcePaths.h"

using namespace ui;
using foundation::Rect;
using foundation::Size;
namespace fs = std::filesystem;

namespace {

fs::path testDir() {
  static fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("zarvo-image-test-" + std::to_string(::getpid()));
    fs::create_directories(d / "images");
    return d;
  }();
  return dir;
}

// Resources resolve from a folder of this test's own, fixed before anything asks for the root.
const bool kResourcesSet = [] {
  setenv("ZARVO_RESOURCES", testDir().c_str(), 1);
  return true;
}();

struct Pixel {
  int a, r, g, b;  // premultiplied, as stored
  friend bool operator==(const Pixel&, const Pixel&) = default;
};

std::ostream& operator<<(std::ostream& os, const Pixel& p) {
  return os << "argb(" << p.a << "," << p.r << "," << p.g << "," << p.b << ")";
}

Pixel pixelAt(cairo_surface_t* s, int x, int y) {
  cairo_surface_flush(s);
  auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  uint32_t v = reinterpret_cast<uint32_t*>(row)[x];
  return {int(v >> 24), int((v >> 16) & 255), int((v >> 8) & 255), int(v & 255)};
}

bool near(const Pixel& p, const Pixel& q, int tolerance = 2) {
  return std::abs(p.a - q.a) <= tolerance && std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance &&
         std::abs(p.b - q.b) <= tolerance;
}

// A 4x2 PNG: left half opaque red, right half blue at half opacity.
std::string writePng(const std::string& name) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 2);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgba(cr, 1, 0, 0, 1);
  cairo_rectangle(cr, 0, 0, 2, 2);
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 0, 0, 1, 0.5);
  cairo_rectangle(cr, 2, 0, 2, 2);
  cairo_fill(cr);
  cairo_destroy(cr);
  std::string path = (testDir() / name).string();
  cairo_surface_write_to_png(s, path.c_str());
  cairo_surface_destroy(s);
  return path;
}

const char* kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10" viewBox="0 0 20 10">
  <rect x="0" y="0" width="10" height="10" fill="#00FF00"/></svg>)";

cairo_surface_t* canvas(int w, int h) { return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h); }

}  // namespace

TEST(ImageTest, DecodesPngPremultipliedAndCachesByPath) {
  std::string path = writePng("tiny.png");
  auto image = Image::fromFile(path);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size(), (Size{4, 2}));
  EXPECT_EQ(image->scale(), 1);
  cairo_surface_t* s = image->surface();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(cairo_image_surface_get_format(s), CAIRO_FORMAT_ARGB32);
  EXPECT_EQ(pixelAt(s, 0, 0), (Pixel{255, 255, 0, 0}));
  EXPECT_TRUE(near(pixelAt(s, 3, 1), Pixel{128, 0, 0, 128})) << pixelAt(s, 3, 1);
  EXPECT_EQ(Image::fromFile(path).get(), image.get());
}

TEST(ImageTest, ScaleComesFromTheFileName) {
  auto image = Image::fromFile(writePng("tiny@2x.png"));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->scale(), 2);
  EXPECT_EQ(image->size(), (Size{2, 1}));
  EXPECT_EQ(cairo_image_surface_get_width(image->surface()), 4);
}

TEST(ImageTest, MissingOrBrokenInputGivesNullAndIsLogged) {
  foundation::LogCapture capture;
  EXPECT_FALSE(Image::fromFile((testDir() / "nope.png").string()));
  EXPECT_TRUE(capture.contains("ui", "nope.png"));
  EXPECT_FALSE(Image::fromData(""));
  EXPECT_FALSE(Image::fromData("definitely not an image"));
  EXPECT_FALSE(Image::fromData("<svg broken"));
  EXPECT_FALSE(Image::named("no-such-image"));
}

TEST(ImageTest, SvgRendersPerRequestedPixelSize) {
  auto image = Image::fromData(kSvg);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size(), (Size{20, 10}));
  cairo_surface_t* big = image->surface({40, 20});
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(cairo_image_surface_get_width(big), 40);
  EXPECT_EQ(cairo_image_surface_get_height(big), 20);
  EXPECT_EQ(pixelAt(big, 5, 10), (Pixel{255, 0, 255, 0}));
  EXPECT_EQ(pixelAt(big, 30, 10).a, 0);
  EXPECT_EQ(image->surface({40, 20}), big);
  cairo_surface_t* small = image->surface({20, 10});
  EXPECT_NE(small, big);
  EXPECT_EQ(cairo_image_surface_get_width(small), 20);
  EXPECT_EQ(cairo_image_surface_get_width(image->surface()), 20);  // natural size
}

// A render that is kept is handed out again as it was: a mark put on it survives; a render
// made anew has no mark.
TEST(ImageTest, SvgKeepsTheSizesInUseAndBoundsTheRest) {
  auto image = Image::fromData(kSvg);
  ASSERT_TRUE(image);
  auto mark = [](cairo_surface_t* s) {
    cairo_surface_flush(s);
    reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s))[0] = 0x12345678;
    cairo_surface_mark_dirty(s);
  };
  auto marked = [](cairo_surface_t* s) {
    cairo_surface_flush(s);
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s))[0] == 0x12345678;
  };
  // One picture in fourteen places at once, each at its own size, painted in turn.
  for (int w = 20; w < 34; ++w) mark(image->surface({double(w), w / 2.0}));
  for (int round = 0; round < 2; ++round)
    for (int w = 20; w < 34; ++w) EXPECT_TRUE(marked(image->surface({double(w), w / 2.0}))) << w;
  // A scale animated through many large sizes does not keep them all.
  mark(image->surface({600, 300}));
  for (int w = 601; w < 640; ++w) image->surface({double(w), w / 2.0});
  EXPECT_FALSE(marked(image->surface({600, 300})));
}

// A raster drawn at another pixel size is scaled once for that size and kept: a second paint
// copies the kept pixels (a mark put on them shows in it); another size or another image is
// scaled anew, and a size too big to keep is scaled at each paint.
TEST(ImageTest, ARasterDrawnScaledIsScaledOncePerSize) {
  auto red = [](cairo_t* cr) {
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
  };
  auto image = Image::drawn({20, 10}, red);  // 40 by 20 pixels
  ASSERT_TRUE(image);
  cairo_surface_t* kept = image->surface({20, 10});
  ASSERT_NE(kept, image->surface());
  EXPECT_EQ(cairo_image_surface_get_width(kept), 20);
  EXPECT_EQ(cairo_image_surface_get_height(kept), 10);
  EXPECT_EQ(pixelAt(kept, 10, 5), (Pixel{255, 255, 0, 0}));
  EXPECT_EQ(image->surface({20, 10}), kept);
  EXPECT_EQ(image->surface({40, 20}), image->surface());  // its own size: the raster itself

  cairo_surface_flush(kept);
  reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(kept))[0] = 0xff0000ff;  // blue
  cairo_surface_mark_dirty(kept);
  auto paint = [](const Image& img, Rect r) {
    cairo_surface_t* s = canvas(40, 40);
    cairo_t* cr = cairo_create(s);
    PaintContext(cr).drawImage(img, r);
    cairo_destroy(cr);
    return s;
  };
  cairo_surface_t* again = paint(*image, Rect(0, 0, 20, 10));
  EXPECT_EQ(pixelAt(again, 0, 0), (Pixel{255, 0, 0, 255}));
  cairo_surface_t* wider = paint(*image, Rect(0, 0, 30, 10));
  EXPECT_EQ(pixelAt(wider, 0, 0), (Pixel{255, 255, 0, 0}));
  auto other = Image::drawn({20, 10}, red);
  cairo_surface_t* fresh = paint(*other, Rect(0, 0, 20, 10));
  EXPECT_EQ(pixelAt(fresh, 0, 0), (Pixel{255, 255, 0, 0}));
  for (auto* s : {again, wider, fresh}) cairo_surface_destroy(s);
  EXPECT_EQ(image->surface({4000, 2000}), image->surface());
}

TEST(ImageTest, NamedResolvesUnderTheResourcesRootOnce) {
  ASSERT_TRUE(kResourcesSet);
  EXPECT_EQ(resourcesRoot(), testDir().string());
  { std::ofstream(testDir() / "images" / "chip.svg") << kSvg; }
  fs::copy_file(writePng("plain.png"), testDir() / "images" / "card.png", fs::copy_options::overwrite_existing);
  auto chip = Image::named("chip");
  ASSERT_TRUE(chip);
  EXPECT_EQ(chip->size(), (Size{20, 10}));
  EXPECT_EQ(Image::named("chip").get(), chip.get());
  auto card = Image::named("card");
  ASSERT_TRUE(card);
  EXPECT_EQ(card->size(), (Size{4, 2}));
  EXPECT_EQ(Image::named("card.png").get(), card.get());
}

TEST(ImageTest, DrawnSolidAndRenderingMode) {
  auto solid = Image::solid({3, 3}, Color::green());
  ASSERT_TRUE(solid);
  EXPECT_EQ(pixelAt(solid->surface(), 1, 1), (Pixel{255, 0, 255, 0}));

  auto drawn = Image::drawn({5, 4}, [](cairo_t* cr) {
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, 0, 0, 1, 1);  // one point: 2x2 pixels at scale 2
    cairo_fill(cr);
  });
  ASSERT_TRUE(drawn);
  EXPECT_EQ(drawn->size(), (Size{5, 4}));
  EXPECT_EQ(drawn->scale(), 2);
  EXPECT_EQ(cairo_image_surface_get_width(drawn->surface()), 10);
  EXPECT_EQ(pixelAt(drawn->surface(), 1, 1), (Pixel{255, 0, 0, 255}));
  EXPECT_EQ(pixelAt(drawn->surface(), 2, 2).a, 0);

  auto tmpl = solid->withRenderingMode(ImageRenderingMode::alwaysTemplate);
  EXPECT_EQ(tmpl->renderingMode(), ImageRenderingMode::alwaysTemplate);
  EXPECT_EQ(solid->renderingMode(), ImageRenderingMode::automatic);
  EXPECT_EQ(tmpl->surface(), solid->surface());  // pixels are shared
  EXPECT_EQ(tmpl->size(), solid->size());
}

TEST(PaintContextTest, DrawImageByContentModeWithTintAndAlpha) {
  // A 2:1 image fitted into a 20x20 square leaves bands above and below.
  auto wide = Image::solid({20, 10}, Color::red());
  cairo_surface_t* s = canvas(20, 20);
  cairo_t* cr = cairo_create(s);
  PaintContext ctx(cr);
  ctx.drawImage(*wide, Rect(0, 0, 20, 20), ContentMode::scaleAspectFit);
  EXPECT_EQ(pixelAt(s, 10, 2).a, 0);
  EXPECT_EQ(pixelAt(s, 10, 10), (Pixel{255, 255, 0, 0}));
  EXPECT_EQ(pixelAt(s, 10, 17).a, 0);

  // A template is painted in the tint through its alpha; the original colour is ignored.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  auto glyph = Image::fromData(kSvg)->withRenderingMode(ImageRenderingMode::alwaysTemplate);
  ctx.drawImage(*glyph, Rect(0, 0, 20, 10), ContentMode::scaleToFill, Color::blue());
  EXPECT_EQ(pixelAt(s, 4, 5), (Pixel{255, 0, 0, 255}));
  EXPECT_EQ(pixelAt(s, 15, 5).a, 0);

  // Alpha fades, and a non-template image ignores the tint.
  ctx.drawImage(*wide, Rect(0, 10, 20, 10), ContentMode::scaleToFill, Color::blue(), 0.5);
  EXPECT_TRUE(near(pixelAt(s, 10, 15), Pixel{128, 128, 0, 0})) << pixelAt(s, 10, 15);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
}

TEST(PaintContextTest, ShapesLandWhereAsked) {
  cairo_surface_t* s = canvas(40, 40);
  cairo_t* cr = cairo_create(s);
  PaintContext ctx(cr);
  ctx.fillRoundedRect(Rect(0, 0, 40, 20), 10, Color::red(), CornerMask::top());
  EXPECT_EQ(pixelAt(s, 0, 0).a, 0);                       // rounded top corner
  EXPECT_EQ(pixelAt(s, 0, 19), (Pixel{255, 255, 0, 0}));  // square bottom corner
  ctx.fillEllipse(Rect(0, 20, 20, 20), Color::blue());
  EXPECT_EQ(pixelAt(s, 10, 30), (Pixel{255, 0, 0, 255}));
  EXPECT_EQ(pixelAt(s, 1, 21).a, 0);
  ctx.strokeRoundedRect(Rect(20, 20, 20, 20), 0, 2, Color::green());
  EXPECT_EQ(pixelAt(s, 20, 30), (Pixel{255, 0, 255, 0}));  // stroke stays inside
  EXPECT_EQ(pixelAt(s, 30, 30).a, 0);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
}

TEST(PaintContextTest, EveryContentModePlacesTheImageWhereThePlatformDoes) {
  // An 8x6 image in a 40x20 rectangle at (10,10) of a 60x40 canvas.
  struct Case {
    ContentMode mode;
    Rect expected;
  };
  const Case cases[] = {
      {ContentMode::scaleToFill, {10, 10, 40, 20}},
      {ContentMode::scaleAspectFit, {30 - 40.0 / 3, 10, 80.0 / 3, 20}},
      {ContentMode::scaleAspectFill, {10, 5, 40, 30}},
      {ContentMode::center, {26, 17, 8, 6}},
      {ContentMode::top, {26, 10, 8, 6}},
      {ContentMode::bottom, {26, 24, 8, 6}},
      {ContentMode::left, {10, 17, 8, 6}},
      {ContentMode::right, {42, 17, 8, 6}},
      {ContentMode::topLeft, {10, 10, 8, 6}},
      {ContentMode::topRight, {42, 10, 8, 6}},
      {ContentMode::bottomLeft, {10, 24, 8, 6}},
      {ContentMode::bottomRight, {42, 24, 8, 6}},
  };
  // A picture and a drawing alike: a drawing stretched to other proportions fills them too.
  const auto picture = Image::solid({8, 6}, Color::red());
  const auto drawing = Image::fromData(R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="6"
    viewBox="0 0 8 6"><rect width="8" height="6" fill="#FF0000"/></svg>)");
  ASSERT_TRUE(drawing);
  for (const auto& image : {picture, drawing})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + (image == drawing ? " drawing" : " picture"));
      cairo_surface_t* s = canvas(60, 40);
      cairo_t* cr = cairo_create(s);
      PaintContext ctx(cr);
      ctx.drawImage(*image, Rect(10, 10, 40, 20), c.mode);
      const Rect& e = c.expected;
      auto alpha = [&](double x, double y) { return pixelAt(s, int(std::floor(x)), int(std::floor(y))).a; };
      EXPECT_EQ(alpha(e.midX(), e.midY()), 255);
      EXPECT_EQ(alpha(e.minX() + 0.5, e.minY() + 0.5), 255);
      EXPECT_EQ(alpha(e.maxX() - 0.5, e.maxY() - 0.5), 255);
      EXPECT_EQ(alpha(e.minX() - 1.5, e.midY()), 0);
      EXPECT_EQ(alpha(e.maxX() + 1.5, e.midY()), 0);
      EXPECT_EQ(alpha(e.midX(), e.minY() - 1.5), 0);
      EXPECT_EQ(alpha(e.midX(), e.maxY() + 1.5), 0);
      cairo_destroy(cr);
      cairo_surface_destroy(s);
    }
}
