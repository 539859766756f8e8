#pragma once
// One poker hand from the blinds to the last pot awarded, with no clock and no I/O: the dealer
// builds a HandConfig, creates the engine (which posts antes and blinds and deals the hole
// cards at once), then feeds the actor's decisions through act() until isOver().
//
//   HandConfig config;                           // variant, limit, stakes, seats, button, seed
//   config.button = nextButton(previousButton, config.seats, config.tableSize);
//   HandEngine hand(config);
//   while (!hand.isOver()) {
//     LegalActions legal = hand.legalActions();  // of hand.actor()
//     ActionResult r = hand.act(hand.actor(), decide(legal));
//     // r.ok false: refused with r.error / r.reason, nothing changed
//   }
//   for (const HandEvent& e : hand.events()) ...  // everything that happened, in order
//
// After every act() the state (street, board, seats, pots, actor, legal actions, last action)
// is consistent and can be published as it stands. The engine runs on by itself through the
// end of a betting round: it returns uncalled bets, collects bets into pots, deals the next
// street, skips players who are all-in, runs the board out when nobody can bet any more, and
// awards the pots at showdown or to the last player left. The events() list grows by those
// steps; a dealer that paces them on its clock keeps an index into the list.
//
// Seats are numbered 0..tableSize-1 and "clockwise" is increasing seat number, wrapping.
//
// Seven-card stud (StudStreets.cpp) deals no board and posts no blinds: antes, a bring-in and
// five betting rounds with the cards dealt to the seats street by street. 2-7 triple draw
// (DrawStreets.cpp) posts the blinds, deals five cards and stops for three draws between its
// four betting rounds (drawer() and draw() instead of actor() and act()); its pots go to the
// lowest hand.
//
// The house rules, where card rooms differ:
// - A full bet or raise sets the next minimum and reopens the raising for everybody. In no-limit
//   and pot-limit it raises by at least the street's last full raise (at least the big blind).
// - No-limit and pot-limit, full-bet rule: an all-in short of a full raise does not reopen the
//   raising for a player who has already acted, unless what that player now faces over its own
//   last bet adds up to a full raise (several short all-ins together: blinds 5/10, A bets 100,
//   B is all-in for 150 and C for 200; back at A, 100 more is a full raise and A may raise).
// - Fixed limit, half-bet rule: bets and raises go the street's size over the last full bet. An
//   all-in of at least half that size over the last full bet counts as a full bet or raise: it
//   reopens the raising, counts towards the cap, and the next raise goes a full size above it (a
//   15 all-in on a 20 round is raised to 35). A smaller all-in reopens nothing; a player who may
//   still raise completes it instead, to the last full bet plus the size (a 5 all-in bet on a 20
//   round is completed to 20; 20 raised all-in to 25 is completed to 40).
// - Chips nobody matched go back before the pots are made (BetReturned): the uncalled part of a
//   bet, and the part of an ante above everybody else's whole stake in the hand.
// - A split pot is shared evenly; its odd chips go one each to the winners in clockwise order
//   from the button's left (122 three ways: 41, 41, 40). In hi-lo the high half gets the pot's
//   odd chip, and each half shares out its own odd chips that way.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/poker/Betting.h"
#include "platform/engine/poker/Card.h"
#include "platform/engine/poker/HandEvaluator.h"

