#pragma once
// Paints view trees with cairo. A view is drawn as its layer style (shadow, background,
// gradient), then its own draw(), then its subviews (clipped when it clips to bounds), then
// its border. Only what meets the dirty rectangle is drawn, and nothing outside it is touched.
// One window's views on one thread at a time: windows may paint side by side (paintWindows).

#include <cstddef>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

typedef struct _cairo cairo_t;

namespace render {

class Painter {
 public:
  // cr's user space is the window's points (the caller scales for the device). The dirty
  // rectangle is cleared to transparent first, so a persistent surface can be repainted in
  // place; pass window.bounds() for a whole paint.
  static void paint(ui::Window& window, cairo_t* cr, foundation::Rect dirty);
  // Several rectangles in one walk over the tree: each view is visited once and drawn once,
  // clipped to the rectangles it meets.
  static void paint(ui::Window& window, cairo_t* cr, const std::vector<foundation::Rect>& dirty);
  // One side of a view in the painting order, for composing a fill overlay (ui::View::
  // isFillOverlay) over a copy of what lies under it. below: what is painted before the view,
  // the rectangles cleared first; above: the view's subviews and what is painted after it, over
  // what the rectangles hold. Only for a view whose fillOverlayArea() is not empty.
  enum class Part { below, above };
  static void paintPart(ui::Window& window, cairo_t* cr, const std::vector<foundation::Rect>& dirty,
                        const ui::View& view, Part part);
  // Where the walk paints a fill overlay's colour as one square fill of whole device pixels at
  // scale over what lies under it, in window points: its bounds, cut by clipping ancestors and the
  // window. Empty when it would paint it any other way (a fade, turn or rounded clip on the way,
  // an animated place, a look beyond a plain colour) or when nothing of it shows.
  static foundation::Rect fillOverlayArea(const ui::View& view, double scale);
  // One view and its subtree, with cr's user space as the view's bounds space (its own
  // position and transform are ignored; its alpha is not). dirty is in the same space.
  static void paintView(const ui::View& view, cairo_t* cr, foundation::Rect dirty);

  // Whether painting the window leaves every pixel it repaints opaque: an opaque, square window
  // with nothing moved or faded at its root paints its background under everything else.
  static bool coversWindow(const ui::Window& window);

  // Blurred shadow masks are cached for the process; for tests and benchmarks.
  static std::size_t shadowCacheSize();

  // What the walks did since the last reset, for tests and benchmarks: views entered (drawn or
  // passed through), subtrees skipped because nothing of them meets the dirty area, walks, and
  // backgrounds and borders written straight into the target's pixels.
  struct WalkCounts {
    std::size_t visited = 0, culled = 0, walks = 0, directFills = 0;
  };
  static WalkCounts walkCounts();
  static void resetWalkCounts();
};

}  // namespace render
