#pragma once
// The engine's diagnostics: a debug line, and log records with a level, each under a category
// so that a developer can follow one concern (the table's seats, the network, the lobby).

#include <string_view>

namespace engine {

class Loggers {
 public:
  // In declaration order (the table's lines are the third); the name is the log's category
  // ("engine.table").
  enum class Category : int { general = 0, network = 1, table = 2, lobby = 3, tournament = 4, sound = 5, cashier = 6 };
  static constexpr int kCategoryCount = 7;
  static std::string_view categoryName(Category category);

  static void log(std::string_view message, Category category = Category::general);
  static void warning(std::string_view message, Category category = Category::general);
};

// A debug line on the console (the client's "print").
void debugPrintPretty(std::string_view message);

}  // namespace engine
