// Many table windows at once, with hands running at every table: the main thread's work per
// frame and the memory the windows hold.
//
// Each table window is the app's (the "game-activity" scene path), with the room dealing at its
// table and the engine watching it through the shared socket. The table screen draws its own
// seats; each window also carries a strip over them, kept so that figures compare with earlier
// runs: nine stack labels around the felt, refreshed from the table's model, and the acting
// seat's turn bar, which shrinks ten times a second. A frame is one sixtieth of a second of the
// run loop's (virtual) clock: what the main queue runs in it (with the room on the main loop its
// dealing too; with the room on its own thread, only what reaches the main queue), then every
// window's strip refreshed, then the desktop host's paint step (render::paintWindows: every
// window laid out and its damage taken, then the repaints side by side on the paint threads, the
// main thread among them), then the blit of each window's damage.
// Reported: p50, p99 and the worst frame in milliseconds of real time, and the main thread's CPU time for the same work
// (cpu_p50_ms, cpu_p99_ms: what a loaded machine does not inflate the way it does real time), the CPU time the paint
// threads other than the main one spent per frame (workers_cpu_ms, its mean; paint_threads: how many paint, the main
// thread counted), and main and workers together (total_cpu_p50_ms, total_cpu_p99_ms). A third argument of 1
// runs the room on its own thread, as the app does: frames are then paced at sixty a second of real time, and what
// reaches the main queue between two frames counts in the next one. The main queue then keeps to the desktop host's
// budget (runloop::RunLoop::kFrameBudget of the main thread's CPU between two frames): what is due beyond it waits
// for the next frame, in order. What that costs: deferred_pct, the share of items run that missed a frame;
// deferred_p99_ms and deferred_max_ms, how long those waited from the start of the frame they missed; backlog_max,
// the most items held over one frame. damage_kpt and damage_rects: what all the
// windows repainted per frame, in thousands of square points and in rectangles; views_per_walk: views the painter
// entered per walk over a window's tree (one walk paints up to eight rectangles).
//
// BM_TableWindowsMemory: the resident set grown by opening the windows and running them for a
// while (from /proc/self/statm), and what their backbuffers hold: all of them shown (second
// argument 0), or all but eight minimised after being shown (1), or minimised with their
// backbuffers kept (2, as before minimised windows released them). A third argument of 1 runs
// the room on its own thread, as the app does (its tables, players and hands are then on that
// thread's heap, in the same process). With minimised windows, restore_ms is what bringing one
// back costs: its first frame, which paints it whole into a new backbuffer, beside
// shown_max_ms, the worst of sixty frames of a window that stayed shown. Run each
// case in a process of its own (bench/run_many_tables does), or freed memory of one case hides
// the next.

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <cairo.h>

#include "app/PokerTableSceneDelegate.h"
#include "app/SceneConfigurationChooser.h"
#include "app/SceneDelegate.h"
#include "platform/engine/LocalRoom.h"
#include "platform/engine/Socket.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/room/Room.h"
#include "platform/gtk/Blit.h"
#include "platform/render/Backbuffer.h"
#include "platform/render/WindowPainter.h"
#include "platform/render/Painter.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/HeadlessHost.h"
#include "platform/ui/Label.h"
#include "platform/ui/WindowScene.h"
#include "ui/platform/ViewLayer.h"

namespace {

using foundation::Rect;
using foundation::Size;

constexpr double kFrame = 1.0 / 60;
constexpr int kSeats = 9;

engine::room::RoomConfig roomConfig() {
  engine::room::RoomConfig c;
  c.seed = 424242;
  c.cashTables = 160;
  c.connectDelay = 0.01;
  return c;
}

class SceneOnlyDelegate : public ui::ApplicationDelegate {
 public:
  ui::SceneConfiguration configurationForConnecting(ui::Application& app, ui::SceneSession& session,
                                                    const ui::SceneConnectionOptions& options) override {
    return app::SceneConfigurationChooser::configurationForConnecting(app, session, options);
  }
};

// Stack labels and a turn bar over the window's own views (see the top of the file).
struct SeatStrip {
  std::vector<std::shared_ptr<ui::Label>> stacks;
  std::shared_ptr<ui::View> turnBar;
  std::vector<Rect> seatFrames;

