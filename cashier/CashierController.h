#pragma once
// The cashier: up to five pages side by side under a tab strip (deposit, withdraw, history,
// verification, transfer), each shown only when the session or the skin enables it, built
// afresh at every opening and every orientation change. It is also the engine's cashier
// listener: the room's web addresses open in the in-app web screen (or the system browser),
// its messages show as a success or error popup.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/ExperimentalController.h"
#include "platform/engine/CashierModels.h"

namespace app {

class CashierController : public ExperimentalController, public engine::CashierListenerDelegate {
 public:
  enum class Page { deposit, withdraw, history, verification, transfer };
  struct PageItem {
    Page page;
    const char* titleKey;
    const char* image;
  };
  // The five pages in their order.
  static const std::vector<PageItem>& pageTable();
  // Whether the session and the skin enable the page now.
  static bool isShown(Page page);
  // The account subsystem's verification view; without one the page is left out.
  static std::function<std::shared_ptr<ui::View>()>& makeVerificationView();

  CashierController();
  ~CashierController() override;

  std::vector<LobbySection> itemsToShow;

  // New page views of the enabled pages, in table order.
  std::vector<std::shared_ptr<ui::View>> makeSections();

  // ---- engine::CashierListenerDelegate ----
  void openCashierURL(const std::string& url) override;
  void showServerMessage(const foundation::Json& message) override;

  // ---- BaseController ----
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void handleOrientationChange() override;
  void closeTapped() override;

 private:
  std::vector<Page> shownPages_;
};

}  // namespace app
