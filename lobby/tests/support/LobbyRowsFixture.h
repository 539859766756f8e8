#pragma once
// A lobby on virtual time for the lobby's views: the engine's lobby store fed with rows made
// here (whole lists and numbered deltas, as the room sends them), a lobby model over it, and a
// window to show views in. Test binaries only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lobby/LobbyModel.h"
#include "platform/engine/LobbyManager.h"
#include "platform/engine/PokerFilters.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Socket.h"
#include "platform/engine/TableManager.h"
#include "platform/foundation/Json.h"
#include "ui/testing/ComponentWindowTest.h"

namespace app::testing {

class LobbyRowsFixture : public ComponentWindowTest {
 protected:
  LobbyRowsFixture() { resetLobby(); }
  ~LobbyRowsFixture() override { resetLobby(); }

  static void resetLobby() {
    engine::LobbyManager::shared().resetForTesting();
    engine::PokerFilters::shared().reset();
    engine::PokerFilters::shared().gameModel = engine::LobbyGameModel::ring;
    engine::Socket::shared().resetForTesting();
  }

  void setMode(engine::LobbyGameModel mode) {
    mode_ = mode;
    engine::PokerFilters::shared().gameModel = mode;
  }

  // A row of the current mode; its numbers vary with the id so that sorts have work to do.
  foundation::Json rowJson(int64_t id) const {
    namespace r = engine::protocol::row;
    const bool ring = mode_ == engine::LobbyGameModel::ring;
    const int k = static_cast<int>(id % 97);
    foundation::Json j{{r::kId, id},
                       {r::kName, "Table " + std::to_string(id)},
                       {r::kGameType, ring ? 0 : static_cast<int>(mode_)},
                       {r::kVariant, k % 3 == 0 ? 10 : 1},
                       {r::kLimit, k % 3 == 0 ? 2 : 1},
                       {r::kCurrencyId, 1},
                       {r::kSeats, 9},
                       {r::kSeated, k % 10}};
    if (ring) {
      j[r::kSmallBlind] = (k % 7 + 1) * 5;
      j[r::kBigBlind] = (k % 7 + 1) * 10;
      j[r::kAveragePot] = k * 37;
      j[r::kHandsPerHour] = 40 + k;
      j[r::kPlayersPerFlop] = k % 60;
      j[r::kMinBuyIn] = 400;
      j[r::kMaxBuyIn] = 1000;
    } else {
      j[r::kBuyIn] = (k % 5 + 1) * 100;
      j[r::kFee] = (k % 5 + 1) * 10;
      j[r::kStatus] = 2;
      j[r::kRegistered] = k;
      j[r::kMaxPlayers] = 180;
      j[r::kScheduled] = mode_ == engine::LobbyGameModel::tournament;
      j[r::kSecondsToStart] = 600 + k * 60;
    }
    return j;
  }
  std::vector<foundation::Json> cashRows(int n, int64_t firstId = 1000) const {
    std::vector<foundation::Json> rows;
    for (int i = 0; i < n; ++i) rows.push_back(rowJson(firstId + i));
    return rows;
  }

  // A whole list, as the answer to a lobby request.
  void land(const std::vector<foundation::Json>& rows) {
    auto& store = engine::LobbyManager::shared();
    foundation::Json tables = foundation::Json::array();
    for (const auto& r : rows) tables.push_back(r);
    const uint64_t generation = store.requestSent();
    store.tablesReceived(
        foundation::Json{{engine::protocol::field::kTables, tables}, {engine::protocol::field::kSeq, ++seq_}},
        generation);
    store.joinWorkersForTesting();
    runUntilIdle();
  }
  // The next numbered delta.
  void delta(const std::vector<foundation::Json>& added, const std::vector<foundation::Json>& changed,
             const std::vector<int64_t>& removed) {
    namespace f = engine::protocol::field;
    foundation::Json a = foundation::Json::array(), c = foundation::Json::array(), r = foundation::Json::array();
    for (const auto& x : added) a.push_back(x);
    for (const auto& x : changed) c.push_back(x);
    for (auto id : removed) r.push_back(id);
    engine::LobbyManager::shared().deltaReceived(
        foundation::Json{{f::kSeq, ++seq_}, {f::kAdded, a}, {f::kChanged, c}, {f::kRemoved, r}});
    runUntilIdle();
  }

  std::shared_ptr<LobbyModel> model = std::make_shared<LobbyModel>();

 private:
  engine::LobbyGameModel mode_ = engine::LobbyGameModel::ring;
  uint64_t seq_ = 0;
};

}  // namespace app::testing
