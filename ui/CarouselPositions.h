#pragma once
// The arithmetic of the carousel: where an item is drawn for a (real-valued) position in the
// list, and where a drag leaves the position. Positions count items: 2.5 is half-way between
// the third and the fourth.

#include <cstddef>
#include <optional>

namespace app::carousel {

// 100 points of finger travel move one item; so far out the side items lie at most.
inline constexpr double kPointsPerItem = 100;
inline constexpr double kSideScaleLoss = 0.2;

struct Placement {
  double scale = 1;
  double offsetX = 0;
  double zIndex = 0;
};

// tanh of the item's distance from the position; 0 for an item not in the list.
double distance(std::optional<std::size_t> index, double position);
Placement placement(double distance, std::size_t itemCount);

// The position shown while a drag moves horizontally by translationX from a rest at snapped.
double draggingPosition(double snapped, double translationX);
// Where a drag that would end at predictedTranslationX settles: the nearest whole item, halves
// away from zero, at least 0, then at most the last item (so -1 for an empty list).
double settledPosition(double snapped, double predictedTranslationX, std::size_t itemCount);

}  // namespace app::carousel
