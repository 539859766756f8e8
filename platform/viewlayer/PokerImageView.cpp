#include "platform/viewlayer/PokerImageView.h"

#include "platform/ui/Image.h"

namespace viewlayer {

PokerImageView& PokerImageView::imageNamed(const std::string& name) {
  setImage(name.empty() ? nullptr : ui::Image::named(name));
  return *this;
}

}  // namespace viewlayer
