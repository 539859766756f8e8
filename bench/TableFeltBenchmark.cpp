// One table's felt at 1350 x 1200 in the middle of a hand: nine seats with their stacks and hole
// cards (the user's face up), a board of four cards, a bet in front of three seats, the pot, and
// a running turn on one seat.
//
// The seats are the table's own seat cells when the container makes them; kStandInSeats swaps in
// a plain seat (name, stack and a turn bar following the turn clock) for a run without them.
//
// BM_FeltFullLayoutAndPaint: the table screen rebuilt (new slots, every seat reloaded, the board
// filled) and the whole window laid out and painted into its backbuffer.
// BM_TurnTimerTick: one tick of the turn clock (a tenth of a second of the run loop's virtual
// clock) and the repaint of what it damaged, with 1 and 24 windows open; reported besides the
// time: the damaged rectangles and their area per window.
// BM_TableWindow*: the same two measures over the whole table window (title bar, strip, table
// screen and felt), the window made as a table window is, its table held by the engine.

#include <algorithm>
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
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "platform/engine/Socket.h"
#include "platform/engine/TableManager.h"
#include "table/GameModel.h"
#include "table/RootGameViewController.h"
#include "table/container/GameContainerView.h"
#include "ui/testing/RecordingTransport.h"

namespace {

constexpr bool kStandInSeats = false;

using foundation::Rect;
using foundation::Size;

constexpr Size kWindow{1350, 1200};
constexpr int kSeats = 9;
constexpr int64_t kMe = 9001;
constexpr double kTick = engine::TurnClock::kTick;

// A plain seat: the player's name and stack, and under them the turn bar, which follows the
// running turn's clock while the seat is active.
class StandInSeat : public viewlayer::BaseView, public viewlayer::GamePlayerCell {
 public:
  StandInSeat(Passkey key, engine::CellPosition p) : BaseView(key), position_(p) {}
  void setupView() override {
    setBackgroundColor(ui::Color::rgb(20, 20, 20));
    setCornerRadius(6);
    for (auto* l : {&name_, &stack_}) {
      *l = ui::View::make<ui::Label>();
      (*l)->setTextColor(ui::Color::white());
      (*l)->setTextAlignment(ui::TextAlignment::center);
      (*l)->setFont(ui::Font::system(11));
      addSubview(*l);
    }
    bar_ = ui::View::make<ui::View>();
    bar_->setBackgroundColor(ui::Color::rgb(240, 190, 40));
    bar_->setHidden(true);
    addSubview(bar_);
  }
  void layoutSubviews() override {
    const double w = bounds().width();
    name_->setFrame({0, 2, w, 18});
    stack_->setFrame({0, 20, w, 18});
  }
  engine::CellPosition cellPosition() const override { return position_; }
  ui::View& view() override { return *this; }
  bool isActive() const override { return active_; }
  void setIsActive(bool a) override {
    active_ = a;
    if (!a) {
      turn_ = {};
      bar_->setHidden(true);
    }
  }
  int tag() const override { return ui::View::tag(); }
  void setTag(int t) override { ui::View::setTag(t); }
  int64_t playerID() const override { return id_; }
  bool isBeingHeld() const override { return false; }
  double remainingTimeToPlay() const override { return remaining_; }
  void setRemainingTimeToPlay(double s) override {
    remaining_ = s;
    auto table = table_.lock();
    if (!table || !table->currentTurn() || s <= 0) return;
    const double total = table->currentTurn()->totalTime();
    turn_ = table->currentTurn()->timePublisher().sink([this, total](double left) {
      bar_->setHidden(false);
      bar_->setFrame({0, bounds().height() - 4, bounds().width() * std::clamp(left / total, 0.0, 1.0), 4});
    });
  }
  bool isTimebank() const override { return false; }
  void setIsTimebank(bool) override {}
  bool isCastable() const override { return false; }
  void setIsCastable(bool) override {}
  void showBid(engine::BidType) override {}
  void configure(const std::shared_ptr<engine::ActiveTableModel>& table, const engine::Player& p, bool) override {
    table_ = table;
    id_ = p.id;
    name_->setText(p.name);
    stack_->setText(table ? engine::ChipMoneyDisplayer::showMoney(p.chips, table->currency) : "");
  }
  void resetCards() override {}
  void refreshBounty() override {}
  void clear() override { id_ = 0; }

 private:
  engine::CellPosition position_;
  std::weak_ptr<engine::ActiveTableModel> table_;
  int64_t id_ = 0;
  bool active_ = false;
  double remaining_ = 0;
  std::shared_ptr<ui::Label> name_, stack_;
  std::shared_ptr<ui::View> bar_;
  runloop::AnyCancellable turn_;
};

app::GameContainerView::CellFactory seatFactory() {
  if (!kStandInSeats) return {};
  return [](engine::CellPosition p) -> std::shared_ptr<viewlayer::GamePlayerCell> {
    return ui::View::make<StandInSeat>(p);
  };
}

engine::Card card(const char* text) { return *engine::Card::fromString(text); }

void fillMidHand(engine::ActiveTableModel* table) {
  const int64_t tableID = table->tableID;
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
}

std::shared_ptr<engine::ActiveTableModel> midHand(int64_t tableID) {
  auto table = std::make_shared<engine::ActiveTableModel>(tableID);
  fillMidHand(table.get());
  return table;
}

// A table window as the table screen lays it out: the felt centred 74 points above the middle
// and scaled for the window.
struct Felt {
  std::shared_ptr<ui::Window> window = ui::View::make<ui::Window>(kWindow);
  std::shared_ptr<app::GameContainerView> container = ui::View::make<app::GameContainerView>(seatFactory());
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
    // The windows' requests go nowhere: no room answers, and none refuses a join.
    engine::Socket::shared().resetForTesting();
    engine::Socket::shared().setTransport(std::make_shared<app::testing::RecordingTransport>());
  }
  ~Session() {
    engine::TableManager::shared().clear();
    engine::Socket::shared().resetForTesting();
    engine::SessionManager::shared().resetForTesting();
    runloop::RunLoop::main().reset();
  }
};

