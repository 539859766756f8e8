#pragma once
// Numbers and durations as text: grouping, fixed decimals, currency, compact, clock and short
// durations. English separators; the client's tables may ask for others.

#include <string>
#include <string_view>

namespace foundation {

struct NumberStyle {
  int decimals = 0;
  bool grouping = true;
  char groupSeparator = ',';
  char decimalSeparator = '.';
};

// formatNumber(1234567.5, 2) is "1,234,567.50"; halves round to even; never "-0".
std::string formatNumber(double value, int decimals = 0, bool grouping = true);
std::string formatNumber(double value, const NumberStyle& style);
// "$1,234.50", "-$3.00".
std::string formatCurrency(double value, std::string_view symbol = "$", int decimals = 2);
// 0.456 -> "46%".
std::string formatPercent(double fraction, int decimals = 0);
// 999 -> "999", 1234 -> "1.2K", 3'400'000 -> "3.4M", 999'950 -> "1M"; K, M, B, T.
std::string formatCompact(double value, int maxDecimals = 1);
// 3909 s -> "01:05:09"; without hours under an hour when alwaysShowHours is false ("05:09").
std::string formatClockDuration(double seconds, bool alwaysShowHours = true);
// The two largest units that are not zero: "5m 3s", "1h 5m", "2d 3h", "45s", "0s".
std::string formatShortDuration(double seconds);

}  // namespace foundation