  explicit SeatStrip(ui::Window& window) {
    const Size s = window.size();
    const double cx = s.width / 2, cy = s.height / 2 + 20, rx = s.width / 2 - 90, ry = s.height / 2 - 90;
    for (int i = 0; i < kSeats; ++i) {
      double a = 3.14159265358979 * (0.5 + 2.0 * i / kSeats);
      Rect f(cx + rx * std::cos(a) - 50, cy + ry * std::sin(a) - 14, 100, 28);
      seatFrames.push_back(f);
      auto label = ui::View::make<ui::Label>();
      label->setFrame(f);
      label->setBackgroundColor(ui::Color::rgb(20, 20, 20));
      label->setTextColor(ui::Color::white());
      label->setTextAlignment(ui::TextAlignment::center);
      label->setCornerRadius(6);
      window.addSubview(label);
      stacks.push_back(label);
    }
    turnBar = ui::View::make<ui::View>();
    turnBar->setBackgroundColor(ui::Color::rgb(240, 190, 40));
    turnBar->setHidden(true);
    window.addSubview(turnBar);
  }

  void refresh(const engine::ActiveTableModel& table) {
    std::optional<int> acting;
    if (table.game) {
      const auto& players = table.game->players;
      for (int i = 0; i < kSeats; ++i) {
        const engine::Player* p = i < int(players.size()) ? &players[i] : nullptr;
        char text[32] = "";
        if (p && p->id != 0) std::snprintf(text, sizeof text, "%.0f", p->chips);
        stacks[i]->setText(text);
      }
      if (const auto& turn = table.currentTurn(); turn && turn->totalTime() > 0)
        acting = table.game->seatIndex(turn->playerID());
    }
    if (!acting || *acting >= kSeats) {
      turnBar->setHidden(true);
      return;
    }
    const auto& turn = *table.currentTurn();
    // Whole tenths of the turn, as the clock publishes them.
    double left = std::ceil(turn.remainingTime() / engine::TurnClock::kTick) * engine::TurnClock::kTick;
    Rect seat = seatFrames[*acting];
    turnBar->setHidden(false);
    turnBar->setFrame(Rect(seat.x(), seat.maxY() + 2, seat.width() * std::clamp(left / turn.totalTime(), 0.0, 1.0), 4));
  }
};

struct TableWindow {
  std::int64_t id;
  ui::WindowScene* scene;
  std::shared_ptr<ui::Window> window;
  std::unique_ptr<render::Backbuffer> backbuffer;
  std::unique_ptr<SeatStrip> seats;
  bool minimised = false;
};

// The calling thread's CPU time in seconds.
double threadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

std::size_t residentBytes() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return std::size_t(resident) * std::size_t(sysconf(_SC_PAGESIZE));
}

