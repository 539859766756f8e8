#include "platform/viewlayer/GameSizer.h"

#include <algorithm>

namespace viewlayer {

double GameSizer::sizeRatio(foundation::Size area) {
  return std::max(0.1, std::min((area.height - kBarsHeight) / kDesignHeight, area.width / kDesignWidth));
}

double GameSizer::yOffset(foundation::Size area) {
  const double ratio = sizeRatio(area);
  const double spare = (area.height - kBarsHeight) - kDesignHeight * ratio;
  if (spare <= 0) return 0;
  return -spare / 2 / ratio;
}

}  // namespace viewlayer
