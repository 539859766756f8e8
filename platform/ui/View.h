#pragma once
// The base of every view: geometry, appearance, the view tree, constraint layout, hit testing,
// gestures and hover. Views are held by std::shared_ptr; a superview holds its subviews and a
// subview refers to its superview weakly.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/SharedSelf.h"
#include "platform/layout/LayoutItem.h"
#include "platform/foundation/Geometry.h"
#include "platform/layout/LayoutItem.h"
#include "platform/ui/Color.h"
#include "platform/ui/Interaction.h"

namespace ui {

using foundation::AffineTransform;
using foundation::EdgeInsets;
using foundation::Point;
using foundation::Rect;
using foundation::Size;

class Window;
class GestureRecognizer;
class Event;
class Painter;  // render::Painter sees views through ui::PaintContext; see ui/PaintContext.h

enum class ContentMode {
  scaleToFill,
  scaleAspectFit,
  scaleAspectFill,
  center,
  top,
  bottom,
  left,
  right,
  topLeft,
  topRight,
  bottomLeft,
  bottomRight
};

enum class Cursor { arrow, pointingHand, iBeam, resizeLeftRight, resizeUpDown, openHand, closedHand, notAllowed };

struct CornerMask {
  bool topLeft = true, topRight = true, bottomLeft = true, bottomRight = true;
  friend bool operator==(const CornerMask&, const CornerMask&) = default;
  static CornerMask all() { return {}; }
  static CornerMask top() { return {true, true, false, false}; }
  static CornerMask bottom() { return {false, false, true, true}; }
};

struct Shadow {
  Color color = Color::black();
  double opacity = 0;  // 0: no shadow
  Size offset{0, -3};
  double radius = 3;
  friend bool operator==(const Shadow&, const Shadow&) = default;
};

struct Gradient {
  enum class Kind { axial, radial };
  Kind kind = Kind::axial;
  std::vector<Color> colors;
  std::vector<double> locations;  // empty: evenly spread
  Point startPoint{0.5, 0};       // unit coordinates of the bounds
  Point endPoint{0.5, 1};
  friend bool operator==(const Gradient&, const Gradient&) = default;
};

// What every view draws under its content (the platform's layer properties).
struct LayerStyle {
  Color backgroundColor = Color::clear();
  double cornerRadius = 0;
  CornerMask maskedCorners;
  double borderWidth = 0;
  Color borderColor = Color::black();
  Shadow shadow;
  std::optional<Gradient> gradient;
};

// A text dump of a view tree: one line a view, indented by depth.
// "Label #title (20,20 200x21) text=\"Hello\" hidden" and so on; see View::describe().
std::string dumpTree(const std::shared_ptr<class View>& root);

class View : public layout::LayoutItem, public foundation::EnableSharedSelf<View> {
 public:
  // Views are built one way, through make(), which runs didInit once the object is whole. Every
  // view's constructors take a Passkey first, and only make() can create one, so a view that
  // skipped its set-up (a button without its title label) cannot be built.
  class Passkey {
   public:
    Passkey(const Passkey&) = default;

   private:
    friend class View;
    Passkey() = default;
  };

  explicit View(Passkey key);
  View(Passkey key, Rect frame);
  ~View() override;
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  template <typename T, typename... Args>
  static std::shared_ptr<T> make(Args&&... args) {
    static_assert(std::is_base_of_v<View, T>, "View::make builds views");
    auto v = std::make_shared<T>(Passkey{}, std::forward<Args>(args)...);
    static_cast<View*>(v.get())->didInit();  // through the base: overrides may be protected
    return v;
  }

  // The type name shown by dumpTree and in layout diagnostics.
  virtual std::string typeName() const { return "View"; }

  // ---- Geometry: frame in the superview's space; bounds in the view's own ----
  Rect frame() const;
  void setFrame(Rect frame);
  Rect bounds() const { return bounds_; }
  void setBounds(Rect bounds);
  Point center() const;
  void setCenter(Point center);
  AffineTransform transform() const { return transform_; }
  void setTransform(const AffineTransform& t);

