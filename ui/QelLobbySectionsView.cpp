#include "ui/QelLobbySectionsView.h"

#include "platform/foundation/Log.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/layout/LayoutGuide.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "ui/HoverHighlight.h"
#include "ui/platform/Design.h"
#include "ui/platform/Engine.h"

namespace app {

QelLobbySectionsView::~QelLobbySectionsView() { foundation::logDebug("lobby", "Deinit."); }

void QelLobbySectionsView::setupView() {
  setBackgroundColor(engine::Skin::shared().skinID == 242 ? design::Colors::secondaryBackgroundColor()
                                                          : design::Colors::primaryBackgroundColor());
  setCornerRadius(12);
  setClipsToBounds(true);
  logoImageView->setImage(ui::Image::named(engine::SkinImages::lobbyLogo()));
  logoImageView->setContentMode(ui::ContentMode::scaleAspectFit);
  logoImageView->setAccessibilityIdentifier("lobby.sections.logo");
  addSubview(stackView);
  addSubview(logoImageView);
  stackView->setAxis(layout::Axis::horizontal);
  stackView->setAlignment(ui::StackAlignment::center);
  stackView->setDistribution(ui::StackDistribution::fillEqually);
  stackView->setSpacing(0);
  setUserInteractionEnabled(true);
  buildTabs();
  markTabs();
  handleOrientationChange();
}

void QelLobbySectionsView::handleOrientationChange() {
  logoImageView->remakeConstraints([&](layout::ConstraintMaker& make) {
    make.left.equalTo(leftAnchor()).offset(showLogo ? 20 : 0);
    make.width.equalTo(showLogo ? kLogoSize : 0);
    make.height.equalTo(showLogo ? kLogoSize : 0);
    make.centerY.equalTo(centerYAnchor());
  });
  logoImageView->setHidden(!showLogo);
  stackView->remakeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalTo(topAnchor());
    make.bottom.equalTo(safeAreaLayoutGuide().bottomAnchor());
    if (showLogo)
      make.left.equalTo(logoImageView->rightAnchor()).offset(20);
    else
      make.left.equalTo(leftAnchor());
    if (stackView->arrangedSubviews().size() == 1)
      make.width.equalTo(kSingleTabWidth);
    else
      make.right.equalTo(rightAnchor());
  });
  for (auto& tab : tabs()) tab->handleOrientationChange();
  setNeedsLayout();
}

std::vector<std::shared_ptr<QelLobbyNavigationItemView>> QelLobbySectionsView::tabs() const {
  std::vector<std::shared_ptr<QelLobbyNavigationItemView>> out;
  for (const auto& v : stackView->arrangedSubviews())
    if (auto tab = std::dynamic_pointer_cast<QelLobbyNavigationItemView>(v)) out.push_back(tab);
  return out;
}

void QelLobbySectionsView::buildTabs() {
  for (auto& v : std::vector<std::shared_ptr<ui::View>>(stackView->arrangedSubviews())) {
    v->removeConstraints();
    stackView->removeArrangedSubview(v.get());
    v->removeFromSuperview();
  }
  auto weak = weakSelf<QelLobbySectionsView>();
  for (std::size_t i = 0; i < items.size(); ++i) {
    auto tab = ui::View::make<QelLobbyNavigationItemView>(items[i]);
    int tag = static_cast<int>(i);
    tab->setTag(tag);
    tab->setUserInteractionEnabled(true);
    tab->setAccessibilityIdentifier("lobby.section." + std::to_string(tag));
    tab->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer& g) {
      if (auto self = weak.lock()) self->tappedView(g);
    }));
    addHoverHighlight(*tab, design::Colors::secondaryBackgroundColor());
    stackView->addArrangedSubview(tab);
    tab->makeConstraints([&](layout::ConstraintMaker& make) {
      make.bottom.equalTo(stackView->bottomAnchor());
      make.height.equalTo(stackView->heightAnchor());
    });
  }
}

void QelLobbySectionsView::markTabs() {
  for (const auto& v : stackView->arrangedSubviews()) {
    auto* tab = dynamic_cast<QelLobbyNavigationItemView*>(v.get());
    if (!tab) break;
    bool was = tab->isSelected;
    tab->isSelected = tab->tag() == selectedIndex;
    tab->updateSelection(was);
  }
}

void QelLobbySectionsView::configure(std::vector<LobbySection> newItems, int newSelectedIndex) {
  items = std::move(newItems);
  selectedIndex = newSelectedIndex;
  markTabs();
  buildTabs();
  markTabs();
  handleOrientationChange();
}

void QelLobbySectionsView::select(int index) {
  selectedIndex = index;
  markTabs();
}

void QelLobbySectionsView::tappedView(ui::GestureRecognizer& recognizer) {
  ui::View* view = recognizer.view();
  if (!view) return;
  selectedIndex = view->tag();
  markTabs();
  if (onTabSelected) onTabSelected(selectedIndex);
}

}  // namespace app
