#include "ui/ExperimentalController.h"

#include <cmath>

#include "platform/design/Colors.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/RunLoop.h"
#include "ui/SkinBackgroundGradient.h"

namespace app {

ExperimentalController::ExperimentalController()
    : resizingLabelView(ui::View::make<EmptyView>(engine::clean("LABEL.RESIZING"))) {
  resizingLabelView->setAccessibilityIdentifier("paged.resizing");
}

std::shared_ptr<QelLobbySectionsView> ExperimentalController::tabStrip() const {
  if (!scrollView) return nullptr;
  return std::dynamic_pointer_cast<QelLobbySectionsView>(scrollView->navigation.lock());
}

std::shared_ptr<ui::ScrollView> ExperimentalController::pagingScrollView() const {
  return scrollView ? scrollView->scrollView : nullptr;
}

void ExperimentalController::scrollToCurrentPage(bool animated) {
  if (auto inner = pagingScrollView()) inner->setContentOffset({currentIndex * inner->frame().width(), 0}, animated);
}

void ExperimentalController::viewDidLoad() {
  BaseController::viewDidLoad();
  // Above the navigation bar (its top inset) the screen's own view shows: in the bar's colour,
  // as if the bar went up to the top, not the default white.
  view()->setBackgroundColor(navigationView()->backgroundColor());
  containerView()->setBackgroundColor(design::Colors::secondaryBackgroundColor());
  applySkinBackgroundGradient(*containerView());
}

void ExperimentalController::setupPages(std::vector<std::shared_ptr<ui::View>> pages,
                                        std::vector<LobbySection> titles) {
  scrollView.reset();
  auto strip = ui::View::make<QelLobbySectionsView>(false, std::move(titles), 0);
  auto weak = weakSelf<ExperimentalController>();
  strip->onTabSelected = [weak](int index) {
    if (auto self = weak.lock()) self->tabSelected(index);
  };
  scrollView = ui::View::make<HorizontalScrollView>(strip, std::move(pages));
  scrollView->scrollView->setDelegate(weakSelf<ui::ScrollViewDelegate>());
  scrollView->scrollView->setShowsHorizontalScrollIndicator(false);

  auto& container = *containerView();
  container.addSubview(scrollView);
  scrollView->makeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalTo(container.topAnchor());
    make.bottom.equalTo(container.bottomAnchor());
    make.left.equalTo(container.leftAnchor()).offset(kSideInset);
    make.right.equalTo(container.rightAnchor()).offset(-kSideInset);
  });

  view()->addSubview(resizingLabelView);
  resizingLabelView->fillBackground(0);
  resizingLabelView->setHidden(true);
}

void ExperimentalController::tabSelected(int index) {
  currentIndex = index;
  scrollToCurrentPage(true);
}

void ExperimentalController::scrollViewWillEndDragging(ui::ScrollView& scrollView, ui::Point,
                                                       ui::Point& targetContentOffset) {
  double width = scrollView.frame().width();
  double page = width > 0 ? targetContentOffset.x / width : NAN;
  // No width, no page: the index stays as it was rather than becoming a guess.
  if (!std::isfinite(page)) return;
  currentIndex = static_cast<int>(std::trunc(page));
  bringTabsInStep();
}

void ExperimentalController::bringTabsInStep() {
  auto strip = tabStrip();
  if (!strip) return;
  strip->select(currentIndex);
}

void ExperimentalController::handleOrientationChange() {
  auto& container = *containerView();
  for (auto& sub : std::vector<std::shared_ptr<ui::View>>(container.subviews())) {
    sub->removeConstraints();
    sub->removeFromSuperview();
  }
}

void ExperimentalController::handleRotated() { scheduleRelayoutAfterRotation(); }

void ExperimentalController::scheduleRelayoutAfterRotation() {
  // Holds the screen until it has run.
  auto self = sharedSelf<ExperimentalController>();
  runloop::RunLoop::main().asyncAfter(kRotationRelayoutDelay, [self] {
    self->scrollToCurrentPage(false);
    self->bringTabsInStep();
  });
}

void ExperimentalController::viewDidAppear(bool animated) {
  BaseController::viewDidAppear(animated);
  addListener(&ExperimentalController::handleRotated, NotificationNames::orientationChanged);
}

void ExperimentalController::viewDidDisappear(bool animated) {
  BaseController::viewDidDisappear(animated);
  // Removing by name also ends the base's orientation handler; a screen that keeps it while
  // hidden gets it back, so its pages are still rebuilt on the next orientation change.
  removeListener(NotificationNames::orientationChanged);
  if (!observesOnlyWhenVisible() || isKeptWhenNotFocused(NotificationNames::orientationChanged))
    addListener(&BaseController::handleOrientationChange, NotificationNames::orientationChanged);
}

void ExperimentalController::viewWillTransition(ui::Size size) {
  BaseController::viewWillTransition(size);
  resizingLabelView->setHidden(false);
  auto weak = weakSelf<ExperimentalController>();
  throttler1.throttle([weak] {
    auto self = weak.lock();
    if (!self) return;
    self->view()->layoutIfNeeded();
    self->scrollToCurrentPage(false);
    self->resizingLabelView->setHidden(true);
  });
}

}  // namespace app
