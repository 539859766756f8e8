// Building the room's lobby at the size of a busy network, turning it into the answer of a
// lobby request, one live tick over it, and the engine decoding that answer into its entries
// (the work its lobby store moves off the main thread). Then the main thread's share of a live
// tick and of a lobby answer, with the room driven by the main loop and on its own thread.

#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>

#include "platform/engine/ApiManager.h"
#include "platform/engine/LobbyManager.h"
#include "platform/engine/LocalRoom.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/Socket.h"
#include "platform/engine/room/Lobby.h"
#include "platform/runloop/RunLoop.h"

namespace {

engine::room::RoomConfig config(int entries) {
  engine::room::RoomConfig c;
  c.cashTables = entries * 7 / 10;
  c.sitAndGos = entries / 10;
  c.tournaments = entries / 10;
  c.spinAndGos = entries - c.cashTables - c.sitAndGos - c.tournaments;
  return c;
}

void BM_BuildLobby(benchmark::State& state) {
  auto c = config(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    engine::room::Lobby lobby(c, 1.7e9, 0);
    benchmark::DoNotOptimize(lobby.size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildLobby)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LobbyTablesJson(benchmark::State& state) {
  engine::room::Lobby lobby(config(static_cast<int>(state.range(0))), 1.7e9, 0);
  for (auto _ : state) benchmark::DoNotOptimize(lobby.tablesJson(engine::room::kAllKinds, 0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LobbyTablesJson)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LobbyTick(benchmark::State& state) {
  engine::room::Lobby lobby(config(static_cast<int>(state.range(0))), 1.7e9, 0);
  double t = 0;
  for (auto _ : state) benchmark::DoNotOptimize(lobby.tick(t += 2));
}
BENCHMARK(BM_LobbyTick)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_EngineDecodeLobby(benchmark::State& state) {
  engine::room::Lobby lobby(config(static_cast<int>(state.range(0))), 1.7e9, 0);
  foundation::Json answer = lobby.tablesJson(engine::room::kAllKinds, 0);
  for (auto _ : state) benchmark::DoNotOptimize(engine::LobbyManager::decode(answer, 0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EngineDecodeLobby)->Arg(10000)->Unit(benchmark::kMillisecond);

// A live tick as the engine sees it: the room's changed rows applied to a store of 10,000.
void BM_EngineApplyLiveTick(benchmark::State& state) {
  engine::room::Lobby lobby(config(static_cast<int>(state.range(0))), 1.7e9, 0);
  auto& store = engine::LobbyManager::shared();
  store.resetForTesting();
  store.workerThreshold = static_cast<std::size_t>(-1);
  store.tablesReceived(lobby.tablesJson(engine::room::kAllKinds, 0), store.requestSent());
  double t = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto changes = lobby.tick(t += 2);
    foundation::Json rows = foundation::Json::array();
    for (auto id : changes.ring) rows.push_back(lobby.entryJson(id, t));
    foundation::Json update{{engine::protocol::field::kTables, std::move(rows)}};
    state.ResumeTiming();
    store.ringUpdated(update);
  }
}
BENCHMARK(BM_EngineApplyLiveTick)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A delta as the engine sees it: the changed rows of one tick applied to a store of 10,000.
void BM_EngineApplyLobbyDelta(benchmark::State& state) {
  engine::room::Lobby lobby(config(static_cast<int>(state.range(0))), 1.7e9, 0);
  auto& store = engine::LobbyManager::shared();
  store.resetForTesting();
  store.workerThreshold = static_cast<std::size_t>(-1);
  foundation::Json answer = lobby.tablesJson(engine::room::kAllKinds, 0);
  answer[engine::protocol::field::kSeq] = 1;
  store.tablesReceived(std::move(answer), store.requestSent());
  double t = 0;
  std::int64_t seq = 1;
  for (auto _ : state) {
    state.PauseTiming();
    auto changes = lobby.tick(t += 2);
    foundation::Json rows = foundation::Json::array();
    for (auto id : changes.ring) rows.push_back(lobby.entryJson(id, t));
    for (auto id : changes.tournaments) rows.push_back(lobby.entryJson(id, t));
    namespace f = engine::protocol::field;
    foundation::Json delta{{f::kSeq, ++seq}, {f::kChanged, std::move(rows)}};
    state.ResumeTiming();
    store.deltaReceived(delta);
  }
  store.resetForTesting();
}
BENCHMARK(BM_EngineApplyLobbyDelta)->Arg(10000)->Unit(benchmark::kMicrosecond);

// --- The main thread's time, with the whole room running ---

double mainThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The engine's socket onto a room of 10,000 entries, following the whole lobby. Argument 0:
// the room driven by the main loop (on the main thread, as before it had a thread); 1: the room
// on its own thread.
class RoomOnMain {
 public:
  explicit RoomOnMain(bool ownThread, double tickInterval) : ownThread_(ownThread) {
    auto& loop = runloop::RunLoop::main();
    loop.reset();
    loop.useVirtualClock();
    auto c = config(10000);
    c.lobbyUpdateInterval = tickInterval;
    c.connectDelay = 0.01;
    local_ = engine::LocalRoom::start(
        c, std::nullopt, ownThread ? engine::LocalRoom::Threading::ownThread : engine::LocalRoom::Threading::mainLoop);
    engine::Socket::shared().connect();
    pumpUntil([] { return engine::Socket::shared().status() == engine::ConnectionStatus::readyForLogin; }, 1);
    requestLobby();
  }
  ~RoomOnMain() {
    local_.reset();
    engine::Socket::shared().resetForTesting();
    engine::ApiManager::shared().resetForTesting();
    engine::LobbyManager::shared().resetForTesting();
    runloop::RunLoop::main().reset();
    runloop::RunLoop::main().useMonotonicClock();
  }

  // Runs the main loop until done holds: with the room on it, by moving the virtual clock by
  // `step`; with the room on its thread, by waiting for what it posts.
  template <class F>
  void pumpUntil(F done, double step) {
    auto& loop = runloop::RunLoop::main();
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    loop.runUntilIdle();
    while (!done() && std::chrono::steady_clock::now() < limit) {
      if (ownThread_) {
        loop.waitForWork(1.0);
        loop.runUntilIdle();
      } else {
        loop.advance(step);
      }
      engine::LobbyManager::shared().joinWorkersForTesting();
      loop.runUntilIdle();
    }
  }
  // Sends a lobby request and waits until its answer has landed; the main thread's seconds.
  double requestLobby() {
    auto& store = engine::LobbyManager::shared();
    const double start = mainThreadCpuSeconds();
    engine::Socket::shared().getLobbyTables(foundation::Json::object(), engine::room::kAllKinds);
    pumpUntil([&] { return !store.isLoading() && store.size() > 0; }, 0.01);
    return mainThreadCpuSeconds() - start;
  }
  // Waits for the next live tick's delta; the main thread's seconds.
  double nextTick(double interval) {
    auto& store = engine::LobbyManager::shared();
    const auto before = store.sequence().value_or(0);
    const double start = mainThreadCpuSeconds();
    pumpUntil([&] { return store.sequence().value_or(0) > before; }, interval);
    return mainThreadCpuSeconds() - start;
  }

 private:
  bool ownThread_;
  std::shared_ptr<engine::LocalRoom> local_;
};

void BM_MainThreadPerLobbyTick(benchmark::State& state) {
  constexpr double kInterval = 0.05;
  RoomOnMain room(state.range(0) == 1, kInterval);
  for (auto _ : state) state.SetIterationTime(room.nextTick(kInterval));
}
BENCHMARK(BM_MainThreadPerLobbyTick)->Arg(0)->Arg(1)->UseManualTime()->Iterations(40)->Unit(benchmark::kMicrosecond);

void BM_MainThreadPerLobbyAnswer(benchmark::State& state) {
  RoomOnMain room(state.range(0) == 1, 3600);
  for (auto _ : state) state.SetIterationTime(room.requestLobby());
}
BENCHMARK(BM_MainThreadPerLobbyAnswer)->Arg(0)->Arg(1)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
