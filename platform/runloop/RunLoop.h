#pragma once
// The main queue: work posted from any thread runs on the main thread, and work scheduled for
// a time runs when the run loop's clock reaches it.
//
// A host (the GTK loop, or a test) drives it: it asks nextDeadline(), waits until then or until
// onWakeUp tells it new work arrived, and calls runDue(). Tests use a virtual clock and move it
// with advance(), so nothing ever sleeps.
//
// Other loops (the in-process room's) are made with the public constructor. Such a loop either
// runs on a thread of its own (run() until stop()), or is driven by another loop (driveBy()):
// then it shares that loop's thread and clock, and the driver runs both loops' work in one time
// order, as if it were its own. Work is ordered by one sequence across all loops, so a driven
// loop runs everything in exactly the order a single loop would.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/runloop/Cancellable.h"
#include "platform/runloop/Clock.h"

namespace runloop {

class VirtualClock;

class RunLoop {
 public:
  // The process's main run loop. Its main thread is the thread that first asks for it, unless
  // a host calls bindToCurrentThread().
  static RunLoop& main();

  // A loop of its own on the monotonic clock, bound to the thread that makes it.
  RunLoop();
  ~RunLoop();
  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;

  double now() const;
  const Clock& clock() const { return driver_ ? driver_->clock() : *clock_; }

  // Thread-safe. Runs fn on the loop's thread, after everything posted before it.
  void async(std::function<void()> fn);
  // Thread-safe. Runs fn once `seconds` have passed; equal times run in the order posted.
  Cancellable asyncAfter(double seconds, std::function<void()> fn);
  // Thread-safe. Runs fn when the clock reaches `time`; a time in the past means soon. Work
  // scheduled from another thread keeps its place in the one order of everything scheduled. A
  // cancel from another thread stops it unless it has already started.
  Cancellable asyncAt(double time, std::function<void()> fn);

  // --- A loop of its own ---
  // Runs work on the calling thread (which it binds to) until stop(); waits, without spinning,
  // for the next due time or for posted work.
  void run();
  // Thread-safe: run() returns once the item it is running (if any) is done.
  void stop();
  // Blocks the loop's thread until work is posted, the next due time is reached (monotonic
  // clock only) or `maxSeconds` of real time pass; true when there is work to run. For hosts
  // and threaded tests, which wait on this in place of sleeping.
  bool waitForWork(double maxSeconds);

  // Main thread of `driver`. From now on `driver` runs this loop's work together with its own,
  // on its thread and clock; nullptr gives the loop back its own clock. The driver must outlive
  // the link, and nothing else may run this loop meanwhile.
  void driveBy(RunLoop* driver);
  bool isDriven() const { return driver_ != nullptr; }

  // --- Host interface (main thread) ---
  // Earliest due time of pending work (may lie in the past), now() if posted work is waiting,
  // nothing when idle.
  std::optional<double> nextDeadline() const;
  // Runs everything due, in time order, including work posted meanwhile that is already due;
  // work posted by items during this call runs here only up to a bound, the rest next call.
  // With a frame budget set, it also stops once the work since the last frame passes the budget
  // while a frame is pending; the rest runs after that frame, in the same order.
  void runDue();

  // --- Frame budget (host interface, main thread) ---
  // A burst of work (many tables' events at once) must not hold back the windows' next frame:
  // once the work run since the last frame passes `seconds` and `framePending` says a frame is
  // coming, runDue() leaves the rest for after it. Without a frame coming nothing is held back,
  // and a hold ends after kMaxFrameWait of the loop's clock in any case (a frame clock that
  // stopped, as for a hidden window, must not stop the queue). `workClock` measures what work
  // costs; the main thread's CPU time when null (tests give a clock their work moves).
  struct FrameBudget {
    double seconds = 0;
    std::function<bool()> framePending;
    const Clock* workClock = nullptr;
  };
  void setFrameBudget(std::optional<FrameBudget> budget);
  // The host calls this when a frame has happened (its windows painted): a new budget starts,
  // and the host is woken if work waits.
  void markFrame();
  // While runDue() would run nothing for want of a frame: the time (on the loop's clock) the
  // hold ends at the latest. Nothing when work may run.
  std::optional<double> heldUntil();
  // A quarter of a sixtieth of a second: the paint step of many windows takes the rest of the
  // frame, and a message kept back costs a frame's delay, which a burst spread over two or
  // three frames stays well inside.
  static constexpr double kFrameBudget = 0.004;
  // Three sixtieths: a frame that keeps the queue waiting longer is not coming.
  static constexpr double kMaxFrameWait = 0.05;
  // Work due now, here and in the driven loops (posted work included): what runDue() left.
  std::size_t dueCount();
  // Items run so far (a driven loop's by its driver counted with the driver's).
  std::uint64_t itemsRun() const { return itemsRun_; }
  // Called on the posting thread whenever work is added, so a host can wake its wait. Set it
  // before other threads start posting.
  std::function<void()> onWakeUp;
  bool isMainThread() const;
  void bindToCurrentThread();

