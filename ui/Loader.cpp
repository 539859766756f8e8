#include "ui/Loader.h"

#include "ui/platform/Design.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/Animation.h"

namespace app {

using foundation::AffineTransform;

Loader& Loader::shared() {
  static Loader* loader = new Loader();  // lives as long as the program
  return *loader;
}

Loader::Loader()
    : activity(ui::View::make<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::large)),
      bgView(ui::View::make<ui::View>()) {
  activity->setColor(design::Colors::accentText());
  bgView->setBackgroundColor(design::Colors::secondaryBackgroundColor().withAlpha(kBoxAlpha));
  bgView->setCornerRadius(kCornerRadius);
  bgView->setClipsToBounds(true);
  bgView->addSubview(activity);
  activity->makeConstraints([](layout::ConstraintMaker& make) {
    make.center.equalToSuperview();
    make.size.equalTo(foundation::Size{kSpinnerSize, kSpinnerSize});
  });
  activity->startAnimating();
}

void Loader::show(ui::View& view) {
  if (isShown_) return;
  isShown_ = true;
  activity->startAnimating();
  view.addSubview(bgView);
  bgView->setAlpha(0);
  bgView->setFrame({0, 0, kBoxSize, kBoxSize});
  // The middle of the view's own bounds: its centre in its superview would put the box off
  // the middle of any view that does not sit at its superview's origin.
  const auto b = view.bounds();
  bgView->setCenter({b.midX(), b.midY()});
  bgView->setTransform(AffineTransform::scale(kStartScale, kStartScale));
  auto box = bgView;
  ui::animate(kDuration, [box] {
    box->setAlpha(1);
    box->setTransform(AffineTransform::identity());
  });
}

void Loader::hide() {
  auto box = bgView;
  ui::animate(
      kDuration,
      [box] {
        box->setAlpha(0);
        box->setTransform(AffineTransform::scale(kStartScale, kStartScale));
      },
      [this](bool) {
        isShown_ = false;
        activity->stopAnimating();
        bgView->setTransform(AffineTransform::identity());
        bgView->removeFromSuperview();
      });
}

void Loader::reset() {
  ui::removeAllAnimations(*bgView);
  isShown_ = false;
  activity->stopAnimating();
  bgView->setTransform(AffineTransform::identity());
  bgView->removeFromSuperview();
}

}  // namespace app
