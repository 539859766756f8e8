#include "platform/foundation/Date.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <utility>

#include "platform/foundation/testing/WallClock.h"

namespace foundation {

namespace {

// The override's source lives beside the clock it stands in for; any thread may ask for the date.
std::mutex& sourceLock() {
  static std::mutex lock;
  return lock;
}
testing::WallClockOverride::Source& overridingSource() {
  static testing::WallClockOverride::Source source;
  return source;
}
// Whether an override lives: outside tests and the tour, a date costs no lock.
std::atomic<bool> overridden{false};

}  // namespace

Date Date::now() {
  testing::WallClockOverride::Source source;
  if (overridden.load(std::memory_order_acquire)) {
    std::lock_guard lock(sourceLock());
    source = overridingSource();
  }
  if (source) return Date{(*source)()};
  auto since = std::chrono::system_clock::now().time_since_epoch();
  return Date{std::chrono::duration<double>(since).count()};
}

int64_t Date::milliseconds() const { return static_cast<int64_t>(std::llround(secondsSince1970 * 1000.0)); }

namespace testing {

WallClockOverride::WallClockOverride(std::function<double()> secondsSince1970) {
  auto source = std::make_shared<const std::function<double()>>(std::move(secondsSince1970));
  std::lock_guard lock(sourceLock());
  previous_ = std::exchange(overridingSource(), std::move(source));
  overridden.store(true, std::memory_order_release);
}

WallClockOverride::~WallClockOverride() {
  std::lock_guard lock(sourceLock());
  overridingSource() = std::move(previous_);
  overridden.store(static_cast<bool>(overridingSource()), std::memory_order_release);
}

}  // namespace testing

}  // namespace foundation
