#pragma once
// Pointer interactions: a view's reaction to the desktop pointer entering and leaving it,
// told to a delegate together with an animator whose animations run alongside the pointer's
// own transition. The window drives them from its hover tracking, as it drives hover
// recognisers; a view holds its interactions, an interaction refers to its view weakly.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/ui/View.h"

namespace ui {

class PointerInteraction;

// The part of the view the pointer is in: its whole bounds.
struct PointerRegion {
  foundation::Rect rect;
};

// What the pointer looks like over the region. Without a style the window's cursor resolution
// applies (the nearest view up the chain that names a cursor, else the arrow).
struct PointerStyle {
  Cursor cursor = Cursor::arrow;
};

// Collects what should happen during the pointer's enter or exit transition. The animations
// run, animated over kDuration, once the delegate has returned.
class PointerInteractionAnimating {
 public:
  static constexpr double kDuration = 0.15;
  void addAnimations(std::function<void()> animations);
  void addCompletion(std::function<void()> completion);

 private:
  friend class PointerInteraction;
  void run();
  std::vector<std::function<void()>> animations_;
  std::vector<std::function<void()>> completions_;
};

class PointerInteractionDelegate {
 public:
  virtual ~PointerInteractionDelegate() = default;
  virtual std::optional<PointerStyle> pointerInteractionStyleFor(PointerInteraction& interaction,
                                                                 const PointerRegion& region) {
    return std::nullopt;
  }
  virtual void pointerInteractionWillEnter(PointerInteraction& interaction, const PointerRegion& region,
                                           PointerInteractionAnimating& animator) {}
  virtual void pointerInteractionWillExit(PointerInteraction& interaction, const PointerRegion& region,
                                          PointerInteractionAnimating& animator) {}
};

class PointerInteraction : public Interaction {
 public:
  // The delegate is held weakly: once it is gone the interaction does nothing.
  explicit PointerInteraction(std::weak_ptr<PointerInteractionDelegate> delegate);
  std::string typeName() const override { return "PointerInteraction"; }

  std::weak_ptr<PointerInteractionDelegate> delegate;
  bool isEnabled = true;
  bool isPointerInside() const { return inside_; }

  // The delegate's style for the view's region, if any.
  std::optional<PointerStyle> style();

 protected:
  // Taken off its view while the pointer is inside: the delegate hears the exit.
  void didMoveToView(View* view) override;

 private:
  friend class Window;
  void pointerEntered();
  void pointerExited();
  PointerRegion region() const;
  bool inside_ = false;
};

}  // namespace ui
