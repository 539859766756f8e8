#pragma once
// Dates for runs that must come out the same every time, as the headless tour's pictures must:
// while a WallClockOverride lives, Date::now() answers its source in place of the system
// clock, so every date the client shows and the in-process room stamps follows a clock the run
// drives. Overrides nest; each one's end brings back the one before it.

#include <functional>
#include <memory>

namespace foundation::testing {

class WallClockOverride {
 public:
  // Seconds since 1970. Called on whichever thread asks for the date, so it must be safe there.
  explicit WallClockOverride(std::function<double()> secondsSince1970);
  ~WallClockOverride();
  WallClockOverride(const WallClockOverride&) = delete;
  WallClockOverride& operator=(const WallClockOverride&) = delete;

  using Source = std::shared_ptr<const std::function<double()>>;

 private:
  Source previous_;
};

}  // namespace foundation::testing
