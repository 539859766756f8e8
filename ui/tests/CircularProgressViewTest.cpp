#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <memory>

#include "platform/declarative/ShapeView.h"
#include "platform/declarative/tests/support/HostFixture.h"
#include "platform/render/Painter.h"
#include "ui/CircularProgressView.h"

namespace app {
namespace {

using declarative::ShapeView;

struct Pixel {
  int r, g, b;
};

class CircularProgressViewTest : public declarative::testing::HostFixture {
 protected:
  static constexpr double kSize = 100;

  void showRing(CircularProgressView ring) {
    window->setBackgroundColor(ui::Color::black());
    if (host) host->removeFromSuperview();
    if (surface_) cairo_surface_destroy(surface_);
    show([ring] { return ring.body().frame(kSize, kSize); }, {0, 0, kSize, kSize});
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(kSize), int(kSize));
    cairo_t* cr = cairo_create(surface_);
    render::Painter::paint(*window, cr, {0, 0, kSize, kSize});
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
  }
  void TearDown() override {
    if (surface_) cairo_surface_destroy(surface_);
  }
  Pixel at(int x, int y) const {
    auto* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    uint32_t v = reinterpret_cast<uint32_t*>(row)[x];
    return {int((v >> 16) & 255), int((v >> 8) & 255), int(v & 255)};
  }
  // The ring's pixel at the angle, in degrees clockwise from the top, on the middle of the stroke.
  Pixel onRing(double degrees) const {
    double r = kSize / 2 - CircularProgressView::kLineWidth / 2, a = degrees * M_PI / 180;
    return at(int(std::floor(kSize / 2 + r * std::sin(a))), int(std::floor(kSize / 2 - r * std::cos(a))));
  }
  std::shared_ptr<ShapeView> shape(const std::string& id) { return std::dynamic_pointer_cast<ShapeView>(byId(id)); }

  cairo_surface_t* surface_ = nullptr;
};

const ui::Color kRed = ui::Color::rgb(255, 0, 0);

TEST_F(CircularProgressViewTest, AQuarterRunsFromTheTopToTheRightOverTheHalfOpaqueTrack) {
  showRing({std::nullopt, 0.25, kRed});
  // The arc: 0 to 90 degrees clockwise from the top, full red; the rest shows the track.
  struct Case {
    double degrees;
    int red;
  };
  for (const auto& c :
       {Case{10, 255}, Case{45, 255}, Case{80, 255}, Case{100, 128}, Case{180, 128}, Case{270, 128}, Case{350, 128}}) {
    auto p = onRing(c.degrees);
    EXPECT_NEAR(p.r, c.red, 6) << c.degrees << " degrees";
    EXPECT_EQ(p.g, 0);
  }
  EXPECT_EQ(at(50, 50).r, 0) << "no disc without background colours";

  auto arc = shape("progress.arc"), track = shape("progress.track");
  ASSERT_TRUE(arc && track);
  EXPECT_EQ(arc->style().trimTo, 0.25);
  EXPECT_EQ(track->style().trimTo, 1);
  EXPECT_EQ(track->style().stroke, kRed.withAlpha(0.5));
  for (auto& s : {arc, track}) {
    EXPECT_EQ(s->style().lineWidth, 2);
    EXPECT_EQ(s->style().lineCap, declarative::LineCap::butt);
    EXPECT_EQ(s->style().lineJoin, declarative::LineJoin::miter);
    EXPECT_EQ(s->style().miterLimit, 10);
    EXPECT_TRUE(s->style().dash.empty());
    EXPECT_FALSE(s->style().fill);
  }
  EXPECT_EQ(arc->frame(), track->frame()) << "both fill the ring's space";
}

TEST_F(CircularProgressViewTest, AWholeRingCoversTheTrackAndAnEmptyOneShowsOnlyTheTrack) {
  showRing({std::nullopt, 1, kRed});
  for (double d : {0.0, 90.0, 180.0, 270.0, 359.0}) EXPECT_NEAR(onRing(d).r, 255, 6) << d;
  showRing({std::nullopt, 0, kRed});
  for (double d : {1.0, 90.0, 180.0, 270.0}) EXPECT_NEAR(onRing(d).r, 128, 6) << d;
}

TEST_F(CircularProgressViewTest, BackgroundColoursFillADiscTopToBottom) {
  showRing({std::vector<ui::Color>{ui::Color::rgb(0, 0, 255), ui::Color::rgb(0, 255, 0)}, 0.5, kRed});
  auto top = at(50, 10), bottom = at(50, 90);
  EXPECT_GT(top.b, top.g);
  EXPECT_GT(bottom.g, bottom.b);
  EXPECT_EQ(at(3, 3).g + at(3, 3).b, 0) << "clipped to the circle: the corner stays black";
}

}  // namespace
}  // namespace app
