#include "platform/render/WindowPainter.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <utility>

#include <pthread.h>

#include "platform/render/Backbuffer.h"
#include "platform/ui/SharedSurfaces.h"

namespace render {

PaintPool::PaintPool(std::size_t threads) {
  const std::size_t workers = std::max<std::size_t>(1, threads) - 1;
  clocks_.assign(workers, clockid_t{});
  std::size_t started = 0;
  for (std::size_t i = 0; i < workers; ++i)
    workers_.emplace_back([this, i, &started] {
      clockid_t clock{};
      const bool known = pthread_getcpuclockid(pthread_self(), &clock) == 0;
      {
        std::lock_guard lock(mutex_);
        clocks_[i] = known ? clock : clockid_t{};
        ++started;
      }
      done_.notify_all();
      work();
    });
  // Every worker's clock is known before anyone asks for their time.
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return started == workers; });
}

PaintPool::~PaintPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& t : workers_) t.join();
}

std::size_t PaintPool::defaultThreads() {
  if (const char* forced = std::getenv("ZARVO_PAINT_THREADS")) {
    const long n = std::strtol(forced, nullptr, 10);
    if (n >= 1) return static_cast<std::size_t>(std::min(n, 64L));
  }
  const unsigned hardware = std::thread::hardware_concurrency();
  return std::clamp<std::size_t>(hardware > 1 ? hardware - 1 : 1, 1, 8);
}

PaintPool& PaintPool::shared() {
  static PaintPool pool(defaultThreads());
  return pool;
}

void PaintPool::work() {
  std::size_t seen = 0;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
    if (stopping_) return;
    seen = generation_;
    lock.unlock();
    runParts();
    lock.lock();
    if (--busy_ == 0) done_.notify_all();
  }
}

void PaintPool::runParts() {
  for (;;) {
    std::size_t i;
    {
      std::lock_guard lock(mutex_);
      if (next_ >= count_) return;
      i = next_++;
    }
    (*part_)(i);
  }
}

void PaintPool::run(std::size_t count, const std::function<void(std::size_t)>& part) {
  if (workers_.empty() || count <= 1) {
    for (std::size_t i = 0; i < count; ++i) part(i);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    part_ = &part;
    count_ = count;
    next_ = 0;
    busy_ = workers_.size();
    ++generation_;
  }
  wake_.notify_all();
  runParts();
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return busy_ == 0; });
  part_ = nullptr;
  count_ = 0;
}

double PaintPool::workerCpuSeconds() const {
  double total = 0;
  for (clockid_t clock : clocks_) {
    timespec ts{};
    if (clock_gettime(clock, &ts) == 0) total += double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
  }
  return total;
}

std::vector<std::vector<foundation::Rect>> paintWindows(const std::vector<Backbuffer*>& buffers, PaintPool& pool) {
  std::vector<Backbuffer*> due;
  due.reserve(buffers.size());
  std::vector<std::pair<double, Backbuffer*>> taken;
  taken.reserve(buffers.size());
  for (Backbuffer* b : buffers)
    if (b->prepare()) taken.emplace_back(b->pendingArea(), b);
  // The biggest first: a window repainted whole, started last, would keep every other thread
  // waiting for it.
  std::stable_sort(taken.begin(), taken.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [area, b] : taken) due.push_back(b);
  {
    ui::detail::ParallelPaint parallel(pool.threads() > 1 && due.size() > 1);
    pool.run(due.size(), [&due](std::size_t i) { due[i]->paintPrepared(); });
  }
  std::vector<std::vector<foundation::Rect>> repainted;
  repainted.reserve(buffers.size());
  for (Backbuffer* b : buffers) repainted.push_back(b->takeRepainted());
  return repainted;
}

}  // namespace render
