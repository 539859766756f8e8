#include "platform/net/testing/MainContextPump.h"

#include <glib.h>

#include "platform/runloop/RunLoop.h"

namespace net::testing {

MainContextPump::MainContextPump() : previous_(std::move(runloop::RunLoop::main().onWakeUp)) {
  runloop::RunLoop::main().onWakeUp = [] { g_main_context_wakeup(g_main_context_default()); };
}

// A pump made inside another's life leaves the outer one's hook as it found it.
MainContextPump::~MainContextPump() { runloop::RunLoop::main().onWakeUp = std::move(previous_); }

void MainContextPump::turn() {
  auto& loop = runloop::RunLoop::main();
  loop.runUntilIdle();
  while (g_main_context_iteration(nullptr, FALSE)) loop.runUntilIdle();
  loop.runUntilIdle();
}

bool MainContextPump::until(const std::function<bool()>& done, double patience) {
  auto& loop = runloop::RunLoop::main();
  const gint64 giveUpAt = g_get_monotonic_time() + static_cast<gint64>(patience * G_USEC_PER_SEC);
  // Wakes a blocked iteration at the end of patience, so the guard can fire.
  guint guard = g_timeout_add_full(
      G_PRIORITY_DEFAULT, static_cast<guint>(patience * 1000), [](gpointer) { return G_SOURCE_REMOVE; }, nullptr,
      nullptr);
  bool ok = false;
  for (;;) {
    loop.runUntilIdle();
    if (done()) {
      ok = true;
      break;
    }
    if (g_get_monotonic_time() >= giveUpAt) break;
    g_main_context_iteration(nullptr, TRUE);
  }
  if (GSource* s = g_main_context_find_source_by_id(nullptr, guard)) g_source_destroy(s);
  return ok;
}

}  // namespace net::testing
