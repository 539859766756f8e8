#pragma once
// A moment of wall-clock time, as seconds since 1970-01-01 00:00 UTC. For timing intervals in the
// client use the run loop's clock; this is for dates shown to people and stored in records.

#include <compare>
#include <cstdint>

namespace foundation {

struct Date {
  double secondsSince1970 = 0;

  // From the system clock.
  static Date now();
  static Date fromSeconds(double s) { return Date{s}; }
  static Date fromMilliseconds(int64_t ms) { return Date{static_cast<double>(ms) / 1000.0}; }

  int64_t milliseconds() const;
  double timeIntervalSince(Date other) const { return secondsSince1970 - other.secondsSince1970; }
  Date addingSeconds(double s) const { return Date{secondsSince1970 + s}; }

  friend auto operator<=>(const Date&, const Date&) = default;
  friend bool operator==(const Date&, const Date&) = default;
};

}  // namespace foundation
