#include "handhistory/HandHistoryCoordinator.h"

#include "handhistory/SessionListView.h"
#include "platform/declarative/HostingController.h"
#include "platform/design/Colors.h"
#include "platform/foundation/Log.h"

namespace handhistory {

std::shared_ptr<HandHistoryCoordinator> HandHistoryCoordinator::make(
    std::shared_ptr<engine::HandHistoryRepository> repository, std::shared_ptr<ui::ViewController> rootViewController,
    OnStartHand onStartHand) {
  return std::make_shared<HandHistoryCoordinator>(std::move(repository), std::move(rootViewController),
                                                  std::move(onStartHand));
}

HandHistoryCoordinator::HandHistoryCoordinator(std::shared_ptr<engine::HandHistoryRepository> repository,
                                               std::shared_ptr<ui::ViewController> rootViewController,
                                               OnStartHand onStartHand)
    : repository_(std::move(repository)),
      rootViewController_(std::move(rootViewController)),
      onStartHand_(std::move(onStartHand)) {}

HandHistoryCoordinator::~HandHistoryCoordinator() { foundation::printLine("HandHistoryCoordinator deinit"); }

void HandHistoryCoordinator::start() {
  // The root screen's callback holds the coordinator: it lives as long as the sheet.
  auto root = HandReplayRootView::make([self = shared_from_this()](const ViewAction& a) { self->handle(a); });
  auto hosting = declarative::HostingController::make([root] { return root->body(); });
  auto navigation = std::make_shared<ui::NavigationController>(hosting);
  navigation->view()->setBackgroundColor(design::Colors::primaryBackgroundColor());
  navigation->setModalPresentationStyle(ui::ModalPresentationStyle::pageSheet);
  navigation->setOverrideUserInterfaceStyle(ui::UserInterfaceStyle::dark);
  navigation->setNavigationBarHidden(true, false);
  rootViewController_->present(navigation, true);
  navigationController_ = navigation;
}

void HandHistoryCoordinator::handle(const ViewAction& action) {
  switch (action.kind) {
    case ViewAction::Kind::showGames:
      showSessions(action.games);
      break;
    case ViewAction::Kind::handId:
      dismissAndStart(action.handId);
      break;
    case ViewAction::Kind::last10Hands:
      showHands(HandListType::limit(10));
      break;
    case ViewAction::Kind::close:
      if (auto nav = navigationController_.lock()) nav->dismiss(true);
      break;
  }
}

void HandHistoryCoordinator::showSessions(const ShowGames& games) {
  auto list =
      SessionListView::make(games, repository_, [self = shared_from_this()](const std::string& name, int64_t id) {
        self->showHands(HandListType::session(name, id));
      });
  auto hosting = declarative::HostingController::make([list] { return list->body(); });
  if (auto nav = navigationController_.lock()) nav->push(hosting, true);
}

void HandHistoryCoordinator::showHands(const HandListType& type) {
  std::weak_ptr<HandHistoryCoordinator> weak = weak_from_this();
  auto list = HandListViewV2::make(repository_, type, [weak](int64_t id) {
    if (auto self = weak.lock()) self->dismissAndStart(id);
  });
  auto hosting = declarative::HostingController::make([list] { return list->body(); });
  if (auto nav = navigationController_.lock()) nav->push(hosting, true);
}

void HandHistoryCoordinator::dismissAndStart(int64_t handId) {
  auto nav = navigationController_.lock();
  if (!nav) return;
  // The sheet's screens may go before the dismissal ends; the completion keeps the coordinator
  // until then, so the hand starts, once, after the sheet has gone.
  std::weak_ptr<HandHistoryCoordinator> weak = weak_from_this();
  auto keep = shared_from_this();
  nav->dismiss(true, [weak, handId, keep]() mutable {
    if (auto self = weak.lock())
      if (self->onStartHand_) self->onStartHand_(handId);
    keep.reset();
  });
}

}  // namespace handhistory
