#pragma once
// The round avatar of a seat: the player's picture with a ring picture drawn over it, each 2
// points inside the circle. Sized by its owner.

#include <memory>
#include <string>

#include "ui/platform/ViewLayer.h"

namespace app {

class PlayerCircle : public BaseView {
 public:
  static constexpr double kInset = 2;
  static constexpr double kAvatarCornerRadius = 22;

  using BaseView::BaseView;
  std::string typeName() const override { return "PlayerCircle"; }

  std::shared_ptr<ui::ImageView> imageView = ui::View::make<ui::ImageView>();
  std::shared_ptr<ui::ImageView> bgImageView = ui::View::make<ui::ImageView>();

  const ui::ImagePtr& image() const { return image_; }
  // Shows the avatar, on the accent colour when there is one, on clear when none.
  void setImage(ui::ImagePtr image);
  const ui::ImagePtr& bgImage() const { return bgImage_; }
  void setBgImage(ui::ImagePtr image);

  void setupView() override;
  void layoutSubviews() override;

 private:
  ui::ImagePtr image_, bgImage_;
};

}  // namespace app
