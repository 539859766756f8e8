#pragma once
// A view that draws one image over its bounds as a case asks: content mode, tint and the
// draw's own alpha.

#include <optional>

#include "platform/ui/Image.h"
#include "platform/ui/PaintContext.h"
#include "platform/ui/View.h"

namespace render::testing {

class PictureView : public ui::View {
 public:
  PictureView(Passkey key, ui::ImagePtr image) : View(key), image(std::move(image)) {}
  void draw(ui::PaintContext& ctx, foundation::Rect) const override {
    ctx.drawImage(*image, bounds(), mode, tint, imageAlpha);
  }
  ui::ImagePtr image;
  ui::ContentMode mode = ui::ContentMode::scaleToFill;
  std::optional<ui::Color> tint;
  double imageAlpha = 1;
};

}  // namespace render::testing
