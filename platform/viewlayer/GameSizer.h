#pragma once
// How much the 440 x 334 felt is scaled for a table window, and how far it is then moved up or
// down. The window's bars take 140 points of its height; the felt with its seats needs 720 x
// 400.8 points of what is left at scale 1.

#include "platform/foundation/Geometry.h"

namespace viewlayer {

class GameSizer {
 public:
  static constexpr double kBarsHeight = 140;
  static constexpr double kDesignWidth = 720;
  static constexpr double kDesignHeight = 400.8;

  // The largest scale at which the felt fits the window's area (never below a tenth).
  static double sizeRatio(foundation::Size area);
  // In felt points, before scaling: 0 where the height limits the scale; in a window taller
  // than the scale needs, the felt moves up by half the spare height, leaving the room below it
  // to the betting bar.
  static double yOffset(foundation::Size area);
};

}  // namespace viewlayer
