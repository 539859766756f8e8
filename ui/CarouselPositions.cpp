#include "ui/CarouselPositions.h"

#include <algorithm>
#include <cmath>

namespace app::carousel {

double distance(std::optional<std::size_t> index, double position) {
  if (!index) return 0;
  return std::tanh(static_cast<double>(*index) - position);
}

Placement placement(double d, std::size_t itemCount) {
  return {1 - kSideScaleLoss * std::abs(d), kPointsPerItem * d, static_cast<double>(itemCount) - std::abs(d)};
}

double draggingPosition(double snapped, double translationX) { return snapped + translationX / -kPointsPerItem; }

double settledPosition(double snapped, double predictedTranslationX, std::size_t itemCount) {
  double p = std::round(draggingPosition(snapped, predictedTranslationX));
  p = std::max(p, 0.0);
  return std::min(p, static_cast<double>(itemCount) - 1);
}

}  // namespace app::carousel
