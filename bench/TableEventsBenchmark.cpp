// Table windows following their tables' game events: 24 and 48 windows of the app (the
// "game-activity" scene path, each with its table controller), the room dealing at every table
// on the run loop's virtual clock, the engine watching through the shared socket.
//
// Per event: the real time from the first game-event delegate hearing it to the last one done
// (every window's controller handled it; the first and last delegates are the benchmark's own,
// registered around the windows), plus that window's layout pass, which brings its view tree up
// to date. Reported as p50 and p99 in microseconds. Main-thread share: that time summed with the
// windows' layout passes per frame (a sixtieth of virtual time), over the seconds of play, as a
// share of one core. The room's own dealing and the socket's decoding are not counted (in the
// app the room runs on a thread of its own).

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/PokerTableSceneDelegate.h"
#include "app/SceneConfigurationChooser.h"
#include "app/SceneDelegate.h"
#include "platform/engine/LocalRoom.h"
#include "platform/engine/Socket.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/room/Room.h"
#include "platform/engine/room/TableSession.h"
#include "platform/engine/table/PokerGameHandleDelegate.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/HeadlessHost.h"
#include "platform/ui/WindowScene.h"
#include "ui/platform/ViewLayer.h"

namespace {

using clock_type = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60;

class SceneOnlyDelegate : public ui::ApplicationDelegate {
 public:
  ui::SceneConfiguration configurationForConnecting(ui::Application& app, ui::SceneSession& session,
                                                    const ui::SceneConnectionOptions& options) override {
    return app::SceneConfigurationChooser::configurationForConnecting(app, session, options);
  }
};

// Brackets every event: the first delegate notes when it arrived, the last how long it took.
struct Stopwatch {
  clock_type::time_point started;
  std::vector<double> perEvent;  // seconds
};

class First : public engine::PokerGameHandleDelegate {
 public:
  explicit First(Stopwatch& w) : w_(w) {}
  void mark() { w_.started = clock_type::now(); }
  void communityCardsChanged() override { mark(); }
  void potsLayoutChanged() override { mark(); }
  void chipsMovedToPlayer(const engine::ServerMsg&) override { mark(); }
  void playerChanged(const engine::ServerMsg&) override { mark(); }
  void tableChanged() override { mark(); }
  void dealerStatusChanged() override { mark(); }
  void tableDataLoaded() override { mark(); }
  void turnStarted(const engine::PlayerTurnChange&) override { mark(); }
  void playerBid(const engine::ServerMsg&) override { mark(); }
  void playerUpdated(const engine::ServerMsg&) override { mark(); }
  void handReset(const engine::ServerMsg&) override { mark(); }
  void betsCollected(const foundation::Json&, int64_t) override { mark(); }
  void rebuyNeeded(const engine::ServerMsg&) override { mark(); }
  void playerStatusChanged(const foundation::Json&) override { mark(); }
  void reconstructPlayersAndChips(const foundation::Json&) override { mark(); }
  void playerCardsChanged(const foundation::Json&) override { mark(); }
  void playerSeatUpdated(const engine::ServerMsg&) override { mark(); }
  void potResults(const engine::PotResult&) override { mark(); }
  void tableCleared(int64_t) override { mark(); }
  void turnTimerStarted(const engine::ServerMsg&) override { mark(); }
  void gameStatusChanged(const engine::GameStatusChange&) override { mark(); }
  void buyChipsStatus(const foundation::Json&) override { mark(); }
  void joinResult(bool) override { mark(); }
  void potsLayoutChangedForTable(int64_t) override { mark(); }
  void bettingControlsChanged(int64_t) override { mark(); }

 private:
  Stopwatch& w_;
};

// The last delegate: the event's table window is laid out, then the time is taken.
class Last : public engine::PokerGameHandleDelegate {
 public:
  Last(Stopwatch& w, std::function<void(int64_t)> layOut) : w_(w), layOut_(std::move(layOut)) {}
  void done(int64_t table) {
    if (table) layOut_(table);
    w_.perEvent.push_back(std::chrono::duration<double>(clock_type::now() - w_.started).count());
  }
  static int64_t of(const engine::ServerMsg& m) { return m.tableID.value_or(0); }
  static int64_t of(const foundation::Json& j) { return foundation::jsonInt(j, "tableId", 0); }
  void communityCardsChanged() override { done(0); }
  void potsLayoutChanged() override { done(0); }
  void chipsMovedToPlayer(const engine::ServerMsg& m) override { done(of(m)); }
  void playerChanged(const engine::ServerMsg& m) override { done(of(m)); }
  void tableChanged() override { done(0); }
  void dealerStatusChanged() override { done(0); }
  void tableDataLoaded() override { done(0); }
  void turnStarted(const engine::PlayerTurnChange& t) override { done(t.tableID()); }
  void playerBid(const engine::ServerMsg& m) override { done(of(m)); }
  void playerUpdated(const engine::ServerMsg& m) override { done(of(m)); }
  void handReset(const engine::ServerMsg& m) override { done(of(m)); }
  void betsCollected(const foundation::Json&, int64_t t) override { done(t); }
  void rebuyNeeded(const engine::ServerMsg& m) override { done(of(m)); }
  void playerStatusChanged(const foundation::Json& j) override { done(of(j)); }
  void reconstructPlayersAndChips(const foundation::Json& j) override { done(of(j)); }
  void playerCardsChanged(const foundation::Json& j) override { done(of(j)); }
  void playerSeatUpdated(const engine::ServerMsg& m) override { done(of(m)); }
  void potResults(const engine::PotResult& r) override { done(r.tableID); }
  void tableCleared(int64_t t) override { done(t); }
  void turnTimerStarted(const engine::ServerMsg& m) override { done(of(m)); }
  void gameStatusChanged(const engine::GameStatusChange& c) override { done(c.tableID); }
  void buyChipsStatus(const foundation::Json& j) override { done(of(j)); }
  void joinResult(bool) override { done(0); }
  void potsLayoutChangedForTable(int64_t t) override { done(t); }
  void bettingControlsChanged(int64_t t) override { done(t); }

