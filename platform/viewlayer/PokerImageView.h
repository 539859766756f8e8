#pragma once
// The view layer's image view: an image view that can be made tappable for an action.

#include <functional>
#include <memory>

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

  // Takes touches and runs tapAction on each tap (once, however often it is called).
  void makeTappableForAction();
  std::function<void()> tapAction;

 private:
  std::shared_ptr<ui::TapGestureRecognizer> tap_;
};

}  // namespace viewlayer
