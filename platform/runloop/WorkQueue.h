#pragma once
// Threads that run jobs off the main thread, in the order posted (one thread: a serial queue).
// Jobs reach the main thread through the run loop. Destroying the queue finishes the job under
// way and drops the rest.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace runloop {

class WorkQueue {
 public:
  explicit WorkQueue(std::string label, int threads = 1);
  ~WorkQueue();
  WorkQueue(const WorkQueue&) = delete;
  WorkQueue& operator=(const WorkQueue&) = delete;

  const std::string& label() const { return label_; }
  // Any thread.
  void post(std::function<void()> job);

 private:
  void run();

  std::string label_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace runloop