  Point convertPointTo(Point p, const View* other) const;  // nullptr: the window
  Point convertPointFrom(Point p, const View* other) const;
  Rect convertRectTo(Rect r, const View* other) const;
  Rect convertRectFrom(Rect r, const View* other) const;

  // ---- Appearance ----
  double alpha() const { return alpha_; }
  void setAlpha(double a);
  bool isHidden() const { return hidden_; }
  void setHidden(bool h);
  bool clipsToBounds() const { return clipsToBounds_; }
  void setClipsToBounds(bool c);
  Color backgroundColor() const { return layer_.backgroundColor; }
  void setBackgroundColor(Color c);
  const LayerStyle& layer() const { return layer_; }
  void setCornerRadius(double r, CornerMask corners = CornerMask::all());
  void setBorder(double width, Color color);
  void setShadow(const Shadow& s);
  void setGradient(std::optional<Gradient> g);
  Color tintColor() const;  // inherited from the superview when not set
  void setTintColor(std::optional<Color> c);

  int tag() const { return tag_; }
  void setTag(int t) { tag_ = t; }
  const std::string& accessibilityIdentifier() const { return accessibilityIdentifier_; }
  void setAccessibilityIdentifier(std::string id) { accessibilityIdentifier_ = std::move(id); }
  // The text a person would name the view by (a label's or button's title); tests tap by it.
  virtual std::string accessibilityLabel() const { return {}; }
  bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
  void setUserInteractionEnabled(bool e) { userInteractionEnabled_ = e; }

  // ---- Tree ----
  View* superview() const { return superview_; }
  std::shared_ptr<View> superviewShared() const;
  const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
  void addSubview(const std::shared_ptr<View>& v);
  void insertSubview(const std::shared_ptr<View>& v, std::size_t index);
  void insertSubviewBelow(const std::shared_ptr<View>& v, const View* sibling);
  void insertSubviewAbove(const std::shared_ptr<View>& v, const View* sibling);
  void removeFromSuperview();
  void bringSubviewToFront(const View* v);
  void sendSubviewToBack(const View* v);
  bool isDescendantOf(const View* ancestor) const;
  Window* window() const;
  // First view in this subtree (depth first, this view included) with the identifier, or null.
  std::shared_ptr<View> findById(const std::string& identifier);
  std::shared_ptr<View> viewWithTag(int tag);

  // ---- Layout ----
  Size intrinsicContentSize() const override;  // default: noIntrinsicMetric on both axes
  void invalidateIntrinsicContentSize();
  // The size that fits the proposed size (for views without constraints inside).
  virtual Size sizeThatFits(Size proposed) const;
  void sizeToFit();
  // Fitting size of a constrained subtree (the platform's systemLayoutSizeFitting).
  Size systemLayoutSizeFitting(Size target);

  EdgeInsets layoutMargins() const { return layoutMargins_; }
  void setLayoutMargins(EdgeInsets m);
  EdgeInsets safeAreaInsets() const;
  // Guides in this view's space: the margins and the safe area.
  layout::LayoutGuide& layoutMarginsGuide();
  layout::LayoutGuide& safeAreaLayoutGuide();
  // Free guides this view owns (spacers, regions); constraints on them follow the view
  // through the tree like those on its subviews.
  layout::LayoutGuide& addLayoutGuide(std::string name);
  void removeLayoutGuide(const layout::LayoutGuide* guide);

  void setNeedsLayout();
  bool needsLayout() const { return needsLayout_; }
  void layoutIfNeeded();
  // A layout root's frame is given from outside and its subtree is solved alone (cells,
  // panels). A window, and a view without a superview, are roots anyway.
  bool isLayoutRoot() const { return layoutRoot_; }
  void setIsLayoutRoot(bool root);
  // Called after this view's frame is settled and its constraints applied; subclasses place
  // what they lay out by hand here. It must not add or remove views.
  virtual void layoutSubviews() {}

