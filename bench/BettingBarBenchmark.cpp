// The betting bar of one table window on the user's turn (no limit, post-flop, a full raise
// open), pressed through the window's event path.
//
// BM_PresetToRequestSent: a press of the 1/2 pot preset, then of BET, to the table action
// leaving the socket for the transport (the room is not in the measure).
// BM_PresetToPaintedFrame: a press of the 1/2 pot preset to the bar's next frame: the
// window laid out and what the press damaged painted into the backbuffer.

#include <memory>

#include <benchmark/benchmark.h>

#include "betting/BottomBettingBarView.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Socket.h"
#include "platform/engine/TableManager.h"
#include "platform/render/Backbuffer.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/EventGenerator.h"
#include "ui/testing/RecordingTransport.h"

namespace {

constexpr int64_t kTable = 77001;
constexpr int64_t kMe = 9001;

struct Bar {
  std::shared_ptr<app::testing::RecordingTransport> transport = std::make_shared<app::testing::RecordingTransport>();
  std::shared_ptr<engine::CurrentTableProvider> provider = std::make_shared<engine::CurrentTableProvider>(kTable);
  std::shared_ptr<engine::BetManager> manager = std::make_shared<engine::BetManager>(provider);
  std::shared_ptr<ui::Window> window = ui::View::make<ui::Window>(ui::Size{800, 600});
  std::shared_ptr<betting::BottomBettingBarView> bar;
  std::shared_ptr<engine::ActiveTableModel> table;
  std::unique_ptr<render::Backbuffer> backbuffer;
  std::unique_ptr<ui::testing::EventGenerator> gen;

  Bar() {
    runloop::RunLoop::main().useVirtualClock();
    engine::Socket::shared().resetForTesting();
    engine::Socket::shared().setTransport(transport);
    engine::UserModel user;
    user.id = kMe;
    engine::SessionManager::shared().setUser(user);
    table = engine::TableManager::shared().openTable(kTable);
    table->summary.id = kTable;
    table->summary.limit = 1;
    table->status = engine::GameStatusType::flop;
    engine::TableGame game(kTable);
    engine::Player me;
    me.id = kMe;
    me.chips = 5000;
    game.players = {me};
    table->game = game;
    bar = ui::View::make<betting::BottomBettingBarView>(provider, manager);
    bar->setFrame({380, 450, 420, 150});
    window->addSubview(bar);
    startTurn();
    backbuffer = std::make_unique<render::Backbuffer>(*window);
    backbuffer->update();
    gen = std::make_unique<ui::testing::EventGenerator>(*window);
  }
  ~Bar() {
    engine::Socket::shared().resetForTesting();
    engine::TableManager::shared().clear();
    engine::SessionManager::shared().resetForTesting();
  }

  void startTurn() {
    engine::TurnBetting b;
    b.betToMatch = 0;
    b.minTotal = 20;
    b.maxTotal = 5000;
    b.stack = 5000;
    b.pot = 600;
    b.potBet = 600;
    b.bigBlind = 20;
    b.smallBlind = 10;
    b.raiseSize = 20;
    b.street = 1;
    auto turn = std::make_shared<engine::PlayerTurnChange>(kTable, kMe, 15, 15, false);
    turn->setBetting(b);
    table->setCurrentTurn(nullptr);  // the last action ended the last turn, as the room's do
    table->setCurrentTurn(turn);
    bar->refresh();
    runloop::RunLoop::main().advance(0.5);  // the fade in
    window->layoutIfNeeded();
  }
};

void BM_PresetToRequestSent(benchmark::State& state) {
  Bar bar;
  for (auto _ : state) {
    state.PauseTiming();
    bar.startTurn();
    engine::Socket::shared().clearSentRequests();
    state.ResumeTiming();
    bool pressed = bar.gen->click(*bar.bar->betButtonA);
    pressed = bar.gen->click(*bar.bar->betButton) && pressed;
    if (!pressed || engine::Socket::shared().sentRequests().size() != 1) {
      state.SkipWithError(pressed ? "no request went out" : "a press missed its button");
      break;
    }
  }
}
BENCHMARK(BM_PresetToRequestSent)->Unit(benchmark::kMicrosecond);

void BM_PresetToPaintedFrame(benchmark::State& state) {
  Bar bar;
  bool half = false;
  for (auto _ : state) {
    // Alternate the presets so that every press changes what the bar shows.
    bar.gen->click(half ? *bar.bar->betButtonA : *bar.bar->minButton);
    half = !half;
    auto painted = bar.backbuffer->update();
    benchmark::DoNotOptimize(painted);
  }
}
BENCHMARK(BM_PresetToPaintedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