namespace engine::poker {

struct SeatConfig {
  int seat = 0;
  std::string playerId;
  Chips stack = 0;
  bool sittingOut = false;
};

// Dealt in: sitting in with chips.
bool isDealtIn(const SeatConfig& seat);

struct HandConfig {
  Variant variant = Variant::Holdem;
  Limit limit = Limit::NoLimit;
  Stakes stakes;
  int tableSize = 9;
  std::vector<SeatConfig> seats;  // the occupied seats, any order
  // The button of this hand. When that seat is not dealt in, the button moves on clockwise to
  // the next seat that is.
  int button = 0;
  std::uint64_t seed = 0;  // the shuffle
  // When not empty, the deck in this order instead of the shuffle (replays, tests). Stud: three
  // rounds of one card each clockwise from the button's left, then per street a burn and one
  // card per player left (StudStreets.cpp). Draw games: the five rounds, then the draws' cards
  // in the order they are drawn. Board games: cards are
  // dealt one at a time clockwise from the button's left, as many rounds as there are hole
  // cards, then: burn, three flop cards, burn, turn, burn, river. The cards the order leaves out
  // follow it (in the short deck only those from the six up).
  std::vector<Card> deckOrder;
  // A voluntary blind of twice the big blind from the seat left of the big blind (three players
  // or more). It acts as the hand's big blind: pre-flop the call is the straddle, a raise goes to
  // at least twice it, the action starts left of the straddle and the straddle acts last. Ignored
  // for any other seat, heads-up, or a stack that cannot cover it with chips behind.
  std::optional<int> straddleSeat;
  // Run it twice: the seats that agree. When betting ends before the river with two or more
  // players left, none of whom can bet any more, and every one of them agrees, the rest of the
  // board is dealt twice and each pot is shared half by each run (the odd chip to the first).
  std::vector<int> runItTwiceSeats;
  // Seats whose players are asked at that moment instead. When everybody left agrees or is
  // asked, and somebody is asked, the hand stops before the run-out (awaitsRunItTwice()) until
  // answerRunItTwice() brings the answer of them all (HandEngineRunItTwice.cpp).
  std::vector<int> runItTwiceAskSeats;
  // Stud: seats whose players, when the bring-in falls to them, choose between bringing in and
  // completing to the small bet (StudBringIn.cpp); any other seat posts the bring-in at once.
  std::vector<int> bringInChoiceSeats;
};

// The next hand's button: the first seat dealt in clockwise after the previous button, passing
// over empty seats and players sitting out. previousButton < 0 (the table's first hand) gives
// the first seat dealt in from seat 0. -1 when nobody is dealt in.
int nextButton(int previousButton, const std::vector<SeatConfig>& seats, int tableSize);

enum class Street : std::uint8_t { Preflop = 0, Flop, Turn, River, Showdown };
const char* streetName(Street street);  // "preflop", "flop", "turn", "river", "showdown"

struct SeatState {
  int seat = 0;
  std::string playerId;
  bool dealtIn = false;  // took part in this hand
  Chips stack = 0;       // chips behind, not put in yet (the final stack once the hand is over)
  Chips bet = 0;         // put in on this street, not collected yet
  Chips committed = 0;   // everything put in this hand: ante, blinds, bets (less returned chips)
  bool folded = false;
  bool allIn = false;
  std::vector<Card> cards;      // hole cards, empty when not dealt in (after a discard, the ones kept)
  std::vector<Card> discarded;  // thrown away before the flop (pineapple)
  std::vector<bool> faceUp;     // stud: per card of `cards`, dealt face up (empty in the board games)
  std::vector<int> drawCounts;  // draw games: cards changed at each draw so far

  // Stud: the cards everybody sees.
  std::vector<Card> upCards() const;

