#pragma once
// One tournament's rules and state, with no wire and no clock of its own: registration and its
// refunds, the seats at its tables, balancing and merging, eliminations and places, rebuys,
// add-ons, re-entries, late registration, knockout bounties and the spells they earn, the
// Spin&Go multiplier, the prizes and the end. The owner passes the run loop's time into every
// call and moves the players the answers name; money goes through a Purse.
//
// Tables and hands: the tournament knows its players' stacks as of the last hand each table
// finished. A table reports the end of each hand with its seats' stacks (handFinished); the
// tournament eliminates who has no chips left (or keeps the seat of one who may still rebuy),
// then balances its tables: at most one player apart, no table above its seats, a table broken
// up as soon as the others can seat its players. Only tables between hands give players up (the
// owner says which are, see `idle`); any table may take a player into a free seat, who is dealt
// in from the next hand. A player is seated at one table at most, and a move carries the stack.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/room/Random.h"
#include "platform/engine/room/RoomAnswer.h"
#include "platform/engine/room/BlindStructure.h"

namespace engine::room {

// Money of the players, in whole units of a currency.
class Purse {
 public:
  virtual ~Purse() = default;
  // Takes the amount; false (and nothing taken) when the player has less.
  virtual bool debit(std::int64_t player, int currencyId, std::int64_t amount) = 0;
  virtual void credit(std::int64_t player, int currencyId, std::int64_t amount) = 0;
  // Takes one ticket of the id; false when the player holds none.
  virtual bool takeTicket(std::int64_t player, std::int64_t ticketId) = 0;
  virtual void returnTicket(std::int64_t player, std::int64_t ticketId) = 0;
};

// Refusal codes of the tournament's answers.
namespace tournament_error {
inline constexpr const char* kStarted = "tournament_started";  // registration or unregistering too late
inline constexpr const char* kAlreadyRegistered = "already_registered";
inline constexpr const char* kNotRegistered = "not_registered";
inline constexpr const char* kFull = "tournament_full";
inline constexpr const char* kWrongPassword = "wrong_password";
inline constexpr const char* kInsufficientFunds = "insufficient_funds";
inline constexpr const char* kNotOffered = "not_offered";  // no rebuy, add-on or re-entry here, or not now
inline constexpr const char* kLimitReached = "limit_reached";
inline constexpr const char* kFinished = "tournament_finished";
inline constexpr const char* kNotOpen = "registration_not_open";  // announced, registration opens later
}  // namespace tournament_error

enum class TournamentKind { sitAndGo, scheduled, spinAndGo };
enum class TournamentPhase { registering, running, finished, canceled };

struct TournamentRules {
  std::int64_t id = 0;
  std::string name;
  TournamentKind kind = TournamentKind::sitAndGo;
  int currencyId = 1;
  std::int64_t buyIn = 0;                // to the prize pool (and the bounty, see below)
  std::int64_t fee = 0;                  // to the house
  std::optional<std::int64_t> ticketId;  // a ticket of this id pays buy-in and fee
  std::string password;                  // empty: open to all
  std::int64_t startingChips = 1500;
  int seatsPerTable = 9;
  int minPlayers = 2;                  // a scheduled tournament with fewer at its start is canceled (refunded)
  int maxPlayers = 9;                  // a sit-and-go starts when this many have registered
  double startAt = 0;                  // scheduled: run loop time of the start
  double registrationOpensAt = 0;      // run loop time; before it the tournament is only announced
  std::int64_t guaranteed = 0;         // the house tops the pool up to this
  double lateRegistrationSeconds = 0;  // after the start; re-entries too
  // A partial buy-in: an entry may pay 75, 50 or 25 % of the buy-in and the fee and starts with
  // that share of the chips (each rounded down to a whole unit or chip); its bounty is that share
  // too. Tickets pay whole entries only.
  bool variableBuyIn = false;

