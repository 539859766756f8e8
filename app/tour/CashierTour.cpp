#include "app/tour/CashierTour.h"

#include <cairo.h>

#include <functional>
#include <memory>

#include "account/verification/VerificationUploadAssetView.h"
#include "account/verification/VerificationView.h"
#include "app/VerificationPage.h"
#include "app/tour/LiveRoom.h"
#include "cashier/CashierController.h"
#include "cashier/gateway/GatewayContainerViewController.h"
#include "cashier/gateway/TransferMoneyView.h"
#include "cashier/shop/BuyChipsView.h"
#include "platform/engine/LocalRoom.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Skin.h"
#include "platform/engine/Socket.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/UIMessageDisplayer.h"
#include "platform/engine/table/ActiveTableModel.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MemoryKeychain.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"

namespace app {

namespace {

void showPage(CashierController& screen, ui::Window& window, int index) {
  if (auto strip = screen.tabStrip(); strip && strip->onTabSelected) {
    strip->configure(strip->items, index);
    strip->onTabSelected(index);
  }
  runloop::RunLoop::main().advance(0.6);
  window.layoutPass();
}

// What a player's photo of an identity card looks like, drawn for the picture.
ui::ImagePtr identityCardPhoto() {
  return ui::Image::drawn({100, 80}, [](cairo_t* cr) {
    cairo_set_source_rgb(cr, 0.93, 0.91, 0.86);
    cairo_rectangle(cr, 4, 10, 92, 60);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.55, 0.6, 0.68);
    cairo_arc(cr, 26, 34, 9, 0, 6.2832);
    cairo_fill(cr);
    cairo_rectangle(cr, 14, 45, 24, 16);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.35, 0.37, 0.42);
    for (int i = 0; i < 4; ++i) {
      cairo_rectangle(cr, 46, 22 + i * 10, i == 3 ? 28 : 42, 4);
      cairo_fill(cr);
    }
  });
}

// The buy-chips popup over a table's felt, the room's countdown running.
bool shootBuyChips(const TourShot& shoot) {
  auto& loop = runloop::RunLoop::main();
  constexpr int64_t kTable = 990001;
  auto table = engine::TableManager::shared().openTable(kTable);
  table->currency = engine::Currency::withCode("USD").value_or(engine::Currency{1, "USD", 100, "$", 2});
  table->summary.bigBlind = 100;
  table->minimumBuyIn = 4000;
  table->maximumBuyIn = 20000;
  table->playerStatus = engine::PlayerStatus::noChips;
  table->game.emplace(kTable);
  engine::Player me;
  me.id = engine::SessionManager::shared().currentUser() ? engine::SessionManager::shared().currentUser()->id : 0;
  table->game->players = {me};

  auto window = ui::View::make<ui::Window>(ui::Size{1000, 700});
  window->setRootViewController(std::make_shared<ui::ViewController>());
  window->makeKeyAndVisible();
  auto root = window->rootViewController()->view();
  root->setBackgroundColor(ui::Color{0.05, 0.09, 0.12, 1});
  auto felt = ui::View::make<ui::ImageView>(ui::Image::named(engine::Skin::shared().tableImageName));
  felt->setContentMode(ui::ContentMode::scaleAspectFit);
  felt->setFrame({60, 60, 880, 580});
  root->addSubview(felt);
  auto provider = std::make_shared<engine::CurrentTableProvider>(kTable);
  auto popup = ui::View::make<BuyChipsView>(provider, root, BuyChipsView::kWidth);
  popup->show();
  popup->startTimer(15);
  loop.advance(2.5);
  window->layoutPass();
  bool ok = shoot(*window, "table-buy-chips");
  popup->hide(false);
  engine::TableManager::shared().removeTable(kTable);
  return ok;
}

}  // namespace

bool tourCashier(const TourShot& shoot) {
  auto& loop = runloop::RunLoop::main();
  engine::room::RoomConfig config;
  config.seed = 515151;
  config.cashTables = 4;
  config.sitAndGos = config.tournaments = config.spinAndGos = 0;
  tour::LiveRoom live(config, "the cashier");
  auto& socket = engine::Socket::shared();
  bool ok = live.loggedIn();
  // Popups go nowhere here: the pictures show the pages.
  auto savedDisplay = engine::UIMessageDisplayer::shared().display;
  engine::UIMessageDisplayer::shared().display = [](const engine::EngineMessage&) {};

  // A few movements for the history: a deposit, a transfer, a withdrawal still pending.
  live.room().accounts().registerAccount(
      foundation::Json{{"username", "river_rat"}, {"password", "tour-pass-1"}, {"email", "rat@zarvo.local"}});
  socket.deposit(15000, "card", "", 1);
  socket.sendMoney(2500, "river_rat", 1);
  socket.withdraw(40000, std::map<std::string, std::string>{{"iban", "MT84MALT0110"}, {"name", "Demo Player"}}, "bank",
                  1);
  loop.advance(1.0);

  // The verification page as a player whose identity is not checked yet sees it (the demo
  // account's is).
  installVerificationPage();
  if (auto user = engine::SessionManager::shared().currentUser()) {
    user->raw["verificationStatus"] = 0;
    engine::SessionManager::shared().setUser(user);
  }

  auto window = ui::View::make<ui::Window>(ui::Size{1000, 700});
  auto screen = std::make_shared<CashierController>();
  window->setRootViewController(screen);
  window->makeKeyAndVisible();
  loop.advance(1.0);
  window->layoutPass();
  ok = shoot(*window, "cashier-deposit") && ok;

  if (screen->scrollView && screen->scrollView->views.size() >= 5) {
    if (auto withdraw = std::dynamic_pointer_cast<GatewayContainerViewController>(screen->scrollView->views[1])) {
      withdraw->controller->textFieldTextChange(0, "120.00");
      withdraw->controller->textFieldTextChange(1, "MT84 MALT 0110 0001 2345");
      withdraw->controller->tableView->reloadData();
    }
    showPage(*screen, *window, 1);
    ok = shoot(*window, "cashier-withdraw") && ok;
    showPage(*screen, *window, 2);
    ok = shoot(*window, "cashier-history") && ok;
    if (auto verification = std::dynamic_pointer_cast<VerificationView>(screen->scrollView->views[3])) {
      // One of the two documents chosen: its picture in the row, the upload button waiting.
      auto rows = verification->stackView->arrangedSubviews();
      if (rows.size() > 1)
        if (auto row = std::dynamic_pointer_cast<VerificationUploadAssetView>(rows[1]))
          row->didPick(identityCardPhoto());
    }
    showPage(*screen, *window, 3);
    ok = shoot(*window, "cashier-verification") && ok;
    if (auto transfer = std::dynamic_pointer_cast<TransferMoneyView>(screen->scrollView->views[4])) {
      transfer->amountTextField->textField()->setText("25");
      transfer->destinationTextField->textField()->setText("river_rat");
    }
    showPage(*screen, *window, 4);
    ok = shoot(*window, "cashier-transfer") && ok;
  } else {
    foundation::logError("tour", "the cashier shows fewer pages than expected");
    ok = false;
  }
  ok = shootBuyChips(shoot) && ok;

  engine::UIMessageDisplayer::shared().display = savedDisplay;
  window.reset();
  screen.reset();
  return ok;
}

}  // namespace app
