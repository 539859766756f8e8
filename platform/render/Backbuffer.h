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

  // One window's damage painted by several threads at once (main thread around them).
  // cutBands(n) (after prepare()) cuts what prepare() took into up to n bands: horizontal
  // stripes of whole device pixels, each about the same area; returns how many it made (none
  // when there is nothing to paint). paintBand(i) paints band i, each band through a surface
  // object of its own over the shared pixels, so the bands touch disjoint pixels and no shared
  // cairo state: all bands may paint at the same time. The view tree is read from all of them.
  // finishBands() (main thread, after every band) hands the whole damage to takeRepainted().
  std::size_t cutBands(std::size_t n);
  double bandArea(std::size_t i) const;
  const std::vector<foundation::Rect>& band(std::size_t i) const { return bands_[i]; }
  void paintBand(std::size_t i);
  void finishBands();
  ui::Window& window() const { return window_; }
  cairo_surface_t* surface() const { return surface_; }
  double scale() const { return scale_; }
  // Every pixel of the picture is opaque (each paint since the surface was made covered what it
  // repainted): a host may copy it as it is, with nothing under it.
  bool isOpaque() const { return opaque_; }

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
  // After a paint of pending_ (main thread, or the thread that painted it all): whether the
  // picture is opaque, which a paint of the whole window settles anew.
  void notePainted();

  ui::Window& window_;
  cairo_surface_t* surface_ = nullptr;
  foundation::Size size_;
  double scale_ = 0;
  bool shown_ = true;
  bool opaque_ = false;
  std::vector<foundation::Rect> pending_;             // taken by prepare(), painted by paintPrepared()
  std::vector<std::vector<foundation::Rect>> bands_;  // pending_ cut by cutBands()
  std::vector<foundation::Rect> repainted_;

  struct Under;
  // Sets up the paint of the overlay's area from the damage; drops the copy when its overlay can no
  // longer be composed, and turns the fill changes it cannot compose into damage.
  void planUnder(ui::DamageRegion& damage, bool fresh);
  void paintUnder(cairo_t* cr);
  std::unique_ptr<Under> under_;
};

}  // namespace render
