#include "platform/runloop/RunLoop.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <vector>

#include "platform/foundation/Log.h"

namespace runloop {

namespace {
// Items run at one instant beyond this mean a loop that reschedules itself forever.
constexpr std::size_t kMaxItemsAtOneInstant = 100000;

// One order for the work of every loop: a driver running a driven loop's work with its own
// keeps the order in which it was posted or scheduled, whichever loop it went to.
std::atomic<std::uint64_t> gSequence{0};
std::uint64_t nextSequence() { return gSequence.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

RunLoop& RunLoop::main() {
  // Never destroyed: work still pending at exit must not run or be torn down in static
  // destruction order.
  static RunLoop* loop = new RunLoop();
  return *loop;
}

RunLoop::RunLoop() : clock_(std::make_unique<MonotonicClock>()), mainThread_(std::this_thread::get_id()) {}

RunLoop::~RunLoop() {
  driveBy(nullptr);
  for (RunLoop* d : driven_) d->driver_ = nullptr;
}

double RunLoop::now() const { return driver_ ? driver_->now() : clock_->now(); }

void RunLoop::async(std::function<void()> fn) {
  if (!fn) return;
  {
    std::lock_guard lock(postedMutex_);
    // Numbered here, not when drained, so that it keeps its place among work other loops
    // schedule meanwhile.
    posted_.push_back(Posted{nextSequence(), std::move(fn)});
  }
  postedCondition_.notify_all();
  wake();
}

Cancellable RunLoop::asyncAfter(double seconds, std::function<void()> fn) {
  return asyncAt(now() + std::max(0.0, seconds), std::move(fn));
}

Cancellable RunLoop::asyncAt(double time, std::function<void()> fn) {
  if (!fn) return Cancellable();
  if (!isMainThread()) {
    // Numbered now, so it keeps its place among work scheduled meanwhile; the loop's thread
    // files it on its next look.
    Key key{time, nextSequence()};
    {
      std::lock_guard lock(postedMutex_);
      incoming_.push_back(Incoming{key, std::move(fn)});
    }
    postedCondition_.notify_all();
    wake();
    return Cancellable([this, key] { cancelTimed(key, true); });
  }
  // Anything posted before this call keeps its place ahead of it.
  drainPosted();
  Key key{time, nextSequence()};
  timed_.emplace(key, std::move(fn));
  wake();
  return Cancellable([this, key] { cancelTimed(key, false); });
}

void RunLoop::cancelTimed(Key key, bool scheduledElsewhere) {
  if (!isMainThread()) {
    std::function<void()> dropped;
    {
      std::lock_guard lock(postedMutex_);
      auto it =
          std::find_if(incoming_.begin(), incoming_.end(), [&](const Incoming& i) { return i.key.seq == key.seq; });
      if (it != incoming_.end()) {
        dropped = std::move(it->fn);
        incoming_.erase(it);
      }
    }
    // Already filed: the loop's thread takes it out (unless it has started by then).
    if (!dropped) async([this, key, scheduledElsewhere] { cancelTimed(key, scheduledElsewhere); });
    return;
  }
  if (scheduledElsewhere) drainPosted();
  auto it = timed_.find(key);
  if (it == timed_.end()) {
    if (!scheduledElsewhere) return;
    // Scheduled from another thread for a time already past when filed: it went in at that time.
    it = std::find_if(timed_.lower_bound(key), timed_.end(), [&](const auto& e) { return e.first.seq == key.seq; });
    if (it == timed_.end()) return;
  }
  // Extracted so the closure is destroyed after the map is consistent again: its captures
  // may cancel other work.
  auto node = timed_.extract(it);
}

void RunLoop::drainPosted() {
  std::deque<Posted> posted;
  std::vector<Incoming> incoming;
  {
    std::lock_guard lock(postedMutex_);
    if (posted_.empty() && incoming_.empty()) return;
    posted.swap(posted_);
    incoming.swap(incoming_);
  }
  const double t = now();
  for (auto& p : posted) timed_.emplace(Key{t, p.seq}, std::move(p.fn));
  // A time already past is filed as now, so that work posted before it stays ahead of it.
  for (auto& i : incoming) timed_.emplace(Key{std::max(i.key.due, t), i.key.seq}, std::move(i.fn));
}

void RunLoop::drainAll() {
  drainPosted();
  for (RunLoop* d : driven_) d->drainPosted();
}

RunLoop* RunLoop::earliest() {
  drainAll();
  RunLoop* best = timed_.empty() ? nullptr : this;
  for (RunLoop* d : driven_)
    if (!d->timed_.empty() && (!best || d->timed_.begin()->first < best->timed_.begin()->first)) best = d;
  return best;
}

std::optional<double> RunLoop::nextDeadline() const {
  std::optional<double> next;
  auto consider = [&next](const RunLoop& loop) {
    {
      std::lock_guard lock(loop.postedMutex_);
      if (!loop.posted_.empty()) next = next ? std::min(*next, loop.now()) : loop.now();
      for (const Incoming& i : loop.incoming_) {
        const double due = std::max(i.key.due, loop.now());
        next = next ? std::min(*next, due) : due;
      }
    }
    if (!loop.timed_.empty()) {
      double due = loop.timed_.begin()->first.due;
      next = next ? std::min(*next, due) : due;
    }
  };
  consider(*this);
  for (const RunLoop* d : driven_) consider(*d);
  return next;
}

bool RunLoop::runOne(double limit, bool moveVirtualClock) {
  RunLoop* loop = earliest();
  if (!loop) return false;
  auto it = loop->timed_.begin();
  if (it->first.due > limit + kTimeEpsilon) return false;
  if (moveVirtualClock && virtualClock_) virtualClock_->advanceTo(it->first.due);
  auto node = loop->timed_.extract(it);
  ++itemsRun_;
  node.mapped()();
  return true;
}

void RunLoop::runDue() {
  drainAll();
  const std::uint64_t firstPostedHere = gSequence.load(std::memory_order_relaxed);
  std::size_t postedRun = 0;
  double mark = budget_ ? workNow() : 0;
  for (;;) {
    RunLoop* loop = earliest();
    if (!loop) break;
    auto it = loop->timed_.begin();
    if (it->first.due > now() + kTimeEpsilon) break;
    if (budget_) {
      const double w = workNow();
      spent_ += w - mark;
      mark = w;
      // The rest waits for the frame; the frame's mark wakes the host.
      if (budgetSpent()) break;
    }
    if (it->first.seq >= firstPostedHere && ++postedRun > kMaxPostedPerPass) {
      // Leave the rest for the next call so the host gets to draw and read input.
      wake();
      break;
    }
    auto node = loop->timed_.extract(it);
    ++itemsRun_;
    node.mapped()();
  }
  if (budget_) spent_ += workNow() - mark;
}

double RunLoop::workNow() const {
  static const ThreadCpuClock threadCpu;
  return budget_ && budget_->workClock ? budget_->workClock->now() : threadCpu.now();
}

bool RunLoop::budgetSpent() {
  if (!budget_ || spent_ < budget_->seconds) return false;
  if (heldSince_ && now() - *heldSince_ >= kMaxFrameWait - kTimeEpsilon) {
    // The frame did not come: the queue goes on, on a new budget.
    spent_ = 0;
    heldSince_.reset();
    return false;
  }
  if (!budget_->framePending || !budget_->framePending()) {
    // No frame to wait for.
    heldSince_.reset();
    return false;
  }
  if (!heldSince_) heldSince_ = now();
  return true;
}

void RunLoop::setFrameBudget(std::optional<FrameBudget> budget) {
  budget_ = std::move(budget);
  spent_ = 0;
  heldSince_.reset();
}

void RunLoop::markFrame() {
  const bool wasHeld = heldSince_.has_value();
  spent_ = 0;
  heldSince_.reset();
  if (wasHeld) wake();
}

std::optional<double> RunLoop::heldUntil() {
  if (!budgetSpent()) return std::nullopt;
  return *heldSince_ + kMaxFrameWait;
}

std::size_t RunLoop::dueCount() {
  drainAll();
  const double limit = now() + kTimeEpsilon;
  auto count = [limit](const RunLoop& loop) {
    std::size_t n = 0;
    for (auto it = loop.timed_.begin(); it != loop.timed_.end() && it->first.due <= limit; ++it) ++n;
    return n;
  };
  std::size_t n = count(*this);
  for (const RunLoop* d : driven_) n += count(*d);
  return n;
}

void RunLoop::runPending(double limit, bool moveVirtualClock, const char* what) {
  double instant = now();
  std::size_t atInstant = 0;
  while (runOne(limit, moveVirtualClock)) {
    if (now() != instant) {
      instant = now();
      atInstant = 0;
    } else if (++atInstant > kMaxItemsAtOneInstant) {
      foundation::logError("runloop",
                           "{}: more than {} items at t={}; work keeps rescheduling "
                           "itself without delay, stopping",
                           what, kMaxItemsAtOneInstant, instant);
      break;
    }
  }
}

void RunLoop::advance(double seconds) {
  if (!virtualClock_) {
    foundation::logError("runloop", "advance({}) needs the virtual clock", seconds);
    return;
  }
  const double target = now() + std::max(0.0, seconds);
  runPending(target, true, "advance");
  virtualClock_->advanceTo(target);
}

void RunLoop::stall(double seconds) {
  if (!virtualClock_) {
    foundation::logError("runloop", "stall({}) needs the virtual clock", seconds);
    return;
  }
  virtualClock_->advance(seconds);
}

bool RunLoop::advanceToNext() {
  RunLoop* loop = earliest();
  if (!loop) return false;
  const double due = loop->timed_.begin()->first.due;
  if (virtualClock_) virtualClock_->advanceTo(due);
  runPending(std::max(due, now()), virtualClock_ != nullptr, "advanceToNext");
  return true;
}

void RunLoop::runUntilIdle() { runPending(now(), false, "runUntilIdle"); }

void RunLoop::resetOwn() {
  // Dropped work may post or cancel more work while it is destroyed; repeat on a detached copy.
  for (int round = 0; round < 8; ++round) {
    auto timed = std::move(timed_);
    timed_.clear();
    std::deque<Posted> posted;
    std::vector<Incoming> incoming;
    {
      std::lock_guard lock(postedMutex_);
      posted.swap(posted_);
      incoming.swap(incoming_);
    }
    auto retained = std::move(retained_);
    retained_.clear();
    if (timed.empty() && posted.empty() && incoming.empty() && retained.empty()) return;
  }
}

void RunLoop::reset() {
  setFrameBudget(std::nullopt);
  resetOwn();
  // A copy: dropped work may end a driven loop's link.
  for (RunLoop* d : std::vector<RunLoop*>(driven_)) d->resetOwn();
}

std::size_t RunLoop::pendingCount() const {
  std::size_t n = timed_.size();
  {
    std::lock_guard lock(postedMutex_);
    n += posted_.size() + incoming_.size();
  }
  for (const RunLoop* d : driven_) n += d->pendingCount();
  return n;
}

bool RunLoop::isMainThread() const { return std::this_thread::get_id() == mainThread_; }

void RunLoop::bindToCurrentThread() { mainThread_ = std::this_thread::get_id(); }

void RunLoop::retain(std::shared_ptr<void> object) {
  const void* key = object.get();
  if (key) retained_[key] = std::move(object);
}

void RunLoop::release(const void* object) { auto node = retained_.extract(object); }

void RunLoop::useVirtualClock(double start) {
  auto clock = std::make_unique<VirtualClock>(start);
  virtualClock_ = clock.get();
  clock_ = std::move(clock);
}

void RunLoop::useMonotonicClock() {
  virtualClock_ = nullptr;
  clock_ = std::make_unique<MonotonicClock>();
}

void RunLoop::wake() {
  if (driver_) {
    // Taken once so that a driver between checking for work and waiting does not miss this.
    { std::lock_guard lock(driver_->postedMutex_); }
    driver_->postedCondition_.notify_all();
    driver_->wake();
  }
  if (onWakeUp) onWakeUp();
}

void RunLoop::driveBy(RunLoop* driver) {
  if (driver == driver_) return;
  if (driver_) std::erase(driver_->driven_, this);
  driver_ = driver;
  if (driver_) {
    driver_->driven_.push_back(this);
    mainThread_ = driver_->mainThread_;
    // Work already waiting here is now the driver's to run.
    wake();
  }
}

void RunLoop::run() {
  bindToCurrentThread();
  for (;;) {
    {
      std::lock_guard lock(postedMutex_);
      if (stopRequested_) {
        stopRequested_ = false;
        return;
      }
    }
    runDue();
    waitForWork(60);
  }
}

void RunLoop::stop() {
  {
    std::lock_guard lock(postedMutex_);
    stopRequested_ = true;
  }
  postedCondition_.notify_all();
}

bool RunLoop::waitForWork(double maxSeconds) {
  using namespace std::chrono;
  auto limit = steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(std::max(0.0, maxSeconds)));
  if (!virtualClock_ && !driver_) {
    drainPosted();
    if (!timed_.empty()) {
      // The monotonic clock counts steady_clock seconds: the next due time is a point on it.
      double wait = timed_.begin()->first.due - now();
      if (wait <= kTimeEpsilon) return true;
      limit = std::min(limit, steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(wait)));
    }
  }
  std::unique_lock lock(postedMutex_);
  auto ready = [this] {
    if (!posted_.empty() || !incoming_.empty() || stopRequested_) return true;
    for (const RunLoop* d : driven_) {
      std::lock_guard inner(d->postedMutex_);
      if (!d->posted_.empty() || !d->incoming_.empty()) return true;
    }
    return false;
  };
  postedCondition_.wait_until(lock, limit, ready);
  if (ready()) return true;
  lock.unlock();
  return !virtualClock_ && nextDeadline() && *nextDeadline() <= now() + kTimeEpsilon;
}

}  // namespace runloop
