// 200 avatars of 256 x 256 loaded into a list from the room's picture server (on a thread and
// main context of its own, as a server would be): the time until the last one is shown, and
// the longest the main thread was busy in one go (budget: 8 ms), with cold caches (download,
// decode, disk write) and with the disk cache warm (read, decode).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include <glib.h>
#include <time.h>
#include <unistd.h>

#include "platform/engine/room/PictureServer.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/ImageView.h"
#include "platform/webimage/ImageManager.h"
#include "platform/webimage/ImageViewLoading.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kAvatars = 200;

// The picture server on a thread of its own.
class ServerThread {
 public:
  ServerThread() {
    thread_ = std::thread([this] {
      GMainContext* context = g_main_context_new();
      g_main_context_push_thread_default(context);
      loop_ = g_main_loop_new(context, FALSE);
      server_ = engine::room::PictureServer::start(context);
      baseURL_ = server_ ? server_->baseURL() : "";
      ready_ = true;
      g_main_loop_run(loop_);
      server_.reset();
      g_main_loop_unref(loop_);
      g_main_context_pop_thread_default(context);
      g_main_context_unref(context);
    });
    while (!ready_) std::this_thread::yield();
  }
  ~ServerThread() {
    g_main_loop_quit(loop_);
    thread_.join();
  }
  std::string avatarURL(int n) const { return baseURL_ + "avatars/" + std::to_string(n) + ".png?size=256"; }

 private:
  std::thread thread_;
  GMainLoop* loop_ = nullptr;
  std::unique_ptr<engine::room::PictureServer> server_;
  std::string baseURL_;
  std::atomic<bool> ready_{false};
};

ServerThread& server() {
  static ServerThread* s = new ServerThread();
  return *s;
}

struct Figures {
  double lastShownMs = 0;
  double longestBlockMs = 0;     // wall time: includes being descheduled on a busy machine
  double longestBlockCpuMs = 0;  // the main thread's own time
  double longestQueueMs = 0, longestDispatchMs = 0, longestRequestMs = 0;  // wall, by kind of work
};

double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Times one stretch of main-thread work.
template <class F>
void timed(Figures& f, double& ofKind, F&& work) {
  const auto t0 = Clock::now();
  const double c0 = threadCpuMs();
  work();
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  f.longestBlockCpuMs = std::max(f.longestBlockCpuMs, threadCpuMs() - c0);
  f.longestBlockMs = std::max(f.longestBlockMs, ms);
  ofKind = std::max(ofKind, ms);
}

// One main-context turn split in its parts, so that waiting is not counted as work.
void turnMainContext(Figures& f) {
  GMainContext* context = g_main_context_default();
  auto& loop = runloop::RunLoop::main();
  timed(f, f.longestQueueMs, [&] { loop.runDue(); });
  if (!g_main_context_acquire(context)) return;
  gint priority = 0, timeout = 0;
  g_main_context_prepare(context, &priority);
  static std::vector<GPollFD> fds(64);
  gint n = 0;
  while ((n = g_main_context_query(context, priority, &timeout, fds.data(), gint(fds.size()))) > gint(fds.size()))
    fds.resize(std::size_t(n));
  if (loop.nextDeadline()) timeout = 0;
  g_poll(fds.data(), guint(n), timeout < 0 || timeout > 50 ? 50 : timeout);
  if (g_main_context_check(context, priority, fds.data(), n))
    timed(f, f.longestDispatchMs, [&] { g_main_context_dispatch(context); });
  g_main_context_release(context);
}

Figures loadList(webimage::ImageManager& manager) {
  std::vector<std::shared_ptr<ui::ImageView>> list;
  for (int i = 0; i < kAvatars; ++i) list.push_back(ui::View::make<ui::ImageView>());
  Figures f;
  const auto start = Clock::now();
  int shown = 0;
  for (int i = 0; i < kAvatars; ++i)
    timed(f, f.longestRequestMs, [&] {
      webimage::setImage(
          list[i], server().avatarURL(i), nullptr, {}, {},
          [&shown](const webimage::LoadResult& r) { shown += r.image ? 1 : 0; }, manager);
    });
  while (shown < kAvatars && manager.runningLoads() > 0) turnMainContext(f);
  f.lastShownMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (shown < kAvatars) f.lastShownMs = -1;
  return f;
}

void report(benchmark::State& state, const std::vector<Figures>& runs) {
  double last = 0, block = 0, later = 0, cpu = 0, queue = 0, dispatch = 0, request = 0;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    queue = std::max(queue, runs[i].longestQueueMs);
    dispatch = std::max(dispatch, runs[i].longestDispatchMs);
    request = std::max(request, runs[i].longestRequestMs);
    last += runs[i].lastShownMs;
    block = std::max(block, runs[i].longestBlockMs);
    cpu = std::max(cpu, runs[i].longestBlockCpuMs);
    if (i > 0) later = std::max(later, runs[i].longestBlockMs);
  }
  state.counters["longest_block_cpu_ms"] = cpu;
  // Where the longest blocks were: the run loop's queue, the HTTP callbacks, the load calls.
  state.counters["in_queue_ms"] = queue;
  state.counters["in_http_ms"] = dispatch;
  state.counters["in_load_call_ms"] = request;
  state.counters["last_shown_ms"] = last / double(runs.size());
  state.counters["longest_block_ms"] = block;
  // The first run of a process also pays once for the HTTP stack's set-up.
  state.counters["longest_block_after_first_ms"] = later;
}

std::filesystem::path cacheDir() {
  return std::filesystem::temp_directory_path() / ("zarvo-bench-images-" + std::to_string(::getpid()));
}

std::shared_ptr<webimage::ImageManager> makeManager() {
  webimage::ImageManager::Config config;
  config.diskDirectory = cacheDir().string();
  return webimage::ImageManager::create(config);
}

void setUpLoop() {
  auto& loop = runloop::RunLoop::main();
  loop.bindToCurrentThread();
  loop.useMonotonicClock();
  loop.onWakeUp = [] { g_main_context_wakeup(g_main_context_default()); };
}

void BM_AvatarsCold(benchmark::State& state) {
  setUpLoop();
  server();
  std::vector<Figures> runs;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(cacheDir());
    auto manager = makeManager();
    state.ResumeTiming();
    runs.push_back(loadList(*manager));
  }
  report(state, runs);
  std::filesystem::remove_all(cacheDir());
}
BENCHMARK(BM_AvatarsCold)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_AvatarsWarmDisk(benchmark::State& state) {
  setUpLoop();
  std::filesystem::remove_all(cacheDir());
  { loadList(*makeManager()); }  // fills the disk cache
  std::vector<Figures> runs;
  for (auto _ : state) {
    state.PauseTiming();
    auto manager = makeManager();  // a new process: nothing in memory
    state.ResumeTiming();
    runs.push_back(loadList(*manager));
  }
  report(state, runs);
  std::filesystem::remove_all(cacheDir());
}
BENCHMARK(BM_AvatarsWarmDisk)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_AvatarsWarmMemory(benchmark::State& state) {
  setUpLoop();
  std::filesystem::remove_all(cacheDir());
  auto manager = makeManager();
  loadList(*manager);
  std::vector<Figures> runs;
  for (auto _ : state) runs.push_back(loadList(*manager));
  report(state, runs);
  std::filesystem::remove_all(cacheDir());
}
BENCHMARK(BM_AvatarsWarmMemory)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
