#include "platform/gtk/GtkHost.h"

#include <algorithm>
#include <cstdlib>

#include <glib-unix.h>
#include <gtk/gtk.h>

#include "platform/foundation/Log.h"
#include "platform/gtk/ExternalURL.h"
#include "platform/gtk/GtkFilePicker.h"
#include "platform/gtk/GtkSceneWindow.h"
#include "platform/gtk/RunLoopSource.h"
#include "platform/gtk/WebKitBackend.h"
#include "platform/ui/Application.h"
#include "platform/ui/InputWaiting.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowScene.h"

namespace gtk {

namespace {

constexpr double kCascadeStep = 30;

gboolean terminateRequested(gpointer data) {
  auto* host = static_cast<GtkHost*>(data);
  if (auto* d = host->delegate())
    d->hostTerminateRequested();
  else
    host->quit();
  return G_SOURCE_CONTINUE;
}

void lowMemory(GMemoryMonitor*, GMemoryMonitorWarningLevel, gpointer data) {
  if (auto* d = static_cast<GtkHost*>(data)->delegate()) d->hostMemoryWarning();
}

}  // namespace

bool GtkHost::available() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  if ((!x || !*x) && (!w || !*w)) return false;
  return gtk_init_check(nullptr, nullptr);
}

GtkHost::GtkHost() {
  if (!gtk_init_check(nullptr, nullptr)) foundation::logError("gtk", "GTK could not open a display");
  runLoopSource_ = std::make_unique<RunLoopSource>();
  ui::WebView::setBackendFactory([](ui::WebView& view) { return std::make_unique<WebKitBackend>(view); });
  ui::FilePicker::setShared(std::make_shared<GtkFilePicker>());
  ui::setInputWaiting([] { return gdk_events_pending() != FALSE; });
  signalSources_[0] = g_unix_signal_add(SIGTERM, terminateRequested, this);
  signalSources_[1] = g_unix_signal_add(SIGINT, terminateRequested, this);
  if (GMemoryMonitor* monitor = g_memory_monitor_dup_default()) {
    g_signal_connect(monitor, "low-memory-warning", G_CALLBACK(lowMemory), this);
    memoryMonitor_ = monitor;
  }
}

GtkHost::~GtkHost() {
  windows_.clear();
  for (unsigned id : signalSources_)
    if (id) g_source_remove(id);
  if (memoryMonitor_) {
    g_signal_handlers_disconnect_by_data(memoryMonitor_, this);
    g_object_unref(memoryMonitor_);
  }
  ui::WebView::setBackendFactory(nullptr);
  ui::setInputWaiting(nullptr);
}

void GtkHost::installServices() {
  if (servicesInstalled_) return;
  if (auto* app = ui::Application::current()) {
    app->setURLOpener([](const foundation::URL& url, ui::Application::URLCompletion done) {
      bool opened = openExternalURL(url.string());
      if (done) done(opened);
    });
    servicesInstalled_ = true;
  }
}

ui::Rect GtkHost::workarea() const {
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return {0, 0, 1280, 1024};
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (!monitor) monitor = gdk_display_get_monitor(display, 0);
  if (!monitor) return {0, 0, 1280, 1024};
  GdkRectangle r;
  gdk_monitor_get_workarea(monitor, &r);
  return {double(r.x), double(r.y), double(r.width), double(r.height)};
}

ui::Rect GtkHost::screenBounds() const {
  ui::Rect w = workarea();
  return {0, 0, w.width(), w.height()};
}

