#pragma once
// A window: the root of a view tree, its size, its layout and paint bookkeeping, focus, and the
// dispatch of input to views and gesture recognisers. Hosts (headless or GTK) own windows,
// deliver events to sendEvent() and paint what damage() says.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/DamageRegion.h"
#include "platform/ui/Event.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace ui {

class ViewController;

class Window : public View {
 public:
  Window(Passkey key);
  explicit Window(Passkey key, Size size);
  ~Window() override;
  std::string typeName() const override { return "Window"; }

  // The host tells the window its size; the window lays itself out on the next pass.
  void setSize(Size s);
  Size size() const { return bounds().size; }
  // After each change of size, with the size before it.
  std::function<void(Window&, Size oldSize)> onSizeChanged;
  double scaleFactor() const { return scaleFactor_; }
  void setScaleFactor(double s);
  void setSafeAreaInsets(EdgeInsets insets);
  EdgeInsets windowSafeAreaInsets() const { return safeAreaInsets_; }

  bool isKeyWindow() const { return key_; }
  void setKeyWindow(bool k);
  bool isVisible() const { return visible_; }
  // Showing or hiding runs the appearance callbacks of the controllers on screen.
  void setVisible(bool v);
  std::string title() const { return title_; }
  void setTitle(std::string t) { title_ = std::move(t); }
  // Light or dark whatever the desktop's setting; a new window takes the app-wide default. A
  // dark window without a background colour of its own is drawn on black.
  UserInterfaceStyle overrideUserInterfaceStyle() const { return interfaceStyle_; }
  void setOverrideUserInterfaceStyle(UserInterfaceStyle style);

  // ---- Layout and paint ----
  // Lays out every view that needs it, then reports whether anything must be repainted.
  void layoutPass();
  // What must be repainted, a few rectangles in window points, and the box around them.
  const DamageRegion& damage() const { return damage_; }
  Rect dirtyRegion() const { return damage_.bounds(); }
  void addDirtyRect(Rect r);  // in window points
  void clearDirty() {
    damage_.clear();
    fillChanges_.clear();
  }
  // Fill overlays (View::isFillOverlay) whose colour changed since the damage was last taken, each
  // once, with the colour it had then. Their area is not in damage(): whoever paints composes it
  // or repaints it.
  struct FillChange {
    std::weak_ptr<View> view;
    Color before;
  };
  const std::vector<FillChange>& fillChanges() const { return fillChanges_; }
  // Called (once until the next paint) when something in the window needs layout or paint;
  // the host schedules a frame.
  std::function<void()> onNeedsFrame;
  void requestFrame();

  // ---- Root controller (WindowRootController.cpp) ----
  const std::shared_ptr<ViewController>& rootViewController() const { return rootViewController_; }
  // Its view fills the window; the old root goes. Appearance runs when the window is visible.
  void setRootViewController(std::shared_ptr<ViewController> vc);
  void makeKeyAndVisible();

  // ---- Focus ----
  View* firstResponder() const { return firstResponder_.lock().get(); }
  bool makeFirstResponder(View* v);  // null resigns the current one

  // ---- Input ----
  // Routes an event: mouse events to the hit view's gesture recognisers and then up the
  // responder chain; keys and text to the first responder; moves to hover tracking.
  void sendEvent(const Event& e);
  std::optional<Cursor> currentCursor() const { return currentCursor_; }
  std::function<void(std::optional<Cursor>)> onCursorChange;
  std::shared_ptr<View> hoveredView() const { return hovered_.lock(); }

 private:
  UserInterfaceStyle interfaceStyle_ = UserInterfaceStyle::unspecified;
  friend class View;
  struct InputState;
  void updateHover(const Event& e);
  // Works out the cursor from the hovered chain and reports a change.
  void resolveCursor();
  // Tells the root controller and fits the controllers' views to the new size.
  void windowSizeWillChange(Size s);

  Size size_;
  double scaleFactor_ = 1;
  EdgeInsets safeAreaInsets_;
  bool key_ = false, visible_ = false, frameRequested_ = false;
  std::string title_;
  DamageRegion damage_;
  std::vector<FillChange> fillChanges_;
  std::weak_ptr<View> firstResponder_;
  std::weak_ptr<View> hovered_;
  std::optional<Cursor> currentCursor_;
  std::unique_ptr<InputState> input_;
  std::shared_ptr<ViewController> rootViewController_;
};

}  // namespace ui
