#include "platform/gtk/GtkSceneWindow.h"

#include <cmath>
#include <unordered_map>

#include <gtk/gtk.h>

#include "platform/foundation/Log.h"
#include "platform/gtk/Blit.h"
#include "platform/gtk/InputTranslation.h"
#include "platform/render/WindowPainter.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/WebView.h"

namespace gtk {

namespace {

std::unordered_map<const ui::Window*, GtkSceneWindow*>& registry() {
  static std::unordered_map<const ui::Window*, GtkSceneWindow*> map;
  return map;
}

double now() { return runloop::RunLoop::main().now(); }

constexpr foundation::Size kDefaultSize{1100, 800};

}  // namespace

// The GTK signal handlers, with access to the window's insides.
struct GtkSceneWindow::Signals {
  static gboolean draw(GtkWidget*, cairo_t* cr, gpointer self) {
    static_cast<GtkSceneWindow*>(self)->draw(cr);
    return TRUE;
  }
  static void sizeAllocate(GtkWidget*, GdkRectangle* a, gpointer self) {
    static_cast<GtkSceneWindow*>(self)->sizeAllocated(a->width, a->height);
  }
  static void scaleChanged(GObject*, GParamSpec*, gpointer self) { static_cast<GtkSceneWindow*>(self)->updateScale(); }
  static void realize(GtkWidget* w, gpointer self) {
    auto* s = static_cast<GtkSceneWindow*>(self);
    gtk_im_context_set_client_window(s->im_, gtk_widget_get_window(w));
    s->updateScale();
    // A cursor resolved before the native window existed is shown now.
    s->updateCursor(s->window_->currentCursor());
  }
  static void map(GtkWidget*, gpointer self) {
    auto* s = static_cast<GtkSceneWindow*>(self);
    s->setPictureShown(true);
    s->runFrame();
  }
  static void unmap(GtkWidget*, gpointer self) { static_cast<GtkSceneWindow*>(self)->setPictureShown(false); }

  static gboolean buttonPress(GtkWidget* w, GdkEventButton* e, gpointer data) {
    auto* s = static_cast<GtkSceneWindow*>(data);
    // GDK reports double and triple presses in addition to the plain ones; we count ourselves.
    if (e->type != GDK_BUTTON_PRESS) return TRUE;
    if (!gtk_widget_has_focus(w)) gtk_widget_grab_focus(w);
    auto button = mouseButtonFor(e->button);
    if (!button) return FALSE;
    foundation::Point p{e->x, e->y};
    double t = s->eventTime(e->time);
    int count = s->clicks_.press(*button, p, t);
    ++s->buttonsDown_;
    s->pressedButton_ = *button;
    s->sendToWindow(mouseEvent(ui::EventType::mouseDown, p, *button, count, e->state, t));
    return TRUE;
  }
  static gboolean buttonRelease(GtkWidget*, GdkEventButton* e, gpointer data) {
    auto* s = static_cast<GtkSceneWindow*>(data);
    auto button = mouseButtonFor(e->button);
    if (!button || s->buttonsDown_ == 0) return FALSE;
    --s->buttonsDown_;
    s->sendToWindow(mouseEvent(ui::EventType::mouseUp, {e->x, e->y}, *button, 1, e->state, s->eventTime(e->time)));
    return TRUE;
  }
  static gboolean motion(GtkWidget*, GdkEventMotion* e, gpointer data) {
    auto* s = static_cast<GtkSceneWindow*>(data);
    auto type = s->buttonsDown_ > 0 ? ui::EventType::mouseDragged : ui::EventType::mouseMoved;
    s->sendToWindow(mouseEvent(type, {e->x, e->y}, s->pressedButton_, 1, e->state, s->eventTime(e->time)));
    return TRUE;
  }
  static gboolean crossing(GtkWidget*, GdkEventCrossing* e, gpointer data) {
    auto* s = static_cast<GtkSceneWindow*>(data);
    if (e->mode != GDK_CROSSING_NORMAL || s->buttonsDown_ > 0) return FALSE;
    auto type = e->type == GDK_LEAVE_NOTIFY ? ui::EventType::mouseExited : ui::EventType::mouseMoved;
    s->sendToWindow(mouseEvent(type, {e->x, e->y}, ui::MouseButton::left, 1, e->state, s->eventTime(e->time)));
    return FALSE;
  }
  static gboolean scroll(GtkWidget*, GdkEventScroll* e, gpointer data) {
    auto* s = static_cast<GtkSceneWindow*>(data);
    ScrollDirection dir = ScrollDirection::smooth;
    switch (e->direction) {
      case GDK_SCROLL_UP:
        dir = ScrollDirection::up;
        break;
      case GDK_SCROLL_DOWN:
        dir = ScrollDirection::down;
        break;
      case GDK_SCROLL_LEFT:
        dir = ScrollDirection::left;
        break;
      case GDK_SCROLL_RIGHT:
        dir = ScrollDirection::right;
        break;
      default:
        break;
    }
    GdkDevice* device = gdk_event_get_source_device(reinterpret_cast<GdkEvent*>(e));
    GdkInputSource source = device ? gdk_device_get_source(device) : GDK_SOURCE_MOUSE;
    bool precise = source == GDK_SOURCE_TOUCHPAD || source == GDK_SOURCE_TRACKPOINT;
    s->sendToWindow(scrollEvent({e->x, e->y}, dir, e->delta_x, e->delta_y, precise, e->state, s->eventTime(e->time)));
    return TRUE;
  }
  static gboolean keyPress(GtkWidget*, GdkEventKey* e, gpointer data) {
    auto* s = static_cast<GtkSceneWindow*>(data);
    if (keyGoesToInputMethod(e->keyval, e->state, s->composing_)) {
      s->inKeyPress_ = true;
      s->keyState_ = e->state;
      bool taken = gtk_im_context_filter_keypress(s->im_, e);
      s->inKeyPress_ = false;
      if (taken) return TRUE;
    }
    s->sendToWindow(keyEvent(e->keyval, e->state, true, s->eventTime(e->time)));
    return TRUE;
  }
  static gboolean keyRelease(GtkWidget*, GdkEventKey* e, gpointer data) {
    auto* s = static_cast<GtkSceneWindow*>(data);
    if (s->composing_ && gtk_im_context_filter_keypress(s->im_, e)) return TRUE;
    s->sendToWindow(keyEvent(e->keyval, e->state, false, s->eventTime(e->time)));
    return TRUE;
  }
  static void commit(GtkIMContext*, const char* text, gpointer data) {
    auto* s = static_cast<GtkSceneWindow*>(data);
    s->sendToWindow(committedTextEvent(text, s->inKeyPress_, s->keyState_, now()));
  }
  static void preeditStart(GtkIMContext*, gpointer data) { static_cast<GtkSceneWindow*>(data)->composing_ = true; }
  static void preeditEnd(GtkIMContext*, gpointer data) { static_cast<GtkSceneWindow*>(data)->composing_ = false; }

