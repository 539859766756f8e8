#pragma once
// The poker variants as the screens count them: a case's position is what the client passes
// around (0 all, 30 mixed games, 31 and 32 the Hold'em and Omaha families of the lobby's
// shortcuts); the server numbers its variants differently and not in the same order, so the
// two are mapped here and nowhere else.

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/SortCardState.h"
#include "platform/engine/table/TableTypes.h"

namespace engine {

enum class Variant2 : int {
  all = 0,
  holdem,              // 1
  shortDeck,           // 2
  pineapple,           // 3
  omaha3,              // 4
  omaha,               // 5
  omahaHiLo,           // 6
  omaha5,              // 7
  omaha5HiLo,          // 8
  omaha6,              // 9
  omaha6HiLo,          // 10
  stud,                // 11
  studHiLo,            // 12
  fiveCardDraw,        // 13
  razz,                // 14
  crazyPineapple,      // 15
  tripleDraw,          // 16
  badugi,              // 17
  badeucy,             // 18
  badacey,             // 19
  twoSevenSingleDraw,  // 20
  sixPlus,             // 21
  courchevel,          // 22
  irish,               // 23
  fiveCardStud,        // 24
  omaha4Plus,          // 25
  omaha5Plus,          // 26
  drawmaha,            // 27
  archie,              // 28
  horse,               // 29
  mixed,               // 30
  holdemFamily,        // 31
  omahaFamily,         // 32
  studFamily,          // 33
  drawFamily,          // 34
};
inline constexpr int kVariant2Count = 35;

// The case at a position; nothing outside 0..34.
std::optional<Variant2> variant2AtPosition(int position);
inline int position(Variant2 v) { return static_cast<int>(v); }
// The server's number for a case and back (nothing for a number the server does not use).
int serverNumber(Variant2 v);
std::optional<Variant2> variant2FromServerNumber(int number);

// The localised display name ("Hold'em", "Omaha Hi/Lo", ...).
std::string getStringName(Variant2 v);
// Hole cards per player in a hand of the variant (0 for the families and "all").
int holeCardCount(Variant2 v);
// The user's cards in the order the card-sort preference asks for. Stud keeps the dealt order
// (its up cards mean something where they are); unknown cards keep their places.
std::vector<std::optional<Card>> sortByCardState(Variant2 v, std::vector<std::optional<Card>> cards,
                                                 SortCardState cardState);

}  // namespace engine
