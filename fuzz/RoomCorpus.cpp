// Writes the fuzz targets' seed corpus from what the local room really sends: a client logs in
// as the demo user, loads the lobby, asks after a tournament and a mixed table, joins a cash
// table, sits down and lets hands run for a few minutes of room time. Every message it hears
// is sorted to the target that decodes it.
//
//   RoomCorpus DIR    writes DIR/<target>/<n>.json and prints how many files each got

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/LocalRoom.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/Socket.h"
#include "platform/engine/Transport.h"
#include "platform/engine/room/LobbyEntry.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MemoryKeychain.h"
#include "platform/foundation/Preferences.h"
#include "fuzz/FuzzInput.h"
#include "platform/runloop/testing/VirtualTime.h"
#include "platform/ui/Application.h"
#include "platform/ui/HeadlessHost.h"

namespace fs = std::filesystem;
namespace p = engine::protocol;
using foundation::Json;

namespace {

// Distinct inputs per target, and at most this many of one message name, so the corpus shows
// every kind of message without thousands of near-copies.
constexpr std::size_t kPerName = 25;

class Corpus {
 public:
  void add(const std::string& target, const std::string& name, const Json& input) {
    if (counts_[target + "/" + name]++ >= kPerName) return;
    inputs_[target].insert(input.dump());
  }
  void addText(const std::string& target, std::string text) { inputs_[target].insert(std::move(text)); }

  void write(const fs::path& dir) const {
    for (const auto& [target, inputs] : inputs_) {
      fs::create_directories(dir / target);
      std::size_t n = 0;
      for (const auto& text : inputs) std::ofstream(dir / target / (std::to_string(n++) + ".json")) << text;
      std::printf("%s: %zu\n", target.c_str(), inputs.size());
    }
  }

 private:
  std::map<std::string, std::size_t> counts_;
  std::map<std::string, std::set<std::string>> inputs_;
};

// A reply carries the id under which the wire target sent its request; replies to requests it
// does not send keep theirs and land nowhere, as a late answer would.
Json wireForm(engine::RoomEvent event) {
  if (event.kind == engine::RoomEventKind::reply) {
    const auto& names = fuzz::answeredRequests();
    auto it = std::find(names.begin(), names.end(), event.name);
    if (it != names.end()) event.requestId = static_cast<engine::RequestId>(it - names.begin()) + 1;
  }
  return engine::toJson(event);
}

void sort(Corpus& corpus, const engine::RoomEvent& event) {
  const Json& payload = event.payload;
  // Table events count by their own name, so each kind of game event gets its share.
  corpus.add("WireEventFuzzer", event.name + "/" + foundation::jsonString(payload, p::table::kEvent), wireForm(event));
  if (event.kind == engine::RoomEventKind::message && (event.name == p::kTableEvent || event.name == p::kTableOpened)) {
    if (const Json* state = foundation::jsonMember(payload, p::table::kState); state && state->is_object())
      corpus.add("TableSnapshotFuzzer", foundation::jsonString(payload, p::table::kEvent, event.name), *state);
  }
  bool lobby = event.name == p::kRingUpdated || event.name == p::kTournamentUpdated || event.name == p::kRingSelected ||
               event.name == p::kTournamentInfo ||
               (event.kind == engine::RoomEventKind::reply && event.name == p::kLobbyTables && event.ok());
  if (lobby) corpus.add("LobbyAnswerFuzzer", event.name, payload);
}

// The files a client leaves behind: its preferences after a session, and a session store.
void addStores(Corpus& corpus, const fs::path& scratch) {
  fs::create_directories(scratch);
  {
    foundation::Preferences store(scratch.string());
    foundation::MemoryKeychain keychain;
    engine::EnginePreferences prefs(store, keychain);
    prefs.appDefaults();
    prefs.appLaunched();
    prefs.setRememberMe(true);
    store.set("room.seed", 7);
    store.set("room.demo_password", std::string("demo1234"));
    store.synchronize();
  }
  {
    ui::HeadlessHost host;
    ui::Application application(scratch.string());
    application.launch(host, nullptr);
  }
  for (const char* file : {"preferences.json", "scene-sessions.json"}) {
    std::ifstream in(scratch / file);
    if (!in) continue;
    corpus.addText("StoreFileFuzzer", std::string(std::istreambuf_iterator<char>(in), {}));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  const fs::path dir = argv[1];
  foundation::LogCapture quiet;
  Corpus corpus;
  {
    runloop::testing::VirtualTime time;
    engine::room::RoomConfig config;
    config.seed = 7;
    auto local = engine::LocalRoom::start(config);
    auto& socket = engine::Socket::shared();
    auto transport = local->socketTransport();
    auto forward = transport->onEvent;
    transport->onEvent = [&corpus, forward](engine::RoomEvent&& event) {
      sort(corpus, event);
      forward(std::move(event));
    };
    auto settle = [&](double seconds) {
      for (double t = 0; t < seconds; t += 0.25) time.advance(0.25);
    };

    socket.connect();
    settle(1);
    socket.loginWithCredentials({config.demoUser, config.demoPassword}, true);
    settle(1);
    socket.getLobbyTables(Json::object(), engine::room::kAllKinds);
    socket.getGameSettings();
    settle(1);
    const auto& entries = local->room()->lobby().entries();
    for (const auto& e : entries) {
      if (e.kind == engine::room::GameKind::cash && e.variant == engine::room::variant::mixed) {
        socket.getMixedDetailsForTableWithID(e.id);
        break;
      }
    }
    for (const auto& e : entries) {
      if (e.kind != engine::room::GameKind::cash) {
        socket.getTournamentSummaryForID(e.id);
        break;
      }
    }
    socket.subscribeToLiveLobbySelected(entries.front().id, 1);
    settle(3);

    int64_t table = 0;
    for (const auto& e : entries)
      if (e.kind == engine::room::GameKind::cash && e.variant == engine::room::variant::holdem && e.password.empty() &&
          e.seats - e.seated() >= 1 && e.seated() >= 2) {
        table = e.id;
        break;
      }
    if (table != 0) {
      socket.joinTable(table);
      settle(0.5);
      socket.getTableDetails(table);
      settle(0.5);
      // Seats are numbered from 0; the room refuses a taken one, so try them in turn.
      for (int seat = 0; seat < 10; ++seat) socket.takeSeat(table, seat);
      settle(0.5);
      socket.buyChips(table, 1'000'000'000);  // more than allowed: refused, then the maximum
      socket.buyChips(table, 200);
      settle(300);
      socket.leaveTable(table);
      settle(2);
    }
    socket.logout();
    settle(1);
    socket.disconnect();
    settle(1);
    local.reset();
    engine::Socket::shared().resetForTesting();
  }
  addStores(corpus, dir / "scratch");
  fs::remove_all(dir / "scratch");
  corpus.write(dir);
  return 0;
}
