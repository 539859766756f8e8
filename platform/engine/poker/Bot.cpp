#include "platform/engine/poker/Bot.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "platform/engine/poker/HandEngine.h"
#include "platform/engine/poker/HandEvaluator.h"
#include "platform/engine/room/Random.h"

namespace engine::poker {

namespace {

// Pineapple before the discard: the three ways to keep two of the three cards.
std::array<std::vector<Card>, 3> pineappleKeeps(const std::vector<Card>& hole) {
  return {std::vector<Card>{hole[1], hole[2]}, std::vector<Card>{hole[0], hole[2]},
          std::vector<Card>{hole[0], hole[1]}};
}

}  // namespace

double estimateStrength(Variant variant, const std::vector<Card>& hole, const std::vector<Card>& board, int opponents,
                        int samples, engine::room::Random& random) {
  if (variant == Variant::Stud) return studStrength(hole, board, opponents, samples, random);
  if (variant == Variant::TripleDraw) return drawStrength(hole, opponents, samples, random);
  bool holdemTable = variant == Variant::Holdem || variant == Variant::Pineapple;
  if (holdemTable && board.empty() && hole.size() == 2) return preflopStrength(hole[0], hole[1], opponents);
  if (variant == Variant::Pineapple && board.empty() && hole.size() == 3) {
    // The hand is as good as the two cards it will keep.
    double best = 0;
    for (const auto& keep : pineappleKeeps(hole)) best = std::max(best, preflopStrength(keep[0], keep[1], opponents));
    return best;
  }
  return simulatedStrength(variant, hole, board, opponents, samples, random);
}

Card botDiscard(const std::vector<Card>& hole, int opponents) {
  if (hole.size() != 3) return hole.empty() ? Card() : *std::min_element(hole.begin(), hole.end());
  auto keeps = pineappleKeeps(hole);
  int best = 0;
  double bestStrength = -1;
  for (int k = 0; k < 3; ++k) {
    double v = preflopStrength(keeps[k][0], keeps[k][1], opponents);
    if (v > bestStrength) bestStrength = v, best = k;
  }
  return hole[best];  // keep k leaves out card k
}

double simulatedStrength(Variant variant, const std::vector<Card>& hole, const std::vector<Card>& board, int opponents,
                         int samples, engine::room::Random& random) {
  opponents = std::max(1, opponents);
  samples = std::max(1, samples);
  if (variant == Variant::Pineapple && hole.size() == 3) {
    double best = 0;
    for (const auto& keep : pineappleKeeps(hole))
      best = std::max(best, simulatedStrength(variant, keep, board, opponents, samples, random));
    return best;
  }
  bool hiLo = isHiLo(variant);
  // Pineapple opponents have discarded by the time hands are compared.
  int holeCount = variant == Variant::Pineapple ? 2 : holeCardCount(variant);
  int boardMissing = std::max(0, 5 - static_cast<int>(board.size()));
  int need = opponents * holeCount + boardMissing;

  std::uint64_t known = 0;
  for (const Card& c : hole) known |= 1ull << c.index();
  for (const Card& c : board) known |= 1ull << c.index();
  Card unknown[52];
  int unknownCount = 0;
  for (int i = 52 - deckSize(variant); i < 52; ++i)
    if (!((known >> i) & 1)) unknown[unknownCount++] = Card::fromIndex(i);
  if (need > unknownCount) return 1.0 / (opponents + 1);

  std::vector<Card> fullBoard(board);
  fullBoard.resize(5);
  std::vector<Card> opp(static_cast<std::size_t>(holeCount));
  double total = 0;
  for (int s = 0; s < samples; ++s) {
    // A partial Fisher-Yates draw of the cards this deal needs.
    for (int k = 0; k < need; ++k) {
      int j = static_cast<int>(random.between(k, unknownCount - 1));
      std::swap(unknown[k], unknown[j]);
    }
    int next = 0;
    for (int k = 0; k < boardMissing; ++k) fullBoard[board.size() + k] = unknown[next++];

    HandValue myHigh = bestHighHand(variant, hole, fullBoard);
    std::optional<LowValue> myLow = bestLowHand(variant, hole, fullBoard);
    bool highBeaten = false, lowBeaten = false;
    int highTies = 1, lowTies = 1;
    bool anyLow = myLow.has_value();
    for (int o = 0; o < opponents; ++o) {
      for (int k = 0; k < holeCount; ++k) opp[k] = unknown[next++];
      if (highBeaten && (!hiLo || lowBeaten || !myLow)) break;  // nothing left to win in this deal
      HandValue h = bestHighHand(variant, opp, fullBoard);
      if (h > myHigh)
        highBeaten = true;
      else if (h == myHigh)
        ++highTies;
      if (hiLo) {
        auto l = bestLowHand(variant, opp, fullBoard);
        if (l) {
          anyLow = true;
          if (!myLow || *l > *myLow)
            lowBeaten = true;
          else if (*l == *myLow)
            ++lowTies;
        }
      }
    }
    double highShare = highBeaten ? 0.0 : 1.0 / highTies;
    if (!hiLo || !anyLow) {
      total += highShare;
    } else {
      double lowShare = (!myLow || lowBeaten) ? 0.0 : 1.0 / lowTies;
      total += 0.5 * highShare + 0.5 * lowShare;
    }
  }
  return total / samples;
}

namespace {

constexpr int kMaxTableOpponents = 9;
constexpr int kPreflopSamples = 400;

// Index of a starting hand among the 169 kinds: pairs on the diagonal, suited hands above it
// (high rank first), offsuit below.
int preflopKind(Card a, Card b) {
  int hi = std::max(static_cast<int>(a.rank), static_cast<int>(b.rank)) - 2;
  int lo = std::min(static_cast<int>(a.rank), static_cast<int>(b.rank)) - 2;
  return a.suit == b.suit ? hi * 13 + lo : lo * 13 + hi;
}

}  // namespace

double preflopStrength(Card a, Card b, int opponents) {
  // One table per opponent count, simulated the first time it is needed with a fixed seed, so
  // the values do not depend on which bot asked first.
  static std::once_flag once[kMaxTableOpponents + 1];
  static std::array<std::array<float, 169>, kMaxTableOpponents + 1> tables;
  opponents = std::clamp(opponents, 1, kMaxTableOpponents);
  std::call_once(once[opponents], [opponents] {
    engine::room::Random random(0x5EEDull + static_cast<std::uint64_t>(opponents));
    for (int hi = 0; hi < 13; ++hi)
      for (int lo = 0; lo < 13; ++lo) {
        Rank rh = static_cast<Rank>(std::max(hi, lo) + 2), rl = static_cast<Rank>(std::min(hi, lo) + 2);
        bool suited = lo < hi;  // above the diagonal
        std::vector<Card> hole = {Card(rh, Suit::Spades), Card(rl, suited ? Suit::Spades : Suit::Hearts)};
        tables[opponents][hi * 13 + lo] =
            static_cast<float>(simulatedStrength(Variant::Holdem, hole, {}, opponents, kPreflopSamples, random));
      }
  });
  return tables[opponents][preflopKind(a, b)];
}

namespace {

Chips clampTotal(const LegalActions& legal, Chips total) { return std::clamp(total, legal.minTotal, legal.maxTotal); }

// A bet or raise of about `potFraction` of the pot on top of the minimum, if allowed.
std::optional<Action> aggressive(const BotSituation& s, double potFraction) {
  const LegalActions& legal = s.legal;
  if (!legal.canBet && !legal.canRaise) return std::nullopt;
  Chips extra = static_cast<Chips>(static_cast<double>(s.pot) * potFraction);
  Chips base = legal.canRaise ? legal.minTotal : 0;
  Chips total = clampTotal(legal, std::max(legal.minTotal, base + extra));
  return legal.canBet ? Action::bet(total) : Action::raise(total);
}

}  // namespace

Action decideBotAction(const BotSituation& s, const BotStyle& style, engine::room::Random& random) {
  const LegalActions& legal = s.legal;
  Action passive = legal.canCheck ? Action::check() : Action::fold();
  if (!legal.any()) return passive;

  bool omaha = isOmaha(s.variant);
  int opponents = std::clamp(s.opponents, 1, std::max(1, style.maxOpponents));
  double strength =
      estimateStrength(s.variant, s.hole, s.board, opponents, omaha ? style.omahaSamples : style.samples, random);
  strength += random.real(-style.noise, style.noise);

  // Thresholds relative to a fair share of the pot among the players in it.
  double fair = 1.0 / (opponents + 1);
  double strong = std::clamp(fair * 1.8, 0.35, 0.75);
  double decent = std::clamp(fair * 1.25, 0.25, 0.6);

  Action choice = passive;
  if (legal.canCheck) {
    if (strength >= strong && random.chance(0.35 + 0.6 * style.aggression)) {
      if (auto a = aggressive(s, random.real(0.5, 1.0))) choice = *a;
    } else if (strength >= decent && random.chance(0.5 * style.aggression)) {
      if (auto a = aggressive(s, random.real(0.33, 0.66))) choice = *a;
    } else if (random.chance(style.bluff)) {
      if (auto a = aggressive(s, random.real(0.5, 0.8))) choice = *a;
    }
  } else {
    Chips call = legal.callAmount;
    double potOdds = static_cast<double>(call) / static_cast<double>(std::max<Chips>(1, s.pot + call));
    bool cheap = call <= s.bigBlind / 2;
    if (strength >= strong && legal.canRaise && random.chance(0.25 + 0.6 * style.aggression)) {
      if (auto a = aggressive(s, random.real(0.5, 1.0))) choice = *a;
    } else if (strength >= potOdds + 0.03 || (cheap && strength >= fair * 0.6)) {
      choice = Action::call();
    } else if (legal.canRaise && random.chance(style.bluff / 3)) {
      if (auto a = aggressive(s, random.real(0.6, 1.0))) choice = *a;
    }
  }
  if (!legal.allows(choice)) choice = passive;
  return choice;
}

BotSituation botSituation(const HandEngine& hand, int seatNumber) {
  BotSituation s;
  s.variant = hand.config().variant;
  s.board = hand.board();
  s.pot = hand.totalPot();
  s.bigBlind = hand.config().stakes.bigBlind;
  if (hand.actor() == seatNumber) s.legal = hand.legalActions();
  int inHand = 0;
  for (const SeatState& seat : hand.seats()) {
    if (seat.inHand()) ++inHand;
    if (seat.seat == seatNumber) {
      s.hole = seat.cards;
      s.stack = seat.stack;
    }
  }
  s.opponents = std::max(1, inHand - 1);
  return s;
}

}  // namespace engine::poker