  void setNeedsDisplay();
  void setNeedsDisplayInRect(Rect r);

  // ---- Drawing ----
  // Content of its own, drawn over the layer style and under the subviews. Coordinates are
  // the view's bounds.
  virtual void draw(class PaintContext& ctx, Rect dirty) const {}
  // What this view and its shown subviews can cover, in its own space, from the model values:
  // its bounds, its shadow and, unless it clips, its subviews' extents through their
  // transforms. Cached; any change to one of these clears it here and in the ancestors it
  // reaches. Mid-animation what is on screen may lie elsewhere (see ui::mayPresentOffModel).
  Rect visualExtent() const;
  // A view that shows nothing but its background colour over what lies under it (a dimming
  // overlay; its own draw() draws nothing) may say so. A change of its colour then does not mark
  // it dirty: the window lists it (Window::fillChanges) and the backbuffer composes the new colour
  // over a kept copy of what lies under, repainting only what lies above. Added, moved or removed
  // while it shows nothing (clear, its subviews hidden or fully transparent), it marks nothing.
  bool isFillOverlay() const { return fillOverlay_; }
  void setIsFillOverlay(bool overlay) { fillOverlay_ = overlay; }

  // ---- Hit testing and input ----
  // The deepest visible, interactive view under the point (in this view's space), or null.
  virtual std::shared_ptr<View> hitTest(Point p);
  virtual bool pointInside(Point p) const;
  void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& g);
  void removeGestureRecognizer(const GestureRecognizer* g);
  const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return gestures_; }

  // Raw input, sent to the hit view and, when it does not handle it, up the tree.
  // Return true when handled.
  virtual bool mouseDown(const Event& e) { return false; }
  virtual bool mouseDragged(const Event& e) { return false; }
  virtual bool mouseUp(const Event& e) { return false; }
  virtual bool scrollWheel(const Event& e) { return false; }
  virtual bool keyDown(const Event& e) { return false; }
  virtual void mouseEntered(const Event& e) {}
  virtual void mouseMoved(const Event& e) {}
  virtual void mouseExited(const Event& e) {}
  // The press this view took was taken over (a gesture recogniser recognised, or the view left
  // the window); no drag or up follows.
  virtual void mouseCancelled(const Event& e) {}
  virtual bool keyUp(const Event& e) { return false; }
  // The cursor shown while the pointer is over this view (or a subview that names none); the
  // window resolves it, at once when the view is under the pointer.
  std::optional<Cursor> cursor() const { return cursor_; }
  void setCursor(std::optional<Cursor> c);
  bool isHovered() const { return hovered_; }

  // ---- Interactions (pointer interactions and the like) ----
  void addInteraction(const std::shared_ptr<Interaction>& interaction);
  void removeInteraction(const Interaction* interaction);
  const std::vector<std::shared_ptr<Interaction>>& interactions() const { return interactions_; }

  // ---- Values stored with the view under a key (the address of a static), for code that
  // adds state to views it does not own ----
  const std::any* associatedValue(const void* key) const;
  // An empty value removes the entry.
  void setAssociatedValue(const void* key, std::any value);

  // Focus for text input.
  virtual bool canBecomeFirstResponder() const { return false; }
  bool becomeFirstResponder();
  bool resignFirstResponder();
  bool isFirstResponder() const;
  // Called by the window after focus arrived or left.
  virtual void didBecomeFirstResponder() {}
  virtual void didResignFirstResponder() {}
  // Whether the painter rings the view in its tint colour: a control that has the keyboard
  // focus of the key window.
  virtual bool drawsFocusRing() const { return false; }

  // ---- Tree hooks ----
  virtual void willMoveToSuperview(View* newSuperview) {}
  virtual void didMoveToSuperview() {}
  virtual void willMoveToWindow(Window* newWindow) {}
  virtual void didMoveToWindow() {}
  virtual void didAddSubview(View* v) {}
  virtual void willRemoveSubview(View* v) {}
  virtual void tintColorDidChange() {}
  // A subview was hidden or shown, or its intrinsic size was invalidated (containers that
  // arrange their subviews re-arrange).
  virtual void subviewVisibilityChanged(View* v) {}
  virtual void subviewIntrinsicSizeChanged(View* v) {}

  // One line for dumpTree: type, identifier, frame, then what the subclass adds.
  virtual std::string describe() const;

  // ---- layout::LayoutItem ----
  LayoutItem* layoutParent() const override;
  Rect layoutFrame() const override { return frame(); }
  void applyLayoutFrame(const Rect& frame) override;
  bool isHiddenForLayout() const override { return hidden_; }
  std::string layoutDescription() const override;
  layout::LayoutEngine* ownLayoutEngine() override;
  layout::LayoutItem* layoutMarginsItem() override;
  void layoutEngineNeedsSolve() override { setNeedsLayout(); }

 protected:
  // Runs once, right after construction through View::make (shared_from_this works here).
  virtual void didInit() {}
  // Extra text for describe(), e.g. text="..." or selected.
  virtual std::string describeState() const { return {}; }

 private:
  friend class Window;
  friend class AnimationBookkeeping;  // Animation.cpp
  void setWindowRecursive(Window* w);
  void setHovered(bool h) { hovered_ = h; }
  void markDirty(Rect r);
  void setGeometry(Point center, Rect bounds, bool byHand);
  void dirtyExtent();
  // A fill overlay that paints no pixel as it stands.
  bool showsNothing() const;
  // The cached extent of this view (own: its own space changed too) and of the unclipped
  // ancestors that include it no longer holds.
  void extentChanged(bool own);
  bool actsAsLayoutRoot() const { return layoutRoot_ || !superview_; }
  void markSubtreeNeedsLayout();
  void layoutSubtree();
  void treeMoved();
  void notifyTintChanged();
  void moveToSuperview(const std::shared_ptr<View>& v, std::size_t index);

  Rect bounds_;
  Point center_;
  AffineTransform transform_;
  double alpha_ = 1;
  bool hidden_ = false;
  bool clipsToBounds_ = false;
  bool fillOverlay_ = false;
  LayerStyle layer_;
  mutable Rect extent_;
  mutable bool extentValid_ = false;
  // Kept by the animator: how many animation tracks it holds for this view, and the last
  // animation epoch in which this view or one below it had its geometry animated.
  std::uint32_t animationTracks_ = 0;
  std::uint64_t geometryAnimatedEpoch_ = 0;
  std::optional<Color> tint_;
  int tag_ = 0;
  std::string accessibilityIdentifier_;
  bool userInteractionEnabled_ = true;
  bool needsLayout_ = true;
  bool subtreeNeedsLayout_ = false;  // some view below needs layout
  bool layoutRoot_ = false;
  bool inLayout_ = false;
  bool hovered_ = false;
  std::optional<Cursor> cursor_;
  EdgeInsets layoutMargins_{8, 8, 8, 8};

  View* superview_ = nullptr;
  Window* window_ = nullptr;
  std::vector<std::shared_ptr<View>> subviews_;
  std::vector<std::shared_ptr<GestureRecognizer>> gestures_;
  std::vector<std::shared_ptr<Interaction>> interactions_;
  std::unique_ptr<std::vector<std::pair<const void*, std::any>>> associated_;
  std::unique_ptr<layout::LayoutGuide> marginsGuide_, safeAreaGuide_;
  std::vector<std::unique_ptr<layout::LayoutGuide>> guides_;
  std::unique_ptr<layout::LayoutEngine> engine_;
};

}  // namespace ui
