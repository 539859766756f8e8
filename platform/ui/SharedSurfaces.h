#pragma once
// Surfaces that views of several windows draw from: images, text bitmaps, shadow masks. Windows
// may paint at the same time on several threads (render::paintWindows), each into its own
// backbuffer; what they share is handed out referenced, and drawn from through a surface object
// of the thread's own. Internal to ui and render.

#include <mutex>

#include "platform/foundation/Geometry.h"

typedef struct _cairo_surface cairo_surface_t;

namespace ui {
class Image;
}

namespace ui::detail {

// While a scope lives, paints may run on other threads too. Nests; main thread.
class ParallelPaint {
 public:
  explicit ParallelPaint(bool parallel);
  ~ParallelPaint();
  ParallelPaint(const ParallelPaint&) = delete;
  ParallelPaint& operator=(const ParallelPaint&) = delete;

 private:
  bool parallel_;
};
bool paintingInParallel();

// A short lock for the state one view keeps lazily and fills in while it is drawn (a label's
// kept text layout): one window's damage may be painted in bands by several threads at once,
// each drawing the same views. One of a small fixed set, picked by the view's address; hold it
// for that view's state only, never while drawing or taking another.
std::mutex& keptStateMutex(const void* view);

// A source for cairo: s itself (referenced) when one thread paints, else an image surface of
// its own over s's pixels, which keeps s alive. cairo keeps per-object state on a source while
// it composites from it (the pixel image behind it and that image's reference count), which two
// threads must not change at once. The caller destroys the result.
cairo_surface_t* privateSource(cairo_surface_t* s);

// image.surface(forSize), referenced for the caller, who destroys it: it stays valid whatever
// the image's kept renders do meanwhile on other threads.
cairo_surface_t* referencedSurface(const Image& image, foundation::Size forSize);

// Destroys a surface when it goes out of scope.
struct SurfaceRef {
  cairo_surface_t* surface = nullptr;
  explicit SurfaceRef(cairo_surface_t* s) : surface(s) {}
  ~SurfaceRef();
  SurfaceRef(const SurfaceRef&) = delete;
  SurfaceRef& operator=(const SurfaceRef&) = delete;
  cairo_surface_t* get() const { return surface; }
};

}  // namespace ui::detail
