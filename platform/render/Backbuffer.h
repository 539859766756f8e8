#pragma once
// A window's persistent picture: a surface at the window's size and scale into which only the
// window's damage is repainted, rectangle by rectangle. A host blits surface() (or just the
// rectangles update() returns).

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/ui/Window.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

namespace render {

class Backbuffer {
 public:
  // The window must outlive the backbuffer (the host owns both).
  explicit Backbuffer(ui::Window& window);
  ~Backbuffer();
  Backbuffer(const Backbuffer&) = delete;
  Backbuffer& operator=(const Backbuffer&) = delete;

  // Lays the window out, repaints its damage (everything after a change of size or scale) and
  // clears it. Returns the rectangles repainted, in window points on whole device pixels; none
  // when nothing changed.
  std::vector<foundation::Rect> update();
  // update() in the steps paintWindows() runs apart. prepare() (main thread) lays the window
  // out, sizes the surface and takes the damage; true when there is something to paint.
  // paintPrepared() paints what prepare() took, touching only this window's views and surface,
  // so the backbuffers of other windows may paint at the same time on other threads.
  // takeRepainted() (main thread) hands over the rectangles the last paint repainted.
  bool prepare();
  void paintPrepared();
  std::vector<foundation::Rect> takeRepainted();
  // The area prepare() took, in square points: what the paint will cost, roughly.
  double pendingArea() const;
  cairo_surface_t* surface() const { return surface_; }
  double scale() const { return scale_; }

  // A window nobody sees (minimised, hidden) keeps no picture: hiding drops the surface, and
  // update() then only lays the window out and forgets its damage. The first update after
  // showing again builds the surface and paints it whole.
  void setShown(bool shown);
  bool isShown() const { return shown_; }
  // The memory the picture holds, with the copy kept under a fill overlay.
  std::size_t bytes() const;
  // The copy of what lies under a fill overlay (ui::View::isFillOverlay), kept from the first
  // change of its colour until it goes: each change then composes the colour over the copy and
  // repaints only what lies above it, and other damage in its area repaints the copy there too.
  // The area kept, in window points (empty when none is).
  foundation::Rect keptUnderArea() const;

 private:
  ui::Window& window_;
  cairo_surface_t* surface_ = nullptr;
  foundation::Size size_;
  double scale_ = 0;
  bool shown_ = true;
  std::vector<foundation::Rect> pending_;  // taken by prepare(), painted by paintPrepared()
  std::vector<foundation::Rect> repainted_;

  struct Under;
  // Sets up the paint of the overlay's area from the damage; drops the copy when its overlay can no
  // longer be composed, and turns the fill changes it cannot compose into damage.
  void planUnder(ui::DamageRegion& damage, bool fresh);
  void paintUnder(cairo_t* cr);
  std::unique_ptr<Under> under_;
};

}  // namespace render
