#include "platform/engine/table/HandStrength.h"

#include <array>
#include <vector>

#include "platform/engine/Localisation.h"
#include "platform/engine/table/ActiveTableModel.h"

namespace engine {

namespace {

std::vector<poker::Card> pokerCards(const std::vector<Card>& cards) {
  std::vector<poker::Card> out;
  for (const auto& c : cards)
    if (auto p = poker::Card::parse(c.toString())) out.push_back(*p);
  return out;
}

bool isLowball(Variant2 v) { return v == Variant2::tripleDraw || v == Variant2::singleDraw27; }

// The five ranks of the hand in the order they read, and how many of them make it.
std::pair<std::vector<poker::Rank>, std::size_t> fiveRanks(const poker::HandValue& v) {
  using C = poker::HandCategory;
  std::vector<poker::Rank> r = v.ranks();
  auto at = [&](std::size_t i) { return i < r.size() ? r[i] : poker::Rank::Two; };
  auto straight = [&] {
    std::vector<poker::Rank> out;
    int top = static_cast<int>(at(0));
    for (int i = 0; i < 5; ++i) {
      int rank = top - i;
      out.push_back(rank < 2 ? poker::Rank::Ace : static_cast<poker::Rank>(rank));  // the wheel's ace
    }
    return out;
  };
  switch (v.category()) {
    case C::HighCard:
      return {r, 1};
    case C::OnePair:
      return {{at(0), at(0), at(1), at(2), at(3)}, 2};
    case C::TwoPair:
      return {{at(0), at(0), at(1), at(1), at(2)}, 4};
    case C::ThreeOfAKind:
      return {{at(0), at(0), at(0), at(1), at(2)}, 3};
    case C::Straight:
    case C::StraightFlush:
      return {straight(), 5};
    case C::Flush:
      return {r, 5};
    case C::FullHouse:
      return {{at(0), at(0), at(0), at(1), at(1)}, 5};
    case C::FourOfAKind:
      return {{at(0), at(0), at(0), at(0), at(1)}, 4};
  }
  return {r, 0};
}

}  // namespace

std::optional<UserHand> userHand(const ActiveTableModel& table) {
  if (!table.game) return std::nullopt;
  std::vector<poker::Card> hole = pokerCards(table.game->myCards());
  std::vector<poker::Card> board = pokerCards(table.game->publicCards);
  if (hole.size() < 2 || hole.size() + board.size() < 5) return std::nullopt;
  const Variant2 v = table.variant();
  const bool omaha = v == Variant2::omaha || v == Variant2::omahaHiLo || v == Variant2::omaha5 ||
                     v == Variant2::omaha5HiLo || v == Variant2::omaha6 || v == Variant2::omaha6HiLo;
  if (omaha && board.size() < 3) return std::nullopt;
  if (isLowball(v)) {
    hole.insert(hole.end(), board.begin(), board.end());
    return UserHand{poker::deuceToSevenHand(hole), true};
  }
  return UserHand{omaha ? poker::bestOmahaHand(hole, board) : poker::bestHand(hole, board), false};
}

std::string handName(const UserHand& hand) {
  using C = poker::HandCategory;
  const auto category = hand.value.category();
  if (hand.lowball && category == C::HighCard) {
    // Named by the highest card, as players say it: "Seven low" is the best there is.
    static constexpr std::array<const char*, 15> kLows{"",
                                                       "",
                                                       "",
                                                       "",
                                                       "",
                                                       "",
                                                       "",
                                                       "HAND.LOW.SEVEN",
                                                       "HAND.LOW.EIGHT",
                                                       "HAND.LOW.NINE",
                                                       "HAND.LOW.TEN",
                                                       "HAND.LOW.JACK",
                                                       "HAND.LOW.QUEEN",
                                                       "HAND.LOW.KING",
                                                       "HAND.LOW.ACE"};
    const auto top = static_cast<std::size_t>(hand.value.ranks().front());
    if (top < kLows.size() && *kLows[top]) return clean(kLows[top]);
  }
  switch (category) {
    case C::HighCard:
      return clean("HAND.HIGHCARD");
    case C::OnePair:
      return clean("HAND.PAIR");
    case C::TwoPair:
      return clean("HAND.TWOPAIR");
    case C::ThreeOfAKind:
      return clean("HAND.TRIPS");
    case C::Straight:
      return clean("HAND.STRAIGHT");
    case C::Flush:
      return clean("HAND.FLUSH");
    case C::FullHouse:
      return clean("HAND.FULLHOUSE");
    case C::FourOfAKind:
      return clean("HAND.QUADS");
    case C::StraightFlush:
      return clean(hand.value.ranks().front() == poker::Rank::Ace ? "HAND.ROYALFLUSH" : "HAND.STRAIGHTFLUSH");
  }
  return {};
}

StyledText handCards(const UserHand& hand) {
  StyledText out;
  auto [ranks, making] = fiveRanks(hand.value);
  for (std::size_t i = 0; i < ranks.size() && i < 5; ++i) {
    if (i > 0) out.append(" ");
    out.append(std::string(1, poker::rankChar(ranks[i])), i < making);
  }
  return out;
}

}  // namespace engine
