#pragma once
// The view layer's image view: a platform image view with the chained setters, showing the
// whole image fitted into its bounds unless told otherwise; it can be made tappable for an action.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

  // Plays the pictures in turn, one cycle every `cycleSeconds` on the run loop's clock, in
  // place of the image; an empty list stops. Only a painted view moves on: a hidden one costs
  // nothing.
  void setAnimationImages(std::vector<ui::ImagePtr> frames, double cycleSeconds);
  const std::vector<ui::ImagePtr>& animationImages() const { return frames_; }
  // The frame the clock stands at now; 0 without frames.
  std::size_t currentAnimationFrame() const;

  void draw(ui::PaintContext& ctx, ui::Rect dirty) const override;

 private:
  std::shared_ptr<ui::TapGestureRecognizer> tap_;
  std::vector<ui::ImagePtr> frames_;
  double cycleSeconds_ = 1;
  double startedAt_ = 0;
  // Set by whichever draw schedules the next frame: the bands of one window may draw this view
  // on several threads at once.
  mutable std::atomic<bool> nextFrameScheduled_{false};
};

}  // namespace viewlayer
