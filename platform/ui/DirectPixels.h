#pragma once
// Device pixels of an ARGB32 backbuffer that drawing may write straight into, where the clip is
// whole-pixel rectangles: pictures copied one for one and one-colour masks go in without
// cairo's per-call clip, path and pattern set-up, which costs more than the pixels at the sizes
// views draw. The arithmetic is the compositor's, so a pixel comes out as cairo would make it.
// The painter hands one to a view's PaintContext when its target allows.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ui {

struct Color;

struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  PixelRect intersection(const PixelRect& o) const;
};

namespace pixel {

// x * a / 255 on the four channels at once, rounded as the compositor rounds; with a half of
// 0x7F, as it rounds an opaque fill's edge (a shade below half rounds down).
inline uint32_t scale(uint32_t x, uint32_t a, uint32_t half = 0x80) {
  uint32_t rb = (x & 0x00FF00FFu) * a + half * 0x00010001u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  uint32_t ag = ((x >> 8) & 0x00FF00FFu) * a + half * 0x00010001u;
  ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  return rb | ag;
}

// A premultiplied source over d.
inline void over(uint32_t& d, uint32_t s) {
  const uint32_t sa = s >> 24;
  if (sa == 255)
    d = s;
  else if (s != 0)
    d = s + scale(d, 255 - sa);
}

// A premultiplied source over n pixels from d, four at a time.
void overSpan(uint32_t* d, int n, uint32_t s);

// A colour component or alpha (0...1) as cairo hands it to the compositor: through 16 bits.
uint32_t compositorByte(double v);
// c times alpha, premultiplied, in the compositor's bytes.
uint32_t compositorColor(const Color& c, double alpha);

}  // namespace pixel

// Where each row of a picture is opaque, clear or a mix, found once per picture: opaque
// stretches are copied and clear ones skipped, so a large picture with a transparent edge (a
// table's felt) costs little more than a copy.
struct OpacityRuns {
  enum class Kind : uint8_t { clear, opaque, mixed };
  struct Run {
    int x0, x1;
    Kind kind;
  };
  std::vector<Run> runs;      // row after row, left to right, covering each row
  std::vector<int> rowStart;  // where each row's runs begin in runs; one more at the end
  bool opaque = true;         // every pixel (short opaque stretches count as mixed runs)

  static OpacityRuns of(const uint32_t* src, int srcStride, int w, int h);
};

struct DirectPixels {
  static constexpr int kMaxClips = 8;
  uint32_t* data = nullptr;  // premultiplied ARGB32; null: nothing may be written directly
  int stride = 0;            // in pixels
  int width = 0, height = 0;
  // Where drawing may land: their union, each apart from the others (no pixel is drawn twice).
  PixelRect clips[kMaxClips];
  int count = 0;
  // Pixels inside the clips that a clip between pixels or a rounded one covers only in part
  // (its edges and corners): whatever reaches one of them is drawn through cairo, which holds
  // that clip.
  static constexpr int kMaxPartial = 12;
  PixelRect partial[kMaxPartial];
  int partialCount = 0;

  // The same pixels, clipped further to r.
  DirectPixels within(const PixelRect& r) const;
  // Clipped further to the rectangle from (x0, y0) to (x1, y1) in device pixels, its masked
  // corners rounded by radius: the pixels it covers in part become partial. No data when there
  // would be more partial areas than kept.
  DirectPixels withinPartly(double x0, double y0, double x1, double y1, double radius = 0, bool topLeft = false,
                            bool topRight = false, bool bottomLeft = false, bool bottomRight = false) const;
  // Whether a picture of w x h pixels at (x, y), bytesPerPixel each, has anything but clear
  // pixels where the clips leave pixels out in part.
  bool reachesPartial(const unsigned char* src, int srcStride, int bytesPerPixel, int w, int h, int x, int y) const;

  // A premultiplied ARGB32 picture with its top left at (x, y), over, times alpha (a byte).
  // With its runs, opaque stretches at alpha 255 are copied and clear ones skipped.
  void blit(const uint32_t* src, int srcStride, int w, int h, int x, int y, uint32_t alpha,
            const OpacityRuns* runs = nullptr) const;
  // A premultiplied colour through a mask's coverage, over: an A8 mask's bytes, or the alpha
  // of an ARGB32 one.
  void mask(const uint8_t* src, int srcStride, int w, int h, int x, int y, uint32_t color) const;
  void maskByAlpha(const uint32_t* src, int srcStride, int w, int h, int x, int y, uint32_t color) const;

 private:
  template <typename Row>
  void eachRow(int w, int h, int x, int y, Row&& row) const;
};

namespace detail {
// Pictures and texts written directly so far in this process (for tests).
std::size_t directDrawCount();
}  // namespace detail

}  // namespace ui