  static gboolean focus(GtkWidget*, GdkEventFocus* e, gpointer data) {
    auto* s = static_cast<GtkSceneWindow*>(data);
    bool in = e->in;
    if (in)
      gtk_im_context_focus_in(s->im_);
    else
      gtk_im_context_focus_out(s->im_);
    if (auto fn = s->onFocusChanged) fn(in);  // a copy: the call may clear the member
    return FALSE;
  }
  static gboolean deleteEvent(GtkWidget*, GdkEvent*, gpointer data) {
    auto* s = static_cast<GtkSceneWindow*>(data);
    if (auto fn = s->onCloseRequested) fn();
    return TRUE;  // the owner destroys the window once the scene let go of it
  }
  static gboolean configure(GtkWidget*, GdkEventConfigure*, gpointer data) {
    auto* s = static_cast<GtkSceneWindow*>(data);
    if (auto fn = s->onFrameChanged) fn(s->frame());
    return FALSE;
  }
  static gboolean windowState(GtkWidget*, GdkEventWindowState* e, gpointer data) {
    auto* s = static_cast<GtkSceneWindow*>(data);
    if (e->changed_mask & GDK_WINDOW_STATE_ICONIFIED) {
      const bool shown = !(e->new_window_state & GDK_WINDOW_STATE_ICONIFIED);
      s->setPictureShown(shown);
      if (auto fn = s->onVisibilityChanged) fn(shown);
    }
    return FALSE;
  }
  static gboolean childPosition(GtkOverlay*, GtkWidget* child, GdkRectangle* allocation, gpointer data) {
    auto* s = static_cast<GtkSceneWindow*>(data);
    auto it = s->overlayFrames_.find(child);
    if (it == s->overlayFrames_.end()) return FALSE;
    foundation::Rect r = it->second;
    allocation->x = static_cast<int>(std::lround(r.x()));
    allocation->y = static_cast<int>(std::lround(r.y()));
    allocation->width = std::max(1, static_cast<int>(std::lround(r.width())));
    allocation->height = std::max(1, static_cast<int>(std::lround(r.height())));
    return TRUE;
  }
  static gboolean tick(GtkWidget*, GdkFrameClock*, gpointer data) {
    auto* s = static_cast<GtkSceneWindow*>(data);
    s->tickId_ = 0;
    s->runFrame();
    return G_SOURCE_REMOVE;
  }
};

GtkSceneWindow::GtkSceneWindow(std::shared_ptr<ui::Window> window) : window_(std::move(window)), backbuffer_(*window_) {
  registry()[window_.get()] = this;
  gtkWindow_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  overlay_ = gtk_overlay_new();
  area_ = gtk_drawing_area_new();
  gtk_container_add(GTK_CONTAINER(overlay_), area_);
  gtk_container_add(GTK_CONTAINER(gtkWindow_), overlay_);
  gtk_widget_set_can_focus(area_, TRUE);
  // The client's views get the keys from the first one on: without a focus widget, GTK would
  // take the first Tab to move its own focus into the drawing area.
  gtk_widget_grab_focus(area_);
  gtk_widget_add_events(area_, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                   GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK | GDK_ENTER_NOTIFY_MASK |
                                   GDK_LEAVE_NOTIFY_MASK | GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK |
                                   GDK_FOCUS_CHANGE_MASK);
  foundation::Size size = window_->size();
  if (size.width <= 0 || size.height <= 0) size = kDefaultSize;
  gtk_window_set_default_size(GTK_WINDOW(gtkWindow_), int(size.width), int(size.height));
  gtk_window_set_title(GTK_WINDOW(gtkWindow_), window_->title().c_str());

  im_ = gtk_im_multicontext_new();
  g_signal_connect(im_, "commit", G_CALLBACK(Signals::commit), this);
  g_signal_connect(im_, "preedit-start", G_CALLBACK(Signals::preeditStart), this);
  g_signal_connect(im_, "preedit-end", G_CALLBACK(Signals::preeditEnd), this);

  g_signal_connect(area_, "draw", G_CALLBACK(Signals::draw), this);
  g_signal_connect(area_, "size-allocate", G_CALLBACK(Signals::sizeAllocate), this);
  g_signal_connect(area_, "notify::scale-factor", G_CALLBACK(Signals::scaleChanged), this);
  g_signal_connect(area_, "realize", G_CALLBACK(Signals::realize), this);
  g_signal_connect(area_, "map", G_CALLBACK(Signals::map), this);
  g_signal_connect(area_, "unmap", G_CALLBACK(Signals::unmap), this);
  g_signal_connect(area_, "button-press-event", G_CALLBACK(Signals::buttonPress), this);
  g_signal_connect(area_, "button-release-event", G_CALLBACK(Signals::buttonRelease), this);
  g_signal_connect(area_, "motion-notify-event", G_CALLBACK(Signals::motion), this);
  g_signal_connect(area_, "enter-notify-event", G_CALLBACK(Signals::crossing), this);
  g_signal_connect(area_, "leave-notify-event", G_CALLBACK(Signals::crossing), this);
  g_signal_connect(area_, "scroll-event", G_CALLBACK(Signals::scroll), this);
  g_signal_connect(area_, "key-press-event", G_CALLBACK(Signals::keyPress), this);
  g_signal_connect(area_, "key-release-event", G_CALLBACK(Signals::keyRelease), this);
  g_signal_connect(overlay_, "get-child-position", G_CALLBACK(Signals::childPosition), this);
  g_signal_connect(gtkWindow_, "focus-in-event", G_CALLBACK(Signals::focus), this);
  g_signal_connect(gtkWindow_, "focus-out-event", G_CALLBACK(Signals::focus), this);
  g_signal_connect(gtkWindow_, "delete-event", G_CALLBACK(Signals::deleteEvent), this);
  g_signal_connect(gtkWindow_, "configure-event", G_CALLBACK(Signals::configure), this);
  g_signal_connect(gtkWindow_, "window-state-event", G_CALLBACK(Signals::windowState), this);

  window_->onNeedsFrame = [this] { scheduleFrame(); };
  ui::WebView::invalidatePlacements();
  window_->onCursorChange = [this](std::optional<ui::Cursor> c) { updateCursor(c); };
}

GtkSceneWindow::~GtkSceneWindow() {
  registry().erase(window_.get());
  window_->onNeedsFrame = nullptr;
  window_->onCursorChange = nullptr;
  if (tickId_) gtk_widget_remove_tick_callback(area_, tickId_);
  // Destroying emits focus and size signals that must no longer reach us.
  g_signal_handlers_disconnect_by_data(im_, this);
  g_signal_handlers_disconnect_by_data(area_, this);
  g_signal_handlers_disconnect_by_data(overlay_, this);
  g_signal_handlers_disconnect_by_data(gtkWindow_, this);
  // Children outlive the window (a web view may be shown again elsewhere): take them out
  // before the window destroys what it contains.
  for (auto& [child, frame] : overlayFrames_) {
    gtk_container_remove(GTK_CONTAINER(overlay_), child);
    g_object_unref(child);
  }
  gtk_im_context_set_client_window(im_, nullptr);
  g_object_unref(im_);
  gtk_widget_destroy(gtkWindow_);
  ui::WebView::invalidatePlacements();
}

GtkSceneWindow* GtkSceneWindow::forWindow(const ui::Window* window) {
  auto it = registry().find(window);
  return it == registry().end() ? nullptr : it->second;
}

GtkWindow* GtkSceneWindow::gtkWindow() const { return GTK_WINDOW(gtkWindow_); }
GtkOverlay* GtkSceneWindow::overlay() const { return GTK_OVERLAY(overlay_); }

void GtkSceneWindow::show() {
  gtk_widget_show_all(gtkWindow_);
  gtk_widget_grab_focus(area_);
}

void GtkSceneWindow::setTitle(const std::string& title, bool visible) {
  gtk_window_set_title(GTK_WINDOW(gtkWindow_), title.c_str());
  gtk_window_set_decorated(GTK_WINDOW(gtkWindow_), TRUE);
  (void)visible;  // the window manager draws the title bar; a hidden title still names the window
}

void GtkSceneWindow::setSizeRestrictions(foundation::Size min, foundation::Size max) {
  minSize_ = min;
  maxSize_ = max;
  GdkGeometry g{};
  g.min_width = std::max(1, int(std::ceil(min.width)));
  g.min_height = std::max(1, int(std::ceil(min.height)));
  g.max_width = max.width > 0 ? std::max(g.min_width, int(max.width)) : G_MAXSHORT;
  g.max_height = max.height > 0 ? std::max(g.min_height, int(max.height)) : G_MAXSHORT;
  gtk_window_set_geometry_hints(GTK_WINDOW(gtkWindow_), nullptr, &g,
                                GdkWindowHints(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
  int w = 0, h = 0;
  gtk_window_get_size(GTK_WINDOW(gtkWindow_), &w, &h);
  int nw = std::clamp(w, g.min_width, g.max_width), nh = std::clamp(h, g.min_height, g.max_height);
  if (nw != w || nh != h) gtk_window_resize(GTK_WINDOW(gtkWindow_), nw, nh);
}

foundation::Rect GtkSceneWindow::frame() const {
  int w = 0, h = 0;
  gtk_window_get_size(GTK_WINDOW(gtkWindow_), &w, &h);
  int x = 0, y = 0;
  if (GdkWindow* gw = gtk_widget_get_window(area_))
    gdk_window_get_origin(gw, &x, &y);
  else
    gtk_window_get_position(GTK_WINDOW(gtkWindow_), &x, &y);
  return {double(x), double(y), double(w), double(h)};
}

void GtkSceneWindow::setFrame(foundation::Rect frame) {
  // gtk_window_move places the frame with its decorations; shift by the title bar's height.
  int dx = 0, dy = 0;
  if (GdkWindow* gw = gtk_widget_get_window(area_)) {
    int ox = 0, oy = 0, px = 0, py = 0;
    gdk_window_get_origin(gw, &ox, &oy);
    gtk_window_get_position(GTK_WINDOW(gtkWindow_), &px, &py);
    dx = ox - px, dy = oy - py;
  }
  foundation::Size size = frame.size;
  if (minSize_.width > 0) size.width = std::max(size.width, minSize_.width);
  if (minSize_.height > 0) size.height = std::max(size.height, minSize_.height);
  if (maxSize_.width > 0) size.width = std::min(size.width, maxSize_.width);
  if (maxSize_.height > 0) size.height = std::min(size.height, maxSize_.height);
  gtk_window_move(GTK_WINDOW(gtkWindow_), int(std::lround(frame.x())) - dx, int(std::lround(frame.y())) - dy);
  gtk_window_resize(GTK_WINDOW(gtkWindow_), std::max(1, int(std::lround(size.width))),
                    std::max(1, int(std::lround(size.height))));
}

void GtkSceneWindow::activate() {
  gtk_window_deiconify(GTK_WINDOW(gtkWindow_));
  gtk_window_present(GTK_WINDOW(gtkWindow_));
}

void GtkSceneWindow::scheduleFrame() {
  if (tickId_) return;
  tickId_ = gtk_widget_add_tick_callback(area_, Signals::tick, this, nullptr);
}

void GtkSceneWindow::runFrame() {
  // Every window with a frame due paints in this one step, side by side on the paint threads;
  // their own ticks this frame would find nothing left, so they are taken back.
  std::vector<GtkSceneWindow*> due{this};
  for (const auto& [window, scene] : registry()) {
    if (scene == this || !scene->tickId_) continue;
    gtk_widget_remove_tick_callback(scene->area_, scene->tickId_);
    scene->tickId_ = 0;
    due.push_back(scene);
  }
  std::vector<render::Backbuffer*> buffers;
  buffers.reserve(due.size());
  for (GtkSceneWindow* scene : due) buffers.push_back(&scene->backbuffer_);
  const std::vector<std::vector<foundation::Rect>> repainted = render::paintWindows(buffers);
  ui::WebView::updatePlacements();
  for (std::size_t i = 0; i < due.size(); ++i) due[i]->queueDraws(repainted[i]);
  // Work the main queue left for after this frame runs now, on a new budget.
  runloop::RunLoop::main().markFrame();
}

bool GtkSceneWindow::anyFrameScheduled() {
  for (const auto& [window, scene] : registry())
    if (scene->tickId_ && scene->backbuffer_.isShown() && gtk_widget_get_mapped(scene->area_)) return true;
  return false;
}

void GtkSceneWindow::queueDraws(const std::vector<foundation::Rect>& repainted) {
  for (const auto& r : repainted) {
    PixelRect damage = damageArea(r);
    if (damage.width > 0 && damage.height > 0)
      gtk_widget_queue_draw_area(area_, damage.x, damage.y, damage.width, damage.height);
  }
}

void GtkSceneWindow::setPictureShown(bool shown) {
  if (shown == backbuffer_.isShown()) return;
  // A minimised or unmapped window keeps no backbuffer; shown again, its next frame paints it
  // whole before GTK draws it.
  backbuffer_.setShown(shown);
  if (shown) scheduleFrame();
}

void GtkSceneWindow::draw(cairo_t* cr) {
  if (!backbuffer_.surface()) {
    backbuffer_.setShown(true);
    backbuffer_.update();
  }
  // GTK clips to what was queued (and exposed): the blit goes rectangle by rectangle.
  std::vector<foundation::Rect> rects = clipRectangles(cr);
  blitBackbuffer(cr, backbuffer_, rects);
}

double GtkSceneWindow::eventTime(uint32_t serverMs) { return eventClock_.map(serverMs, now()); }

void GtkSceneWindow::sendToWindow(const ui::Event& e) {
  // The event may close the window and so destroy us; keep the view tree alive meanwhile.
  auto keep = window_;
  keep->sendEvent(e);
}

void GtkSceneWindow::updateCursor(std::optional<ui::Cursor> cursor) {
  GdkWindow* gw = gtk_widget_get_window(area_);
  if (!gw) return;
  if (!cursor) {
    gdk_window_set_cursor(gw, nullptr);
    return;
  }
  GdkCursor* c = gdk_cursor_new_from_name(gdk_window_get_display(gw), cursorName(*cursor));
  gdk_window_set_cursor(gw, c);
  if (c) g_object_unref(c);
}

void GtkSceneWindow::sizeAllocated(int width, int height) {
  foundation::Size s{double(width), double(height)};
  if (s != window_->size()) window_->setSize(s);
}

void GtkSceneWindow::updateScale() {
  double scale = gtk_widget_get_scale_factor(area_);
  if (scale != window_->scaleFactor()) window_->setScaleFactor(scale);
}

void GtkSceneWindow::addOverlayChild(GtkWidget* child) {
  if (overlayFrames_.count(child)) return;
  g_object_ref(child);
  overlayFrames_[child] = foundation::Rect{};
  gtk_overlay_add_overlay(GTK_OVERLAY(overlay_), child);
  gtk_widget_hide(child);
}

void GtkSceneWindow::placeOverlayChild(GtkWidget* child, std::optional<foundation::Rect> frame) {
  auto it = overlayFrames_.find(child);
  if (it == overlayFrames_.end()) return;
  if (!frame) {
    gtk_widget_hide(child);
    return;
  }
  it->second = *frame;
  gtk_widget_show(child);
  gtk_widget_queue_resize(overlay_);
}

void GtkSceneWindow::removeOverlayChild(GtkWidget* child) {
  auto it = overlayFrames_.find(child);
  if (it == overlayFrames_.end()) return;
  gtk_container_remove(GTK_CONTAINER(overlay_), child);
  overlayFrames_.erase(it);
  g_object_unref(child);
}

}  // namespace gtk
