#pragma once
// The orientations a table's art comes in. An image name for an orientation is the landscape
// name itself, or the name with "_portrait" after it.

#include <string>

namespace engine {

enum class TableOrientation { landscape = 0, portrait = 1 };

inline std::string forOrientation(const std::string& name, TableOrientation orientation) {
  return orientation == TableOrientation::landscape ? name : name + "_portrait";
}

}  // namespace engine
