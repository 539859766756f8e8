#pragma once
// Paints the damage of several windows side by side. Each window paints into its own backbuffer
// from its own view tree, so one window's paint runs on one thread while other windows paint on
// others. A frame goes in three steps: on the main thread every window is laid out and its damage
// taken (Backbuffer::prepare); then the paints run on the pool's threads, the caller among them,
// and the caller waits for all; then, on the main thread again, the host blits what each window
// repainted. Nothing else may touch a view while the paints run: the main thread is inside
// paintWindows() all that time.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <ctime>
#include <vector>

#include "platform/foundation/Geometry.h"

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
  // returns when every part has returned. One job at a time (main thread).
  void run(std::size_t count, const std::function<void(std::size_t)>& part);
  // The CPU time the worker threads (not the caller) have used since they started, in seconds.
  double workerCpuSeconds() const;

 private:
  void work();
  void runParts();

  std::vector<std::thread> workers_;
  std::vector<clockid_t> clocks_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::size_t generation_ = 0;
  std::size_t busy_ = 0;  // workers still in the current job
  bool stopping_ = false;
  const std::function<void(std::size_t)>* part_ = nullptr;
  std::size_t count_ = 0;
  std::size_t next_ = 0;  // the next part to hand out; under mutex_
};

// Lays out every window and takes its damage, paints all of them on pool, and returns per
// backbuffer the rectangles repainted, as Backbuffer::update() does for one. Main thread.
std::vector<std::vector<foundation::Rect>> paintWindows(const std::vector<Backbuffer*>& buffers,
                                                        PaintPool& pool = PaintPool::shared());

}  // namespace render
