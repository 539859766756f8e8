#include "ui/SlidingMessage.h"

#include <memory>

#include "ui/platform/Design.h"
#include "ui/platform/ViewLayer.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/Animation.h"

namespace app {

using foundation::AffineTransform;

namespace {

// Its own left edge moved to x in the host's space; the banner is placed by constraints, so the
// slide is a translation from where they put it.
AffineTransform leftEdgeAt(const ui::View& banner, double x, double dy) {
  const double placedLeft = banner.center().x - banner.bounds().width() / 2;
  return AffineTransform::translation(x - placedLeft, dy);
}

void setDim(ui::View& overlay, int step) {
  overlay.setBackgroundColor(ui::Color::black().withAlpha(kSlidingMessageDim * step / kSlidingMessageDimSteps));
}

// The dim from step `from` to step `to`, one step every slide / steps seconds, the first now.
void stepDim(const std::weak_ptr<ui::View>& weakOverlay, int from, int to) {
  const int direction = to > from ? 1 : -1;
  for (int k = 0; k < kSlidingMessageDimSteps; ++k) {
    const int step = from + direction * (k + 1);
    if (k == 0) {
      if (auto overlay = weakOverlay.lock()) setDim(*overlay, step);
      continue;
    }
    runloop::RunLoop::main().asyncAfter(kSlidingMessageSlideDuration * k / kSlidingMessageDimSteps,
                                        [weakOverlay, step] {
                                          if (auto overlay = weakOverlay.lock()) setDim(*overlay, step);
                                        });
  }
}

}  // namespace

std::weak_ptr<ui::View> showSlidingMessage(ui::View& host, const std::string& message, double duration, int row) {
  auto overlay = ui::View::make<BaseView>();
  overlay->setUserInteractionEnabled(false);  // the screen under it stays usable
  overlay->setAccessibilityIdentifier(kSlidingMessageId);
  overlay->setIsFillOverlay(true);  // its dim steps are composed over what lies under it

  auto banner = ui::View::make<PaddedLabel>(foundation::EdgeInsets{8, 14, 8, 14}, false);
  banner->font(AppFont::customFont(kSlidingMessageTextSize))
      .lines(0)
      .color(ui::Color::white())
      .alignment(ui::TextAlignment::center)
      .string(message);
  banner->setBackgroundColor(ui::Color::black().withAlpha(kSlidingMessageBannerAlpha));
  cornerRadiusIfApplicable(*banner, kSlidingMessageCornerRadius);
  overlay->addSubview(banner);
  banner->makeConstraints([](layout::ConstraintMaker& make) {
    make.centerX.equalToSuperview();
    make.width.lessThanOrEqualToSuperview().offset(-2 * kSlidingMessageSideInset);
    make.centerY.equalToSuperview().multipliedBy(kSlidingMessageHeightFactor);
  });

  banner->setAlpha(0);
  host.addSubview(overlay);
  overlay->fillBackground(0);
  host.layoutIfNeeded();

  const double width = host.bounds().width();
  const double dy = row * (banner->bounds().height() + kSlidingMessageRowGap);
  ui::performWithoutAnimation([&] { banner->setTransform(leftEdgeAt(*banner, width, dy)); });

  std::weak_ptr<ui::View> weakOverlay = overlay;
  std::weak_ptr<ui::View> weakBanner = banner;
  stepDim(weakOverlay, 0, kSlidingMessageDimSteps);
  ui::animate(
      kSlidingMessageSlideDuration,
      [banner, dy] {
        banner->setAlpha(1);
        banner->setTransform(AffineTransform::translation(0, dy));
      },
      [weakOverlay, weakBanner, duration, dy](bool finished) {
        auto overlay = weakOverlay.lock();
        if (!overlay) return;
        if (!finished) {
          overlay->removeFromSuperview();
          return;
        }
        runloop::RunLoop::main().asyncAfter(duration, [weakOverlay, weakBanner, dy] {
          auto overlay = weakOverlay.lock();
          auto banner = weakBanner.lock();
          auto* host = overlay ? overlay->superview() : nullptr;
          if (!host || !banner) return;
          const double width = host->bounds().width();
          stepDim(weakOverlay, kSlidingMessageDimSteps, 0);
          ui::animate(
              kSlidingMessageSlideDuration, 0, ui::AnimationOptions{ui::AnimationCurve::easeOut},
              [banner, width, dy] {
                banner->setAlpha(0);
                banner->setTransform(leftEdgeAt(*banner, -width, dy));
              },
              [weakOverlay](bool) {
                if (auto o = weakOverlay.lock()) o->removeFromSuperview();
              });
        });
      });
  return overlay;
}

}  // namespace app