void GtkHost::attachWindow(ui::WindowScene& scene) {
  installServices();
  std::shared_ptr<ui::Window> window = scene.window();
  if (!window) return;
  auto it = windows_.find(&scene);
  std::optional<ui::Rect> previousFrame;
  if (it != windows_.end()) {
    if (&it->second->window() == window.get()) {
      it->second->activate();
      return;
    }
    previousFrame = it->second->frame();
    windows_.erase(it);
  } else {
    order_.push_back(&scene);
  }
  ui::Size size = scene.windowSize();
  if (size.width <= 0 || size.height <= 0) size = ui::WindowScene::kDefaultWindowSize;
  if (window->size() != size) window->setSize(size);

  auto native = std::make_unique<GtkSceneWindow>(window);
  GtkSceneWindow* sw = native.get();
  windows_[&scene] = std::move(native);
  windowPropertiesChanged(scene);

  ui::WindowScene* s = &scene;
  sw->onCloseRequested = [this, s] {
    if (delegate_)
      delegate_->hostWindowCloseRequested(*s);
    else
      detachWindow(*s);
  };
  sw->onFocusChanged = [this, s](bool focused) {
    if (delegate_) delegate_->hostWindowFocusChanged(*s, focused);
  };
  sw->onFrameChanged = [this, s](ui::Rect frame) {
    ui::Rect wa = workarea();
    if (delegate_) delegate_->hostWindowFrameChanged(*s, frame.offsetBy(-wa.x(), -wa.y()));
  };
  sw->onVisibilityChanged = [this, s](bool visible) {
    if (delegate_) delegate_->hostWindowVisibilityChanged(*s, visible);
  };

  ui::Rect wa = workarea();
  ui::Rect frame = previousFrame.value_or(
      ui::Rect{wa.x() + 40 + kCascadeStep * cascade_, wa.y() + 40 + kCascadeStep * cascade_, size.width, size.height});
  if (!previousFrame) cascade_ = (cascade_ + 1) % 10;
  gtk_window_move(sw->gtkWindow(), int(frame.x()), int(frame.y()));
  sw->show();
  sw->activate();
}

void GtkHost::detachWindow(ui::WindowScene& scene) {
  auto it = windows_.find(&scene);
  if (it == windows_.end()) return;
  std::unique_ptr<GtkSceneWindow> sw = std::move(it->second);
  windows_.erase(it);
  order_.erase(std::remove(order_.begin(), order_.end(), &scene), order_.end());
  retire(std::move(sw));
}

void GtkHost::retire(std::unique_ptr<GtkSceneWindow> window) {
  // The request may come from inside one of the window's own signal handlers: hide now,
  // destroy once GTK is done with the emission.
  window->onCloseRequested = nullptr;
  window->onFocusChanged = nullptr;
  window->onFrameChanged = nullptr;
  window->onVisibilityChanged = nullptr;
  gtk_widget_hide(GTK_WIDGET(window->gtkWindow()));
  g_idle_add(
      [](gpointer data) -> gboolean {
        delete static_cast<GtkSceneWindow*>(data);
        return G_SOURCE_REMOVE;
      },
      window.release());
}

void GtkHost::windowPropertiesChanged(ui::WindowScene& scene) {
  GtkSceneWindow* sw = sceneWindow(scene);
  if (!sw) return;
  sw->setTitle(scene.title(), scene.titlebar()->titleVisibility() == ui::TitleVisibility::visible);
  sw->setSizeRestrictions(scene.sizeRestrictions()->minimumSize(), scene.sizeRestrictions()->maximumSize());
}

ui::Rect GtkHost::frameOf(const ui::WindowScene& scene) const {
  GtkSceneWindow* sw = sceneWindow(scene);
  if (!sw) return {};
  ui::Rect wa = workarea();
  return sw->frame().offsetBy(-wa.x(), -wa.y());
}

void GtkHost::setFrame(ui::WindowScene& scene, ui::Rect frame) {
  GtkSceneWindow* sw = sceneWindow(scene);
  if (!sw) return;
  ui::Rect wa = workarea();
  sw->setFrame(frame.offsetBy(wa.x(), wa.y()));
}

void GtkHost::activate(ui::WindowScene& scene) {
  if (GtkSceneWindow* sw = sceneWindow(scene)) sw->activate();
}

void GtkHost::run() {
  installServices();
  if (quitRequested_) {
    quitRequested_ = false;
    return;
  }
  running_ = true;
  gtk_main();
  running_ = false;
}

void GtkHost::quit() {
  order_.clear();
  for (auto& [scene, window] : windows_) retire(std::move(window));
  windows_.clear();
  if (running_)
    gtk_main_quit();
  else
    quitRequested_ = true;
}

GtkSceneWindow* GtkHost::sceneWindow(const ui::WindowScene& scene) const {
  auto it = windows_.find(&scene);
  return it == windows_.end() ? nullptr : it->second.get();
}

std::vector<std::shared_ptr<ui::Window>> GtkHost::windows() const {
  std::vector<std::shared_ptr<ui::Window>> out;
  for (auto* s : order_)
    if (auto* sw = sceneWindow(*s)) out.push_back(sw->windowShared());
  return out;
}

}  // namespace gtk
