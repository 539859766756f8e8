#include "platform/engine/Loggers.h"

#include <array>

#include "platform/foundation/Log.h"

namespace engine {

std::string_view Loggers::categoryName(Category category) {
  static constexpr std::array<std::string_view, kCategoryCount> names{
      "engine",       "engine.network", "engine.table", "engine.lobby", "engine.tournament",
      "engine.sound", "engine.cashier"};
  auto i = static_cast<std::size_t>(category);
  return i < names.size() ? names[i] : names[0];
}

void Loggers::log(std::string_view message, Category category) {
  foundation::log(foundation::LogLevel::info, categoryName(category), message);
}

void Loggers::warning(std::string_view message, Category category) {
  foundation::log(foundation::LogLevel::warning, categoryName(category), message);
}

// At info level so it shows in a normal run, under its own category for filtering.
void debugPrintPretty(std::string_view message) { foundation::log(foundation::LogLevel::info, "debug", message); }

}  // namespace engine