// The room, the application on a display-less host, and `count` table windows, each with a
// backbuffer as the desktop host keeps one.
class Tables {
 public:
  explicit Tables(int count, bool ownThread = false) : ownThread_(ownThread) {
    auto& loop = runloop::RunLoop::main();
    loop.useVirtualClock();
    // As the desktop host runs the main queue; every frame here paints, so one is always coming.
    if (ownThread)
      loop.setFrameBudget(runloop::RunLoop::FrameBudget{runloop::RunLoop::kFrameBudget, [] { return true; }, nullptr});
    std::error_code ec;
    std::filesystem::remove_all(store_, ec);
    std::filesystem::create_directories(store_, ec);
    using T = engine::LocalRoom::Threading;
    room_ = engine::LocalRoom::start(roomConfig(), std::nullopt, ownThread ? T::ownThread : T::mainLoop);
    engine::Socket::shared().connect();
    run(1);
    auto ids = onRoom([count](engine::room::Room& room) {
      std::vector<std::int64_t> out;
      for (const auto& e : room.lobby().entries())
        if (engine::room::TableSession::deals(e) && int(out.size()) < count) out.push_back(e.id);
      return out;
    });
    // Each case launches the app anew, as a new process would: the main window is set up once a
    // process, and a launch that finds it set up already closes its first window (and every table
    // window after it, for want of a main one).
    app::SceneDelegate::isMainSceneSetUp = false;
    host_ = std::make_unique<ui::HeadlessHost>();
    application_ = std::make_unique<ui::Application>(store_);
    application_->exitHandler = [](int) {};
    application_->launch(*host_, std::make_shared<SceneOnlyDelegate>());
    for (auto id : ids) {
      engine::TableManager::shared().openTable(id)->summary.name = "Table " + std::to_string(id);
      engine::Socket::shared().joinTable(id);
      viewlayer::startSceneWith(id);
    }
    run(0.5);
    for (auto id : ids) engine::Socket::shared().getTableDetails(id);
    for (const auto& scene : application_->connectedScenes()) {
      auto* delegate = dynamic_cast<app::PokerTableSceneDelegate*>(scene->delegate());
      auto windowScene = std::dynamic_pointer_cast<ui::WindowScene>(scene);
      if (!delegate || !windowScene || !delegate->window) continue;
      auto& window = delegate->window;
      TableWindow t{0, windowScene.get(), window, std::make_unique<render::Backbuffer>(*window), nullptr};
      for (auto id : ids)
        if (windowScene->title() == "Table " + std::to_string(id)) t.id = id;
      window->layoutPass();
      t.seats = std::make_unique<SeatStrip>(*window);
      windows_.push_back(std::move(t));
    }
    target_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1100, 800);
  }

  ~Tables() {
    cairo_surface_destroy(target_);
    windows_.clear();
    application_.reset();
    host_.reset();
    room_.reset();
    engine::Socket::shared().resetForTesting();
    engine::TableManager::shared().clear();
    runloop::RunLoop::main().reset();
    std::error_code ec;
    std::filesystem::remove_all(store_, ec);
  }

  std::size_t count() const { return windows_.size(); }

  // Window i's part of the last frame (its refresh and blit, and the whole paint step its layout
  // and repaint ran in), in milliseconds.
  double windowFrameMs(std::size_t i) const { return windowMs_[i]; }

  // Brings window i back as the desktop host does on deiconify: the picture is made again at
  // its next frame.
  void restore(std::size_t i) {
    host_->restore(*windows_[i].scene);
    windows_[i].minimised = false;
    windows_[i].backbuffer->setShown(true);
  }

  // keepBackbuffers: as before minimised windows released theirs.
  void minimiseAllBut(std::size_t shown, bool keepBackbuffers) {
    for (std::size_t i = shown; i < windows_.size(); ++i) {
      host_->minimize(*windows_[i].scene);
      windows_[i].minimised = true;
      if (!keepBackbuffers) windows_[i].backbuffer->setShown(false);  // as the desktop host does on iconify
    }
  }

  // One frame: the main queue's work for a sixtieth of a second, then every shown window's
  // repaint and blit. Returns its real duration in seconds.
  double frame() {
    using clock = std::chrono::steady_clock;
    auto& loop = runloop::RunLoop::main();
    auto start = clock::now();
    const double cpuStart = threadCpuSeconds();
    auto& pool = render::PaintPool::shared();
    const double workersStart = pool.workerCpuSeconds();
    if (ownThread_) {
      // The host's pass at the frame: the client's timers of the sixtieth and the room's messages,
      // within what is left of the budget since the last frame.
      loop.stall(kFrame);
      runQueue();
    } else {
      loop.advance(kFrame);
    }
    windowMs_.assign(windows_.size(), 0);
    std::vector<render::Backbuffer*> buffers;
    buffers.reserve(windows_.size());
    for (std::size_t i = 0; i < windows_.size(); ++i) {
      auto& t = windows_[i];
      auto windowStart = clock::now();
      if (auto table = engine::TableManager::shared().table(t.id)) t.seats->refresh(*table);
      buffers.push_back(t.backbuffer.get());
      windowMs_[i] += std::chrono::duration<double, std::milli>(clock::now() - windowStart).count();
    }
    const auto paintStart = clock::now();
    if (ownThread_) missFrame(paintStart);
    const std::vector<std::vector<Rect>> repainted = render::paintWindows(buffers, pool);
    const double paintMs = std::chrono::duration<double, std::milli>(clock::now() - paintStart).count();
    for (std::size_t i = 0; i < windows_.size(); ++i) {
      auto& t = windows_[i];
      auto windowStart = clock::now();
      for (const auto& r : repainted[i]) damagedPoints_ += r.width() * r.height();
      damagedRects_ += repainted[i].size();
      if (!t.minimised) blit(t, repainted[i]);
      windowMs_[i] += paintMs + std::chrono::duration<double, std::milli>(clock::now() - windowStart).count();
    }
    double took = std::chrono::duration<double>(clock::now() - start).count() + carried_;
    lastCpu_ = threadCpuSeconds() - cpuStart + carriedCpu_;
    lastWorkersCpu_ = pool.workerCpuSeconds() - workersStart;
    carried_ = carriedCpu_ = 0;
    if (!ownThread_) return took;
    // The frame happened: the main queue starts a new budget.
    loop.markFrame();
    // The rest of the sixtieth: the room's messages are handled as they come.
    const auto next = start + std::chrono::duration<double>(kFrame);
    for (auto now = clock::now(); now < next; now = clock::now()) {
      if (!loop.waitForWork(std::chrono::duration<double>(next - now).count())) continue;
      auto busy = clock::now();
      const double busyCpu = threadCpuSeconds();
      // As the desktop host does: what is due, with a bound on work posted meanwhile, and once
      // the work since the last frame passes the budget the rest waits for the next frame.
      // Running until idle never ends while the room's thread posts faster than a loaded
      // machine's main thread handles it.
      loop.runDue();
      carried_ += std::chrono::duration<double>(clock::now() - busy).count();
      carriedCpu_ += threadCpuSeconds() - busyCpu;
      countDeferred();
    }
    return took;
  }

  // What the budget costs. A message still waiting when a frame paints has missed that frame;
  // it waited from the paint's start until the pass that ran it (measured at the pass's end).
  // Items run in order, so those held longest are the first to run.
  struct Deferred {
    std::vector<double> waitsMs;  // one per item that missed a frame
    std::uint64_t run = 0;        // items run in all
    std::size_t backlogMax = 0;   // most items held over a frame
  };
  Deferred takeDeferred() {
    Deferred out = std::move(deferred_);
    deferred_ = {};
    return out;
  }

  // The main thread's CPU time for the last frame's work, in seconds (counted as frame() counts
  // real time: the room's messages handled after a frame count in the next).
  double lastFrameCpu() const { return lastCpu_; }
  // The paint threads' CPU time (the main thread's not counted) in the last frame, in seconds.
  double lastFrameWorkersCpu() const { return lastWorkersCpu_; }

  // Area (square points) and rectangles repainted over every window since the last call.
  std::pair<double, std::size_t> takeDamage() {
    std::pair<double, std::size_t> out{damagedPoints_, damagedRects_};
    damagedPoints_ = 0;
    damagedRects_ = 0;
    return out;
  }

  int seatedCount() const {
    int n = 0;
    for (const auto& t : windows_)
      for (const auto& l : t.seats->stacks) n += !l->text().empty();
    return n;
  }
  int turnsShown() const {
    int n = 0;
    for (const auto& t : windows_) n += !t.seats->turnBar->isHidden();
    return n;
  }

  std::size_t backbufferBytes() const {
    std::size_t n = 0;
    for (const auto& t : windows_) n += t.backbuffer->bytes();
    return n;
  }

  std::int64_t handsPlayed() {
    std::vector<std::int64_t> ids;
    for (const auto& t : windows_) ids.push_back(t.id);
    return onRoom([ids](engine::room::Room& room) {
      std::int64_t n = 0;
      for (auto id : ids)
        if (const auto* s = room.dealer().session(id)) n += s->handsPlayed();
      return n;
    });
  }

 private:
  // The main loop for `seconds`: of its clock with the room on it, of real time (its clock
  // following) with the room on its thread.
  void run(double seconds) {
    auto& loop = runloop::RunLoop::main();
    if (!ownThread_) {
      loop.advance(seconds);
      return;
    }
    using clock = std::chrono::steady_clock;
    const auto end = clock::now() + std::chrono::duration<double>(seconds);
    for (auto last = clock::now(); last < end;) {
      loop.waitForWork(std::min(kFrame, std::chrono::duration<double>(end - last).count()));
      auto now = clock::now();
      loop.advance(std::chrono::duration<double>(now - last).count());
      last = now;
    }
  }
  // fn with the room on the room's loop; its result.
  template <class F>
  auto onRoom(F fn) -> decltype(fn(std::declval<engine::room::Room&>())) {
    if (!ownThread_) return fn(*room_->room());
    using R = decltype(fn(std::declval<engine::room::Room&>()));
    auto promise = std::make_shared<std::promise<R>>();
    auto result = promise->get_future();
    room_->post([promise, fn = std::move(fn)](engine::room::Room& room) { promise->set_value(fn(room)); });
    return result.get();
  }

  void runQueue() {
    runloop::RunLoop::main().runDue();
    countDeferred();
  }
  // Items still due as a frame paints: those not held over an earlier frame join the queue of
  // the held, stamped with this frame.
  void missFrame(std::chrono::steady_clock::time_point paintStart) {
    std::size_t due = runloop::RunLoop::main().dueCount(), held = 0;
    for (const auto& c : held_) held += c.second;
    deferred_.backlogMax = std::max(deferred_.backlogMax, due);
    if (due > held) held_.emplace_back(paintStart, due - held);
  }
  void countDeferred() {
    const std::uint64_t run = runloop::RunLoop::main().itemsRun();
    std::uint64_t ran = run - lastItemsRun_;
    lastItemsRun_ = run;
    deferred_.run += ran;
    const auto now = std::chrono::steady_clock::now();
    while (ran > 0 && !held_.empty()) {
      auto& [missed, count] = held_.front();
      const std::size_t n = std::min<std::uint64_t>(ran, count);
      const double waited = std::chrono::duration<double, std::milli>(now - missed).count();
      deferred_.waitsMs.insert(deferred_.waitsMs.end(), n, waited);
      count -= n;
      ran -= n;
      if (count == 0) held_.pop_front();
    }
  }

  bool ownThread_ = false;
  Deferred deferred_;
  std::deque<std::pair<std::chrono::steady_clock::time_point, std::size_t>> held_;
  std::uint64_t lastItemsRun_ = 0;
  double carried_ = 0, carriedCpu_ = 0, lastCpu_ = 0, lastWorkersCpu_ = 0;
  double damagedPoints_ = 0;
  std::size_t damagedRects_ = 0;
  std::vector<double> windowMs_;
  // The host's draw handler, clipped to what it queued.
  void blit(const TableWindow& t, const std::vector<Rect>& repainted) {
    if (repainted.empty()) return;
    std::vector<Rect> queued;
    for (const auto& r : repainted) {
      gtk::PixelRect d = gtk::damageArea(r);
      queued.emplace_back(d.x, d.y, d.width, d.height);
    }
    cairo_t* cr = cairo_create(target_);
    gtk::blitBackbuffer(cr, *t.backbuffer, queued);
    cairo_destroy(cr);
  }

  std::string store_ =
      (std::filesystem::temp_directory_path() / ("zarvo-many-tables-" + std::to_string(getpid()))).string();
  std::shared_ptr<engine::LocalRoom> room_;
  std::unique_ptr<ui::HeadlessHost> host_;
  std::unique_ptr<ui::Application> application_;
  std::vector<TableWindow> windows_;
  cairo_surface_t* target_ = nullptr;
};

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5))];
}

