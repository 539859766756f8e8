#pragma once
// The engine's diagnostics: a debug line, and log records with a level.

#include <string>
#include <string_view>

namespace engine {

class Loggers {
 public:
  static void log(std::string_view message);
  static void warning(std::string_view message);
};

// A debug line on the console (the client's "print").
void debugPrintPretty(std::string_view message);

}  // namespace engine
