#include "ui/CircularProgressView.h"

#include <cmath>

#include "platform/declarative/Elements.h"
#include "platform/declarative/Gradients.h"

namespace app {

declarative::Node CircularProgressView::body() const {
  using namespace declarative;
  StrokeStyle stroke;
  stroke.lineWidth = kLineWidth;
  stroke.lineCap = LineCap::butt;
  stroke.lineJoin = LineJoin::miter;
  stroke.miterLimit = 10;
  return ZStack({
      If(bgColor.has_value(), LinearGradient(bgColor.value_or(std::vector<ui::Color>{})).clipShape(Circle())),
      Circle().stroke(color.withAlpha(color.a * kTrackOpacity), stroke).accessibilityIdentifier("progress.track"),
      // Circles start at the right: a quarter turn back puts the start at the top.
      Circle().trim(0, percent).stroke(color, stroke).rotationEffect(-M_PI / 2).accessibilityIdentifier("progress.arc"),
  });
}

}  // namespace app
