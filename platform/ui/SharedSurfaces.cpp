#include "platform/ui/SharedSurfaces.h"

#include <atomic>
#include <cstdint>

#include <cairo.h>

namespace ui::detail {

namespace {

std::atomic<int> parallelPaints{0};

}  // namespace

ParallelPaint::ParallelPaint(bool parallel) : parallel_(parallel) {
  if (parallel_) parallelPaints.fetch_add(1, std::memory_order_relaxed);
}

ParallelPaint::~ParallelPaint() {
  if (parallel_) parallelPaints.fetch_sub(1, std::memory_order_relaxed);
}

bool paintingInParallel() { return parallelPaints.load(std::memory_order_relaxed) > 0; }

std::mutex& keptStateMutex(const void* view) {
  static std::mutex* locks = new std::mutex[64];  // views outlive static destructors
  const auto at = reinterpret_cast<std::uintptr_t>(view);
  return locks[(at >> 4 ^ at >> 10) % 64];
}

cairo_surface_t* privateSource(cairo_surface_t* s) {
  if (!s) return nullptr;
  if (!paintingInParallel() || cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE) return cairo_surface_reference(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  if (!data) return cairo_surface_reference(s);
  cairo_surface_t* own =
      cairo_image_surface_create_for_data(data, cairo_image_surface_get_format(s), cairo_image_surface_get_width(s),
                                          cairo_image_surface_get_height(s), cairo_image_surface_get_stride(s));
  static const cairo_user_data_key_t kKeeps{};
  cairo_surface_t* kept = cairo_surface_reference(s);
  if (cairo_surface_status(own) != CAIRO_STATUS_SUCCESS || cairo_surface_set_user_data(own, &kKeeps, kept, [](void* k) {
                                                             cairo_surface_destroy(static_cast<cairo_surface_t*>(k));
                                                           }) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(own);
    return kept;  // as it is: still a source, only not a private one
  }
  return own;
}

SurfaceRef::~SurfaceRef() {
  if (surface) cairo_surface_destroy(surface);
}

}  // namespace ui::detail
