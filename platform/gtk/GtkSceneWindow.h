#pragma once
// One native GTK window showing one ui::Window: a drawing area that blits the window's
// backbuffer (only the damaged rectangles; none is kept while the window is minimised), input
// turned into ui::Event, text through an input method, the window's cursor, and an overlay on
// which web pages sit over the drawing.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Geometry.h"
#include "platform/gtk/ClickCounter.h"
#include "platform/gtk/EventClock.h"
#include "platform/render/Backbuffer.h"
#include "platform/ui/Window.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkWindow GtkWindow;
typedef struct _GtkOverlay GtkOverlay;
typedef struct _GtkIMContext GtkIMContext;
typedef struct _cairo cairo_t;

namespace gtk {

class GtkSceneWindow {
 public:
  explicit GtkSceneWindow(std::shared_ptr<ui::Window> window);
  ~GtkSceneWindow();  // destroys the native window
  GtkSceneWindow(const GtkSceneWindow&) = delete;
  GtkSceneWindow& operator=(const GtkSceneWindow&) = delete;

  ui::Window& window() const { return *window_; }
  const std::shared_ptr<ui::Window>& windowShared() const { return window_; }
  GtkWindow* gtkWindow() const;
  GtkOverlay* overlay() const;

  void show();
  void setTitle(const std::string& title, bool visible = true);
  // Zero in a dimension of max: no maximum.
  void setSizeRestrictions(foundation::Size min, foundation::Size max);
  // The content area in screen points (origin at the screen's top left).
  foundation::Rect frame() const;
  void setFrame(foundation::Rect frame);
  void activate();
  // Lays out, repaints the damage into the backbuffer and asks GTK to draw that part; every
  // other window with a frame due does the same in the same step (render::paintWindows).
  void runFrame();

  // Web pages and other native widgets over the drawing, at a rectangle in window points;
  // nothing hides the widget. The widget is kept (referenced) until removed.
  void addOverlayChild(GtkWidget* child);
  void placeOverlayChild(GtkWidget* child, std::optional<foundation::Rect> frame);
  void removeOverlayChild(GtkWidget* child);
  // The native window showing a ui::Window, if any.
  static GtkSceneWindow* forWindow(const ui::Window* window);
  // Whether a shown window waits for its next frame (the main queue then keeps to its budget).
  static bool anyFrameScheduled();

  std::function<void()> onCloseRequested;
  std::function<void(bool focused)> onFocusChanged;
  std::function<void(foundation::Rect frame)> onFrameChanged;
  std::function<void(bool visible)> onVisibilityChanged;

 private:
  struct Signals;
  friend struct Signals;
  void scheduleFrame();
  void queueDraws(const std::vector<foundation::Rect>& repainted);
  void draw(cairo_t* cr);
  void setPictureShown(bool shown);
  void sendToWindow(const ui::Event& e);
  void updateCursor(std::optional<ui::Cursor> cursor);
  void sizeAllocated(int width, int height);
  void updateScale();
  double eventTime(uint32_t serverMs);

  std::shared_ptr<ui::Window> window_;
  render::Backbuffer backbuffer_;
  GtkWidget* gtkWindow_ = nullptr;
  GtkWidget* overlay_ = nullptr;
  GtkWidget* area_ = nullptr;
  GtkIMContext* im_ = nullptr;
  unsigned tickId_ = 0;
  bool inKeyPress_ = false;
  bool composing_ = false;
  unsigned keyState_ = 0;
  ClickCounter clicks_;
  EventClock eventClock_;
  int buttonsDown_ = 0;
  ui::MouseButton pressedButton_ = ui::MouseButton::left;
  foundation::Size minSize_, maxSize_;
  std::map<GtkWidget*, foundation::Rect> overlayFrames_;
};

}  // namespace gtk
