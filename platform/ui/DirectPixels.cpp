#include "platform/ui/DirectPixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>

#include "platform/ui/Color.h"

namespace ui {

PixelRect PixelRect::intersection(const PixelRect& o) const {
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

namespace pixel {

namespace {

// Four pixels' bytes, and the same widened for products.
using Bytes = uint8_t __attribute__((vector_size(16)));
using Wide = uint16_t __attribute__((vector_size(32)));

// scale() on every byte of x by the byte of a in its place: x * a / 255 rounded the same way
// (the sums stay within 16 bits).
inline Bytes scaled(Bytes x, Bytes a) {
  Wide t = __builtin_convertvector(x, Wide) * __builtin_convertvector(a, Wide) + 0x80;
  return __builtin_convertvector((t + (t >> 8)) >> 8, Bytes);
}

inline Bytes load4(const uint32_t* p) {
  Bytes b;
  std::memcpy(&b, p, sizeof b);
  return b;
}

inline void store4(uint32_t* p, Bytes b) { std::memcpy(p, &b, sizeof b); }

}  // namespace

void overSpan(uint32_t* d, int n, uint32_t s) {
  if (n <= 0) return;
  const uint32_t sa = s >> 24;
  if (sa == 255) {
    // wchar_t is 32 bits here, and glibc's wmemset is vectorised.
    static_assert(sizeof(wchar_t) == sizeof(uint32_t));
    std::wmemset(reinterpret_cast<wchar_t*>(d), static_cast<wchar_t>(s), static_cast<std::size_t>(n));
    return;
  }
  if (s == 0) return;
  // A premultiplied source adds at most its alpha to a channel that keeps 255 - alpha: no
  // byte carries into the next.
  const uint32_t four[4] = {s, s, s, s};
  const Bytes source = load4(four);
  const uint32_t restFour[4] = {(255 - sa) * 0x01010101u, (255 - sa) * 0x01010101u, (255 - sa) * 0x01010101u,
                                (255 - sa) * 0x01010101u};
  const Bytes rest = load4(restFour);
  int i = 0;
  for (; i + 4 <= n; i += 4) store4(d + i, source + scaled(load4(d + i), rest));
  for (; i < n; ++i) over(d[i], s);
}

uint32_t compositorByte(double v) {
  // cairo keeps colours as 16-bit values rounded to nearest; the compositor takes their high byte.
  const double c = std::clamp(v, 0.0, 1.0);
  return static_cast<uint32_t>(static_cast<uint16_t>(c * 65535.0 + 0.5) >> 8);
}

uint32_t compositorColor(const Color& c, double alpha) {
  const double a = std::clamp(c.a * alpha, 0.0, 1.0);
  return compositorByte(a) << 24 | compositorByte(std::clamp(c.r, 0.0, 1.0) * a) << 16 |
         compositorByte(std::clamp(c.g, 0.0, 1.0) * a) << 8 | compositorByte(std::clamp(c.b, 0.0, 1.0) * a);
}

}  // namespace pixel

DirectPixels DirectPixels::within(const PixelRect& r) const {
  DirectPixels out = *this;
  out.count = 0;
  for (int i = 0; i < count; ++i)
    if (PixelRect c = clips[i].intersection(r); !c.empty()) out.clips[out.count++] = c;
  return out;
}

DirectPixels DirectPixels::withinPartly(double x0, double y0, double x1, double y1, double radius, bool topLeft,
                                        bool topRight, bool bottomLeft, bool bottomRight) const {
  DirectPixels out = *this;
  out.count = 0;
  if (!(x1 > x0 && y1 > y0 && std::abs(x0) < 1e8 && std::abs(y0) < 1e8 && std::abs(x1) < 1e8 && std::abs(y1) < 1e8))
    return out;
  auto down = [](double v) { return static_cast<int>(std::floor(v + 1e-4)); };
  auto up = [](double v) { return static_cast<int>(std::ceil(v - 1e-4)); };
  // Every pixel the rectangle touches, and those it covers whole.
  const PixelRect outer{down(x0), down(y0), up(x1), up(y1)};
  const PixelRect inner{up(x0), up(y0), down(x1), down(y1)};
  out = within(outer);
  auto add = [&](const PixelRect& r) {
    if (r.empty()) return;
    if (out.partialCount == kMaxPartial) {
      out.data = nullptr;
      return;
    }
    out.partial[out.partialCount++] = r;
  };
  add({outer.x0, outer.y0, inner.x0, outer.y1});
  add({inner.x1, outer.y0, outer.x1, outer.y1});
  add({outer.x0, outer.y0, outer.x1, inner.y0});
  add({outer.x0, inner.y1, outer.x1, outer.y1});
  // The rounded path keeps its radius within half the shorter side; an arc stays inside its
  // corner's square.
  radius = std::min(radius, std::min(x1 - x0, y1 - y0) / 2);
  if (radius > 0) {
    if (topLeft) add({outer.x0, outer.y0, up(x0 + radius), up(y0 + radius)});
    if (topRight) add({down(x1 - radius), outer.y0, outer.x1, up(y0 + radius)});
    if (bottomLeft) add({outer.x0, down(y1 - radius), up(x0 + radius), outer.y1});
    if (bottomRight) add({down(x1 - radius), down(y1 - radius), outer.x1, outer.y1});
  }
  return out;
}

bool DirectPixels::reachesPartial(const unsigned char* src, int srcStride, int bytesPerPixel, int w, int h, int x,
                                  int y) const {
  const PixelRect picture{x, y, x + w, y + h};
  for (int i = 0; i < partialCount; ++i)
    for (int j = 0; j < count; ++j) {
      const PixelRect hit = partial[i].intersection(clips[j]).intersection(picture);
      for (int py = hit.y0; py < hit.y1; ++py) {
        const unsigned char* row = src + static_cast<std::size_t>(py - y) * srcStride;
        for (int b = (hit.x0 - x) * bytesPerPixel; b < (hit.x1 - x) * bytesPerPixel; ++b)
          if (row[b]) return true;
      }
    }
  return false;
}

// row(destination, source column, source row, count) for each run of a w x h picture at (x, y)
// that lands inside a clip and the surface.
template <typename Row>
void DirectPixels::eachRow(int w, int h, int x, int y, Row&& row) const {
  const PixelRect picture = PixelRect{x, y, x + w, y + h}.intersection({0, 0, width, height});
  for (int i = 0; i < count; ++i) {
    const PixelRect area = clips[i].intersection(picture);
    if (area.empty()) continue;
    for (int py = area.y0; py < area.y1; ++py)
      row(data + static_cast<std::size_t>(py) * stride + area.x0, area.x0 - x, py - y, area.x1 - area.x0);
  }
}

OpacityRuns OpacityRuns::of(const uint32_t* src, int srcStride, int w, int h) {
  // Stretches shorter than this are not worth a call of their own: they join a mixed run.
  constexpr int kShortest = 8;
  OpacityRuns out;
  out.rowStart.reserve(static_cast<std::size_t>(h) + 1);
  for (int y = 0; y < h; ++y) {
    out.rowStart.push_back(static_cast<int>(out.runs.size()));
    const uint32_t* row = src + static_cast<std::size_t>(y) * srcStride;
    const std::size_t first = out.runs.size();
    auto add = [&](int x0, int x1, Kind kind) {
      if (kind != Kind::mixed && x1 - x0 < kShortest) kind = Kind::mixed;
      if (out.runs.size() > first && out.runs.back().kind == kind)
        out.runs.back().x1 = x1;
      else
        out.runs.push_back({x0, x1, kind});
    };
    for (int x = 0; x < w;) {
      const uint32_t a = row[x] >> 24;
      const Kind kind = a == 255 ? Kind::opaque : row[x] == 0 ? Kind::clear : Kind::mixed;
      int end = x + 1;
      while (end < w) {
        const uint32_t b = row[end] >> 24;
        if ((b == 255 ? Kind::opaque : row[end] == 0 ? Kind::clear : Kind::mixed) != kind) break;
        ++end;
      }
      if (kind != Kind::opaque) out.opaque = false;
      add(x, end, kind);
      x = end;
    }
  }
  out.rowStart.push_back(static_cast<int>(out.runs.size()));
  return out;
}

namespace {

void blend(uint32_t* d, const uint32_t* s, int n, uint32_t alpha) {
  if (alpha == 255)
    for (int i = 0; i < n; ++i) pixel::over(d[i], s[i]);
  else
    for (int i = 0; i < n; ++i) pixel::over(d[i], pixel::scale(s[i], alpha));
}

}  // namespace

void DirectPixels::blit(const uint32_t* src, int srcStride, int w, int h, int x, int y, uint32_t alpha,
                        const OpacityRuns* runs) const {
  if (alpha == 0) return;
  eachRow(w, h, x, y, [&](uint32_t* d, int sx, int sy, int n) {
    const uint32_t* s = src + static_cast<std::size_t>(sy) * srcStride;
    if (!runs) {
      blend(d, s + sx, n, alpha);
      return;
    }
    const int end = sx + n;
    for (int i = runs->rowStart[sy]; i < runs->rowStart[sy + 1]; ++i) {
      const OpacityRuns::Run& r = runs->runs[i];
      const int x0 = std::max(r.x0, sx), x1 = std::min(r.x1, end);
      if (x1 <= x0) {
        if (r.x0 >= end) break;
        continue;
      }
      if (r.kind == OpacityRuns::Kind::clear) continue;
      if (r.kind == OpacityRuns::Kind::opaque && alpha == 255)
        std::memcpy(d + (x0 - sx), s + x0, static_cast<std::size_t>(x1 - x0) * 4);
      else
        blend(d + (x0 - sx), s + x0, x1 - x0, alpha);
    }
  });
}

void DirectPixels::mask(const uint8_t* src, int srcStride, int w, int h, int x, int y, uint32_t color) const {
  if (color == 0) return;
  // One pixel at a time: a text's mask is mostly clear, and a clear pixel costs only its test.
  eachRow(w, h, x, y, [&](uint32_t* d, int sx, int sy, int n) {
    const uint8_t* m = src + static_cast<std::size_t>(sy) * srcStride + sx;
    for (int i = 0; i < n; ++i)
      if (m[i]) pixel::over(d[i], m[i] == 255 ? color : pixel::scale(color, m[i]));
  });
}

void DirectPixels::maskByAlpha(const uint32_t* src, int srcStride, int w, int h, int x, int y, uint32_t color) const {
  if (color == 0) return;
  eachRow(w, h, x, y, [&](uint32_t* d, int sx, int sy, int n) {
    const uint32_t* m = src + static_cast<std::size_t>(sy) * srcStride + sx;
    for (int i = 0; i < n; ++i)
      if (const uint32_t a = m[i] >> 24) pixel::over(d[i], a == 255 ? color : pixel::scale(color, a));
  });
}

}  // namespace ui
