#include "ui/ReusablePopupView.h"

#include "ui/BackdropTap.h"

#include <cmath>
#include <cstdio>

#include <fmt/format.h>

#include "platform/foundation/Log.h"
#include "platform/layout/Anchor.h"
#include "platform/layout/LayoutConstraint.h"
#include "platform/layout/LayoutGuide.h"
#include "platform/ui/Animation.h"

namespace app {

using foundation::AffineTransform;

namespace {

// Numbers as the debug line has always shown them: whole values keep one decimal.
std::string number(double v) {
  if (std::isfinite(v) && v == std::floor(v)) return fmt::format("{:.1f}", v);
  return fmt::format("{}", v);
}

}  // namespace

std::string ReusablePopupView::ContainerSide::description() const {
  switch (kind_) {
    case Kind::fixed:
      return "fixed(" + number(value_) + ")";
    case Kind::proportional:
      return "proportional(" + number(value_) + ")";
    case Kind::intrinsic:
      return "intrinsic";
  }
  return {};
}

ReusablePopupView::ReusablePopupView(Passkey key, bool isGlass, std::shared_ptr<ui::View> host)
    : BaseView(key), glass(isGlass), superView(std::move(host)) {}

void ReusablePopupView::setupView() {
  BaseView::setupView();
  addSubview(containerView());
  setupTapGesture();
}

const std::shared_ptr<ui::View>& ReusablePopupView::containerView() {
  if (!container_) {
    if (glass) {
      auto glassy = ui::View::make<GlassyView>();
      glassy->setCornerRadius(kGlassCornerRadius);
      container_ = glassy;
    } else {
      container_ = ui::View::make<PopupBackgroundView>();
    }
    // The content is constrained within the container alone: it is solved, and measured for
    // an intrinsic height, as a system of its own.
    container_->setIsLayoutRoot(true);
  }
  return container_;
}

void ReusablePopupView::setupTapGesture() {
  auto weak = weakSelf<ReusablePopupView>();
  installBackdropTap(
      *this, tapGesture, tapBackgroundEnabled,
      [weak] {
        if (auto self = weak.lock()) self->tappedBackground();
      },
      weakSelf<ui::GestureRecognizerDelegate>());
}

bool ReusablePopupView::gestureRecognizerShouldReceive(ui::GestureRecognizer&, const ui::Touch& touch) {
  return touchIsOutside(*containerView(), touch);
}

void ReusablePopupView::tappedBackground() { hide(); }

ui::Size ReusablePopupView::calculatedSize() {
  ui::View* host = superview();
  if (!host) return {0, 0};
  const ui::Size hostSize = host->frame().size;
  auto& container = containerView();

  // The content decides the intrinsic axes, free of the size the container was given last.
  auto fitting = [&](double width) {
    auto made = container->madeConstraints();
    for (auto& c : made) c->setActive(false);
    std::shared_ptr<layout::LayoutConstraint> widthHold;
    if (width > 0) {
      widthHold = layout::Anchor{container.get(), layout::Attribute::width}.constraintEqualToConstant(width);
      widthHold->setActive(true);
    }
    ui::Size s = container->systemLayoutSizeFitting({width, 0});
    if (widthHold) widthHold->setActive(false);
    for (auto& c : made) c->setActive(true);
    return s;
  };

  double width = 0;
  switch (containerSize_.width.kind()) {
    case ContainerSide::Kind::fixed:
      width = containerSize_.width.value();
      break;
    case ContainerSide::Kind::proportional:
      width = hostSize.width * containerSize_.width.value();
      break;
    case ContainerSide::Kind::intrinsic:
      width = fitting(0).width;
      break;
  }
  double height = 0;
  switch (containerSize_.height.kind()) {
    case ContainerSide::Kind::fixed:
      height = containerSize_.height.value();
      break;
    case ContainerSide::Kind::proportional:
      height = hostSize.height * containerSize_.height.value();
      break;
    case ContainerSide::Kind::intrinsic:
      height = fitting(width).height;
      break;
  }
  std::printf("Updating sizes: %s, from type: %s\n", number(height).c_str(),
              containerSize_.height.description().c_str());
  return {width, height};
}

void ReusablePopupView::setContainerSize(ContainerSize size) {
  containerSize_ = size;
  if (superview()) applyContainerLayout();
}

void ReusablePopupView::applyContainerLayout() {
  ui::Size size = calculatedSize();
  // A proportional axis is held as a fraction of the host, so it stays right through resizes
  // that come before the host has its new frame.
  auto axis = [&](const ContainerSide& side, layout::Attribute attribute, double points) {
    Stick s(attribute);
    if (side.kind() == ContainerSide::Kind::proportional) return s.toSuperview().multipliedBy(side.value());
    return s.to(points);
  };
  layout::Anchor safeBottom{&safeAreaLayoutGuide(), layout::Attribute::bottom};
  stickConstraints(*containerView(),
                   {Stick::centerX().toSuperview(), Stick::bottom().to(safeBottom).offset(-kBottomSpacing),
                    axis(containerSize_.width, layout::Attribute::width, size.width),
                    axis(containerSize_.height, layout::Attribute::height, size.height)});
}

AffineTransform ReusablePopupView::offscreenTransform() {
  double h = containerView()->frame().height();
  double b = safeAreaInsets().bottom;
  // Scaled first, so the drop is in the scaled space.
  return AffineTransform::scale(kStartScale, kStartScale).translatedBy(0, h + b + kBottomSpacing);
}

void ReusablePopupView::show() {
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
  applyContainerLayout();
  // Settled now, so the start transform drops the container by its real height and inset.
  host->layoutIfNeeded();

  auto& container = containerView();
  container->setAlpha(0);
  container->setTransform(offscreenTransform());
  container->setCenter({host->bounds().width() / 2, container->center().y});

  auto weak = weakSelf<ReusablePopupView>();
  animateChanges([weak] {
    auto self = weak.lock();
    if (!self) return;
    self->containerView()->setTransform(AffineTransform::identity());
    self->containerView()->setAlpha(1);
    self->setAlpha(1);
  });
  if (onShow) onShow();
}

void ReusablePopupView::hide() {
  // A second hide while the first runs would end the popup twice.
  if (!isShowing_ || isHiding_) return;
  isHiding_ = true;
  auto weak = weakSelf<ReusablePopupView>();
  animateChanges(
      [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->setAlpha(0);
        self->containerView()->setTransform(self->offscreenTransform());
        self->containerView()->setAlpha(0);
      },
      [weak](bool) {
        auto self = weak.lock();
        if (!self) return;
        if (self->onHide) self->onHide();
        self->isShowing_ = false;
        self->isHiding_ = false;
        self->containerView()->setTransform(AffineTransform::identity());
        self->removeConstraints();
        self->removeFromSuperview();
      });
}

void ReusablePopupView::handleOrientationChange() {
  if (superview()) applyContainerLayout();
}

}  // namespace app
