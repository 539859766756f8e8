#pragma once
// Paints the damage of several windows side by side. Each window paints into its own backbuffer
// from its own view tree, so one window's paint runs on one thread while other windows paint on
// others. A frame goes in three steps: on the main thread every window is laid out and its damage
// taken (Backbuffer::prepare); then the paints run on the pool's threads, the caller among them,
// and the caller waits for all; then, on the main thread again, the host blits what each window
// repainted. Nothing else may touch a view while the paints run: the main thread is inside
// paintWindows() all that time.
//
// A window whose damage would keep one thread busy much longer than the others (a table
// repainted whole) is cut into bands, stripes of whole device pixels, painted by several threads
// at once into the same backbuffer: one view tree is then drawn from several threads, which the
// views' lazily kept state allows (see Backbuffer::paintBand).

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>
#include <ctime>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/runloop/Clock.h"

namespace render {

class Backbuffer;

// A few threads that run the parts of one job at a time, with the caller taking part.
class PaintPool {
 public:
  // threads counts the caller: 1 runs everything on the caller.
  explicit PaintPool(std::size_t threads);
  ~PaintPool();  // stops and joins the workers
  PaintPool(const PaintPool&) = delete;
  PaintPool& operator=(const PaintPool&) = delete;

  // The process's pool, made on first use: the hardware's threads less one, at least 1, at most 8.
  static PaintPool& shared();
  static std::size_t defaultThreads();

  std::size_t threads() const { return workers_.size() + 1; }
  // Runs part(i) for every i below count, spread over the pool's threads and the caller's, and
  // returns when every part has returned. The workers take parts from the front; the caller
  // from the front too, or from the back when callerFromBack (parts sorted biggest first: the
  // caller then takes the smallest). Only as many workers as there are parts beyond the
  // caller's first are woken. The caller takes parts only while the time it spent in them stays
  // under callerBudget (seconds, by workClock: the calling thread's CPU time when null; none at
  // 0), then only waits for the rest; a job of one part the caller runs itself. One job at a time
  // (main thread).
  void run(std::size_t count, const std::function<void(std::size_t)>& part, bool callerFromBack = false,
           double callerBudget = std::numeric_limits<double>::infinity(), const runloop::Clock* workClock = nullptr);
  // The CPU time the worker threads (not the caller) have used since they started, in seconds.
  double workerCpuSeconds() const;

 private:
  void work();
  void runParts(bool fromBack, double budget = std::numeric_limits<double>::infinity(),
                const runloop::Clock* clock = nullptr);

  std::vector<std::thread> workers_;
  std::vector<clockid_t> clocks_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::size_t generation_ = 0;
  bool stopping_ = false;
  // The current job, under mutex_: parts [front_, back_) are still to hand out; finished_ have
  // returned. A worker woken late finds none left and touches nothing of the job.
  const std::function<void(std::size_t)>* part_ = nullptr;
  std::size_t count_ = 0;
  std::size_t front_ = 0, back_ = 0, finished_ = 0;
};

// How paintWindows() spreads the windows over the threads.
struct PaintPlan {
  // A window's damage is cut into bands only when it is at least this big (square points)...
  double minBandArea = 40000;
  // ...and then into as many as make each about the step's fair share per thread (all damage
  // over the threads), at most one per thread.
  bool bands = true;
  // The caller takes the smallest parts (from the back of the biggest-first order): with big
  // repaints cut into bands the biggest part no longer waits long for a worker to wake, and the
  // main thread's own share of the step is what its frame pays for.
  bool callerTakesSmallest = true;
  // ...for no more than this much of its own CPU time (seconds): its frame also runs the queue
  // and the layout, so the paint threads take the rest, the caller waiting for them. Its parts
  // are the smallest, and a small repaint costs far more per point than a big one (walking the
  // tree, setting up the clip), so a share by area would not bound it.
  double callerCpuBudget = 0.001;
  // The plan the process uses: the above, or what ZARVO_PAINT_BANDS (0: never; a number: the
  // least area) and ZARVO_PAINT_CALLER ("smallest", "smallest-unbounded" or "biggest") say.
  static PaintPlan standard();
};

// Lays out every window and takes its damage, paints all of them on pool, and returns per
// backbuffer the rectangles repainted, as Backbuffer::update() does for one. Main thread.
std::vector<std::vector<foundation::Rect>> paintWindows(const std::vector<Backbuffer*>& buffers,
                                                        PaintPool& pool = PaintPool::shared(),
                                                        const PaintPlan& plan = PaintPlan::standard());

}  // namespace render
