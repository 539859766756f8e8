#pragma once
// Drives runloop::RunLoop::main() from the GLib main loop: a GSource whose timeout is the run
// loop's next deadline, woken from any thread when work is posted.

typedef struct _GSource GSource;

namespace gtk {

class RunLoopSource {
 public:
  // Attaches to the default main context; binds the run loop to this (the main) thread.
  RunLoopSource();
  ~RunLoopSource();
  RunLoopSource(const RunLoopSource&) = delete;
  RunLoopSource& operator=(const RunLoopSource&) = delete;

  // Milliseconds until the deadline as GLib wants them: -1 to wait for a wake-up, 0 when due.
  static int timeoutMilliseconds(double now, const double* deadline);

 private:
  GSource* source_ = nullptr;
};

}  // namespace gtk
