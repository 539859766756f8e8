#pragma once
// What a window must repaint: a few rectangles of whole points. Two rectangles are merged only
// when they overlap or nearly touch; far-apart ones stay apart, however small, so a change at each
// side of a window repaints two small areas instead of the box around both. Beyond kMaxRects, the
// two whose union adds the least area are merged.

#include <cstddef>
#include <vector>

#include "platform/foundation/Geometry.h"

namespace ui {

class DamageRegion {
 public:
  static constexpr std::size_t kMaxRects = 8;
  // Rectangles closer than this (in points, along both axes) count as touching.
  static constexpr double kNearGap = 4;

  DamageRegion() = default;
  explicit DamageRegion(foundation::Rect r) { add(r); }

  // r grown to whole points; an empty rectangle adds nothing.
  void add(foundation::Rect r);
  void add(const DamageRegion& other);
  void clear() { rects_.clear(); }

  bool isEmpty() const { return rects_.empty(); }
  const std::vector<foundation::Rect>& rects() const { return rects_; }
  // The box around every rectangle.
  foundation::Rect bounds() const;
  double area() const;
  bool intersects(const foundation::Rect& r) const;
  // Whether one rectangle holds all of r.
  bool covers(const foundation::Rect& r) const;
  // Whether two rectangles of a region are kept as one: they overlap or nearly touch.
  static bool wouldMerge(const foundation::Rect& a, const foundation::Rect& b);

 private:
  // Merges r into the list, and whatever the grown rectangle then touches.
  void insert(foundation::Rect r);
  void enforceCap();

  std::vector<foundation::Rect> rects_;
};

}  // namespace ui
