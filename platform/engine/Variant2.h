#pragma once
// The poker variants as the lobby, the tables and the hand history name them. The cases keep
// the engine's order (screens compare them by position); each has the room's variant number.
// Position 0 stands for every variant, 30 for the mixed games, 31 to 34 for the families
// (every Hold'em, Omaha, stud and draw game).

#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class Variant2 : int {
  allGames = 0,        // -10
  holdem,              // 1
  shortDeck,           // 2
  pineapple,           // 3
  omaha3,              // 9
  omaha,               // 10
  omahaHiLo,           // 11
  omaha5,              // 12
  omaha5HiLo,          // 13
  omaha6,              // 14
  omaha6HiLo,          // 24
  stud,                // 15
  studHiLo,            // 16
  fiveCardDraw,        // 18
  razz,                // 17
  courchevel,          // 26
  tripleDraw,          // 19
  badugi,              // 20
  badeucy,             // 21
  badacey,             // 22
  singleDraw27,        // 23
  courchevelHiLo,      // 27
  sixCardStud,         // 25
  irish,               // 28
  irishHiLo,           // 29
  crazyPineapple,      // 30
  crazyPineappleHiLo,  // 31
  fiveCardDrawHiLo,    // 33
  drawmaha,            // 32
  studHiLoRegular,     // 34
  mixedGames,          // 100
  holdemGames,         // 800
  omahaGames,          // 801
  studGames,           // 802
  drawGames,           // 803
};

inline constexpr int kVariant2Count = 35;

// The case at a position (0 to 34), or nothing.
std::optional<Variant2> variant2AtPosition(int position);
inline int position(Variant2 v) { return static_cast<int>(v); }
// The room's number of the variant (-10 for every variant, 100 mixed, 800 to 803 families).
int serverNumber(Variant2 v);
// The variant of a room's number, or nothing for a number no case has.
std::optional<Variant2> variant2FromServerNumber(int number);
// Every case, in order.
const std::vector<Variant2>& allVariant2Cases();

// Whether a row of the room's variant number belongs to the choice: every variant takes all,
// a family takes its games, any other case its own number only.
bool includes(Variant2 choice, int rowVariantNumber);
// The localisation key of the display name ("VARIANT.HOLDEM").
std::string nameKey(Variant2 v);
// The localised display name.
std::string getStringName(Variant2 v);
// The localised name of "every game type", the variant button's title.
std::string gameTypeAllString();

}  // namespace engine