 private:
  Stopwatch& w_;
  std::function<void(int64_t)> layOut_;
};

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

void BM_TableWindowsFollowingTheirHands(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const double seconds = 120;  // of play, on the virtual clock
  for (auto _ : state) {
    auto& loop = runloop::RunLoop::main();
    loop.useVirtualClock();
    const auto store = (std::filesystem::temp_directory_path() / "zarvo-bench-table-events").string();
    std::error_code ec;
    std::filesystem::remove_all(store, ec);
    std::filesystem::create_directories(store, ec);
    engine::room::RoomConfig config;
    config.seed = 424242;
    config.cashTables = 160;
    config.connectDelay = 0.01;
    auto room = engine::LocalRoom::start(config);
    engine::Socket::shared().connect();
    loop.advance(1);
    std::vector<int64_t> ids;
    for (const auto& e : room->room()->lobby().entries())
      if (engine::room::TableSession::deals(e) && static_cast<int>(ids.size()) < count) ids.push_back(e.id);

    Stopwatch watch;
    auto first = std::make_shared<First>(watch);
    engine::ServerMessageHandler::shared().addDelegate(first);
    // Each case launches the app anew, as a new process would: the main window is set up once a
    // process, and a launch that finds it set up already closes its first window (and every table
    // window after it, for want of a main one).
    app::SceneDelegate::isMainSceneSetUp = false;
    auto host = std::make_unique<ui::HeadlessHost>();
    auto application = std::make_unique<ui::Application>(store);
    application->exitHandler = [](int) {};
    application->launch(*host, std::make_shared<SceneOnlyDelegate>());
    for (auto id : ids) {
      engine::TableManager::shared().openTable(id)->summary.name = "Table " + std::to_string(id);
      viewlayer::startSceneWith(id);
    }
    loop.advance(1);
    std::vector<std::pair<int64_t, std::shared_ptr<ui::Window>>> windows;
    for (const auto& scene : application->connectedScenes()) {
      auto* delegate = dynamic_cast<app::PokerTableSceneDelegate*>(scene->delegate());
      auto windowScene = std::dynamic_pointer_cast<ui::WindowScene>(scene);
      if (!delegate || !windowScene || !delegate->window) continue;
      for (auto id : ids)
        if (windowScene->title() == "Table " + std::to_string(id)) windows.emplace_back(id, delegate->window);
    }
    auto layOut = [&](int64_t table) {
      for (auto& [id, w] : windows)
        if (id == table) w->layoutPass();
    };
    auto last = std::make_shared<Last>(watch, layOut);
    engine::ServerMessageHandler::shared().addDelegate(last);
    watch.perEvent.clear();

    double framesBusy = 0;
    for (double t = 0; t < seconds; t += kFrame) {
      loop.advance(kFrame);
      auto start = clock_type::now();
      for (auto& [id, w] : windows) w->layoutPass();
      framesBusy += std::chrono::duration<double>(clock_type::now() - start).count();
    }
    double eventsBusy = 0;
    for (double e : watch.perEvent) eventsBusy += e;
    state.counters["windows"] = static_cast<double>(windows.size());
    state.counters["events"] = static_cast<double>(watch.perEvent.size());
    state.counters["p50_us"] = percentile(watch.perEvent, 0.5) * 1e6;
    state.counters["p99_us"] = percentile(watch.perEvent, 0.99) * 1e6;
    state.counters["main_share_pct"] = (eventsBusy + framesBusy) / seconds * 100;

    engine::ServerMessageHandler::shared().removeDelegate(first.get());
    engine::ServerMessageHandler::shared().removeDelegate(last.get());
    windows.clear();
    application.reset();
    host.reset();
    room.reset();
    engine::Socket::shared().resetForTesting();
    engine::TableManager::shared().clear();
    loop.reset();
    std::filesystem::remove_all(store, ec);
  }
}
BENCHMARK(BM_TableWindowsFollowingTheirHands)->Arg(24)->Arg(48)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
