#pragma once
// The tournament screens on virtual time against a signed-in session: the room's currencies
// registered (USD in cents, PLAY in whole chips), the socket on a transport that records what
// is sent and lets the test answer, the engine's popups collected instead of shown, and the
// tournament engine's shared state cleared around each case.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Protocol.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Socket.h"
#include "platform/engine/UIMessageDisplayer.h"
#include "platform/engine/tournament/TournamentManager.h"
#include "platform/engine/tournament/TournamentSpectator.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/MemoryKeychain.h"
#include "tournaments/TournamentRegistration.h"
#include "ui/testing/ComponentWindowTest.h"
#include "ui/testing/RecordingTransport.h"

namespace app::testing {

class TournamentFixture : public ComponentWindowTest {
 protected:
  static constexpr int64_t kUserId = 7;

  // The standard preferences ("opening_tournament_id") in a folder of this process's own.
  static std::filesystem::path configDir() {
    return std::filesystem::temp_directory_path() / ("zarvo-tournaments-test-" + std::to_string(::getpid()));
  }
  static void SetUpTestSuite() {
    std::filesystem::remove_all(configDir());
    std::filesystem::create_directories(configDir());
    ::setenv("ZARVO_CONFIG_DIR", configDir().c_str(), 1);
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(configDir()); }

  TournamentFixture() {
    foundation::Keychain::setSharedForTesting(std::make_shared<foundation::MemoryKeychain>());
    engine::Currency::clearRegisteredForTesting();
    engine::Currency::registerCurrency(engine::Currency{1, "USD", 100, "$", 2});
    engine::Currency::registerCurrency(engine::Currency{2, "PLAY", 1, "", 0});
    engine::Socket::shared().setTransport(transport);
    engine::UIMessageDisplayer::shared().display = [this](const engine::EngineMessage& m) { popups.push_back(m); };
    resetShared();
    signIn();
  }
  ~TournamentFixture() override {
    engine::UIMessageDisplayer::shared().display = nullptr;
    engine::Socket::shared().resetForTesting();
    engine::SessionManager::shared().resetForTesting();
    engine::Currency::clearRegisteredForTesting();
    resetShared();
  }

  static void resetShared() {
    engine::TournamentManager::shared().resetForTesting();
    engine::TournamentSpectator::shared().resetForTesting();
    TournamentRegistration::shared().resetForTesting();
  }

  void signIn(foundation::Json balances = foundation::Json{{"USD", 10000}, {"PLAY", 500}},
              foundation::Json tickets = foundation::Json::array()) {
    namespace f = engine::protocol::field;
    engine::SessionManager::shared().applyLogin(
        foundation::Json{{f::kUser, {{f::kId, kUserId}, {f::kUserName, "player"}, {f::kIsProfileComplete, true}}},
                         {f::kToken, "t"},
                         {f::kBalances, std::move(balances)},
                         {f::kTickets, std::move(tickets)}});
  }

  // A scheduled tournament open for registration: 10 USD + 1 USD, 1,500 chips.
  static engine::LobbyTable scheduledTournament(int64_t id = 41) {
    engine::LobbyTable t;
    t.id = id;
    t.tournamentID = id;
    t.name = "Evening Deepstack";
    t.gameType = static_cast<int>(engine::LobbyGameType::tournament);
    t.currencyId = 1;
    t.buyIn = 1000;
    t.entryFee = 100;
    t.startingChips = 1500;
    t.status = engine::TournamentStatus::registering;
    t.isRegistrationPossible = true;
    t.hasDetails = true;
    t.maxPlayers = 500;
    t.registeredPlayersCount = 45;
    return t;
  }

  // The first view of that type under `root`, depth first.
  template <class T>
  static std::shared_ptr<T> find(const std::shared_ptr<ui::View>& root) {
    if (!root) return nullptr;
    if (auto t = std::dynamic_pointer_cast<T>(root)) return t;
    for (const auto& child : root->subviews())
      if (auto t = find<T>(child)) return t;
    return nullptr;
  }

  std::vector<engine::RoomRequest> sent(const std::string& name) const { return transport->sentNamed(name); }
  void answer(const engine::RoomRequest& request, foundation::Json payload) {
    transport->onEvent(engine::RoomEvent::reply(request, std::move(payload)));
    runUntilIdle();
  }
  void refuse(const engine::RoomRequest& request, const std::string& code) {
    transport->onEvent(engine::RoomEvent::failure(request, code, "refused"));
    runUntilIdle();
  }

  std::shared_ptr<RecordingTransport> transport = std::make_shared<RecordingTransport>();
  std::vector<engine::EngineMessage> popups;
};

}  // namespace app::testing