  bool inHand() const { return dealtIn && !folded; }
};

struct Pot {
  Chips amount = 0;
  std::vector<int> eligible;  // seats that can win it, clockwise from seat 0
};

struct ShownHand {
  int seat = 0;
  std::vector<Card> cards;
  HandValue high;
  std::optional<LowValue> low;  // hi-lo games only, when the hand has a qualifying low
};

struct PotShare {
  int seat = 0;
  Chips amount = 0;
  bool low = false;  // won with the low half of a hi-lo pot
};

enum class BlindType : std::uint8_t { Ante = 0, SmallBlind, BigBlind, Straddle, BringIn };

// The steps of a hand, in the order they happen.
namespace event {
struct BlindPosted {
  int seat;
  BlindType type;
  Chips amount;  // may be short of the blind when the stack is (then allIn)
  bool allIn;
};
// A player's cards as they stand after a deal (stud: after each street, the whole hand so far).
struct CardsDealt {
  int seat;
  std::vector<Card> cards;
  std::vector<bool> faceUp = {};  // stud: per card
  int round = 0;                  // the betting round the deal opens
};
struct ActionTaken {
  int seat;
  ActionType type;
  Chips added;     // chips this action put in
  Chips totalBet;  // the player's street bet after it
  bool allIn;
};
struct BetReturned {  // the part of a bet (or of an ante) nobody called
  int seat;
  Chips amount;
  Chips fromAnte;  // of amount, what came back out of the ante (the rest out of the street bet)
};
// End of a betting round (also one where nobody bet, and each street of a run-out): street bets
// moved into the pots, which are listed as they now stand.
struct BetsCollected {
  std::vector<Pot> pots;
};
struct BoardDealt {
  Street street;
  std::vector<Card> cards;  // the new cards only
  int run = 1;              // 2: the second run of a board run twice
};
struct Showdown {
  std::vector<ShownHand> hands;  // clockwise from the button's left
};
struct PotAwarded {
  int pot;  // index into the pots
  Chips amount;
  std::vector<PotShare> shares;
  int run = 1;  // 2: the share of the pot the second run decides
};
struct HandEnded {};
// A hole card thrown away before the flop (pineapple), one event per card, clockwise from the
// button's left, just before the flop is dealt. Players who folded discard nothing.
struct CardDiscarded {
  int seat;
  Card card;
  bool automatic;  // the seat had not chosen: its lowest card went
};
// Draw games: a player's draw (none changed: stood pat), clockwise from the button's left.
struct CardsDrawn {
  int seat;
  int draw;                    // 1..3
  std::vector<int> positions;  // the places in the hand that were changed
  std::vector<Card> thrown;    // the cards thrown away, by position
  std::vector<Card> cards;     // the whole hand after the draw
  bool automatic;              // the clock ran out: stood pat
};
}  // namespace event

using HandEvent = std::variant<event::BlindPosted, event::CardsDealt, event::ActionTaken, event::BetReturned,
                               event::BetsCollected, event::BoardDealt, event::Showdown, event::PotAwarded,
                               event::HandEnded, event::CardDiscarded, event::CardsDrawn>;

struct PotResult {
  Chips amount = 0;
  std::vector<int> eligible;
  std::vector<PotShare> shares;
  int run = 1;  // a board run twice gives each pot two results, one per run
};

struct HandResult {
  bool showdown = false;  // false when everybody else folded
  std::vector<PotResult> pots;
  std::vector<ShownHand> shown;
  std::vector<Card> board;
  std::vector<Card> secondBoard;  // run twice: the second run's whole board
  // Chips won per seat (sum of the shares), for the seats that won anything.
  Chips wonBy(int seat) const;
};

enum class ActionError : std::uint8_t { None = 0, HandOver, NotYourTurn, NotAllowed, AmountTooSmall, AmountTooLarge };

struct ActionResult {
  bool ok = true;
  ActionError error = ActionError::None;
  std::string reason;  // for logs; screens localise from error

  explicit operator bool() const { return ok; }
};

class HandEngine {
 public:
  // Throws std::invalid_argument when canDeal() is false: fewer than two players dealt in, more
  // than the deck can serve (11 in Omaha, 8 in five-card and 7 in six-card Omaha, 14 in short
  // deck and pineapple; see maxPlayers()), a seat number outside the table or repeated, a big
  // blind that is not positive, or a negative small blind or ante.
  explicit HandEngine(HandConfig config);
  static bool canDeal(const HandConfig& config);
  // The most players the variant's deck serves: their hole cards, three burns and five board cards.
  static int maxPlayers(Variant variant);

  const HandConfig& config() const { return config_; }
  int button() const { return button_; }
  int smallBlindSeat() const { return sbSeat_; }
  int bigBlindSeat() const { return bbSeat_; }

