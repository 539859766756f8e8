#include "platform/viewlayer/LayoutHelpers.h"

#include "platform/foundation/Log.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/StackView.h"
#include "platform/ui/View.h"

namespace viewlayer {

void fillBackground(ui::View& view, const foundation::EdgeInsets& insets) {
  if (!view.superview()) {
    foundation::logError("viewlayer", "fillBackground on {} without a superview", view.layoutDescription());
    return;
  }
  view.makeConstraints([&](layout::ConstraintMaker& make) { make.edges.equalToSuperview().inset(insets); });
}

void fillBackground(ui::View& view, double inset) {
  fillBackground(view, foundation::EdgeInsets{inset, inset, inset, inset});
}

void makeEdgesEqualToSuperview(ui::View& view) { fillBackground(view, 0.0); }

void stickConstraints(ui::View& view, const std::vector<Stick>& sticks) {
  ui::View* superview = view.superview();
  view.remakeConstraints([&](layout::ConstraintMaker& make) {
    for (const Stick& s : sticks) {
      std::optional<layout::ConstraintTarget> target;
      switch (s.target) {
        case Stick::Target::constant:
          target.emplace(s.constant);
          break;
        case Stick::Target::superview:
          if (!superview) {
            foundation::logError("viewlayer", "stickConstraints: {} has no superview to stick {} to",
                                 view.layoutDescription(), layout::attributeName(s.attribute));
            continue;
          }
          target.emplace(layout::Anchor{superview, s.otherAttribute});
          break;
        case Stick::Target::anchor:
          target.emplace(s.anchor);
          break;
      }
      auto& d = make.add({s.attribute}, s.relation, *target);
      if (s.target != Stick::Target::constant) d.multipliedBy(s.multiplier).offset(s.constant);
      d.priority(s.priority);
    }
  });
}

void cornerRadiusIfApplicable(ui::View& view, double radius) {
  view.setCornerRadius(radius);
  view.setClipsToBounds(true);
}

void setupVertical(ui::StackView& stack, double spacing) {
  stack.setAxis(layout::Axis::vertical);
  stack.setSpacing(spacing);
  stack.setAlignment(ui::StackAlignment::fill);
  stack.setDistribution(ui::StackDistribution::fill);
}

void setupHorizontal(ui::StackView& stack, double spacing) {
  stack.setAxis(layout::Axis::horizontal);
  stack.setSpacing(spacing);
  stack.setAlignment(ui::StackAlignment::fill);
  stack.setDistribution(ui::StackDistribution::fillEqually);
}

}  // namespace viewlayer
