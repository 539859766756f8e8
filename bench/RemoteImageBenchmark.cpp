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
  double longestBlockMs = 0;
};

// One main-context turn split in its parts, so that waiting is not counted as work.
void turnMainContext(double& longestBlockMs) {
  GMainContext* context = g_main_context_default();
  auto& loop = runloop::RunLoop::main();
  auto t0 = Clock::now();
  loop.runDue();
  longestBlockMs = std::max(longestBlockMs, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  if (!g_main_context_acquire(context)) return;
  gint priority = 0, timeout = 0;
  g_main_context_prepare(context, &priority);
  static std::vector<GPollFD> fds(64);
  gint n = 0;
  while ((n = g_main_context_query(context, priority, &timeout, fds.data(), gint(fds.size()))) > gint(fds.size()))
    fds.resize(std::size_t(n));
  if (loop.nextDeadline()) timeout = 0;
  g_poll(fds.data(), guint(n), timeout < 0 || timeout > 50 ? 50 : timeout);
  if (g_main_context_check(context, priority, fds.data(), n)) {
    t0 = Clock::now();
    g_main_context_dispatch(context);
    longestBlockMs = std::max(longestBlockMs, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  g_main_context_release(context);
}

Figures loadList(webimage::ImageManager& manager) {
  std::vector<std::shared_ptr<ui::ImageView>> list;
  for (int i = 0; i < kAvatars; ++i) list.push_back(ui::View::make<ui::ImageView>());
  Figures f;
  const auto start = Clock::now();
  int shown = 0;
  for (int i = 0; i < kAvatars; ++i) {
    auto t0 = Clock::now();
    webimage::setImage(
        list[i], server().avatarURL(i), nullptr, {}, {},
        [&shown](const webimage::LoadResult& r) { shown += r.image ? 1 : 0; }, manager);
    f.longestBlockMs = std::max(f.longestBlockMs, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  while (shown < kAvatars && manager.runningLoads() > 0) turnMainContext(f.longestBlockMs);
  f.lastShownMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (shown < kAvatars) f.lastShownMs = -1;
  return f;
}

void report(benchmark::State& state, const std::vector<Figures>& runs) {
  double last = 0, block = 0;
  for (const auto& r : runs) {
    last += r.lastShownMs;
    block = std::max(block, r.longestBlockMs);
  }
  state.counters["last_shown_ms"] = last / double(runs.size());
  state.counters["longest_block_ms"] = block;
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