  // Keeps an object alive until release() or reset(); used by objects that the run loop
  // retains while they are active (display links).
  void retain(std::shared_ptr<void> object);
  void release(const void* object);

  // --- Test interface (main thread) ---
  void useVirtualClock(double start = 0);
  void useMonotonicClock();
  bool usesVirtualClock() const { return virtualClock_ != nullptr; }
  // Moves the virtual clock forward, running each item due in the window in time order, each
  // seeing now() equal to its own due time; work it schedules inside the window runs too.
  void advance(double seconds);
  // Moves the virtual clock to the next due time and runs what is due there; false when idle.
  bool advanceToNext();
  // Moves the virtual clock without running anything, as if the main thread had been busy;
  // the next runDue() then sees everything in between as overdue.
  void stall(double seconds);
  // Runs posted work and everything already due, without moving the clock.
  void runUntilIdle();
  // Drops all pending work and retained objects (of the driven loops too).
  void reset();
  // Work waiting here and in the driven loops.
  std::size_t pendingCount() const;

  // Due times closer than this count as equal, so sums of small steps reach their target.
  static constexpr double kTimeEpsilon = 1e-9;
  // How many items posted during one runDue() may run in that same call.
  static constexpr std::size_t kMaxPostedPerPass = 1000;

 private:
  struct Key {
    double due;
    std::uint64_t seq;
    bool operator<(const Key& o) const { return due < o.due || (due == o.due && seq < o.seq); }
  };

  struct Posted {
    std::uint64_t seq;
    std::function<void()> fn;
  };

  // Scheduled from another thread; moved into timed_ on the loop's thread.
  struct Incoming {
    Key key;
    std::function<void()> fn;
  };

  void drainPosted();
  void drainAll();
  // The loop (this or a driven one) holding the earliest timed item, after draining; null if idle.
  RunLoop* earliest();
  // Runs the earliest item if it is due by `limit`; returns false when nothing is.
  bool runOne(double limit, bool moveVirtualClock);
  void wake();
  void runPending(double limit, bool moveVirtualClock, const char* what);
  void resetOwn();
  // Any thread; `scheduledElsewhere`: asyncAt() was called off the loop's thread.
  void cancelTimed(Key key, bool scheduledElsewhere);
  // True when the budget says runDue() must stop before the next item.
  bool budgetSpent();
  double workNow() const;

  std::unique_ptr<Clock> clock_;
  VirtualClock* virtualClock_ = nullptr;

  std::map<Key, std::function<void()>> timed_;

  mutable std::mutex postedMutex_;
  std::condition_variable postedCondition_;
  std::deque<Posted> posted_;
  std::vector<Incoming> incoming_;  // guarded by postedMutex_
  bool stopRequested_ = false;      // guarded by postedMutex_

  RunLoop* driver_ = nullptr;     // the loop that runs this one's work
  std::vector<RunLoop*> driven_;  // loops whose work this one runs

  std::optional<FrameBudget> budget_;
  double spent_ = 0;                 // work run since the last frame, in workClock seconds
  std::optional<double> heldSince_;  // loop time the budget ran out with a frame pending
  std::uint64_t itemsRun_ = 0;

  std::unordered_map<const void*, std::shared_ptr<void>> retained_;
  std::thread::id mainThread_;
};

}  // namespace runloop
