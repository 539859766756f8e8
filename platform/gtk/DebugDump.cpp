#include "platform/gtk/DebugDump.h"

#include <cstdio>
#include <csignal>
#include <fstream>
#include <string>

#include <fmt/core.h>
#include <glib-unix.h>
#include <gtk/gtk.h>

#include "platform/foundation/Log.h"
#include "platform/render/RenderToPNG.h"

namespace gtk {

namespace {

void describeFrames(const ui::View& view, std::string& out) {
  if (!view.accessibilityIdentifier().empty()) {
    ui::Rect r = view.convertRectTo(view.bounds(), nullptr);
    out += fmt::format("frame #{} {} {} {} {}\n", view.accessibilityIdentifier(), r.x(), r.y(), r.width(), r.height());
  }
  for (const auto& sub : view.subviews()) describeFrames(*sub, out);
}

struct SignalDump {
  std::string path;
  WindowList windows;
  std::function<std::string()> extra;
};

}  // namespace

std::string describeWindows(const std::vector<std::shared_ptr<ui::Window>>& windows) {
  std::string out;
  for (const auto& w : windows) {
    w->layoutPass();
    describeFrames(*w, out);
  }
  for (const auto& w : windows) out += dumpTree(w);
  return out;
}

// What the display really shows (the blitted backbuffers, web pages), for people to look at.
static void grabScreen(const std::string& path) {
  GdkWindow* root = gdk_get_default_root_window();
  if (!root) return;
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root), gdk_window_get_height(root));
  if (!shot) return;
  gdk_pixbuf_save(shot, path.c_str(), "png", nullptr, nullptr);
  g_object_unref(shot);
}

bool writeDebugDump(const std::vector<std::shared_ptr<ui::Window>>& windows, const std::string& path,
                    const std::string& extra) {
  if (!windows.empty()) render::renderToPNG(*windows.front(), path + ".png");
  grabScreen(path + ".screen.png");
  std::string tmp = path + ".tmp";
  {
    std::ofstream f(tmp, std::ios::trunc);
    f << describeWindows(windows) << extra;
    if (!f) {
      foundation::logError("gtk", "could not write the debug dump {}", tmp);
      return false;
    }
  }
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}

void dumpOnSignal(std::string path, WindowList windows, std::function<std::string()> extra) {
  // WebKit's script engine takes SIGUSR1 for its collector unless told another signal: a dump
  // request would then land in the collector (and crash it) once a page is on screen.
  g_setenv("JSC_SIGNAL_FOR_GC", std::to_string(SIGUSR2).c_str(), FALSE);
  auto* dump = new SignalDump{std::move(path), std::move(windows), std::move(extra)};  // for the life of the process
  g_unix_signal_add(
      SIGUSR1,
      [](gpointer data) -> gboolean {
        auto* d = static_cast<SignalDump*>(data);
        writeDebugDump(d->windows ? d->windows() : std::vector<std::shared_ptr<ui::Window>>{}, d->path,
                       d->extra ? d->extra() : std::string());
        return G_SOURCE_CONTINUE;
      },
      dump);
}

}  // namespace gtk
