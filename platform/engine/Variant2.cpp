#include "platform/engine/Variant2.h"

#include <array>

#include "platform/engine/Localisation.h"

namespace engine {

namespace {

struct Entry {
  int number;
  const char* key;
};

// By position; the numbers are not in order (the room added variants over time).
constexpr std::array<Entry, kVariant2Count> kEntries{{
    {-10, "VARIANT.ALLGAMES"},        {1, "VARIANT.HOLDEM"},          {2, "VARIANT.SHORTDECK"},
    {3, "VARIANT.PINEAPPLE"},         {9, "VARIANT.OMAHA3"},          {10, "VARIANT.OMAHA"},
    {11, "VARIANT.OMAHAHILO"},        {12, "VARIANT.OMAHA5"},         {13, "VARIANT.OMAHA5HILO"},
    {14, "VARIANT.OMAHA6"},           {24, "VARIANT.OMAHA6HILO"},     {15, "VARIANT.STUD"},
    {16, "VARIANT.STUDHILO"},         {18, "VARIANT.FIVECARDDRAW"},   {17, "VARIANT.RAZZ"},
    {26, "VARIANT.COURCHEVEL"},       {19, "VARIANT.TRIPLEDRAW"},     {20, "VARIANT.BADUGI"},
    {21, "VARIANT.BADEUCY"},          {22, "VARIANT.BADACEY"},        {23, "VARIANT.SINGLEDRAW27"},
    {27, "VARIANT.COURCHEVELHILO"},   {25, "VARIANT.SIXCARDSTUD"},    {28, "VARIANT.IRISH"},
    {29, "VARIANT.IRISHHILO"},        {30, "VARIANT.CRAZYPINEAPPLE"}, {31, "VARIANT.CRAZYPINEAPPLEHILO"},
    {33, "VARIANT.FIVECARDDRAWHILO"}, {32, "VARIANT.DRAWMAHA"},       {34, "VARIANT.STUDHILOREGULAR"},
    {100, "VARIANT.MIXEDGAMES"},      {800, "VARIANT.HOLDEMGAMES"},   {801, "VARIANT.OMAHAGAMES"},
    {802, "VARIANT.STUDGAMES"},       {803, "VARIANT.DRAWGAMES"},
}};

Variant2 familyOf(Variant2 v) {
  switch (v) {
    case Variant2::holdem:
    case Variant2::shortDeck:
    case Variant2::pineapple:
    case Variant2::crazyPineapple:
    case Variant2::crazyPineappleHiLo:
    case Variant2::irish:
    case Variant2::irishHiLo:
      return Variant2::holdemGames;
    case Variant2::omaha3:
    case Variant2::omaha:
    case Variant2::omahaHiLo:
    case Variant2::omaha5:
    case Variant2::omaha5HiLo:
    case Variant2::omaha6:
    case Variant2::omaha6HiLo:
    case Variant2::courchevel:
    case Variant2::courchevelHiLo:
      return Variant2::omahaGames;
    case Variant2::stud:
    case Variant2::studHiLo:
    case Variant2::razz:
    case Variant2::sixCardStud:
    case Variant2::studHiLoRegular:
      return Variant2::studGames;
    case Variant2::fiveCardDraw:
    case Variant2::fiveCardDrawHiLo:
    case Variant2::tripleDraw:
    case Variant2::badugi:
    case Variant2::badeucy:
    case Variant2::badacey:
    case Variant2::singleDraw27:
    case Variant2::drawmaha:
      return Variant2::drawGames;
    default:
      return v;
  }
}

}  // namespace

std::optional<Variant2> variant2AtPosition(int position) {
  if (position < 0 || position >= kVariant2Count) return std::nullopt;
  return static_cast<Variant2>(position);
}

int serverNumber(Variant2 v) { return kEntries[static_cast<std::size_t>(position(v))].number; }

std::optional<Variant2> variant2FromServerNumber(int number) {
  // A table from -10 to 803: the lobby asks this for every row of every filter pass.
  constexpr int kLow = -10, kHigh = 803;
  static const std::array<signed char, kHigh - kLow + 1> byNumber = [] {
    std::array<signed char, kHigh - kLow + 1> table{};
    table.fill(-1);
    for (std::size_t i = 0; i < kEntries.size(); ++i) table[kEntries[i].number - kLow] = static_cast<signed char>(i);
    return table;
  }();
  if (number < kLow || number > kHigh) return std::nullopt;
  const int at = byNumber[static_cast<std::size_t>(number - kLow)];
  if (at < 0) return std::nullopt;
  return static_cast<Variant2>(at);
}

const std::vector<Variant2>& allVariant2Cases() {
  static const std::vector<Variant2> all = [] {
    std::vector<Variant2> out;
    for (int i = 0; i < kVariant2Count; ++i) out.push_back(static_cast<Variant2>(i));
    return out;
  }();
  return all;
}

bool includes(Variant2 choice, int rowVariantNumber) {
  if (choice == Variant2::allGames) return true;
  auto row = variant2FromServerNumber(rowVariantNumber);
  if (!row) return false;
  if (choice == Variant2::holdemGames || choice == Variant2::omahaGames || choice == Variant2::studGames ||
      choice == Variant2::drawGames)
    return familyOf(*row) == choice;
  return *row == choice;
}

std::string nameKey(Variant2 v) { return kEntries[static_cast<std::size_t>(position(v))].key; }

std::string getStringName(Variant2 v) { return clean(nameKey(v)); }

std::string gameTypeAllString() { return clean("VARIANT.ALLGAMETYPES"); }

}  // namespace engine
