#pragma once
// A declarative progress ring: a half-opaque circular track, the completed part as an arc
// from the top growing clockwise, and optionally a gradient disc behind them. The circles fill
// the space the ring is given.

#include <optional>
#include <vector>

#include "platform/declarative/Node.h"

namespace app {

struct CircularProgressView {
  static constexpr double kLineWidth = 2;
  static constexpr double kTrackOpacity = 0.5;

  std::optional<std::vector<ui::Color>> bgColor;  // top to bottom; none: no disc
  double percent = 0;                             // the completed fraction, 0 to 1
  ui::Color color;

  declarative::Node body() const;
};

}  // namespace app
