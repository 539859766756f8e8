#include "platform/ui/ImageEncoding.h"

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace ui {

std::optional<std::vector<std::uint8_t>> jpegRepresentation(const Image& image, double quality, double scale) {
  cairo_surface_t* source = image.surface();
  if (!source || cairo_surface_status(source) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_get_type(source) != CAIRO_SURFACE_TYPE_IMAGE)
    return std::nullopt;
  const int srcW = cairo_image_surface_get_width(source), srcH = cairo_image_surface_get_height(source);
  if (srcW <= 0 || srcH <= 0) return std::nullopt;
  scale = std::clamp(std::isfinite(scale) ? scale : 1.0, 0.0, 1.0);
  const int w = std::max(1, static_cast<int>(std::lround(srcW * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(srcH * scale)));

  // Flattened on white at the target size: premultiplied ARGB becomes plain RGB.
  cairo_surface_t* flat = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(flat);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_scale(cr, static_cast<double>(w) / srcW, static_cast<double>(h) / srcH);
  cairo_set_source_surface(cr, source, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(flat);

  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, w, h);
  if (!pixbuf) {
    cairo_surface_destroy(flat);
    return std::nullopt;
  }
  const unsigned char* in = cairo_image_surface_get_data(flat);
  const int inStride = cairo_image_surface_get_stride(flat);
  unsigned char* out = gdk_pixbuf_get_pixels(pixbuf);
  const int outStride = gdk_pixbuf_get_rowstride(pixbuf);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(in + y * inStride);
    unsigned char* o = out + y * outStride;
    for (int x = 0; x < w; ++x) {
      const std::uint32_t px = row[x];
      o[3 * x] = (px >> 16) & 0xFF;
      o[3 * x + 1] = (px >> 8) & 0xFF;
      o[3 * x + 2] = px & 0xFF;
    }
  }
  cairo_surface_destroy(flat);

  const int q = std::clamp(static_cast<int>(std::lround(quality * 100)), 1, 100);
  const std::string qualityText = std::to_string(q);
  gchar* buffer = nullptr;
  gsize size = 0;
  GError* error = nullptr;
  const gboolean ok =
      gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "jpeg", &error, "quality", qualityText.c_str(), nullptr);
  g_object_unref(pixbuf);
  if (!ok) {
    if (error) g_error_free(error);
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(reinterpret_cast<std::uint8_t*>(buffer),
                                  reinterpret_cast<std::uint8_t*>(buffer) + size);
  g_free(buffer);
  return bytes;
}

}  // namespace ui
