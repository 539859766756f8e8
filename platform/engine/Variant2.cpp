#include "platform/engine/Variant2.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/engine/Localisation.h"

namespace engine {

namespace {

struct VariantInfo {
  int serverNumber;
  const char* nameKey;
  int holeCards;
};

// By position. The server's numbers are not in the positions' order.
constexpr std::array<VariantInfo, kVariant2Count> kVariants{{
    {-10, "VARIANT.ALL", 0},           {1, "VARIANT.HOLDEM", 2},         {2, "VARIANT.SHORTDECK", 2},
    {3, "VARIANT.PINEAPPLE", 3},       {9, "VARIANT.OMAHA3", 3},         {10, "VARIANT.OMAHA", 4},
    {11, "VARIANT.OMAHAHILO", 4},      {12, "VARIANT.OMAHA5", 5},        {13, "VARIANT.OMAHA5HILO", 5},
    {14, "VARIANT.OMAHA6", 6},         {24, "VARIANT.OMAHA6HILO", 6},    {15, "VARIANT.STUD", 7},
    {16, "VARIANT.STUDHILO", 7},       {18, "VARIANT.FIVECARDDRAW", 5},  {17, "VARIANT.RAZZ", 7},
    {26, "VARIANT.CRAZYPINEAPPLE", 3}, {19, "VARIANT.TRIPLEDRAW", 5},    {20, "VARIANT.BADUGI", 4},
    {21, "VARIANT.BADEUCY", 5},        {22, "VARIANT.BADACEY", 5},       {23, "VARIANT.SINGLEDRAW27", 5},
    {27, "VARIANT.SIXPLUS", 2},        {25, "VARIANT.COURCHEVEL", 5},    {28, "VARIANT.IRISH", 4},
    {29, "VARIANT.FIVECARDSTUD", 5},   {30, "VARIANT.OMAHA4PLUS", 4},    {31, "VARIANT.OMAHA5PLUS", 5},
    {33, "VARIANT.DRAWMAHA", 5},       {32, "VARIANT.ARCHIE", 4},        {34, "VARIANT.HORSE", 0},
    {100, "VARIANT.MIXED", 0},         {800, "VARIANT.HOLDEMFAMILY", 0}, {801, "VARIANT.OMAHAFAMILY", 0},
    {802, "VARIANT.STUDFAMILY", 0},    {803, "VARIANT.DRAWFAMILY", 0},
}};

const VariantInfo& info(Variant2 v) { return kVariants[static_cast<std::size_t>(position(v))]; }

bool isStud(Variant2 v) {
  return v == Variant2::stud || v == Variant2::studHiLo || v == Variant2::razz || v == Variant2::fiveCardStud;
}

int rankValue(char rank) {
  static constexpr std::string_view kRanks = "23456789TJQKA";
  return static_cast<int>(kRanks.find(rank));
}

}  // namespace

std::optional<Variant2> variant2AtPosition(int p) {
  if (p < 0 || p >= kVariant2Count) return std::nullopt;
  return static_cast<Variant2>(p);
}

int serverNumber(Variant2 v) { return info(v).serverNumber; }

std::optional<Variant2> variant2FromServerNumber(int number) {
  for (int p = 0; p < kVariant2Count; ++p)
    if (kVariants[static_cast<std::size_t>(p)].serverNumber == number) return static_cast<Variant2>(p);
  return std::nullopt;
}

std::string getStringName(Variant2 v) { return clean(info(v).nameKey); }

int holeCardCount(Variant2 v) { return info(v).holeCards; }

std::vector<std::optional<Card>> sortByCardState(Variant2 v, std::vector<std::optional<Card>> cards,
                                                 SortCardState cardState) {
  if (cardState == SortCardState::original || isStud(v)) return cards;
  // Only the known cards move, among the places known cards hold.
  std::vector<std::size_t> places;
  std::vector<Card> known;
  for (std::size_t i = 0; i < cards.size(); ++i)
    if (cards[i]) {
      places.push_back(i);
      known.push_back(*cards[i]);
    }
  auto byRankDown = [](const Card& a, const Card& b) { return rankValue(a.rank) > rankValue(b.rank); };
  switch (cardState) {
    case SortCardState::down:
      std::stable_sort(known.begin(), known.end(), byRankDown);
      break;
    case SortCardState::up:
      std::stable_sort(known.begin(), known.end(),
                       [](const Card& a, const Card& b) { return rankValue(a.rank) < rankValue(b.rank); });
      break;
    case SortCardState::color:
      // Suits together, in the deck's suit order, each suit by rank going down.
      std::stable_sort(known.begin(), known.end(), [&](const Card& a, const Card& b) {
        if (a.suit != b.suit) return std::string_view("CDHS").find(a.suit) < std::string_view("CDHS").find(b.suit);
        return byRankDown(a, b);
      });
      break;
    case SortCardState::original:
      break;
  }
  for (std::size_t i = 0; i < places.size(); ++i) cards[places[i]] = known[i];
  return cards;
}

}  // namespace engine
