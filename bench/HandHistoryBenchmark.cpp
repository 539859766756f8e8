// Loading the hand list of a session of 10,000 hands: the room writing its answer, the engine
// decoding it, the hand list screen built and laid out with every row, and the whole load from
// the request leaving the socket to the laid-out screen, against the local room on the virtual
// clock. Also reading the session's file back at a room's start.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "handhistory/HandListViewV2.h"
#include "platform/declarative/HostingView.h"
#include "platform/engine/HandHistoryRepository.h"
#include "platform/engine/LocalRoom.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Socket.h"
#include "platform/engine/room/HandHistoryStore.h"
#include "platform/engine/room/Room.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/MemoryKeychain.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/Window.h"

namespace {

using engine::room::HandHistoryStore;
using engine::room::HandRecord;
using engine::room::HistorySeat;
using engine::room::HistoryStep;

constexpr int kHands = 10000;
constexpr std::int64_t kAccount = 1;

// A six-handed hand of the usual length.
HandRecord sampleHand(int i) {
  HandRecord h;
  h.date = 1.76e9 + i * 40.0;
  h.button = i % 6;
  h.seatCount = 6;
  h.smallBlind = 50;
  h.bigBlind = 100;
  for (int s = 0; s < 6; ++s)
    h.seats.push_back(HistorySeat{s, s == 0 ? kAccount : 5000 + s, "player" + std::to_string(s), 10000,
                                  s == 0 ? std::vector<std::string>{"As", "Kd"} : std::vector<std::string>{}});
  h.steps.push_back(HistoryStep{"blind", 1, "sb", 50, 0, false, {}, {}, {}});
  h.steps.push_back(HistoryStep{"blind", 2, "bb", 100, 0, false, {}, {}, {}});
  for (int s = 3; s < 6; ++s) h.steps.push_back(HistoryStep{"action", s, "fold", 0, 0, false, {}, {}, {}});
  h.steps.push_back(HistoryStep{"action", 0, "raise", 300, 300, false, {}, {}, {}});
  h.steps.push_back(HistoryStep{"collect", -1, {}, 0, 0, false, {}, {400}, {}});
  h.steps.push_back(HistoryStep{"board", -1, {}, 0, 0, false, {"2c", "7d", "Jh"}, {}, {}});
  h.steps.push_back(HistoryStep{"award", -1, {}, 400, 0, false, {}, {}, {{0, 400}}});
  h.board = {"2c", "7d", "Jh"};
  h.cards = "As Kd";
  h.result = i % 3 ? 150 : -300;
  h.mainPot = 400;
  h.winner = "player0";
  h.stackAfter = 10000 + h.result;
  return h;
}

void fill(HandHistoryStore& store) {
  HandHistoryStore::TableFacts table{77, 0, "Aurora", 1, 1, 1, 50};
  for (int i = 0; i < kHands; ++i) store.add(kAccount, table, sampleHand(i), 10000);
}

void BM_RoomAnswersTheSessionsHands(benchmark::State& state) {
  HandHistoryStore store("");
  fill(store);
  for (auto _ : state) benchmark::DoNotOptimize(store.handsJson(kAccount, 1, 0, std::nullopt));
  state.SetItemsProcessed(state.iterations() * kHands);
}
BENCHMARK(BM_RoomAnswersTheSessionsHands)->Unit(benchmark::kMillisecond);

void BM_EngineDecodesTheHands(benchmark::State& state) {
  HandHistoryStore store("");
  fill(store);
  auto answer = *store.handsJson(kAccount, 1, 0, std::nullopt);
  for (auto _ : state) benchmark::DoNotOptimize(engine::HandHistoryRepository::handsFrom(answer));
  state.SetItemsProcessed(state.iterations() * kHands);
}
BENCHMARK(BM_EngineDecodesTheHands)->Unit(benchmark::kMillisecond);

// Answers at once with the hands it holds.
class Ready : public engine::HandHistoryRepository {
 public:
  Hands hands;
  void getSessionHands(HandSessionRequestType, std::function<void(Hands)> completion) override { completion(hands); }
};

void BM_HandListScreenLaidOut(benchmark::State& state) {
  auto& loop = runloop::RunLoop::main();
  loop.useVirtualClock();
  HandHistoryStore store("");
  fill(store);
  auto repo = std::make_shared<Ready>();
  repo->hands = engine::HandHistoryRepository::handsFrom(*store.handsJson(kAccount, 1, 0, std::nullopt));
  for (auto _ : state) {
    auto window = ui::View::make<ui::Window>(ui::Size{1000, 760});
    auto list = handhistory::HandListViewV2::make(repo, handhistory::HandListType::session("Aurora", 1), {});
    auto host = declarative::HostingView::make([list] { return list->body(); });
    window->addSubview(host);
    host->setFrame({0, 0, 1000, 760});
    window->makeKeyAndVisible();
    loop.runUntilIdle();
    window->layoutPass();
    loop.runUntilIdle();
    window->layoutPass();
    benchmark::DoNotOptimize(list->hands.get().size());
  }
  state.SetItemsProcessed(state.iterations() * kHands);
}
BENCHMARK(BM_HandListScreenLaidOut)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole load: the request through the socket to the local room (driven by the main loop),
// its answer decoded, the screen's state set and the screen laid out. Virtual time stands
// still while the work runs, so the figure is the work alone.
void BM_HandListLoadedFromTheRoom(benchmark::State& state) {
  auto& loop = runloop::RunLoop::main();
  loop.useVirtualClock();
  foundation::Keychain::setSharedForTesting(std::make_shared<foundation::MemoryKeychain>());
  engine::room::RoomConfig config;
  config.connectDelay = 0.01;
  config.cashTables = 4;
  config.sitAndGos = config.tournaments = config.spinAndGos = 0;
  auto local = engine::LocalRoom::start(config);
  auto& socket = engine::Socket::shared();
  socket.connect();
  loop.advance(1.0);
  socket.loginWithCredentials({local->config().demoUser, local->config().demoPassword}, true);
  loop.advance(2.0);
  const auto* demo = local->room()->accounts().accountNamed(local->config().demoUser);
  HandHistoryStore::TableFacts table{77, 0, "Aurora", 1, 1, 1, 50};
  for (int i = 0; i < kHands; ++i) local->room()->history().add(demo->id, table, sampleHand(i), 10000);
  const std::int64_t session = static_cast<std::int64_t>(local->room()->history().sessionCount());
  auto repo = engine::AppEnvironment::live().handHistoryRepository;
  for (auto _ : state) {
    auto window = ui::View::make<ui::Window>(ui::Size{1000, 760});
    auto list = handhistory::HandListViewV2::make(repo, handhistory::HandListType::session("Aurora", session), {});
    auto host = declarative::HostingView::make([list] { return list->body(); });
    window->addSubview(host);
    host->setFrame({0, 0, 1000, 760});
    window->makeKeyAndVisible();
    while (list->loading.get() || list->hands.get().empty()) loop.advance(0.01);
    loop.runUntilIdle();
    window->layoutPass();
    if (list->hands.get().size() != static_cast<std::size_t>(kHands)) state.SkipWithError("the list is short");
  }
  state.SetItemsProcessed(state.iterations() * kHands);
  socket.disconnect();
  loop.advance(0.5);
  socket.resetForTesting();
  engine::SessionManager::shared().clear();
  local.reset();
  foundation::Keychain::setSharedForTesting(nullptr);
}
BENCHMARK(BM_HandListLoadedFromTheRoom)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SessionFileReadAtStart(benchmark::State& state) {
  const auto dir = (std::filesystem::temp_directory_path() / "zarvo-bench-hand-history").string();
  std::filesystem::remove_all(dir);
  {
    HandHistoryStore store(dir);
    fill(store);
  }
  for (auto _ : state) {
    HandHistoryStore store(dir);
    benchmark::DoNotOptimize(store.handCount());
  }
  state.SetItemsProcessed(state.iterations() * kHands);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SessionFileReadAtStart)->Unit(benchmark::kMillisecond);

// The room started, the first query for one of the session's hands: the whole session is read.
void BM_SessionHandsReadOnFirstQuery(benchmark::State& state) {
  const auto dir = (std::filesystem::temp_directory_path() / "zarvo-bench-hand-history-first").string();
  std::filesystem::remove_all(dir);
  std::int64_t newest = 0;
  {
    HandHistoryStore store(dir);
    fill(store);
    newest = 100000 + kHands;
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto store = std::make_unique<HandHistoryStore>(dir);
    state.ResumeTiming();
    benchmark::DoNotOptimize(store->hand(kAccount, newest));
    state.PauseTiming();
    store.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kHands);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SessionHandsReadOnFirstQuery)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
