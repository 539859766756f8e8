#pragma once
// A position in a sectioned list: a section and a row (tables) or item (collections).

#include <compare>
#include <cstddef>
#include <functional>
#include <ostream>

namespace ui {

struct IndexPath {
  int section = 0;
  int row = 0;

  constexpr IndexPath() = default;
  constexpr IndexPath(int section, int row) : section(section), row(row) {}
  static constexpr IndexPath forRow(int row, int section) { return {section, row}; }
  static constexpr IndexPath forItem(int item, int section) { return {section, item}; }

  // Collections call the second index "item"; it is the same number.
  constexpr int item() const { return row; }

  friend constexpr bool operator==(const IndexPath&, const IndexPath&) = default;
  friend constexpr auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const IndexPath& p) {
  return os << "[" << p.section << "," << p.row << "]";
}

}  // namespace ui

template <>
struct std::hash<ui::IndexPath> {
  std::size_t operator()(const ui::IndexPath& p) const noexcept {
    return std::hash<long long>{}((static_cast<long long>(p.section) << 32) ^ static_cast<unsigned>(p.row));
  }
};
