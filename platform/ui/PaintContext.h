#pragma once
// What a view's draw() paints with: a cairo context already translated, clipped and faded to
// the view, with helpers for the shapes, text and images views draw. When the painter has the
// target's pixels to hand (DirectPixels), pictures and one-colour text that land on whole device
// pixels are written straight into them.

#include "platform/foundation/Geometry.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/View.h"

typedef struct _cairo cairo_t;

namespace ui {

struct DirectPixels;

class PaintContext {
 public:
  // direct: the target's pixels and the clip as whole-pixel rectangles, matching cr's clip;
  // it must outlive the context.
  explicit PaintContext(cairo_t* cr, const DirectPixels* direct = nullptr) : cr_(cr), direct_(direct) {}
  // The same, where the painter leaves saving cr's state, and clipping it to the device pixels
  // from (x0, y0) to (x1, y1) (none when empty), to the first drawing that goes through cairo:
  // what is written directly costs no cairo state at all. direct already lies within the clip.
  struct Deferred {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  PaintContext(cairo_t* cr, const DirectPixels* direct, Deferred clip)
      : cr_(cr), direct_(direct), deferred_(clip), pending_(true) {}
  ~PaintContext();
  PaintContext(const PaintContext&) = delete;
  PaintContext& operator=(const PaintContext&) = delete;
  // Whoever draws with cairo directly may change its clip or transform: from then on this
  // context draws through cairo too.
  cairo_t* cairo() const {
    direct_ = nullptr;
    return cr();
  }
  // Appends a rectangle with the masked corners rounded to the current path (for fills and clips).
  static void addRoundedRectPath(cairo_t* cr, const foundation::Rect& r, double radius,
                                 CornerMask corners = CornerMask::all());

  void fillRect(const foundation::Rect& r, Color c);
  void fillRoundedRect(const foundation::Rect& r, double radius, Color c, CornerMask corners = CornerMask::all());
  void strokeRoundedRect(const foundation::Rect& r, double radius, double width, Color c);
  void fillEllipse(const foundation::Rect& r, Color c);
  void strokeEllipse(const foundation::Rect& r, double width, Color c);
  void strokeLine(foundation::Point a, foundation::Point b, double width, Color c);
  void strokeArc(foundation::Point center, double radius, double startAngle, double endAngle, double width, Color c);
  // Text at the layout's origin; colour from the layout's style and runs.
  void drawText(const TextLayout& layout, foundation::Point origin);
  // An image fitted into r by the content mode; a template image is filled with tint. A
  // resizable image filling r stretches between its caps only.
  void drawImage(const Image& image, const foundation::Rect& r, ContentMode mode = ContentMode::scaleToFill,
                 std::optional<Color> tint = std::nullopt, double alpha = 1.0);

 private:
  void drawResizableImage(const Image& image, const foundation::Rect& r, double alpha);
  // cr with the deferred state saved and clipped, on first use.
  cairo_t* cr() const {
    if (pending_) applyDeferred();
    return cr_;
  }
  void applyDeferred() const;
  cairo_t* cr_;
  mutable const DirectPixels* direct_;
  Deferred deferred_;
  mutable bool pending_ = false, saved_ = false;
};

}  // namespace ui
