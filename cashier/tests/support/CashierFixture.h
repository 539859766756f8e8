#pragma once
// The cashier's screens on virtual time against a signed-in session: the room's own gateways
// (room/Cashier.h), its two currencies registered (USD in cents, PLAY in whole chips), the
// socket on a transport that records what is sent and lets the test answer, and the engine's
// popups collected instead of shown.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Localisation.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Skin.h"
#include "platform/engine/Socket.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/UIMessageDisplayer.h"
#include "platform/engine/room/Cashier.h"
#include "platform/engine/table/ActiveTableModel.h"
#include "platform/runloop/testing/VirtualTimeTest.h"
#include "platform/ui/Window.h"
#include "ui/testing/RecordingTransport.h"

namespace app::testing {

class CashierFixture : public runloop::testing::VirtualTimeTest {
 protected:
  CashierFixture() {
    engine::Skin::shared().resetToDefault();
    engine::Currency::clearRegisteredForTesting();
    engine::Currency::registerCurrency(engine::Currency{1, "USD", 100, "$", 2});
    engine::Currency::registerCurrency(engine::Currency{2, "PLAY", 1, "", 0});
    engine::Socket::shared().setTransport(transport);
    signIn(true);
    engine::UIMessageDisplayer::shared().display = [this](const engine::EngineMessage& m) { popups.push_back(m); };
  }
  ~CashierFixture() override {
    engine::UIMessageDisplayer::shared().display = nullptr;
    engine::Socket::shared().resetForTesting();
    engine::SessionManager::shared().resetForTesting();
    engine::Currency::clearRegisteredForTesting();
    engine::Skin::shared().resetToDefault();
  }

  void signIn(bool profileComplete, foundation::Json balances = foundation::Json{{"USD", 250000}, {"PLAY", 100000}}) {
    using K = engine::room::RoomGateway::Kind;
    foundation::Json deposit = foundation::Json::array(), withdraw = foundation::Json::array();
    for (const auto& g : engine::room::Cashier::defaultGateways())
      (g.kind == K::deposit ? deposit : withdraw).push_back(g.toJson());
    namespace f = engine::protocol::field;
    engine::SessionManager::shared().applyLogin(
        foundation::Json{{f::kUser, {{f::kId, 7}, {f::kUserName, "player"}, {f::kIsProfileComplete, profileComplete}}},
                         {f::kToken, "t"},
                         {f::kBalances, std::move(balances)},
                         {f::kDeposit, std::move(deposit)},
                         {f::kWithdrawGateways, std::move(withdraw)}});
  }

  // A cash table in dollars, 1/2 blinds, buy-ins of 40.00 to 200.00, the signed-in player in its
  // first seat.
  static std::shared_ptr<engine::ActiveTableModel> openSeatedCashTable(int64_t id) {
    auto table = engine::TableManager::shared().openTable(id);
    table->currency = *engine::Currency::withCode("USD");
    table->summary.bigBlind = 200;
    table->minimumBuyIn = 4000;
    table->maximumBuyIn = 20000;
    table->game.emplace(id);
    engine::Player me;
    me.id = 7;
    me.name = "player";
    table->game->players = {me, engine::Player{}};
    return table;
  }

  void show(std::shared_ptr<ui::ViewController> root) {
    window->setRootViewController(std::move(root));
    window->makeKeyAndVisible();
    runUntilIdle();
    window->layoutPass();
  }

  // The requests of a name sent so far.
  std::vector<engine::RoomRequest> sent(const std::string& name) const { return transport->sentNamed(name); }
  // The room's answer to a request.
  void answer(const engine::RoomRequest& request, foundation::Json payload) {
    transport->onEvent(engine::RoomEvent::reply(request, std::move(payload)));
    runUntilIdle();
  }
  void refuse(const engine::RoomRequest& request, const std::string& code, const std::string& text) {
    transport->onEvent(engine::RoomEvent::failure(request, code, text));
    runUntilIdle();
  }
  std::string lastPopupText() const { return popups.empty() ? std::string() : popups.back().text; }

  std::shared_ptr<RecordingTransport> transport = std::make_shared<RecordingTransport>();
  std::shared_ptr<ui::Window> window = ui::View::make<ui::Window>(ui::Size{1000, 700});
  std::vector<engine::EngineMessage> popups;
};

}  // namespace app::testing
