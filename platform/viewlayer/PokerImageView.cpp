#include "platform/viewlayer/PokerImageView.h"

#include "platform/ui/Image.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace viewlayer {

PokerImageView::PokerImageView(Passkey key, ui::ImagePtr image) : ui::ImageView(key, std::move(image)) {
  setContentMode(ui::ContentMode::scaleAspectFit);
}

PokerImageView::~PokerImageView() = default;

PokerImageView& PokerImageView::imageNamed(const std::string& name) {
  setImage(name.empty() ? nullptr : ui::Image::named(name));
  return *this;
}

void PokerImageView::makeTappableForAction() {
  setUserInteractionEnabled(true);
  if (tap_) return;
  auto weak = weakSelf<PokerImageView>();
  tap_ = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
    if (auto self = weak.lock())
      if (self->tapAction) self->tapAction();
  });
  addGestureRecognizer(tap_);
}

}  // namespace viewlayer
