#pragma once
// A window painted into memory at one pixel per point, as the user would see it: a pixel's
// colour, or whether an area looks alike in two paintings. Test binaries that link the
// painter (render) only.

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/render/Painter.h"
#include "platform/ui/Window.h"

namespace app::testing {

class WindowPixels {
 public:
  // Lays the window out and paints it whole.
  explicit WindowPixels(ui::Window& window) {
    window.layoutIfNeeded();
    const ui::Size size = window.size();
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(std::ceil(size.width)), int(std::ceil(size.height)));
    cairo_t* cr = cairo_create(surface_);
    render::Painter::paint(window, cr, window.bounds());
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
  }
  ~WindowPixels() { cairo_surface_destroy(surface_); }
  WindowPixels(const WindowPixels&) = delete;
  WindowPixels& operator=(const WindowPixels&) = delete;

  int width() const { return cairo_image_surface_get_width(surface_); }
  int height() const { return cairo_image_surface_get_height(surface_); }

  // 0xRRGGBB of the pixel at a point of the window.
  std::uint32_t rgb(double x, double y) const {
    const int px = std::clamp(int(std::floor(x)), 0, width() - 1), py = std::clamp(int(std::floor(y)), 0, height() - 1);
    const auto* row = cairo_image_surface_get_data(surface_) + py * cairo_image_surface_get_stride(surface_);
    return reinterpret_cast<const std::uint32_t*>(row)[px] & 0xFFFFFF;
  }

  // The mean of the red, green and blue values (0 to 255) over the area.
  double brightness(ui::Rect area) const {
    double sum = 0;
    int n = 0;
    forEachPixel(area, [&](int x, int y) {
      const std::uint32_t v = rgb(x, y);
      sum += ((v >> 16) & 255) + ((v >> 8) & 255) + (v & 255);
      ++n;
    });
    return n ? sum / (3.0 * n) : 0;
  }

  // How many pixels of the area (window points, clipped to the window) differ from the other
  // painting's.
  int differencesIn(const WindowPixels& other, ui::Rect area) const {
    int n = 0;
    forEachPixel(area, [&](int x, int y) { n += rgb(x, y) != other.rgb(x, y); });
    return n;
  }

 private:
  // The whole pixels the area meets, clipped to the window.
  template <typename F>
  void forEachPixel(ui::Rect area, F&& f) const {
    const int x0 = std::max(0, int(std::floor(area.minX()))), y0 = std::max(0, int(std::floor(area.minY())));
    const int x1 = std::min(width(), int(std::ceil(area.maxX()))), y1 = std::min(height(), int(std::ceil(area.maxY())));
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) f(x, y);
  }

  cairo_surface_t* surface_ = nullptr;
};

}  // namespace app::testing