void BM_TableWindowsFrame(benchmark::State& state) {
  Tables tables(int(state.range(0)), state.range(1) == 1);
  for (int i = 0; i < 120; ++i) tables.frame();  // two seconds: everything painted once, hands under way
  const std::int64_t handsBefore = tables.handsPlayed();
  tables.takeDamage();
  tables.takeDeferred();
  render::Painter::resetWalkCounts();
  std::vector<double> frames, cpu, workers, total;
  std::int64_t turnFrames = 0;
  for (auto _ : state) {
    double s = tables.frame();
    cpu.push_back(tables.lastFrameCpu() * 1000);
    workers.push_back(tables.lastFrameWorkersCpu() * 1000);
    total.push_back(cpu.back() + workers.back());
    turnFrames += tables.turnsShown();
    state.SetIterationTime(s);
    frames.push_back(s * 1000);
  }
  state.counters["windows"] = double(tables.count());
  state.counters["p50_ms"] = percentile(frames, 0.5);
  state.counters["p99_ms"] = percentile(frames, 0.99);
  state.counters["max_ms"] = percentile(frames, 1);
  state.counters["cpu_p50_ms"] = percentile(cpu, 0.5);
  state.counters["cpu_p99_ms"] = percentile(cpu, 0.99);
  double workersSum = 0;
  for (double w : workers) workersSum += w;
  state.counters["workers_cpu_ms"] = workers.empty() ? 0 : workersSum / double(workers.size());
  state.counters["total_cpu_p50_ms"] = percentile(total, 0.5);
  state.counters["total_cpu_p99_ms"] = percentile(total, 0.99);
  state.counters["paint_threads"] = double(render::PaintPool::shared().threads());
  state.counters["hands"] = double(tables.handsPlayed() - handsBefore);
  state.counters["seated"] = double(tables.seatedCount());
  state.counters["turn_bar_frames"] = double(turnFrames);
  // What the windows repainted, per frame: thousands of square points and rectangles.
  const auto [damaged, rects] = tables.takeDamage();
  state.counters["damage_kpt"] = damaged / 1000 / double(state.iterations());
  state.counters["damage_rects"] = double(rects) / double(state.iterations());
  const auto walk = render::Painter::walkCounts();
  state.counters["views_per_walk"] = double(walk.visited) / double(std::max<std::size_t>(1, walk.walks));
  // What the main queue's budget cost (room on its own thread): of the items run, the share that
  // missed a frame, how long those waited past it, and the most items held over one frame.
  const Tables::Deferred deferred = tables.takeDeferred();
  state.counters["deferred_pct"] =
      100.0 * double(deferred.waitsMs.size()) / double(std::max<std::uint64_t>(1, deferred.run));
  state.counters["deferred_p99_ms"] = percentile(deferred.waitsMs, 0.99);
  state.counters["deferred_max_ms"] = percentile(deferred.waitsMs, 1);
  state.counters["backlog_max"] = double(deferred.backlogMax);
}
// 1,800 frames: thirty seconds of play at every table.
BENCHMARK(BM_TableWindowsFrame)
    ->Args({1, 0})
    ->Args({24, 0})
    ->Args({48, 0})
    ->Args({24, 1})
    ->Args({48, 1})
    ->Iterations(1800)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_TableWindowsMemory(benchmark::State& state) {
  const int count = int(state.range(0));
  const bool minimised = state.range(1) != 0, keep = state.range(1) == 2;
  const bool ownThread = state.range(2) == 1;
  for (auto _ : state) {
    const std::size_t before = residentBytes();
    Tables tables(count, ownThread);
    // Every window is shown and painted first; then the player minimises all but eight.
    for (int i = 0; i < 60; ++i) tables.frame();
    if (minimised) tables.minimiseAllBut(8, keep);
    for (int i = 0; i < 240; ++i) tables.frame();
    const std::size_t after = residentBytes();
    state.counters["windows"] = double(tables.count());
    state.counters["rss_mb"] = double(after) / (1 << 20);
    state.counters["grown_mb"] = (double(after) - double(before)) / (1 << 20);
    state.counters["backbuffers_mb"] = double(tables.backbufferBytes()) / (1 << 20);
    if (minimised && tables.count() > 8) {
      // The last window comes back; window 0 stayed shown all along.
      const std::size_t last = tables.count() - 1;
      std::vector<double> shown;
      for (int i = 0; i < 60; ++i) {
        tables.frame();
        shown.push_back(tables.windowFrameMs(0));
      }
      state.counters["shown_max_ms"] = percentile(shown, 1);
      tables.restore(last);
      tables.frame();
      state.counters["restore_ms"] = tables.windowFrameMs(last);
    }
  }
}
BENCHMARK(BM_TableWindowsMemory)
    ->Args({1, 0, 0})
    ->Args({24, 0, 0})
    ->Args({48, 0, 0})
    ->Args({48, 1, 0})
    ->Args({48, 2, 0})
    ->Args({1, 0, 1})
    ->Args({24, 0, 1})
    ->Args({48, 0, 1})
    ->Args({48, 1, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
