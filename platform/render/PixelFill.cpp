#include "platform/render/PixelFill.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <vector>

namespace render {

namespace {

// Coverage (0...255) of the pixels of a top-left corner square of a circle of radius r;
// computed once per radius with 8x8 samples a pixel.
struct CornerTable {
  int n = 0;
  std::vector<uint8_t> cov;  // n*n, row-major
  uint8_t at(int x, int y) const { return cov[static_cast<std::size_t>(y) * n + x]; }
};

// Shared by the paints of every window: locked. Tables are never dropped, so a reference stays good.
const CornerTable& cornerTable(double r) {
  static std::mutex mutex;
  static std::map<long, CornerTable> tables;
  std::lock_guard lock(mutex);
  long key = std::lround(r * 64);
  auto it = tables.find(key);
  if (it != tables.end()) return it->second;
  CornerTable t;
  t.n = static_cast<int>(std::ceil(r - 1e-9));
  t.cov.resize(static_cast<std::size_t>(t.n) * t.n);
  for (int y = 0; y < t.n; ++y)
    for (int x = 0; x < t.n; ++x) {
      int inside = 0;
      for (int sy = 0; sy < 8; ++sy)
        for (int sx = 0; sx < 8; ++sx) {
          double px = x + (sx + 0.5) / 8, py = y + (sy + 0.5) / 8;
          double dx = r - px, dy = r - py;
          inside += (px >= r || py >= r || dx * dx + dy * dy <= r * r);
        }
      t.cov[static_cast<std::size_t>(y) * t.n + x] = static_cast<uint8_t>((inside * 255 + 32) / 64);
    }
  return tables.emplace(key, std::move(t)).first->second;
}

inline void over(uint32_t& d, uint32_t src, uint32_t cov) {
  ui::pixel::over(d, cov == 255 ? src : ui::pixel::scale(src, cov));
}

// src over d where the shape covers cov (0...255) of the pixel, as cairo composites a fill: an
// opaque colour is blended with what is there by the coverage; the sum never carries between
// channels.
inline void covered(uint32_t& d, uint32_t src, uint32_t cov) {
  if (cov == 0) return;
  if ((src >> 24) == 255)
    d = cov == 255 ? src : ui::pixel::scale(src, cov, 0x7F) + ui::pixel::scale(d, 255 - cov, 0x7F);
  else
    ui::pixel::over(d, cov == 255 ? src : ui::pixel::scale(src, cov));
}

void span(uint32_t* row, int x0, int x1, uint32_t src) {
  if (x1 > x0) ui::pixel::overSpan(row + x0, x1 - x0, src);
}

// Coverage of a rounded rectangle of size w x h at a local pixel.
struct Shape {
  int w, h;
  const CornerTable* t;  // null: square corners
  ui::CornerMask corners;
  uint8_t at(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    if (!t) return 255;
    int n = t->n;
    bool left = x < n, right = x >= w - n, top = y < n, bottom = y >= h - n;
    if (top && left && corners.topLeft) return t->at(x, y);
    if (top && right && corners.topRight) return t->at(w - 1 - x, y);
    if (bottom && left && corners.bottomLeft) return t->at(x, h - 1 - y);
    if (bottom && right && corners.bottomRight) return t->at(w - 1 - x, h - 1 - y);
    return 255;
  }
};

bool makeShape(int w, int h, double radius, ui::CornerMask corners, Shape& out) {
  radius = std::min(radius, std::min(w, h) / 2.0);
  out = {w, h, nullptr, corners};
  if (radius <= 0.01) return true;
  out.t = &cornerTable(radius);
  return 2 * out.t->n <= w && 2 * out.t->n <= h;  // corner squares must not overlap
}

}  // namespace

PixelFill::PixelFill(uint32_t* data, int strideBytes, int width, int height)
    : data_(data), stride_(strideBytes / 4), surface_{0, 0, width, height} {}

ui::DirectPixels PixelFill::target(const PixelRect* clips, int count) const {
  ui::DirectPixels out;
  out.data = data_;
  out.stride = stride_;
  out.width = surface_.x1;
  out.height = surface_.y1;
  for (int i = 0; i < count && out.count < ui::DirectPixels::kMaxClips; ++i)
    if (!clips[i].empty()) out.clips[out.count++] = clips[i];
  return out;
}

bool PixelFill::fill(const PixelRect& r, double radius, ui::CornerMask corners, ui::Color c, const PixelRect& clip) {
  Shape shape;
  if (!makeShape(r.x1 - r.x0, r.y1 - r.y0, radius, corners, shape)) return false;
  PixelRect area = r.intersection(clip).intersection(surface_);
  if (area.empty() || c.a <= 0) return true;
  uint32_t src = ui::pixel::compositorColor(c, 1);
  int band = shape.t ? shape.t->n : 0;
  for (int y = area.y0; y < area.y1; ++y) {
    uint32_t* row = data_ + static_cast<std::size_t>(y) * stride_;
    int ly = y - r.y0;
    if (ly >= band && ly < shape.h - band) {
      span(row, area.x0, area.x1, src);
      continue;
    }
    // A corner row: edges by coverage, the middle as a span.
    int midStart = std::clamp(r.x0 + band, area.x0, area.x1), midEnd = std::clamp(r.x1 - band, area.x0, area.x1);
    for (int x = area.x0; x < midStart; ++x) over(row[x], src, shape.at(x - r.x0, ly));
    span(row, midStart, midEnd, src);
    for (int x = std::max(midEnd, midStart); x < area.x1; ++x) over(row[x], src, shape.at(x - r.x0, ly));
  }
  return true;
}

void PixelFill::box(double x, double y, double w, double h, ui::Color c, const PixelRect& clip) {
  // In 1/256 of a pixel, rounded to nearest (ties to even) as cairo takes coordinates; the far
  // edges are the corner moved by the size, as a path's relative lines reach them.
  constexpr double kLimit = 1 << 22;
  if (!(std::abs(x) < kLimit && std::abs(y) < kLimit && std::abs(w) < kLimit && std::abs(h) < kLimit)) return;
  const long fx0 = std::lrint(x * 256), fy0 = std::lrint(y * 256);
  const long fx1 = fx0 + std::lrint(w * 256), fy1 = fy0 + std::lrint(h * 256);
  if (fx1 <= fx0 || fy1 <= fy0 || c.a <= 0) return;
  auto down = [](long v) { return static_cast<int>(v >> 8); };  // floor for negatives too
  auto up = [](long v) { return static_cast<int>((v + 255) >> 8); };
  const PixelRect area = PixelRect{down(fx0), down(fy0), up(fx1), up(fy1)}.intersection(clip).intersection(surface_);
  if (area.empty()) return;
  // The part of pixel p (from p to p + 1) inside [a, b), in 1/256.
  auto part = [](long a, long b, int p) {
    return static_cast<uint32_t>(std::max(0L, std::min(b, (long(p) + 1) * 256) - std::max(a, long(p) * 256)));
  };
  // The columns every row covers whole.
  const int whole0 = std::clamp(up(fx0), area.x0, area.x1), whole1 = std::clamp(down(fx1), whole0, area.x1);
  const uint32_t src = ui::pixel::compositorColor(c, 1);
  for (int y = area.y0; y < area.y1; ++y) {
    uint32_t* row = data_ + static_cast<std::size_t>(y) * stride_;
    const uint32_t ay = part(fy0, fy1, y);
    auto edge = [&](int x) { covered(row[x], src, std::min<uint32_t>(255, part(fx0, fx1, x) * ay >> 8)); };
    for (int x = area.x0; x < whole0; ++x) edge(x);
    if (ay == 256)
      span(row, whole0, whole1, src);
    else
      for (int x = whole0; x < whole1; ++x) covered(row[x], src, std::min<uint32_t>(255, ay));
    for (int x = whole1; x < area.x1; ++x) edge(x);
  }
}

bool PixelFill::ring(const PixelRect& r, double radius, ui::CornerMask corners, int width, ui::Color c,
                     const PixelRect& clip) {
  int w = r.x1 - r.x0, h = r.y1 - r.y0;
  width = std::min(width, std::min(w, h) / 2);
  if (width <= 0) return true;
  Shape outer, inner;
  if (!makeShape(w, h, radius, corners, outer)) return false;
  if (!makeShape(w - 2 * width, h - 2 * width, std::max(0.0, radius - width), corners, inner)) return false;
  PixelRect area = r.intersection(clip).intersection(surface_);
  if (area.empty() || c.a <= 0) return true;
  uint32_t src = ui::pixel::compositorColor(c, 1);
  // Rows and columns further in than this from the edge are the straight part of the ring.
  int band = std::max(width, outer.t ? outer.t->n : 0);
  for (int y = area.y0; y < area.y1; ++y) {
    uint32_t* row = data_ + static_cast<std::size_t>(y) * stride_;
    int ly = y - r.y0;
    bool edgeRow = ly < band || ly >= h - band;
    for (int x = area.x0; x < area.x1; ++x) {
      int lx = x - r.x0;
      if (!edgeRow && lx >= band && lx < w - band) {
        x = std::max(x, r.x1 - band - 1);  // skip the hole
        continue;
      }
      int cov = outer.at(lx, ly) - inner.at(lx - width, ly - width);
      if (cov > 0) over(row[x], src, static_cast<uint32_t>(cov));
    }
  }
  return true;
}

}  // namespace render
