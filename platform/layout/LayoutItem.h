#pragma once
// What the layout engine sees of a view or a layout guide. The constraint language
// (Constraint.h, ConstraintMaker.h) anchors to items; the engine (LayoutEngine.h) solves the
// constraints of a layout root and writes frames back through applyLayoutFrame().

#include <memory>
#include <string>

#include "foundation/Geometry.h"

namespace layout {

enum class Axis { horizontal, vertical };

// Priorities on the platform's 1...1000 scale.
namespace priority {
inline constexpr float required = 1000;
inline constexpr float defaultHigh = 750;
inline constexpr float defaultLow = 250;
inline constexpr float fittingSize = 50;
}  // namespace priority

inline constexpr double noIntrinsicMetric = -1;

struct ItemState;  // the engine's bookkeeping for one item (variables, its constraints)
class LayoutGuide;

class LayoutItem {
 public:
  LayoutItem();
  virtual ~LayoutItem();

  // The item whose space this one's frame is in: the superview, or the view owning a guide.
  virtual LayoutItem* layoutParent() const = 0;
  virtual foundation::Rect layoutFrame() const = 0;
  virtual void applyLayoutFrame(const foundation::Rect& frame) = 0;
  virtual foundation::Size intrinsicContentSize() const { return {noIntrinsicMetric, noIntrinsicMetric}; }
  virtual bool isHiddenForLayout() const { return false; }
  virtual std::string layoutDescription() const = 0;

  float contentHuggingPriority(Axis a) const { return a == Axis::horizontal ? hugging_[0] : hugging_[1]; }
  void setContentHuggingPriority(float p, Axis a);
  float contentCompressionResistancePriority(Axis a) const { return a == Axis::horizontal ? resistance_[0] : resistance_[1]; }
  void setContentCompressionResistancePriority(float p, Axis a);

  // When true (the default for views made in code without constraints), the frame set by hand
  // is kept and the engine treats it as fixed. Adding a constraint to the item through the
  // constraint language turns it off, as the platform's snapping helpers do.
  bool translatesAutoresizingMaskIntoConstraints() const { return translatesMask_; }
  void setTranslatesAutoresizingMaskIntoConstraints(bool t) { translatesMask_ = t; }

  ItemState* layoutState() const { return state_.get(); }
  ItemState& ensureLayoutState();

 protected:
  // Tells the engine that the intrinsic size changed.
  void intrinsicSizeChanged();

 private:
  float hugging_[2] = {priority::defaultLow, priority::defaultLow};
  float resistance_[2] = {priority::defaultHigh, priority::defaultHigh};
  bool translatesMask_ = true;
  std::unique_ptr<ItemState> state_;
};

}  // namespace layout
