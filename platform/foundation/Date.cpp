#include "platform/foundation/Date.h"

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

}  // namespace

Date Date::now() {
  testing::WallClockOverride::Source source;
  {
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
}

WallClockOverride::~WallClockOverride() {
  std::lock_guard lock(sourceLock());
  overridingSource() = std::move(previous_);
}

}  // namespace testing

}  // namespace foundation
