#include "platform/render/WindowPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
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
    runParts(false);
    lock.lock();
  }
}

void PaintPool::runParts(bool fromBack, double budget, const runloop::Clock* clock) {
  const runloop::ThreadCpuClock cpu;
  if (!clock) clock = &cpu;
  const bool bounded = budget < std::numeric_limits<double>::infinity();
  const double start = bounded ? clock->now() : 0;
  std::unique_lock lock(mutex_);
  while (front_ < back_ && budget > 0) {
    const std::size_t i = fromBack ? --back_ : front_++;
    const auto* part = part_;
    lock.unlock();
    (*part)(i);
    const bool spent = bounded && clock->now() - start >= budget;
    lock.lock();
    if (++finished_ == count_) done_.notify_all();
    if (spent) break;
  }
}

void PaintPool::run(std::size_t count, const std::function<void(std::size_t)>& part, bool callerFromBack,
                    double callerBudget, const runloop::Clock* workClock) {
  if (workers_.empty() || count <= 1) {
    for (std::size_t i = 0; i < count; ++i) part(i);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    part_ = &part;
    count_ = count;
    front_ = 0;
    back_ = count;
    finished_ = 0;
    ++generation_;
  }
  // The caller takes one part itself: the workers are needed for the others only.
  const std::size_t helpers = std::min(workers_.size(), count - 1);
  if (helpers == workers_.size())
    wake_.notify_all();
  else
    for (std::size_t i = 0; i < helpers; ++i) wake_.notify_one();
  runParts(callerFromBack, callerBudget, workClock);
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return finished_ == count_; });
  part_ = nullptr;
  count_ = 0;
  finished_ = 0;
}

double PaintPool::workerCpuSeconds() const {
  double total = 0;
  for (clockid_t clock : clocks_) {
    timespec ts{};
    if (clock_gettime(clock, &ts) == 0) total += double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
  }
  return total;
}

PaintPlan PaintPlan::standard() {
  static const PaintPlan plan = [] {
    PaintPlan p;
    if (const char* bands = std::getenv("ZARVO_PAINT_BANDS")) {
      const double least = std::strtod(bands, nullptr);
      if (least <= 0)
        p.bands = false;
      else
        p.minBandArea = least;
    }
    if (const char* caller = std::getenv("ZARVO_PAINT_CALLER")) {
      p.callerTakesSmallest = std::strcmp(caller, "biggest") != 0;
      if (std::strcmp(caller, "smallest-unbounded") == 0) p.callerCpuBudget = std::numeric_limits<double>::infinity();
    }
    return p;
  }();
  return plan;
}

namespace {

// Computes every view's visual extent the walk will ask for, so that threads painting bands of
// one tree only read them.
void settleExtents(const ui::View& view) {
  for (const auto& s : view.subviews()) {
    if (s->isHidden()) continue;
    (void)s->visualExtent();
    settleExtents(*s);
  }
}

// One part of the step: a window's whole damage (band < 0) or one band of it.
struct Part {
  double area;
  Backbuffer* buffer;
  int band;
};

}  // namespace

std::vector<std::vector<foundation::Rect>> paintWindows(const std::vector<Backbuffer*>& buffers, PaintPool& pool,
                                                        const PaintPlan& plan) {
  std::vector<Part> parts;
  parts.reserve(buffers.size());
  double total = 0;
  for (Backbuffer* b : buffers)
    if (b->prepare()) {
      parts.push_back({b->pendingArea(), b, -1});
      total += parts.back().area;
    }
  std::vector<Backbuffer*> banded;
  if (plan.bands && pool.threads() > 1) {
    // A window bigger than the threads' fair share is cut into about that much each.
    const double share = std::max(plan.minBandArea, total / double(pool.threads()));
    const std::size_t windows = parts.size();
    for (std::size_t w = 0; w < windows; ++w) {
      Part part = parts[w];  // a copy: the bands go in after the windows
      const auto want =
          static_cast<std::size_t>(std::min<double>(double(pool.threads()), std::round(part.area / share)));
      if (part.area < plan.minBandArea || want < 2) continue;
      const std::size_t made = part.buffer->cutBands(want);
      if (made < 2) continue;
      settleExtents(part.buffer->window());
      banded.push_back(part.buffer);
      parts[w] = {part.buffer->bandArea(0), part.buffer, 0};
      for (std::size_t i = 1; i < made; ++i)
        parts.push_back({part.buffer->bandArea(i), part.buffer, static_cast<int>(i)});
    }
  }
  // The biggest first: a window repainted whole, started last, would keep every other thread
  // waiting for it.
  std::stable_sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.area > b.area; });
  {
    ui::detail::ParallelPaint parallel(pool.threads() > 1 && parts.size() > 1);
    pool.run(
        parts.size(),
        [&parts](std::size_t i) {
          const Part& p = parts[i];
          if (p.band < 0)
            p.buffer->paintPrepared();
          else
            p.buffer->paintBand(static_cast<std::size_t>(p.band));
        },
        plan.callerTakesSmallest, plan.callerCpuBudget);
  }
  for (Backbuffer* b : banded) b->finishBands();
  std::vector<std::vector<foundation::Rect>> repainted;
  repainted.reserve(buffers.size());
  for (Backbuffer* b : buffers) repainted.push_back(b->takeRepainted());
  return repainted;
}

}  // namespace render
