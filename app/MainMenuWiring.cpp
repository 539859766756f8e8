#include "app/MainMenuWiring.h"

#include "app/DialogFactory.h"
#include "app/HandHistoryFlow.h"
#include "cashier/history/HistoryCollection.h"
#include "menu/MainMenuActions.h"
#include "platform/engine/Localisation.h"
#include "platform/viewlayer/SceneOperations.h"
#include "ui/BaseController.h"

namespace app {

namespace {
// The cashier's history page on a screen of its own, with the navigation bar.
class TransactionHistoryController : public BaseController {
 public:
  void setupView() override {
    auto history = ui::View::make<HistoryCollection>();
    containerView()->addSubview(history);
    fillBackground(*history, 0);
    showNavigationView();
    setTitle(engine::clean("MENU.TRANSACTION_HISTORY"));
  }
};
}  // namespace

void installMainMenuActions() {
  auto& actions = MainMenuActions::shared();
  actions.makeTransactionHistory = [] { return std::make_shared<TransactionHistoryController>(); };
  actions.confirmLogout = [] { DialogFactory::shared().confirmLogout(); };
  // The quick replay as a sheet over what the player sees; the side list of recent hands over
  // the main window, where the menu itself slides in.
  actions.openHandHistory = [](HandHistoryFlow flow) {
    auto window = viewlayer::mainWindow();
    if (!window || !window->rootViewController()) return;
    if (flow == HandHistoryFlow::legacyPopup) return openLegacyHandHistory(window->rootViewController()->view());
    openQuickHandReplay(ui::topMostController(window->rootViewController()));
  };
}

}  // namespace app