  Street street() const { return street_; }
  const std::vector<Card>& board() const { return board_; }
  // Run twice: the second run's whole board (empty until it is dealt, and when not run twice).
  const std::vector<Card>& secondBoard() const { return secondBoard_; }
  bool runsTwice() const { return runTwice_; }
  // The hand waits for the run-it-twice answer: nobody is to act and the hand is not over.
  bool awaitsRunItTwice() const { return awaitingRunTwice_; }
  // The seats asked, those of runItTwiceAskSeats still in the hand (empty when not waiting).
  std::vector<int> runItTwiceAsked() const;
  // Everybody asked agreed (true) or not (false): the run-out is dealt, twice or once, as far
  // as the hand goes. Refused, changing nothing, when the hand is not waiting for it.
  ActionResult answerRunItTwice(bool runTwice);
  // The straddle seat of this hand when one was posted, else -1.
  int straddleSeat() const { return straddleSeat_; }
  // Every configured seat, sorted by seat number.
  const std::vector<SeatState>& seats() const { return seats_; }
  const SeatState* seat(int seatNumber) const;

  // The pots collected so far (street bets not included; see SeatState::bet; antes join them at
  // the end of the first betting round).
  const std::vector<Pot>& pots() const { return pots_; }
  // Everything in the middle: pots, street bets and antes. Once the hand is over it is the
  // hand's total.
  Chips totalPot() const;
  // The street bet to match (pre-flop at least the big blind, also after a short big blind).
  Chips currentBet() const { return currentBet_; }

  // The seat to act, -1 when nobody is (hand over).
  int actor() const { return actor_ < 0 ? -1 : seats_[actor_].seat; }
  LegalActions legalActions() const;
  // How far the next bet or raise must go over the bet to match to be a full one.
  Chips fullRaise() const { return fullRaiseSize(); }
  std::optional<event::ActionTaken> lastAction() const { return lastAction_; }

  // Validates and applies the actor's action, then runs the hand on as far as it goes without
  // another decision. A refused action changes nothing.
  ActionResult act(int seatNumber, const Action& action);

  // Games with a discard (pineapple): the card a player in the hand throws away before the flop.
  // Any player still in the hand may choose (and choose again) at any time before the pre-flop
  // betting ends, out of turn; who has not chosen by then throws away the lowest card. Refused,
  // changing nothing, in other games, after the flop, for a seat not in the hand or a card it
  // does not hold.
  ActionResult discard(int seatNumber, Card card);
  bool canDiscard(int seatNumber) const;

  // The betting round, counting from 0: stud's third street to seventh (0..4), the draw games'
  // rounds before and after each draw (0..3), the board games' streets. street() names the
  // board game's street of the same number (stud's seventh street reads River too).
  int round() const { return hasBoard(config_.variant) ? static_cast<int>(street_) : round_; }
  // Stud: the bring-in's seat, -1 when none was posted.
  int bringInSeat() const { return bringInSeat_; }
  // Stud: the bring-in's seat is to choose, bring in or complete (legalActions().bringInTotal).
  bool awaitsBringIn() const { return awaitingBringIn_; }

  // Draw games: the seat to draw, -1 when nobody is to (betting, or the hand is over). Between
  // the betting rounds every player in the hand draws in turn, clockwise from the button's
  // left, all-in players too; actor() is -1 meanwhile.
  int drawer() const { return drawer_ < 0 ? -1 : seats_[drawer_].seat; }
  int drawNumber() const { return drawNumber_; }  // 1..3 while drawing, else the last one
  // Changes the cards at those positions of the drawer's hand (none: stands pat) for cards from
  // the deck. Refused, changing nothing, when it is not the seat's draw, a position repeats or
  // is outside the hand.
  ActionResult draw(int seatNumber, const std::vector<int>& positions, bool automatic = false);

  bool isOver() const { return over_; }
  const HandResult& result() const { return result_; }
  const std::vector<HandEvent>& events() const { return events_; }
  // Cards left in the deck (rabbit hunting, checks in tests).
  std::vector<Card> undealt() const { return deck_.undealt(); }