// A whole table window: the title bar with its strip, the table screen around the felt, and
// the felt in the middle of the same hand, the table held by the engine's table manager.
struct TableWindow {
  std::shared_ptr<ui::Window> window = ui::View::make<ui::Window>(kWindow);
  std::shared_ptr<engine::ActiveTableModel> table;
  std::shared_ptr<app::GameModel> model;
  std::shared_ptr<app::RootGameViewController> root;
  std::shared_ptr<app::GameContainerView> felt;
  std::unique_ptr<render::Backbuffer> backbuffer;
  int actingSeat = 3;

  explicit TableWindow(int64_t tableID) {
    table = engine::TableManager::shared().openTable(tableID);
    fillMidHand(table.get());
    model = std::make_shared<app::GameModel>(nullptr, app::GameModel::table(tableID), nullptr, nullptr, nullptr);
    root = std::make_shared<app::RootGameViewController>(model);
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    runloop::RunLoop::main().runUntilIdle();
    if (auto controller = root->activeGameViewController().tableController()) felt = controller->gameContainer();
    startTurn();
    backbuffer = std::make_unique<render::Backbuffer>(*window);
    backbuffer->update();
  }
  ~TableWindow() {
    window->setRootViewController(nullptr);
    runloop::RunLoop::main().runUntilIdle();
  }

  void startTurn() {
    const auto& p = table->game->players[actingSeat];
    table->setCurrentTurn(std::make_shared<engine::PlayerTurnChange>(table->tableID, p.id, 15, 15, false));
    if (felt) felt->setActive(actingSeat, 15);
  }
  void keepTurnRunning() {
    if (table->currentTurn() && table->currentTurn()->remainingTime() > 2 * kTick) return;
    actingSeat = (actingSeat + 1) % kSeats;
    startTurn();
  }
};

std::size_t viewCount(ui::View* root) {
  std::size_t n = 0;
  std::vector<ui::View*> stack{root};
  while (!stack.empty()) {
    ui::View* v = stack.back();
    stack.pop_back();
    ++n;
    for (const auto& s : v->subviews()) stack.push_back(s.get());
  }
  return n;
}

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
  state.counters["stand_in_seats"] = kStandInSeats;
  state.counters["windows"] = double(felts.size());
  state.counters["rects_per_window"] = rects / ticks / double(felts.size());
  state.counters["area_per_window_pt2"] = area / ticks / double(felts.size());
}
BENCHMARK(BM_TurnTimerTick)->Arg(1)->Arg(24)->UseManualTime()->Unit(benchmark::kMillisecond);

// BM_TableWindowFullLayoutAndPaint: the whole window laid out anew (its height changes by a
// point each time, so every view, the felt's scale with them, is placed again) and painted.
void BM_TableWindowFullLayoutAndPaint(benchmark::State& state) {
  Session session;
  TableWindow table(1);
  bool tall = true;
  for (auto _ : state) {
    tall = !tall;
    table.window->setSize({kWindow.width, kWindow.height - (tall ? 0 : 1)});
    auto painted = table.backbuffer->update();
    benchmark::DoNotOptimize(painted);
  }
  state.counters["views"] = double(viewCount(table.window.get()));
}
BENCHMARK(BM_TableWindowFullLayoutAndPaint)->Unit(benchmark::kMillisecond);

// BM_TableWindowTurnTimerTick: one tick of the turn clock with 1 and 24 whole table windows
// open, and the repaint of what it damaged in each.
void BM_TableWindowTurnTimerTick(benchmark::State& state) {
  Session session;
  std::vector<std::unique_ptr<TableWindow>> windows;
  for (int i = 0; i < state.range(0); ++i) windows.push_back(std::make_unique<TableWindow>(i + 1));
  auto& loop = runloop::RunLoop::main();
  for (int i = 0; i < 3; ++i) {
    loop.advance(kTick);
    for (auto& w : windows) w->backbuffer->update();
  }
  double rects = 0, area = 0, ticks = 0;
  for (auto _ : state) {
    for (auto& w : windows) w->keepTurnRunning();
    for (auto& w : windows) w->backbuffer->update();
    auto start = std::chrono::steady_clock::now();
    loop.advance(kTick);
    for (auto& w : windows)
      for (const Rect& r : w->backbuffer->update()) {
        rects += 1;
        area += r.width() * r.height();
      }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    ticks += 1;
  }
  state.counters["windows"] = double(windows.size());
  state.counters["rects_per_window"] = rects / ticks / double(windows.size());
  state.counters["area_per_window_pt2"] = area / ticks / double(windows.size());
}
BENCHMARK(BM_TableWindowTurnTimerTick)->Arg(1)->Arg(24)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
