#pragma once
// One level of a tournament's blind structure, and the rows the structure page lists: levels,
// and the text rows between them (breaks, the end of late registration).

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace engine {

class LargeNumberAbbreviatedFormatter;

struct BlindInformation {
  int level = 0;                                   // 1-based
  int64_t smallBlind = 0, bigBlind = 0, ante = 0;  // chips
  int minutes = 0;                                 // the level's length; 0: the tournament's blind minutes
  int breakMinutes = 0;                            // > 0: a break of this length follows the level

  // "100/200"; large blinds abbreviated by the formatter ("15K/30K").
  std::string blindString(const LargeNumberAbbreviatedFormatter& formatter) const;
  bool operator==(const BlindInformation&) const = default;
};

struct TournamentBlindEvent {
  struct Level {
    int number = 0;
    BlindInformation blinds;
    int minutes = 0;
    bool operator==(const Level&) const = default;
  };
  struct Text {
    std::string text;
    std::optional<int> minutes;
    int afterLevel = 0;    // the level the row follows
    bool isBreak = false;  // a pause of play (not an announcement)
    bool operator==(const Text&) const = default;
  };
  std::variant<Level, Text> value;

  const Level* level() const { return std::get_if<Level>(&value); }
  const Text* text() const { return std::get_if<Text>(&value); }
  bool operator==(const TournamentBlindEvent&) const = default;
};

}  // namespace engine
