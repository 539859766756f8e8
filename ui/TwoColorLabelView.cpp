#include "ui/TwoColorLabelView.h"

#include "platform/declarative/Elements.h"

namespace app {

declarative::Node TwoColorLabelView::body() const {
  using namespace declarative;
  return Text(one + ": ").foregroundColor(color1) + Text(two).foregroundColor(color2);
}

}  // namespace app
