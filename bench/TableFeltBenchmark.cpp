// One table's felt at 1350 x 1200 in the middle of a hand: nine seats with their stacks and hole
// cards (the user's face up), a board of four cards, a bet in front of three seats, the pot, and
// a running turn on one seat.
//
// BM_FeltFullLayoutAndPaint: the table screen rebuilt (new slots, every seat reloaded, the board
// filled) and the whole window laid out and painted into its backbuffer.
// BM_TurnTimerTick: one tick of the turn clock (a tenth of a second of the run loop's virtual
// clock) and the repaint of what it damaged, with 1 and 24 windows open; reported besides the
// time: the damaged rectangles and their area per window.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/engine/ChipMoneyDisplayer.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Skin.h"
#include "platform/engine/table/ActiveTableModel.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/render/Backbuffer.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/Image.h"
#include "platform/ui/Window.h"
#include "table/container/GameContainerView.h"

namespace {

using foundation::Rect;
using foundation::Size;

constexpr Size kWindow{1350, 1200};
constexpr int kSeats = 9;
constexpr int64_t kMe = 9001;
constexpr double kTick = engine::TurnClock::kTick;

engine::Card card(const char* text) { return *engine::Card::fromString(text); }

std::shared_ptr<engine::ActiveTableModel> midHand(int64_t tableID) {
  auto table = std::make_shared<engine::ActiveTableModel>(tableID);
  table->summary.name = "Felt " + std::to_string(tableID);
  table->summary.seatCount = kSeats;
  for (int p : {5, 4, 3, 2, 1, 9, 8, 7, 6}) table->summary.seatPositions.push_back(p);
  table->currency.divider = 100;
  table->game.emplace(tableID);
  const char* names[kSeats] = {"me", "Rosalind", "Tomasz", "Ines", "Kwame", "Bea", "Olek", "Marguerite", "Yu"};
  for (int i = 0; i < kSeats; ++i) {
    engine::Player p;
    p.id = i == 0 ? kMe : 100 + i;
    p.name = names[i];
    p.chips = 150000 + 13750 * i;
    p.betAmount = (i % 3 == 1) ? 2000 * i : 0;
    p.hasCards = true;
    p.status = engine::PlayerStatus::playing;
    p.isDealer = i == 4;
    if (i == 0)
      p.cards = std::vector<std::optional<engine::Card>>{card("AH"), card("KH")};
    else
      p.cards = std::vector<std::optional<engine::Card>>{std::nullopt, std::nullopt};
    table->game->players.push_back(p);
  }
  table->game->publicCards = {card("QH"), card("JH"), card("4C"), card("9S")};
  table->game->pots = {{186000, false}};
  return table;
}

// A table window as the table screen lays it out: the felt centred 74 points above the middle
// and scaled for the window.
struct Felt {
  std::shared_ptr<ui::Window> window = ui::View::make<ui::Window>(kWindow);
  std::shared_ptr<app::GameContainerView> container = ui::View::make<app::GameContainerView>();
  std::shared_ptr<engine::ActiveTableModel> table;
  std::unique_ptr<render::Backbuffer> backbuffer;
  int actingSeat = 3;

  explicit Felt(int64_t tableID) : table(midHand(tableID)) {
    window->setBackgroundColor(ui::Color::rgb(12, 18, 24));
    window->addSubview(container);
    container->makeConstraints([](layout::ConstraintMaker& make) {
      make.centerX.equalToSuperview();
      make.centerY.equalToSuperview().offset(-74);
      make.width.equalTo(440);
      make.height.equalTo(334);
    });
    container->applyTableScale(kWindow);
    container->backgroundImageView->imageNamed(engine::Skin::shared().tableImageName);
    rebuild();
    backbuffer = std::make_unique<render::Backbuffer>(*window);
    backbuffer->update();
  }

  // What the table load does: the slots anew, every seat, the board, the pot, the turn.
  void rebuild() {
    container->makeAllConstraints();
    container->tableData = table;
    container->performReloadAll();
    container->populateCommunityCards();
    container->firstPotChipView->setData(table->game->pots, table->currency, table->chipDisplayType());
    container->potAmountlabel->setText(engine::ChipMoneyDisplayer::showMoney(
        double(table->game->totalPot()), table->currency, table->chipDisplayType()));
    startTurn();
  }

  void startTurn() {
    const auto& p = table->game->players[actingSeat];
    table->setCurrentTurn(std::make_shared<engine::PlayerTurnChange>(table->tableID, p.id, 15, 15, false));
    container->setActive(actingSeat, 15);
  }

  // Keeps a turn running: the next seat acts once this one's time is nearly out.
  void keepTurnRunning() {
    if (table->currentTurn() && table->currentTurn()->remainingTime() > 2 * kTick) return;
    actingSeat = (actingSeat + 1) % kSeats;
    startTurn();
  }
};

class Session {
 public:
  Session() {
    runloop::RunLoop::main().useVirtualClock();
    engine::UserModel me;
    me.id = kMe;
    me.userName = "me";
    engine::SessionManager::shared().setUser(me);
  }
  ~Session() {
    engine::SessionManager::shared().resetForTesting();
    runloop::RunLoop::main().reset();
  }
};

void BM_FeltFullLayoutAndPaint(benchmark::State& state) {
  Session session;
  Felt felt(1);
  for (auto _ : state) {
    felt.rebuild();
    felt.window->setNeedsDisplay();
    auto painted = felt.backbuffer->update();
    benchmark::DoNotOptimize(painted);
  }
  state.counters["views"] = [&] {
    std::size_t n = 0;
    std::vector<ui::View*> stack{felt.window.get()};
    while (!stack.empty()) {
      ui::View* v = stack.back();
      stack.pop_back();
      ++n;
      for (const auto& s : v->subviews()) stack.push_back(s.get());
    }
    return double(n);
  }();
}
BENCHMARK(BM_FeltFullLayoutAndPaint)->Unit(benchmark::kMillisecond);

void BM_TurnTimerTick(benchmark::State& state) {
  Session session;
  std::vector<std::unique_ptr<Felt>> felts;
  for (int i = 0; i < state.range(0); ++i) felts.push_back(std::make_unique<Felt>(i + 1));
  auto& loop = runloop::RunLoop::main();
  // Settle: the first ticks after the turn started, everything painted.
  for (int i = 0; i < 3; ++i) {
    loop.advance(kTick);
    for (auto& f : felts) f->backbuffer->update();
  }
  double rects = 0, area = 0, ticks = 0;
  for (auto _ : state) {
    for (auto& f : felts) f->keepTurnRunning();
    for (auto& f : felts) f->backbuffer->update();  // a new turn's repaint is not the tick's
    auto start = std::chrono::steady_clock::now();
    loop.advance(kTick);
    for (auto& f : felts) {
      for (const Rect& r : f->backbuffer->update()) {
        rects += 1;
        area += r.width() * r.height();
      }
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    ticks += 1;
  }
  state.counters["windows"] = double(felts.size());
  state.counters["rects_per_window"] = rects / ticks / double(felts.size());
  state.counters["area_per_window_pt2"] = area / ticks / double(felts.size());
}
BENCHMARK(BM_TurnTimerTick)->Arg(1)->Arg(24)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