  struct Rebuy {
    bool allowed = false;
    double periodSeconds = 0;  // from the start
    int maxPerPlayer = 0;      // 0: no limit
    std::int64_t cost = 0;     // to the pool
    std::int64_t chips = 0;
    std::int64_t atOrBelow = 0;  // a stack of at most this may rebuy (0: starting chips)
  } rebuy;
  struct AddOn {
    bool allowed = false;
    double opensAt = 0, closesAt = 0;  // seconds from the start
    std::int64_t cost = 0;
    std::int64_t chips = 0;
  } addOn;
  int maxReEntries = 0;              // per player, within late registration
  double rebuyDecisionSeconds = 20;  // a busted player who may rebuy keeps the seat this long
  std::int64_t bounty = 0;           // knockout: of each buy-in, this much is on the player's head
  bool bountySpells = false;         // each knockout earns a spell
  std::vector<int> spellIds;         // the spells knockouts draw from
  // Spin&Go: the multipliers of the buy-in and their weights, drawn when the field is full.
  std::vector<std::pair<int, double>> multipliers;
  BlindStructure blinds;
  // Table ids are the tournament's id times 100,000 plus a number counted from this one (a row
  // that runs again starts further on, so an old table's id never comes back).
  int firstTableNumber = 1;
};

// A spell a knockout earned: its kind (BountySpellVariant's ordinal), its state
// (PlayerSpellState's order) and the name the room gave it.
struct EarnedSpell {
  int variant = 0;
  int state = 0;
  std::string identifier;
};

struct TournamentEntrant {
  std::int64_t id = 0;
  std::string name;
  bool bot = false;
  std::int64_t stack = 0;
  std::int64_t tableId = 0;  // 0: not seated
  int seat = -1;
  bool alive = false;  // registered, or in the game with chips (or a rebuy pending)
  bool paidWithTicket = false;
  int share = 100;            // percent of the buy-in this entry paid
  std::int64_t paid = 0;      // money taken for this entry (buy-in and fee), refunded with it
  std::int64_t onHead = 0;    // the bounty its eliminator wins
  double rebuyUntil = -1;     // busted with a rebuy still possible: the seat is kept till then
  std::int64_t bustedBy = 0;  // who took its last chips, while a rebuy is pending
  int place = 0;              // once out (1: the winner)
  std::int64_t prize = 0;
  int entries = 0;  // the first entry and re-entries
  int rebuys = 0;
  bool addOnTaken = false;
  int knockouts = 0;
  std::int64_t bountyWon = 0;
  std::vector<EarnedSpell> spells;  // earned by knockouts, in the order earned
};

struct TournamentTable {
  std::int64_t id = 0;
  std::vector<std::int64_t> seats;  // player ids, 0 for a free seat
  int players() const;
};

class Tournament {
 public:
  struct Registration {
    std::int64_t player = 0;
    std::string name;
    bool bot = false;
    std::string password;
    bool useTicket = false;
    int share = 100;  // percent: 100, or 75, 50, 25 where the buy-in is variable
  };
  // What an entry of a share costs and brings.
  struct EntryCost {
    std::int64_t buyIn = 0, fee = 0, bounty = 0;
    std::int64_t chips = 0;
    std::int64_t total() const { return buyIn + fee; }
  };
  // The shares an entry may pay.
  static bool isShare(int percent);
  // A player moved from one table to another (fromTable 0: newly seated).
  struct Move {
    std::int64_t player = 0;
    std::int64_t fromTable = 0, toTable = 0;
    int toSeat = -1;
    std::int64_t stack = 0;
  };
  struct Elimination {
    std::int64_t player = 0;
    int place = 0;
    std::int64_t knockedOutBy = 0;  // 0: nobody in particular
  };
  // What a step changed, for the owner to carry out and tell.
  struct Changes {
    std::vector<Move> moves;
    std::vector<std::int64_t> closedTables;
    std::vector<std::int64_t> openedTables;
    std::vector<Elimination> eliminations;
    std::vector<std::int64_t> rebuyOffered;  // busted players who may rebuy
    bool started = false, finished = false, canceled = false;
    bool empty() const;
  };
  // A table's hand is over: the stacks of the seats that played it, and for each player who
  // lost everything, who won the most of that player's chips.
  struct HandResult {
    std::map<std::int64_t, std::int64_t> stacks;
    std::map<std::int64_t, std::int64_t> bustedBy;
  };

  Tournament(TournamentRules rules, Purse& purse, Random random);

  const TournamentRules& rules() const { return rules_; }
  std::int64_t id() const { return rules_.id; }
  TournamentPhase phase() const { return phase_; }
  double startedAt() const { return startedAt_; }
  // Seconds since the start (negative before it).
  double elapsed(double now) const { return phase_ == TournamentPhase::registering ? -1 : now - startedAt_; }

  // --- Registration ---
  // The share's buy-in, fee, bounty and chips: each the whole one times the share over 100,
  // rounded down.
  EntryCost entryCost(int share) const;
  // Refused with a reason: after the start (unless late registration is open), twice, when full,
  // with a wrong password, without the funds or ticket, with a share the tournament does not
  // take. Accepted: the share's buy-in and fee are taken.
  RoomAnswer registerPlayer(const Registration& r, double now, Changes* changes = nullptr);
  // Before the start only; the buy-in and fee (or the ticket) go back.
  RoomAnswer unregisterPlayer(std::int64_t player, double now);
  bool isRegistered(std::int64_t player) const;
  bool lateRegistrationOpen(double now) const;
  // Whether entries, rebuys or add-ons may still add to the pool (the prizes wait for the end).
  bool poolOpen(double now) const;

  // --- The clock ---
  // Starts the tournament when its time has come (a sit-and-go or Spin&Go when full, a scheduled
  // one at its time; canceled and refunded when short of players), eliminates who let the rebuy
  // time pass, fixes the prizes when late registration ends.
  Changes tick(double now);
  // The blind level hands start under, and the clock's state.
  BlindClock blindClock(double now) const;
  const BlindLevel& currentLevel(double now) const;

