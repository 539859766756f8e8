#pragma once
// Diagnostic logging to stderr, with a capture hook for tests, and signposts for timing.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/core.h>

namespace foundation {

enum class LogLevel { debug, info, warning, error };

const char* logLevelName(LogLevel level);

// Lines below this level are dropped. Defaults to info; ZARVO_LOG_LEVEL=debug|info|warning|error
// overrides at start-up.
void setMinimumLogLevel(LogLevel level);
LogLevel minimumLogLevel();
// Whether a line of this level would go anywhere (printed or captured); lets callers skip
// formatting expensive debug text.
bool logEnabled(LogLevel level);

void log(LogLevel level, std::string_view category, std::string_view message);

// One plain line on standard output, flushed at once: the console diagnostics the client prints
// as they are (no time, level or category), in order with the log on stderr.
void printLine(std::string_view line);

template <typename... Args>
void logDebug(std::string_view category, fmt::format_string<Args...> f, Args&&... args) {
  if (!logEnabled(LogLevel::debug)) return;
  log(LogLevel::debug, category, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void logInfo(std::string_view category, fmt::format_string<Args...> f, Args&&... args) {
  log(LogLevel::info, category, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void logWarning(std::string_view category, fmt::format_string<Args...> f, Args&&... args) {
  log(LogLevel::warning, category, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void logError(std::string_view category, fmt::format_string<Args...> f, Args&&... args) {
  log(LogLevel::error, category, fmt::format(f, std::forward<Args>(args)...));
}

struct LogLine {
  LogLevel level;
  std::string category;
  std::string message;
};

// While alive, log lines of every level are recorded here instead of printed. Captures nest;
// the innermost one receives the lines. Not meant to be shared between threads that log.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> lines() const;
  // True when some line of this category contains the text (category empty: any category).
  bool contains(std::string_view category, std::string_view text) const;
  void clear();

 private:
  friend void log(LogLevel, std::string_view, std::string_view);
  std::vector<LogLine> lines_;
  LogCapture* previous_ = nullptr;
};

// Marks an interval under a subsystem; logs its duration at debug level when it ends
// (explicitly or at destruction).
class Signpost {
 public:
  Signpost(std::string subsystem, std::string name);
  ~Signpost();
  Signpost(const Signpost&) = delete;
  Signpost& operator=(const Signpost&) = delete;

  void end();
  double elapsedMilliseconds() const;

  // For intervals that begin and end in different places: the pair is matched by subsystem and
  // name; an end without a begin is logged as such.
  static void begin(std::string_view subsystem, std::string_view name);
  static void end(std::string_view subsystem, std::string_view name);

 private:
  std::string subsystem_;
  std::string name_;
  std::chrono::steady_clock::time_point start_;
  bool ended_ = false;
};

}  // namespace foundation
