#include "cashier/CashierController.h"

#include "cashier/gateway/GatewayContainerViewController.h"
#include "cashier/gateway/TransferMoneyView.h"
#include "cashier/history/HistoryCollection.h"
#include "ui/Presenters.h"
#include "ui/ViewControllerActions.h"
#include "ui/platform/Design.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/Loggers.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Skin.h"
#include "platform/engine/SkinImages.h"
#include "platform/engine/UIMessageDisplayer.h"
#include "platform/foundation/URL.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"

namespace app {

const std::vector<CashierController::PageItem>& CashierController::pageTable() {
  static const std::vector<PageItem> table = {
      {Page::deposit, "LABEL.DEPOSIT", "cashier_deposit"},
      {Page::withdraw, "TEXT.WITHDRAW", "cashier_withdraw"},
      {Page::history, "TITLE.HISTORY", "cashier_history"},
      {Page::verification, "TITLE.VERIFICATION", "cashier_verify"},
      {Page::transfer, "TITLE.TRANSFER", "cashier_transfer"},
  };
  return table;
}

std::function<std::shared_ptr<ui::View>()>& CashierController::makeVerificationView() {
  static std::function<std::shared_ptr<ui::View>()> make;
  return make;
}

bool CashierController::isShown(Page page) {
  const auto& skin = engine::Skin::shared();
  switch (page) {
    case Page::deposit:
      return engine::SessionManager::shared().depositInfo().depositEnabled;
    case Page::withdraw:
      return skin.showsWithdrawPage;
    case Page::history:
      return skin.showsHistoryPage && !skin.useTabbedLayout;
    case Page::verification:
      return skin.showsVerificationPage && static_cast<bool>(makeVerificationView());
    case Page::transfer:
      return skin.showsTransferPage;
  }
  return false;
}

CashierController::CashierController() {
  for (const auto& item : pageTable())
    if (isShown(item.page)) itemsToShow.push_back(LobbySection{engine::clean(item.titleKey), item.image});
}

CashierController::~CashierController() { engine::debugPrintPretty("Deinit."); }

std::vector<std::shared_ptr<ui::View>> CashierController::makeSections() {
  std::vector<std::shared_ptr<ui::View>> views;
  shownPages_.clear();
  for (const auto& item : pageTable()) {
    if (!isShown(item.page)) continue;
    shownPages_.push_back(item.page);
    switch (item.page) {
      case Page::deposit:
        views.push_back(ui::View::make<GatewayContainerViewController>(*this, GatewayViewType::deposit));
        break;
      case Page::withdraw:
        views.push_back(ui::View::make<GatewayContainerViewController>(*this, GatewayViewType::withdraw));
        break;
      case Page::history:
        views.push_back(ui::View::make<HistoryCollection>());
        break;
      case Page::verification:
        views.push_back(makeVerificationView()());
        break;
      case Page::transfer:
        views.push_back(ui::View::make<TransferMoneyView>());
        break;
    }
  }
  return views;
}

void CashierController::viewDidLoad() {
  showNavigationView();
  navigationView()->leftButton()->setImage(ui::Image::named(engine::SkinImages::popupClose()));
  setTitle(engine::clean("LABEL.CASHIER"));
  ExperimentalController::viewDidLoad();
  setupPages(makeSections(), itemsToShow);
  engine::cashierListener() = sharedSelf<engine::CashierListenerDelegate>();
}

void CashierController::viewDidAppear(bool animated) {
  ExperimentalController::viewDidAppear(animated);
  // A payment page the room opened may have taken the listener: the cashier on screen answers.
  engine::cashierListener() = sharedSelf<engine::CashierListenerDelegate>();
}

void CashierController::handleOrientationChange() {
  ExperimentalController::handleOrientationChange();
  setupPages(makeSections(), itemsToShow);
}

void CashierController::closeTapped() {
  if (scrollView) {
    for (auto& page : scrollView->views) page->removeFromSuperview();
    scrollView->views.clear();
  }
  defaultCloseTapped(*this);
}

void CashierController::openCashierURL(const std::string& text) {
  auto url = foundation::URL::parse(text);
  if (!url) return;
  if (engine::Skin::shared().useInAppWebScreen) {
    auto nav = navigationController();
    const auto& make = Presenters::shared().makeWebScreen;
    if (nav && make) nav->push(make(*url), true);
    return;
  }
  ui::Application::shared().open(*url);
}

void CashierController::showServerMessage(const foundation::Json& message) {
  namespace c = engine::protocol::cashier;
  bool ok = foundation::jsonInt(message, c::kValue, 0) == 1;
  engine::UIMessageDisplayer::shared().showPopupWithTitle(engine::clean(ok ? "LABEL.SUCCESS" : "TEXT.ERROR"),
                                                          foundation::jsonString(message, c::kText),
                                                          engine::MessageAction{"OK", false, {}}, false);
}

}  // namespace app
