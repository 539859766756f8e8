#pragma once
// The view layer's image view: a platform image view with the chained setters, showing the
// whole image fitted into its bounds unless told otherwise; it can be made tappable for an action.

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/viewlayer/ViewChain.h"

namespace ui {
class TapGestureRecognizer;
}

namespace viewlayer {

class PokerImageView : public ui::ImageView, public ViewChain<PokerImageView> {
 public:
  explicit PokerImageView(Passkey key, ui::ImagePtr image = nullptr);
  ~PokerImageView() override;
  std::string typeName() const override { return "PokerImageView"; }

  // The resource image of that name (a skin image's name from engine::SkinImages); none when
  // the name is empty or no such image exists (the image loader logs it).
  PokerImageView& imageNamed(const std::string& name);

  // Takes touches and runs tapAction on each tap (once, however often it is called).
  void makeTappableForAction();
  std::function<void()> tapAction;

 private:
  std::shared_ptr<ui::TapGestureRecognizer> tap_;
};

}  // namespace viewlayer
