#pragma once
// The view layer's image view: a platform image view with the chained setters, showing the
// whole image fitted into its bounds unless told otherwise.

#include <string>

#include "platform/ui/ImageView.h"
#include "platform/viewlayer/ViewChain.h"

namespace viewlayer {

class PokerImageView : public ui::ImageView, public ViewChain<PokerImageView> {
 public:
  explicit PokerImageView(Passkey key, ui::ImagePtr image = nullptr) : ui::ImageView(key, std::move(image)) {
    setContentMode(ui::ContentMode::scaleAspectFit);
  }
  std::string typeName() const override { return "PokerImageView"; }

  // The resource image of that name (a skin image's name from engine::SkinImages); none when
  // the name is empty or no such image exists (the image loader logs it).
  PokerImageView& imageNamed(const std::string& name);
};

}  // namespace viewlayer
