// WebKit drawing a page offscreen. Needs a display (the CMake rule runs it under a virtual X
// server); without one every case is skipped. Waiting here is for WebKit's web process,
// bounded by the function's own deadline.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include <cairo.h>
#include <gio/gio.h>
#include <gtk/gtk.h>

#include "platform/gtk/WebPageSnapshot.h"

namespace {

struct WebPageSnapshotTest : ::testing::Test {
  void SetUp() override {
    if (!std::getenv("DISPLAY") || !gtk_init_check(nullptr, nullptr)) GTEST_SKIP() << "no display";
  }
};

// The colour of a point of the picture (premultiplied ARGB; the pages here are opaque).
std::uint32_t pixelAt(const ui::Image& image, int x, int y) {
  cairo_surface_t* s = image.surface();
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  return reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] & 0xFFFFFF;
}

TEST_F(WebPageSnapshotTest, ThePageIsDrawnAtTheSizeAsked) {
  const std::string page =
      "data:text/html,<html><body style='margin:0;background:%23ff0000'>"
      "<div style='position:absolute;left:0;top:50px;width:320px;height:50px;background:%230000ff'></div>"
      "</body></html>";
  auto picture = gtk::snapshotWebPage(page, {320, 200});
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->size().width, 320);
  EXPECT_EQ(picture->size().height, 200);
  const double scale = picture->scale();
  EXPECT_EQ(pixelAt(*picture, int(10 * scale), int(10 * scale)), 0xFF0000u) << "the page's background";
  EXPECT_EQ(pixelAt(*picture, int(10 * scale), int(75 * scale)), 0x0000FFu) << "the block 50 points down";
}

TEST_F(WebPageSnapshotTest, APageThatDoesNotLoadGivesNoPicture) {
  // A port nothing listens on (one the system just gave out and took back): the load fails.
  GSocketListener* listener = g_socket_listener_new();
  const guint16 port = g_socket_listener_add_any_inet_port(listener, nullptr, nullptr);
  g_socket_listener_close(listener);
  g_object_unref(listener);
  ASSERT_NE(port, 0);
  EXPECT_FALSE(gtk::snapshotWebPage("http://127.0.0.1:" + std::to_string(port) + "/", {200, 100}, 10));
  EXPECT_FALSE(gtk::snapshotWebPage("https://example.invalid/", {0, 100}, 1)) << "no size, no picture";
}

}  // namespace
