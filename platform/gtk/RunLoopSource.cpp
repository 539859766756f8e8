#include "platform/gtk/RunLoopSource.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glib.h>

#include "platform/gtk/GtkSceneWindow.h"
#include "platform/runloop/RunLoop.h"

namespace gtk {

namespace {

int timeoutNow() {
  auto& loop = runloop::RunLoop::main();
  // Over budget with a frame coming: wait for the frame (its mark wakes us), or for the hold's end.
  if (auto until = loop.heldUntil()) return std::max(1, RunLoopSource::timeoutMilliseconds(loop.now(), &*until));
  auto deadline = loop.nextDeadline();
  return RunLoopSource::timeoutMilliseconds(loop.now(), deadline ? &*deadline : nullptr);
}

gboolean prepare(GSource*, gint* timeout) {
  *timeout = timeoutNow();
  return *timeout == 0;
}

gboolean check(GSource*) { return timeoutNow() == 0; }

gboolean dispatch(GSource*, GSourceFunc, gpointer) {
  runloop::RunLoop::main().runDue();
  return G_SOURCE_CONTINUE;
}

GSourceFuncs funcs = {prepare, check, dispatch, nullptr, nullptr, nullptr};

}  // namespace

int RunLoopSource::timeoutMilliseconds(double now, const double* deadline) {
  if (!deadline) return -1;
  double ms = (*deadline - now) * 1000;
  if (ms <= 0) return 0;
  // Rounded up: waking a little early would only spin until the deadline.
  return static_cast<int>(std::min(std::ceil(ms), double(std::numeric_limits<int>::max())));
}

RunLoopSource::RunLoopSource() {
  auto& loop = runloop::RunLoop::main();
  loop.bindToCurrentThread();
  loop.onWakeUp = [] { g_main_context_wakeup(nullptr); };
  // The source runs ahead of GTK's redraw: without a budget a burst of work would delay every
  // window's frame until all of it is done.
  loop.setFrameBudget(
      runloop::RunLoop::FrameBudget{runloop::RunLoop::kFrameBudget, &GtkSceneWindow::anyFrameScheduled, nullptr});
  source_ = g_source_new(&funcs, sizeof(GSource));
  g_source_set_name(source_, "zarvo run loop");
  g_source_set_priority(source_, G_PRIORITY_DEFAULT);
  g_source_attach(source_, nullptr);
}

RunLoopSource::~RunLoopSource() {
  runloop::RunLoop::main().onWakeUp = nullptr;
  runloop::RunLoop::main().setFrameBudget(std::nullopt);
  if (source_) {
    g_source_destroy(source_);
    g_source_unref(source_);
  }
}

}  // namespace gtk
