#pragma once
// A table in the engine's table manager for the betting controls' tests: the user seated with
// chips and cards, turns with a betting situation (the user's own or another player's), and
// the requests the socket sent. The manager, the session, the socket and the preferences'
// step are reset around each case. Test binaries only.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/CurrentTableProvider.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Socket.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/table/ActiveTableModel.h"
#include "platform/foundation/Preferences.h"
#include "ui/testing/ComponentWindowTest.h"
#include "ui/testing/RecordingTransport.h"

namespace betting::testing {

class BettingTableTest : public app::testing::ComponentWindowTest {
 protected:
  static constexpr int64_t kTableId = 31;
  static constexpr int64_t kUserId = 77;
  static constexpr int64_t kOtherId = 88;

  BettingTableTest() {
    reset();
    engine::Socket::shared().setTransport(transport);
    engine::UserModel user;
    user.id = kUserId;
    user.userName = "demo";
    engine::SessionManager::shared().setUser(user);
    table = engine::TableManager::shared().openTable(kTableId);
    table->summary.id = kTableId;
    table->summary.limit = 1;  // no limit
    table->status = engine::GameStatusType::preFlop;
    engine::TableGame game(kTableId);
    game.handNumber = 5;
    engine::Player me;
    me.id = kUserId;
    me.name = "demo";
    me.chips = 1000;
    me.cards = std::vector<std::optional<engine::Card>>{engine::Card::fromString("AS"), engine::Card::fromString("KD")};
    me.hasCards = true;
    me.status = engine::PlayerStatus::playing;
    engine::Player other;
    other.id = kOtherId;
    other.name = "bot";
    other.chips = 1000;
    other.status = engine::PlayerStatus::playing;
    game.players = {me, other};
    table->game = game;
    provider = std::make_shared<engine::CurrentTableProvider>(kTableId);
  }
  ~BettingTableTest() override { reset(); }

  static void reset() {
    engine::TableManager::shared().clear();
    engine::SessionManager::shared().resetForTesting();
    engine::Socket::shared().resetForTesting();
    foundation::Preferences::standard().remove("incremental_adjustment");
  }

  // A no-limit pre-flop turn of 10/20 blinds by default: the user has 20 in, 60 to match.
  static engine::TurnBetting betting() {
    engine::TurnBetting b;
    b.betToMatch = 60;
    b.callAmount = 40;
    b.minTotal = 100;
    b.maxTotal = 1020;
    b.raises = true;
    b.roundBet = 20;
    b.stack = 1000;
    b.pot = 90;
    b.potBet = 60 + 90 + 40;
    b.bigBlind = 20;
    b.smallBlind = 10;
    b.raiseSize = 40;
    return b;
  }

  // Installs a turn of the player with this betting situation, as the room's snapshot would.
  std::shared_ptr<engine::PlayerTurnChange> startTurn(int64_t playerId, const engine::TurnBetting& b) {
    auto turn = std::make_shared<engine::PlayerTurnChange>(kTableId, playerId, 15, 15, false);
    turn->setBetting(b);
    table->setCurrentTurn(turn);
    return turn;
  }
  std::shared_ptr<engine::PlayerTurnChange> startUserTurn(const engine::TurnBetting& b = betting()) {
    return startTurn(kUserId, b);
  }

  engine::Player& me() { return table->game->players[0]; }

  // The requests the socket sent since the last look, as "name payload".
  std::vector<std::string> takeSent() {
    std::vector<std::string> out;
    for (const auto& r : engine::Socket::shared().sentRequests()) out.push_back(r.name + " " + r.payload.dump());
    engine::Socket::shared().clearSentRequests();
    return out;
  }
  static std::string action(int bidType, int64_t amount) {
    return "table.action {\"action\":" + std::to_string(bidType) + ",\"amount\":" + std::to_string(amount) +
           ",\"tableId\":" + std::to_string(kTableId) + "}";
  }

  std::shared_ptr<app::testing::RecordingTransport> transport = std::make_shared<app::testing::RecordingTransport>();
  std::shared_ptr<engine::ActiveTableModel> table;
  std::shared_ptr<engine::CurrentTableProvider> provider;
};

}  // namespace betting::testing