  // --- Play ---
  // `idle`: whether a table is between hands (may give players up now).
  Changes handFinished(std::int64_t tableId, const HandResult& result, double now,
                       const std::function<bool(std::int64_t tableId)>& idle);
  // Balances and merges the idle tables (after a move, a break, a late entry).
  Changes balance(double now, const std::function<bool(std::int64_t tableId)>& idle);

  // The chips go to the player's stack; the owner adds them at the table. `count` 2 is a double
  // rebuy: twice the cost and the chips, counted as two against the limit, in the rebuy period
  // only, as a single one.
  RoomAnswer rebuy(std::int64_t player, double now, int count = 1);
  RoomAnswer addOn(std::int64_t player, double now);
  RoomAnswer reEnter(std::int64_t player, double now, Changes* changes = nullptr, int share = 100);
  // Whether the player may rebuy (or take the add-on) now: the period, the limit, the stack.
  bool canRebuy(std::int64_t player, double now, int count = 1) const;
  bool canAddOn(std::int64_t player, double now) const;
  bool canReEnter(std::int64_t player, double now) const;
  // The player casts a castable spell of the room's spell id (its kind's position less 2): the
  // first of that kind is used up. Refused, with the reason, for a tournament without spells,
  // a player out of it, or no such spell left to cast.
  RoomAnswer castSpell(std::int64_t player, int spellId);
  // A cast spell's later state (PlayerSpellState's order): in force, used, wasted, used on a
  // blind; false when the player holds no spell of that name.
  bool setSpellState(std::int64_t player, const std::string& identifier, int state);
  // A spell's chips from one player's stack to another's (both at the same idle table; the owner
  // moves them there too); false, nothing moved, for more than the giver has.
  bool moveChips(std::int64_t from, std::int64_t to, std::int64_t chips);
  // Tests: the player holds a castable spell of the kind (BountySpellVariant's ordinal).
  void giveSpellForTesting(std::int64_t player, int variant);

  // --- Reading ---
  const std::vector<TournamentEntrant>& entrants() const { return entrants_; }
  const TournamentEntrant* entrant(std::int64_t player) const;
  const std::vector<TournamentTable>& tables() const { return tables_; }
  const TournamentTable* table(std::int64_t tableId) const;
  int registeredCount() const { return static_cast<int>(entrants_.size()); }
  int aliveCount() const;
  int entryCount() const { return entries_; }
  // Everything paid into the pool (buy-ins less bounties, rebuys, add-ons), and the pool paid
  // out: that, at least the guarantee; for a Spin&Go the buy-in times the multiplier.
  std::int64_t collected() const { return collected_; }
  std::int64_t prizePool() const;
  // Fixed when late registration, rebuys and add-ons are over (or at the start without them);
  // empty till then. A place decided before is paid when they are fixed.
  const std::vector<std::int64_t>& prizes() const { return prizes_; }
  std::optional<int> multiplier() const { return multiplier_; }
  // Every chip the tournament has handed out: starting stacks, rebuys, add-ons. The stacks at
  // the tables always add up to this.
  std::int64_t chipsIssued() const { return chipsIssued_; }
  std::int64_t winner() const;

 private:
  TournamentEntrant* find(std::int64_t player);
  TournamentTable* findTable(std::int64_t tableId);
  void start(double now, Changes& changes);
  void cancel(Changes& changes);
  void refund(const TournamentEntrant& e);
  void seatNew(TournamentEntrant& e, Changes& changes);  // at the shortest table
  void unseat(TournamentEntrant& e);
  void eliminate(TournamentEntrant& e, std::int64_t by, Changes& changes);
  // A Double Bounty in force pays the knockout's bounty once more, from the house (TournamentSpells.cpp).
  void doubleBountyWon(TournamentEntrant& hunter, std::int64_t bounty);
  void fixPrizes();
  void payPlace(TournamentEntrant& e);
  void finishIfOver(Changes& changes);
  std::int64_t newTableId();
  void moveTo(TournamentEntrant& e, TournamentTable& to, Changes& changes);
  int freeSeat(const TournamentTable& t);

  TournamentRules rules_;
  Purse& purse_;
  Random random_;
  TournamentPhase phase_ = TournamentPhase::registering;
  double startedAt_ = 0;
  std::vector<TournamentEntrant> entrants_;  // in registration order
  std::vector<TournamentTable> tables_;
  int entries_ = 0;
  int out_ = 0;  // players placed so far
  std::int64_t collected_ = 0;
  std::int64_t chipsIssued_ = 0;
  std::vector<std::int64_t> prizes_;
  bool prizesFixed_ = false;
  std::optional<int> multiplier_;
  int nextTable_ = 1;  // from the rules
};

}  // namespace engine::room
