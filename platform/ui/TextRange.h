#pragma once
// A range of characters (code points) in an edited text.

#include <cstddef>

namespace ui {

struct TextRange {
  std::size_t location = 0;
  std::size_t length = 0;
  std::size_t end() const { return location + length; }
  bool empty() const { return length == 0; }
  friend bool operator==(const TextRange&, const TextRange&) = default;
};

}  // namespace ui