 private:
  int nextIndex(int index) const { return (index + 1) % static_cast<int>(seats_.size()); }
  int nextDealtIn(int index) const;
  bool canAct(int i) const;
  bool othersCanAct(int i) const;
  bool needsToAct(int i) const;
  Chips callTarget(int i) const;
  int countInHand() const;
  LegalActions legalFor(int i) const;
  // How far a bet or raise must go to be a full one (which reopens the raising): in fixed limit the
  // street's size over the last full bet, else the last full raise (at least the big blind) over
  // the current bet.
  Chips fullRaiseSize() const;
  void put(int i, Chips amount);
  void startStreet();
  void advance(int fromIndex);
  void endRound();
  void returnUncalled();
  void buildPots();
  void dealBoard(Street street);
  void discardBeforeFlop();
  void finish();
  void postForced(int i, Chips amount, BlindType type);
  // Stud (StudStreets.cpp).
  void startStud();
  void dealStudStreet();
  int bestShowingIndex() const;
  bool openPairShowing() const;
  Chips studBetSize() const;
  Chips studDoubleTotal(int i, const LegalActions& legal) const;
  // The bring-in's choice (StudBringIn.cpp): whether the seat is asked (then it is the actor),
  // what it may do, and its answer; a completion goes on as a bet through act().
  bool askBringIn(int i, Chips amount);
  LegalActions bringInChoice(int i) const;
  std::optional<ActionResult> actBringIn(int i, const Action& action);
  // Draw games (DrawStreets.cpp).
  void startDraw();
  void finishDraw();
  Chips drawBetSize() const;
  Card drawCard(const std::vector<Card>& pending);
  void awardWithoutShowdown();
  void showdown();
  bool everyoneAgreesToRunTwice() const;
  // Whether the hand stops to ask (every player left agrees or is asked, one is asked).
  bool startRunItTwiceQuestion();
  void dealNextStreet();
  std::vector<PotResult> awardPots(const std::vector<std::optional<ShownHand>>& hands, const std::vector<Card>& board,
                                   bool secondHalf) const;
  std::vector<PotShare> split(Chips amount, const std::vector<int>& winnerIndices, bool low) const;

  HandConfig config_;
  Deck deck_;
  std::vector<SeatState> seats_;
  std::vector<std::optional<Card>> discardChoice_;  // per seat, pineapple
  std::vector<int> actedAt_;         // per seat: the full-raise count when it last acted this street, -1 if not yet
  std::vector<Chips> betWhenActed_;  // per seat: its street bet after its last action
  int button_ = -1, sbSeat_ = -1, bbSeat_ = -1;
  int buttonIndex_ = -1;
  Street street_ = Street::Preflop;
  std::vector<Card> board_;
  std::vector<Card> secondBoard_;
  bool runTwice_ = false;
  bool runTwiceSettled_ = false;   // agreed, asked or not possible: decided once a hand
  bool awaitingRunTwice_ = false;  // stopped before the run-out for the answer
  std::size_t boardAtRunOut_ = 0;  // board cards both runs share
  int straddleSeat_ = -1;
  std::vector<Pot> pots_;
  Chips currentBet_ = 0;
  Chips fullBet_ = 0;   // the street total the last bet or full raise went to (pre-flop the big blind)
  Chips minRaise_ = 0;  // the last full raise size, at least the big blind
  int fullRaises_ = 0;  // bets and full raises this street (pre-flop the big blind counts)
  int actor_ = -1;      // index into seats_
  bool over_ = false;
  std::optional<event::ActionTaken> lastAction_;
  HandResult result_;
  std::vector<HandEvent> events_;
  int round_ = 0;
  int bringInSeat_ = -1;
  bool awaitingBringIn_ = false;
  Chips bringInAmount_ = 0;
  bool doubled_ = false;  // stud: a fourth-street double bet was made
  int drawer_ = -1;       // index into seats_
  int drawNumber_ = 0;
  std::vector<Card> restub_;  // draw games: the thrown cards shuffled when the deck runs out
};

}  // namespace engine::poker
