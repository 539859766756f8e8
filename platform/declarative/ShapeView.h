#pragma once
// The view of a shape node: fills and strokes its outline in its bounds. Trimming applies to
// the stroke of circles and ellipses (rings of progress); other outlines draw whole.

#include <optional>
#include <vector>

#include "platform/declarative/Node.h"
#include "platform/ui/View.h"

namespace declarative {

struct ShapeStyle {
  ShapeSpec shape;
  std::optional<ui::Color> fill;
  std::optional<ui::Color> stroke;
  double lineWidth = 1;
  LineCap lineCap = LineCap::butt;
  LineJoin lineJoin = LineJoin::miter;
  double miterLimit = 10;
  std::vector<double> dash;
  double dashPhase = 0;
  double trimFrom = 0, trimTo = 1;
  friend bool operator==(const ShapeStyle&, const ShapeStyle&) = default;
};

class ShapeView : public ui::View {
 public:
  using ui::View::View;
  std::string typeName() const override { return "ShapeView"; }
  const ShapeStyle& style() const { return style_; }
  void setStyle(const ShapeStyle& style);
  void draw(ui::PaintContext& ctx, Rect dirty) const override;

 protected:
  std::string describeState() const override;

 private:
  ShapeStyle style_;
};

}  // namespace declarative
