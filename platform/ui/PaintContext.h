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
  // Whoever draws with cairo directly may change its clip or transform: from then on this
  // context draws through cairo too.
  cairo_t* cairo() const {
    direct_ = nullptr;
    return cr_;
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
  cairo_t* cr_;
  mutable const DirectPixels* direct_;
};

}  // namespace ui
