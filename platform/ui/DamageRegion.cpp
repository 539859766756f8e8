#include "platform/ui/DamageRegion.h"

#include <limits>

namespace ui {

using foundation::Rect;

namespace {

bool nearlyTouch(const Rect& a, const Rect& b) {
  const double g = DamageRegion::kNearGap;
  return a.minX() <= b.maxX() + g && b.minX() <= a.maxX() + g && a.minY() <= b.maxY() + g && b.minY() <= a.maxY() + g;
}

bool containsRect(const Rect& outer, const Rect& inner) {
  return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() && inner.minY() >= outer.minY() &&
         inner.maxY() <= outer.maxY();
}

double areaOf(const Rect& r) { return r.width() * r.height(); }

}  // namespace

bool DamageRegion::wouldMerge(const Rect& a, const Rect& b) { return nearlyTouch(a, b); }

void DamageRegion::add(Rect r) {
  if (r.isEmpty()) return;
  insert(r.integral());
  enforceCap();
}

void DamageRegion::add(const DamageRegion& other) {
  for (const auto& r : other.rects_) insert(r);
  enforceCap();
}

void DamageRegion::insert(Rect r) {
  for (const auto& have : rects_)
    if (containsRect(have, r)) return;
  // Growing r may make it touch rectangles it did not touch before: repeat until none does.
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < rects_.size(); ++i) {
      if (!wouldMerge(rects_[i], r)) continue;
      r = r.united(rects_[i]);
      rects_[i] = rects_.back();
      rects_.pop_back();
      merged = true;
      break;
    }
  }
  rects_.push_back(r);
}

void DamageRegion::enforceCap() {
  while (rects_.size() > kMaxRects) {
    std::size_t bestI = 0, bestJ = 1;
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < rects_.size(); ++i)
      for (std::size_t j = i + 1; j < rects_.size(); ++j) {
        double added = areaOf(rects_[i].united(rects_[j])) - areaOf(rects_[i]) - areaOf(rects_[j]);
        if (added < best) best = added, bestI = i, bestJ = j;
      }
    Rect u = rects_[bestI].united(rects_[bestJ]);
    rects_.erase(rects_.begin() + long(bestJ));
    rects_.erase(rects_.begin() + long(bestI));
    insert(u);
  }
}

Rect DamageRegion::bounds() const {
  Rect b;
  for (const auto& r : rects_) b = b.united(r);
  return b;
}

double DamageRegion::area() const {
  double a = 0;
  for (const auto& r : rects_) a += areaOf(r);
  return a;
}

bool DamageRegion::intersects(const Rect& r) const {
  for (const auto& have : rects_)
    if (have.intersects(r)) return true;
  return false;
}

bool DamageRegion::covers(const Rect& r) const {
  for (const auto& have : rects_)
    if (containsRect(have, r)) return true;
  return false;
}

}  // namespace ui
