#pragma once
// Chained setters every view-layer view has; each returns the receiver, so set-up reads as one
// line: view->background(c).cornerRadius(8).fillBackground(0). Mixed into the view-layer
// classes by CRTP; for other views use the free functions of LayoutHelpers.h.

#include "platform/foundation/Geometry.h"
#include "platform/ui/Color.h"
#include "platform/viewlayer/LayoutHelpers.h"

namespace viewlayer {

template <class Self>
class ViewChain {
 public:
  Self& background(ui::Color c) {
    self().setBackgroundColor(c);
    return self();
  }
  Self& cornerRadius(double r) {
    self().setCornerRadius(r);
    return self();
  }
  Self& fillBackground(double inset = 0) {
    viewlayer::fillBackground(self(), inset);
    return self();
  }
  Self& fillBackground(const foundation::EdgeInsets& insets) {
    viewlayer::fillBackground(self(), insets);
    return self();
  }
  Self& visible(bool v) {
    self().setHidden(!v);
    return self();
  }
  // The view's alpha: 0 invisible (and passed over by presses), 1 opaque.
  Self& visibility(double alpha) {
    self().setAlpha(alpha);
    return self();
  }
  Self& hidden(bool h) {
    self().setHidden(h);
    return self();
  }

 protected:
  ViewChain() = default;
  ~ViewChain() = default;

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

}  // namespace viewlayer
