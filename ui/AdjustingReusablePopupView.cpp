#include "ui/AdjustingReusablePopupView.h"

#include "ui/BackdropTap.h"

#include "platform/foundation/Log.h"
#include "platform/layout/LayoutGuide.h"
#include "platform/ui/Animation.h"

namespace app {

using foundation::AffineTransform;

AdjustingReusablePopupView::AdjustingReusablePopupView(Passkey key, bool isGlass, std::shared_ptr<ui::View> host)
    : BaseView(key), glass(isGlass), superView(std::move(host)) {}

void AdjustingReusablePopupView::setupView() {
  BaseView::setupView();
  auto& container = containerView();
  addSubview(container);
  container->makeConstraints([this](layout::ConstraintMaker& make) { setupConstraints(make); });
  updateActiveConstraints();
  setupTapGesture();
}

const std::shared_ptr<ui::View>& AdjustingReusablePopupView::containerView() {
  if (!container_) {
    if (glass) {
      auto glassy = ui::View::make<GlassyView>();
      glassy->setCornerRadius(kGlassCornerRadius);
      container_ = glassy;
    } else {
      container_ = ui::View::make<PopupBackgroundView>();
    }
  }
  return container_;
}

void AdjustingReusablePopupView::setupConstraints(layout::ConstraintMaker& make) {
  iPadPortraitConstraints = {make.width.equalTo(kWidth).constraint()};
  iPhonePortraitConstraints = {make.width.equalToSuperview().offset(-2 * kPhoneSideInset).constraint()};
  landscapeConstraints = {make.width.equalTo(kWidth).constraint()};
  make.height.lessThanOrEqualToSuperview().offset(-2 * kVerticalInset);
  make.centerX.equalToSuperview();
  make.bottom.equalTo(layout::Anchor{&safeAreaLayoutGuide(), layout::Attribute::bottom}).offset(-kBottomSpacing);
}

void AdjustingReusablePopupView::updateActiveConstraints() {
  // Each constraint is set once to where it ends up, so a layout pass that finds the landscape
  // set already active changes nothing and asks for no new solve.
  auto inLandscape = [this](const layout::LayoutConstraint* c) {
    for (const auto& l : landscapeConstraints)
      if (l.get() == c) return true;
    return false;
  };
  for (const Constraints* list : {&iPadPortraitConstraints, &iPhonePortraitConstraints, &landscapeConstraints}) {
    for (const auto& c : *list) {
      if (!c) continue;
      const bool active = inLandscape(c.get());
      if (c->isActive() != active) c->setActive(active);
    }
  }
}

void AdjustingReusablePopupView::layoutSubviews() {
  BaseView::layoutSubviews();
  updateActiveConstraints();
}

void AdjustingReusablePopupView::setupTapGesture() {
  auto weak = weakSelf<AdjustingReusablePopupView>();
  installBackdropTap(
      *this, tapGesture, tapBackgroundEnabled,
      [weak] {
        if (auto self = weak.lock()) self->tappedBackground();
      },
      weakSelf<ui::GestureRecognizerDelegate>());
}

bool AdjustingReusablePopupView::gestureRecognizerShouldReceive(ui::GestureRecognizer&, const ui::Touch& touch) {
  return touchIsOutside(*containerView(), touch);
}

void AdjustingReusablePopupView::tappedBackground() { dismissOnBackgroundTap(); }

void AdjustingReusablePopupView::show() {
  if (isShowing_) return;
  auto host = superView.lock();
  if (!host) {
    foundation::logWarning("popup", "{} shown after its host went; nothing to show it in", typeName());
    return;
  }
  isShowing_ = true;
  setBackgroundColor(ui::Color::black().withAlpha(kBackdropAlpha));
  host->addSubview(shared_from_this());
  fillBackground(0);
  setAlpha(0);

  auto& container = containerView();
  container->setAlpha(0);
  container->setTransform(AffineTransform::scale(kStartScale, kStartScale));
  auto weak = weakSelf<AdjustingReusablePopupView>();
  animateChanges([weak] {
    auto self = weak.lock();
    if (!self) return;
    self->containerView()->setTransform(AffineTransform::identity());
    self->containerView()->setAlpha(1);
    self->setAlpha(1);
  });
  if (onShow) onShow();
}

void AdjustingReusablePopupView::hide() {
  // A second hide while the first runs would end the popup twice.
  if (!isShowing_ || isHiding_) return;
  isHiding_ = true;
  auto weak = weakSelf<AdjustingReusablePopupView>();
  ui::animate(
      kHideDuration,
      [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->setAlpha(0);
        self->containerView()->setAlpha(0);
        self->containerView()->setTransform(AffineTransform::scale(kStartScale, kStartScale));
      },
      [weak](bool) {
        auto self = weak.lock();
        if (!self) return;
        if (self->onHide) self->onHide();
        self->isShowing_ = false;
        self->isHiding_ = false;
        // The container keeps its 90 % until the next show starts it there anyway.
        self->removeConstraints();
        self->removeFromSuperview();
      });
}

void AdjustingReusablePopupView::dismissOnBackgroundTap() { hide(); }

}  // namespace app
