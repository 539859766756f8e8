#pragma once
// Open tables in the engine's table manager for the table window's tests: named tables, the
// user seated with hole cards, the user's turn running, a table's window shown; the manager,
// the session and the game-event delegates are reset around each case. Test binaries only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/SessionManager.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/table/ActiveTableModel.h"
#include "platform/engine/table/PokerGameHandleDelegate.h"
#include "platform/engine/Socket.h"
#include "platform/ui/Window.h"
#include "platform/viewlayer/OrientationCenter.h"
#include "table/PokerTableController.h"
#include "ui/testing/ComponentWindowTest.h"
#include "ui/testing/RecordingTransport.h"

namespace app::testing {

class OpenTablesTest : public ComponentWindowTest {
 protected:
  static constexpr int64_t kUserId = 77;

  OpenTablesTest() {
    reset();
    engine::Socket::shared().resetForTesting();
    engine::Socket::shared().setTransport(transport);
  }
  ~OpenTablesTest() override {
    reset();
    engine::Socket::shared().resetForTesting();
  }

  static void reset() {
    engine::TableManager::shared().clear();
    engine::SessionManager::shared().resetForTesting();
    engine::ServerMessageHandler::shared().removeAllForTesting();
  }

  static void signIn() {
    engine::UserModel user;
    user.id = kUserId;
    user.userName = "demo";
    engine::SessionManager::shared().setUser(user);
  }

  static std::shared_ptr<engine::ActiveTableModel> openTable(int64_t id, const std::string& name) {
    auto table = engine::TableManager::shared().openTable(id);
    table->summary.id = id;
    table->summary.name = name;
    return table;
  }

  // The user sits at seat 0 with these cards ("AS", "KD"; "" for a card not known).
  static void seatUser(engine::ActiveTableModel& table, const std::vector<std::string>& cards) {
    signIn();
    engine::TableGame game(table.tableID);
    engine::Player me;
    me.id = kUserId;
    me.name = "demo";
    me.chips = 1000;
    std::vector<std::optional<engine::Card>> hand;
    for (const auto& c : cards) hand.push_back(engine::Card::fromString(c));
    me.cards = hand;
    me.hasCards = !hand.empty();
    game.players = {me, engine::Player::empty()};
    table.game = game;
  }

  // The requests the socket sent since the last look, as "name payload".
  static std::vector<std::string> takeSent() {
    std::vector<std::string> out;
    for (const auto& r : engine::Socket::shared().sentRequests()) out.push_back(r.name + " " + r.payload.dump());
    engine::Socket::shared().clearSentRequests();
    return out;
  }

  // The window of table `id` becomes the root of `in` (the case's window unless another is
  // given), loads from the engine and is laid out. `prepare` runs on the controller before it
  // shows (to hear its callbacks from the first).
  std::shared_ptr<PokerTableController> showTable(int64_t id, ui::Window& in,
                                                  const std::function<void(PokerTableController&)>& prepare = {}) {
    auto controller = std::make_shared<PokerTableController>(std::make_shared<engine::CurrentTableProvider>(id));
    if (prepare) prepare(*controller);
    in.setRootViewController(controller);
    in.makeKeyAndVisible();
    runUntilIdle();
    in.layoutIfNeeded();
    return controller;
  }
  std::shared_ptr<PokerTableController> showTable(int64_t id) { return showTable(id, *window); }
  // In the case's window at this size, the orientation following it.
  std::shared_ptr<PokerTableController> showTable(int64_t id, ui::Size size) {
    window->setSize(size);
    viewlayer::OrientationCenter::follow(*window);
    return showTable(id);
  }

  static void startUserTurn(engine::ActiveTableModel& table) {
    signIn();
    table.setCurrentTurn(std::make_shared<engine::PlayerTurnChange>(table.tableID, kUserId, 15, 15, false));
  }

  std::shared_ptr<RecordingTransport> transport = std::make_shared<RecordingTransport>();
};

}  // namespace app::testing
