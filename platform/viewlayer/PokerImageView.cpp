#include "platform/viewlayer/PokerImageView.h"

#include "platform/ui/TapGestureRecognizer.h"

namespace viewlayer {

PokerImageView::PokerImageView(Passkey key, ui::ImagePtr image) : ui::ImageView(key, std::move(image)) {}

PokerImageView::~PokerImageView() = default;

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
