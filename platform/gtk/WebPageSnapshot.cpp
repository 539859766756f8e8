#include "platform/gtk/WebPageSnapshot.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/Log.h"

namespace gtk {

namespace {

struct Load {
  bool loaded = false;
  bool failed = false;
};

// The drawing's answer. When the wait for it gives up, the answer still comes later: it then
// frees what it finds.
struct Drawing {
  bool drawn = false;
  bool abandoned = false;
  cairo_surface_t* surface = nullptr;
};

// Turns the default context until `done`, or until the deadline (real time: the page is drawn
// by another process).
bool spinUntil(const std::function<bool()>& done, gint64 deadline) {
  while (!done()) {
    if (g_get_monotonic_time() > deadline) return false;
    g_main_context_iteration(nullptr, FALSE);
    if (!g_main_context_pending(nullptr)) g_usleep(2000);
  }
  return true;
}

// A cairo image (premultiplied, native-endian ARGB) as straight RGBA rows.
ui::ImagePtr imageOf(cairo_surface_t* surface, int pointsWide) {
  cairo_surface_t* image = cairo_surface_map_to_image(surface, nullptr);
  const int width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
  const double scale = pointsWide > 0 ? double(width) / pointsWide : 1.0;
  const int stride = cairo_image_surface_get_stride(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  ui::ImagePtr out;
  if (data && width > 0 && height > 0 && cairo_image_surface_get_format(image) == CAIRO_FORMAT_ARGB32) {
    std::vector<unsigned char> rgba(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
      for (int x = 0; x < width; ++x) {
        const std::uint32_t p = row[x];
        const unsigned a = p >> 24;
        auto straight = [a](unsigned c) { return a ? static_cast<unsigned char>(std::min(255u, c * 255 / a)) : 0; };
        unsigned char* o = &rgba[(std::size_t(y) * width + x) * 4];
        o[0] = straight((p >> 16) & 0xFF);
        o[1] = straight((p >> 8) & 0xFF);
        o[2] = straight(p & 0xFF);
        o[3] = static_cast<unsigned char>(a);
      }
    }
    out = ui::Image::fromPixels(width, height, width * 4, true, rgba.data(), scale);
  }
  cairo_surface_unmap_image(surface, image);
  return out;
}

}  // namespace

ui::ImagePtr snapshotWebPage(const std::string& url, foundation::Size size, double patience) {
  const int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
  if (width <= 0 || height <= 0) return nullptr;
  // WebKit's script engine takes SIGUSR1 unless told another signal (see DebugDump).
  g_setenv("JSC_SIGNAL_FOR_GC", std::to_string(SIGUSR2).c_str(), FALSE);
  const gint64 deadline = g_get_monotonic_time() + gint64(patience * 1e6);

  GtkWidget* window = gtk_offscreen_window_new();
  gtk_window_set_default_size(GTK_WINDOW(window), width, height);
  GtkWidget* view = webkit_web_view_new();
  gtk_widget_set_size_request(view, width, height);
  gtk_container_add(GTK_CONTAINER(window), view);
  gtk_widget_show_all(window);

  Load state;
  g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
                     if (event == WEBKIT_LOAD_FINISHED) static_cast<Load*>(data)->loaded = true;
                   }),
                   &state);
  g_signal_connect(view, "load-failed",
                   G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent, gchar*, GError*, gpointer data) -> gboolean {
                     static_cast<Load*>(data)->failed = true;
                     return FALSE;
                   }),
                   &state);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), url.c_str());

  ui::ImagePtr picture;
  if (spinUntil([&] { return state.loaded || state.failed; }, deadline) && !state.failed) {
    // The page's own scripts (its first layout, its fonts) get a moment after the load.
    const gint64 settle = std::min(deadline, g_get_monotonic_time() + 300000);
    spinUntil([] { return false; }, settle);
    auto* drawing = new Drawing;
    webkit_web_view_get_snapshot(
        WEBKIT_WEB_VIEW(view), WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
        +[](GObject* source, GAsyncResult* result, gpointer data) {
          auto* d = static_cast<Drawing*>(data);
          GError* error = nullptr;
          d->surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, &error);
          if (error) {
            foundation::logWarning("gtk", "the page was not drawn: {}", error->message);
            g_error_free(error);
          }
          d->drawn = true;
          if (d->abandoned) {
            if (d->surface) cairo_surface_destroy(d->surface);
            delete d;
          }
        },
        drawing);
    if (spinUntil([&] { return drawing->drawn; }, deadline)) {
      if (drawing->surface) {
        picture = imageOf(drawing->surface, width);
        cairo_surface_destroy(drawing->surface);
      }
      delete drawing;
    } else {
      drawing->abandoned = true;
    }
  } else {
    foundation::logWarning("gtk", "{} did not load for its picture", url);
    // A load still under way calls back into the state: stop it before the state goes.
    webkit_web_view_stop_loading(WEBKIT_WEB_VIEW(view));
  }
  g_signal_handlers_disconnect_by_data(view, &state);
  gtk_widget_destroy(window);
  return picture;
}

}  // namespace gtk
