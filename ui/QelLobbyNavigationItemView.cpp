#include "ui/QelLobbyNavigationItemView.h"

#include "platform/foundation/Log.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/viewlayer/Animations.h"
#include "ui/CustomImage.h"
#include "ui/platform/Design.h"

namespace app {

QelLobbyNavigationItemView::~QelLobbyNavigationItemView() { foundation::logDebug("lobby", "Deinit."); }

void QelLobbyNavigationItemView::setupView() {
  setBackgroundColor(ui::Color::clear());
  // One line: under the icon in the lobby's 80-point strip there is room for no second one.
  nameLabel->font(AppFont::customFont(13)).alignment(ui::TextAlignment::center).lines(1);
  addSubview(containerView);
  containerView->makeConstraints([&](layout::ConstraintMaker& make) { make.edges.equalToSuperview(); });

  selectedLine->setImage(ui::Image::named("lobby_marker"));
  selectedLine->setContentMode(ui::ContentMode::scaleToFill);
  addSubview(selectedLine);
  selectedLine->makeConstraints([&](layout::ConstraintMaker& make) {
    make.left.right.bottom.equalToSuperview();
    make.height.equalTo(kMarkerHeight);
  });

  imageView->setContentMode(ui::ContentMode::scaleAspectFit);
  imageView->makeConstraints([&](layout::ConstraintMaker& make) {
    make.width.equalTo(kIconSize);
    make.height.equalTo(kIconSize);
  });
  stack_->setAxis(layout::Axis::vertical);
  stack_->setSpacing(4);
  stack_->setAlignment(ui::StackAlignment::center);
  stack_->addArrangedSubview(imageView);
  stack_->addArrangedSubview(nameLabel);
  containerView->addSubview(stack_);
  stack_->makeConstraints([&](layout::ConstraintMaker& make) {
    make.center.equalTo(containerView);
    make.left.greaterThanOrEqualTo(containerView->leftAnchor()).offset(2);
    make.right.lessThanOrEqualTo(containerView->rightAnchor()).offset(-2);
    make.height.lessThanOrEqualTo(containerView->heightAnchor()).offset(-4);
    // As wide as the tab allows, so that a caption is cut only when the tab is narrow.
    make.left.equalTo(containerView->leftAnchor()).offset(2).priority(250);
    make.right.equalTo(containerView->rightAnchor()).offset(-2).priority(250);
  });
  nameLabel->makeConstraints([&](layout::ConstraintMaker& make) { make.width.equalTo(stack_->widthAnchor()); });

  imageView->setImage(customImage(item.image + "_inactive"));
  nameLabel->setText(item.title);
  bool was = isSelected;
  isSelected = false;
  updateSelection(was);
}

void QelLobbyNavigationItemView::updateSelection(bool wasSelected) {
  nameLabel->color(isSelected ? ui::Color::white() : ui::Color::gray().withAlpha(0.4));
  selectedLine->setHidden(!isSelected);
  if (isSelected != wasSelected) imageView->setImage(customImage(item.image + (isSelected ? "_active" : "_inactive")));
  if (isSelected && !wasSelected) viewlayer::bounceAnimateTo(*containerView, 0.9);
  setNeedsDisplay();
}

}  // namespace app
