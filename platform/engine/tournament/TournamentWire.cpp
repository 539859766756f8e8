/*
 * Translates tournament messages between JSON and wire structs, with a to_json and from_json for
 * each type. Reading goes through Reader, which checks type and range field by field and throws
 * Malformed at the first bad value. Nested objects and lists use their own from_json, so a bad
 * value deep inside refuses the whole payload. Fields are written to the target as they pass, so a
 * target whose decoding threw is half filled and must be discarded. Rules that span several fields
 * run once those fields are read. Writing checks nothing.
 */
#include "platform/engine/tournament/TournamentWire.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/engine/Protocol.h"
#include "platform/foundation/Log.h"

namespace engine {

using foundation::Json;

namespace {

// Visible in this translation unit alone, so code elsewhere can catch it as std::runtime_error or
// a base of it, not by this name.
struct Malformed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads one object: an absent (or null) member keeps the default; a present one of the wrong
// type or out of range throws, so a payload is taken whole or not at all.
class Reader {
 public:
  // An array, string or number in place of an object is refused before a field is read. Reader
  // keeps a reference, so the JSON must outlive it.
  explicit Reader(const Json& j) : j_(j) {
    if (!j.is_object()) throw Malformed("an object is needed");
  }

  // Gives nullptr for both an absent key and an explicit null, which is why the readers below
  // treat the two alike.
  const Json* member(const char* key) const {
    auto it = j_.find(key);
    return it == j_.end() || it->is_null() ? nullptr : &*it;
  }

  // A tournament (or table, player) id: present and positive.
  int64_t id(const char* key) const {
    // An absent id leaves the 0 in place and so fails the check below; unlike the other readers,
    // this one has no default to fall back on.
    int64_t v = 0;
    integer(key, v);
    if (!member(key) || v <= 0) throw Malformed(std::string(key) + " must be a positive id");
    return v;
  }
  // The overloads are picked by the exact type of the field, so changing a field from int to
  // int64_t in its struct also changes which range check applies.
  void integer(const char* key, int64_t& v) const {
    if (const Json* m = member(key)) {
      auto i = foundation::jsonAsInt(*m);
      if (!i) throw Malformed(std::string(key) + " is not an integer");
      v = *i;
    }
  }
  // An absent member leaves the optional as it was, so "not sent" stays distinct from a sent 0.
  void integer(const char* key, std::optional<int64_t>& v) const {
    if (member(key)) {
      int64_t i = 0;
      integer(key, i);
      v = i;
    }
  }
  // Fields kept as int: a value that does not fit is refused, not wrapped.
  void integer(const char* key, int& v, int low = std::numeric_limits<int>::min(),
               int high = std::numeric_limits<int>::max()) const {
    if (!member(key)) return;
    // Read at 64 bits first, so the range is tested before the cast narrows the value: 3000000000
    // is refused here.
    int64_t i = 0;
    integer(key, i);
    if (i < low || i > high) throw Malformed(std::string(key) + " out of range");
    v = static_cast<int>(i);
  }
  // Applies the int range and no tighter one, so negative values pass; a field with a lower limit
  // needs its own check after the call.
  void integer(const char* key, std::optional<int>& v) const {
    if (!member(key)) return;
    int i = 0;
    integer(key, i);
    v = i;
  }
  // Sets a lower bound of 0 and leaves the upper one at the int limit.
  void count(const char* key, int& v) const { integer(key, v, 0); }
  // Money and chips: whole, not negative, at most protocol::kMaxAmount.
  void amount(const char* key, int64_t& v) const {
    // The limits are tested even when the member is absent, so the default must itself be a valid
    // amount.
    integer(key, v);
    if (v < 0 || v > protocol::kMaxAmount) throw Malformed(std::string(key) + " is not an amount");
  }
  void fraction(const char* key, double& v, double high) const {
    if (const Json* m = member(key)) {
      if (!m->is_number()) throw Malformed(std::string(key) + " is not a number");
      v = m->get<double>();
      // NaN compares false with both bounds, so without isfinite it would pass.
      if (!std::isfinite(v) || v < 0 || v > high) throw Malformed(std::string(key) + " out of range");
    }
  }
  // Takes JSON true and false alone; 0, 1 and "true" are refused.
  void flag(const char* key, bool& v) const {
    if (const Json* m = member(key)) {
      if (!m->is_boolean()) throw Malformed(std::string(key) + " is not a flag");
      v = m->get<bool>();
    }
  }
  void text(const char* key, std::string& v) const {
    if (const Json* m = member(key)) {
      if (!m->is_string()) throw Malformed(std::string(key) + " is not a text");
      v = m->get<std::string>();
    }
  }
  // Reads into a plain string first, so the optional is set after the type check has passed.
  void text(const char* key, std::optional<std::string>& v) const {
    if (member(key)) {
      std::string s;
      text(key, s);
      v = std::move(s);
    }
  }
  // Replaces the defaults rather than adding to them. Each element starts from the defaults of T
  // and goes through the from_json of T; one bad element throws and refuses the list.
  template <class T>
  void list(const char* key, std::vector<T>& v) const {
    if (const Json* m = member(key)) {
      if (!m->is_array()) throw Malformed(std::string(key) + " is not a list");
      v.clear();
      v.reserve(m->size());
      for (const auto& e : *m) {
        T item;
        from_json(e, item);
        v.push_back(std::move(item));
      }
    }
  }
  // Keeps "no list sent" apart from "an empty list sent": the first leaves the optional unset, the
  // second sets it to an empty vector.
  template <class T>
  void list(const char* key, std::optional<std::vector<T>>& v) const {
    if (member(key)) {
      std::vector<T> items;
      list(key, items);
      v = std::move(items);
    }
  }
  // Decodes into a local item, so the optional is not set unless the nested object was read
  // completely.
  template <class T>
  void object(const char* key, std::optional<T>& v) const {
    if (const Json* m = member(key)) {
      T item;
      from_json(*m, item);
      v = std::move(item);
    }
  }

 private:
  const Json& j_;
};

// Leaves the key out when there is no value, instead of writing null.
template <class T>
void put(Json& j, const char* key, const std::optional<T>& v) {
  if (v) j[key] = *v;
}

// RegistrationPercentCost's shares.
void checkShare(int share) {
  if (share != 100 && share != 75 && share != 50 && share != 25) throw Malformed("share must be 100, 75, 50 or 25");
}

namespace f = protocol::field;

}  // namespace

// Lies outside the unnamed namespace because TournamentManager also calls it, for a summary whose
// row decodes but is not a tournament's.
void logMalformedTournament(std::string_view what, std::string_view why) {
  foundation::logWarning("tournament", "malformed {}: {}", what, why);
}

// --- Spells and players ---

void to_json(Json& j, const SpellWire& v) {
  j = Json{{"variant", v.variant}, {"state", v.state}, {"identifier", v.identifier}};
}
// None of the three members is required, so an empty object gives a spell with the struct's
// defaults; negative numbers are refused.
void from_json(const Json& j, SpellWire& v) {
  Reader r(j);
  r.integer("variant", v.variant, 0);
  r.integer("state", v.state, 0);
  r.text("identifier", v.identifier);
}

void to_json(Json& j, const TournamentPlayerWire& v) {
  j = Json{{"id", v.id},
           {"name", v.name},
           {"tableId", v.tableId},
           {"chips", v.chips},
           {"position", v.position},
           {"rank", v.rank},
           {"bounty", v.bounty},
           {"bountyWon", v.bountyWon},
           {"rebuysUsed", v.rebuysUsed},
           {"addOnsUsed", v.addOnsUsed},
           {"celebrity", v.celebrity},
           {"hasSpellBook", v.hasSpellBook},
           {"allEarnedSpells", v.allEarnedSpells}};
  // Written apart from the initializer list above because the key must be missing when the player
  // has no current spell.
  put(j, "currentSpell", v.currentSpell);
}
// Just the id is required; the rest may be left out. Used for the entries of both the standings
// and a players page, so a rule added here affects both messages.
void from_json(const Json& j, TournamentPlayerWire& v) {
  Reader r(j);
  v.id = r.id("id");
  r.text("name", v.name);
  r.integer("tableId", v.tableId);
  // Not read with id(), because 0 is accepted here; negative values are refused.
  if (v.tableId < 0) throw Malformed("tableId is negative");
  r.amount("chips", v.chips);
  r.count("position", v.position);
  r.count("rank", v.rank);
  r.amount("bounty", v.bounty);
  r.amount("bountyWon", v.bountyWon);
  r.count("rebuysUsed", v.rebuysUsed);
  r.count("addOnsUsed", v.addOnsUsed);
  r.flag("celebrity", v.celebrity);
  r.flag("hasSpellBook", v.hasSpellBook);
  r.object("currentSpell", v.currentSpell);
  r.list("allEarnedSpells", v.allEarnedSpells);
}

void to_json(Json& j, const PrizeWire& v) {
  j = Json{{"place", v.place},   {"amount", v.amount},         {"percentage", v.percentage},
           {"points", v.points}, {"ticketName", v.ticketName}, {"ticketCount", v.ticketCount}};
}
void from_json(const Json& j, PrizeWire& v) {
  Reader r(j);
  // Places count from 1, so 0 is refused when sent; an absent place keeps the default unchecked.
  r.integer("place", v.place, 1);
  r.amount("amount", v.amount);
  // Given in percent, so 12.5 means an eighth and the limit is 100, unlike the spin probability,
  // which runs from 0 to 1.
  r.fraction("percentage", v.percentage, 100);
  r.count("points", v.points);
  r.text("ticketName", v.ticketName);
  r.count("ticketCount", v.ticketCount);
}

void to_json(Json& j, const TournamentStandings& v) {
  j = Json{{"id", v.id}, {"registered", v.registered}, {"players", v.players}, {"hasExtraPrizes", v.hasExtraPrizes}};
  put(j, "prizes", v.prizes);
}
// One bad player or prize refuses the whole standings, so the manager keeps the ones it had rather
// than a partial list.
void from_json(const Json& j, TournamentStandings& v) {
  Reader r(j);
  v.id = r.id("id");
  r.count("registered", v.registered);
  r.list("players", v.players);
  // Optional, unlike the players: standings without prizes differ from standings with an empty
  // prize list.
  r.list("prizes", v.prizes);
  r.flag("hasExtraPrizes", v.hasExtraPrizes);
}

void to_json(Json& j, const SpinMultiplierWire& v) {
  j = Json{{"multiplier", v.multiplier}, {"probability", v.probability}};
}
void from_json(const Json& j, SpinMultiplierWire& v) {
  Reader r(j);
  // A multiplier of 0 or less is refused, as for drawnMultiplier in the details.
  r.integer("multiplier", v.multiplier, 1);
  r.fraction("probability", v.probability, 1);
}

// --- Details, summary, state ---

void to_json(Json& j, const TournamentDetails& v) {
  // The fields here have a value in each message. The optional ones follow through put, so that a
  // time that does not apply is missing rather than 0.
  j = Json{{f::kTournamentId, v.tournamentId},
           {"status", v.status},
           {"currencyId", v.currencyId},
           {"userRegistered", v.userRegistered},
           {"passwordProtected", v.passwordProtected},
           {"locked", v.locked},
           {"registrationPossible", v.registrationPossible},
           {"buttonTitleKey", v.buttonTitleKey},
           {"variableBuyIn", v.variableBuyIn},
           {"entryFee", v.entryFee},
           {"houseFee", v.houseFee},
           {"startingChips", v.startingChips},
           {"prizePool", v.prizePool},
           {"guaranteed", v.guaranteed},
           {"registeredPlayers", v.registeredPlayers},
           {"minPlayers", v.minPlayers},
           {"maxPlayers", v.maxPlayers},
           {"lateRegistrationMinutes", v.lateRegistrationMinutes},
           {"blindMinutes", v.blindMinutes},
           {"breakEvery", v.breakEvery},
           {"breakMinutes", v.breakMinutes},
           {"currentLevel", v.currentLevel},
           {"onBreak", v.onBreak},
           {"rebuy", v.rebuy},
           {"rebuyNotApplicable", v.rebuyNotApplicable},
           {"rebuysAllowed", v.rebuysAllowed},
           {"rebuysUsed", v.rebuysUsed},
           {"rebuyCost", v.rebuyCost},
           {"rebuyChips", v.rebuyChips},
           {"addOn", v.addOn},
           {"addOnsUsed", v.addOnsUsed},
           {"addOnCost", v.addOnCost},
           {"addOnChips", v.addOnChips},
           {"reEntry", v.reEntry},
           {"reEntriesAllowed", v.reEntriesAllowed},
           {"bountyTournament", v.bountyTournament},
           {"bountySpells", v.bountySpells},
           {"bountyAmount", v.bountyAmount},
           {"noSpellZoneCount", v.noSpellZoneCount},
           {"multipliers", v.multipliers},
           {"topPrize", v.topPrize}};
  put(j, "ticketId", v.ticketId);
  put(j, "secondsToStart", v.secondsToStart);
  put(j, "secondsToRegistration", v.secondsToRegistration);
  put(j, "secondsToLateRegistrationEnd", v.secondsToLateRegistrationEnd);
  put(j, "endedSince", v.endedSince);
  put(j, "secondsToNextLevel", v.secondsToNextLevel);
  put(j, "breakSecondsLeft", v.breakSecondsLeft);
  put(j, "secondsToBreak", v.secondsToBreak);
  j["playersLeft"] = v.playersLeft;
  put(j, "drawnMultiplier", v.drawnMultiplier);
}
// Apart from the tournament id each member may be absent, and the struct's default then stands. A
// field added to the struct must be added to both functions, or it is lost in one direction.
void from_json(const Json& j, TournamentDetails& v) {
  Reader r(j);
  v.tournamentId = r.id(f::kTournamentId);
  // Refuses a status outside 0 to 6 before it reaches LobbyTable; the state change message uses
  // the same range.
  r.integer("status", v.status, 0, 6);
  r.integer("currencyId", v.currencyId, 0);
  r.flag("userRegistered", v.userRegistered);
  r.flag("passwordProtected", v.passwordProtected);
  r.flag("locked", v.locked);
  r.flag("registrationPossible", v.registrationPossible);
  r.text("buttonTitleKey", v.buttonTitleKey);
  r.integer("ticketId", v.ticketId);
  r.flag("variableBuyIn", v.variableBuyIn);
  r.amount("entryFee", v.entryFee);
  r.amount("houseFee", v.houseFee);
  r.amount("startingChips", v.startingChips);
  r.amount("prizePool", v.prizePool);
  r.amount("guaranteed", v.guaranteed);
  r.count("registeredPlayers", v.registeredPlayers);
  r.count("minPlayers", v.minPlayers);
  r.count("maxPlayers", v.maxPlayers);
  r.count("lateRegistrationMinutes", v.lateRegistrationMinutes);
  // These times are read without a lower bound, so a negative number of seconds passes and is left
  // to the code that uses it.
  r.integer("secondsToStart", v.secondsToStart);
  r.integer("secondsToRegistration", v.secondsToRegistration);
  r.integer("secondsToLateRegistrationEnd", v.secondsToLateRegistrationEnd);
  r.integer("endedSince", v.endedSince);
  r.count("blindMinutes", v.blindMinutes);
  r.count("breakEvery", v.breakEvery);
  r.count("breakMinutes", v.breakMinutes);
  // Level 0 passes; isCurrentBlind then marks no row as being played.
  r.count("currentLevel", v.currentLevel);
  r.integer("secondsToNextLevel", v.secondsToNextLevel);
  r.flag("onBreak", v.onBreak);
  r.integer("breakSecondsLeft", v.breakSecondsLeft);
  r.integer("secondsToBreak", v.secondsToBreak);
  r.count("playersLeft", v.playersLeft);
  r.flag("rebuy", v.rebuy);
  r.flag("rebuyNotApplicable", v.rebuyNotApplicable);
  r.count("rebuysAllowed", v.rebuysAllowed);
  r.count("rebuysUsed", v.rebuysUsed);
  r.amount("rebuyCost", v.rebuyCost);
  r.amount("rebuyChips", v.rebuyChips);
  r.flag("addOn", v.addOn);
  r.count("addOnsUsed", v.addOnsUsed);
  r.amount("addOnCost", v.addOnCost);
  r.amount("addOnChips", v.addOnChips);
  r.flag("reEntry", v.reEntry);
  r.count("reEntriesAllowed", v.reEntriesAllowed);
  r.flag("bountyTournament", v.bountyTournament);
  r.flag("bountySpells", v.bountySpells);
  r.amount("bountyAmount", v.bountyAmount);
  r.count("noSpellZoneCount", v.noSpellZoneCount);
  r.list("multipliers", v.multipliers);
  r.integer("drawnMultiplier", v.drawnMultiplier);
  // The optional overload of integer takes no limits, so the lower one is checked here. An absent
  // multiplier is fine; a sent 0 is not.
  if (v.drawnMultiplier && *v.drawnMultiplier < 1) throw Malformed("drawnMultiplier below 1");
  r.amount("topPrize", v.topPrize);
}

void to_json(Json& j, const TournamentSummary& v) { j = Json{{"row", v.row}, {"details", v.details}}; }
// Both parts are required. The row is checked for being an object and for its id; its other fields
// are left to LobbyTable::fromJson, which the manager calls later.
void from_json(const Json& j, TournamentSummary& v) {
  Reader r(j);
  const Json* row = r.member("row");
  if (!row || !row->is_object()) throw Malformed("row is not an object");
  const Json* details = r.member("details");
  if (!details) throw Malformed("details missing");
  // Decoded before the id comparison below, which needs the tournament id from the details.
  from_json(*details, v.details);
  // The row must be of the same tournament (its id is the tournament's in the lobby).
  auto rowId = foundation::jsonOptionalInt(*row, protocol::row::kId);
  // A row without a readable id fails here too, so details can't be applied to the row of another
  // tournament.
  if (!rowId || *rowId != v.details.tournamentId) throw Malformed("row and details disagree on the tournament");
  v.row = *row;
}

// Carries the part of the details that changes during play, under the same key names, so the two
// messages must be kept in step.
void to_json(Json& j, const TournamentStateChange& v) {
  j = Json{{f::kTournamentId, v.tournamentId},         {"status", v.status},
           {"currentLevel", v.currentLevel},           {"onBreak", v.onBreak},
           {"registeredPlayers", v.registeredPlayers}, {"playersLeft", v.playersLeft}};
  put(j, "secondsToNextLevel", v.secondsToNextLevel);
  put(j, "breakSecondsLeft", v.breakSecondsLeft);
  put(j, "secondsToBreak", v.secondsToBreak);
}
// The limits match those in the details. Absent counts and flags take the struct's defaults here,
// not the values of an earlier message.
void from_json(const Json& j, TournamentStateChange& v) {
  Reader r(j);
  v.tournamentId = r.id(f::kTournamentId);
  r.integer("status", v.status, 0, 6);
  r.count("currentLevel", v.currentLevel);
  r.integer("secondsToNextLevel", v.secondsToNextLevel);
  r.flag("onBreak", v.onBreak);
  r.integer("breakSecondsLeft", v.breakSecondsLeft);
  r.count("registeredPlayers", v.registeredPlayers);
  r.count("playersLeft", v.playersLeft);
  r.integer("secondsToBreak", v.secondsToBreak);
}

// --- Requests and their answers ---

void to_json(Json& j, const TournamentRequest& v) { j = Json{{f::kTournamentId, v.tournamentId}}; }
// The temporary Reader lives until the end of the statement, long enough for the one required
// field. Cleanup messages are decoded with this type as well.
void from_json(const Json& j, TournamentRequest& v) { v.tournamentId = Reader(j).id(f::kTournamentId); }

void to_json(Json& j, const TournamentSubscribeRequest& v) {
  // The password key is present even without a password, with null as its value; put would leave
  // it out. Reader takes null as absent, so both forms read back the same.
  j = Json{{f::kTournamentId, v.tournamentId}, {f::kPassword, nullptr}, {f::kSubscribe, v.subscribe}};
  if (v.password) j[f::kPassword] = *v.password;
}
void from_json(const Json& j, TournamentSubscribeRequest& v) {
  Reader r(j);
  v.tournamentId = r.id(f::kTournamentId);
  r.text(f::kPassword, v.password);
  r.flag(f::kSubscribe, v.subscribe);
}

void to_json(Json& j, const RegisterRequest& v) {
  j = Json{{f::kTournamentId, v.tournamentId}, {"share", v.share}};
  // Ticket and password are left out when the user has none, in contrast to the null that the
  // subscribe request sends.
  put(j, "ticketId", v.ticketId);
  put(j, f::kPassword, v.password);
}
void from_json(const Json& j, RegisterRequest& v) {
  Reader r(j);
  v.tournamentId = r.id(f::kTournamentId);
  // Read without limits because checkShare is stricter than a range: 60 lies between 25 and 100
  // but is refused.
  r.integer("share", v.share);
  checkShare(v.share);
  r.integer("ticketId", v.ticketId);
  r.text(f::kPassword, v.password);
}

void to_json(Json& j, const RegistrationResult& v) {
  j = Json{{f::kTournamentId, v.tournamentId},
           {"registered", v.registered},
           {"share", v.share},
           {"charged", v.charged},
           {"chips", v.chips}};
  put(j, "ticketId", v.ticketId);
}
void from_json(const Json& j, RegistrationResult& v) {
  Reader r(j);
  v.tournamentId = r.id(f::kTournamentId);
  r.flag("registered", v.registered);
  r.integer("share", v.share);
  // The same rule applies to the answer as to the request, so a result with another share is
  // dropped whole, its registered flag included.
  checkShare(v.share);
  r.amount("charged", v.charged);
  r.amount("chips", v.chips);
  r.integer("ticketId", v.ticketId);
}

void to_json(Json& j, const PageRequest& v) {
  j = Json{{f::kTournamentId, v.tournamentId}, {"page", v.page}, {"pageSize", v.pageSize}};
}
void from_json(const Json& j, PageRequest& v) {
  Reader r(j);
  v.tournamentId = r.id(f::kTournamentId);
  r.count("page", v.page);
  // Limits a page to 1 to 1000 entries; 0 and 1001 are refused.
  r.integer("pageSize", v.pageSize, 1, 1000);
}

void to_json(Json& j, const PlayersPage& v) {
  j = Json{{f::kTournamentId, v.tournamentId},
           {"page", v.page},
           {"pageCount", v.pageCount},
           {"totalPlayers", v.totalPlayers},
           {"players", v.players}};
}
void from_json(const Json& j, PlayersPage& v) {
  Reader r(j);
  v.tournamentId = r.id(f::kTournamentId);
  r.count("page", v.page);
  r.count("pageCount", v.pageCount);
  r.count("totalPlayers", v.totalPlayers);
  r.list("players", v.players);
  // Pages count from 0, so with a pageCount of 3 the valid pages are 0, 1 and 2. A pageCount of 0
  // skips the test, which lets an empty result through with its page number.
  if (v.pageCount > 0 && v.page >= v.pageCount) throw Malformed("page beyond pageCount");
}

void to_json(Json& j, const TournamentTableWire& v) {
  j = Json{{"tableId", v.tableId},
           {"playerCount", v.playerCount},
           {"largestStack", v.largestStack},
           {"smallestStack", v.smallestStack},
           {"playerIds", v.playerIds}};
}
void from_json(const Json& j, TournamentTableWire& v) {
  Reader r(j);
  v.tableId = r.id("tableId");
  r.count("playerCount", v.playerCount);
  r.amount("largestStack", v.largestStack);
  r.amount("smallestStack", v.smallestStack);
  // Runs after both stacks are read, whatever their order in the JSON. Equal stacks pass, as at a
  // table with one player.
  if (v.smallestStack > v.largestStack) throw Malformed("smallestStack above largestStack");
  // Read by hand because the elements are bare numbers, while list() expects a type with a
  // from_json here, and because each one must be positive.
  if (const Json* ids = r.member("playerIds")) {
    if (!ids->is_array()) throw Malformed("playerIds is not a list");
    // Empties the list before filling it, as list() does, so ids already in the target are not
    // mixed with the new ones.
    v.playerIds.clear();
    for (const auto& e : *ids) {
      auto id = foundation::jsonAsInt(e);
      if (!id || *id <= 0) throw Malformed("playerIds holds a bad id");
      v.playerIds.push_back(*id);
    }
  }
}

void to_json(Json& j, const TablesPage& v) {
  j = Json{{f::kTournamentId, v.tournamentId},
           {"page", v.page},
           {"pageCount", v.pageCount},
           {"totalTables", v.totalTables},
           {"tables", v.tables}};
}
// Follows the same page rule as PlayersPage; a table with contradictory stacks or a bad player id
// refuses the whole page.
void from_json(const Json& j, TablesPage& v) {
  Reader r(j);
  v.tournamentId = r.id(f::kTournamentId);
  r.count("page", v.page);
  r.count("pageCount", v.pageCount);
  r.count("totalTables", v.totalTables);
  r.list("tables", v.tables);
  if (v.pageCount > 0 && v.page >= v.pageCount) throw Malformed("page beyond pageCount");
}

void to_json(Json& j, const BlindLevelWire& v) {
  j = Json{{"level", v.level},
           {"smallBlind", v.smallBlind},
           {"bigBlind", v.bigBlind},
           {"ante", v.ante},
           {"minutes", v.minutes}};
}
void from_json(const Json& j, BlindLevelWire& v) {
  Reader r(j);
  // Levels start at 1. The order and the absence of gaps are checked by BlindSchedule, which sees
  // the whole list.
  r.integer("level", v.level, 1);
  r.amount("smallBlind", v.smallBlind);
  r.amount("bigBlind", v.bigBlind);
  r.amount("ante", v.ante);
  // Accepts 0, which the schedule builder replaces with the tournament's own blind minutes.
  r.count("minutes", v.minutes);
  // Equal blinds are allowed, so 100/100 passes and 200/100 does not.
  if (v.smallBlind > v.bigBlind) throw Malformed("small blind above big blind");
}

void to_json(Json& j, const BreakWire& v) {
  j = Json{{"afterLevel", v.afterLevel}, {"minutes", v.minutes}, {"text", v.text}};
}
void from_json(const Json& j, BreakWire& v) {
  Reader r(j);
  // A break after level 0 or with 0 minutes passes here; the manager skips the first when it
  // builds its levels and counts the second as 1 minute.
  r.count("afterLevel", v.afterLevel);
  r.count("minutes", v.minutes);
  r.text("text", v.text);
}

void to_json(Json& j, const BlindSchedule& v) {
  j = Json{{f::kTournamentId, v.tournamentId}, {"levels", v.levels}, {"breaks", v.breaks}};
}
// The manager indexes levels by afterLevel - 1, which is right because of the numbering check
// below. Levels sent as 1, 2, 4 refuse the whole schedule, and so does a list starting at 2.
void from_json(const Json& j, BlindSchedule& v) {
  Reader r(j);
  v.tournamentId = r.id(f::kTournamentId);
  r.list("levels", v.levels);
  r.list("breaks", v.breaks);
  // Levels count up from 1 without gaps, so a level's number is its place in the list.
  for (std::size_t i = 0; i < v.levels.size(); ++i)
    if (v.levels[i].level != static_cast<int>(i) + 1) throw Malformed("levels are not numbered 1, 2, 3, ...");
}

void to_json(Json& j, const TournamentPrizes& v) {
  j = Json{{f::kTournamentId, v.tournamentId},
           {"prizePool", v.prizePool},
           {"prizes", v.prizes},
           {"hasExtraPrizes", v.hasExtraPrizes}};
}
// The prize list is not optional here, unlike in the standings: a message without one decodes with
// the default list, and the manager replaces the known prizes with it.
void from_json(const Json& j, TournamentPrizes& v) {
  Reader r(j);
  v.tournamentId = r.id(f::kTournamentId);
  r.amount("prizePool", v.prizePool);
  r.list("prizes", v.prizes);
  r.flag("hasExtraPrizes", v.hasExtraPrizes);
}

void to_json(Json& j, const OpenTournamentTable& v) {
  j = Json{{f::kTournamentId, v.tournamentId}, {f::kTableId, v.tableId}};
}
// Both ids are required, since the manager files the table under the tournament and a 0 in either
// place would point nowhere.
void from_json(const Json& j, OpenTournamentTable& v) {
  Reader r(j);
  v.tournamentId = r.id(f::kTournamentId);
  v.tableId = r.id(f::kTableId);
}

void to_json(Json& j, const ChipsRequest& v) {
  j = Json{{f::kTournamentId, v.tournamentId}, {f::kTableId, v.tableId}, {"isDouble", v.isDouble}};
}
// An absent isDouble keeps the struct's default; the two ids have no fallback.
void from_json(const Json& j, ChipsRequest& v) {
  Reader r(j);
  v.tournamentId = r.id(f::kTournamentId);
  v.tableId = r.id(f::kTableId);
  r.flag("isDouble", v.isDouble);
}

void to_json(Json& j, const ChipsResult& v) {
  j = Json{{f::kTournamentId, v.tournamentId},
           {f::kTableId, v.tableId},
           {"accepted", v.accepted},
           {"chips", v.chips},
           {"cost", v.cost},
           {"rebuysUsed", v.rebuysUsed},
           {"addOnsUsed", v.addOnsUsed}};
}
// The used counts are read whether or not the request was accepted; the manager applies them when
// accepted is true.
void from_json(const Json& j, ChipsResult& v) {
  Reader r(j);
  v.tournamentId = r.id(f::kTournamentId);
  v.tableId = r.id(f::kTableId);
  r.flag("accepted", v.accepted);
  r.amount("chips", v.chips);
  r.amount("cost", v.cost);
  r.count("rebuysUsed", v.rebuysUsed);
  r.count("addOnsUsed", v.addOnsUsed);
}

// --- Pushed messages ---

void to_json(Json& j, const PasswordRequired& v) {
  j = Json{{f::kTournamentId, v.tournamentId}, {"wrongPassword", v.wrongPassword}};
}
// The tournament id is enough for the manager to ask for a password again; wrongPassword may be
// left out.
void from_json(const Json& j, PasswordRequired& v) {
  Reader r(j);
  v.tournamentId = r.id(f::kTournamentId);
  r.flag("wrongPassword", v.wrongPassword);
}

void to_json(Json& j, const Elimination& v) {
  j = Json{{f::kTournamentId, v.tournamentId},
           {"playerId", v.playerId},
           {"name", v.name},
           {"place", v.place},
           {"prize", v.prize},
           {"ticketName", v.ticketName},
           {"eliminatedBy", v.eliminatedBy},
           {"bountyWon", v.bountyWon},
           {"canReEnter", v.canReEnter}};
}
// Requires the tournament and the eliminated player. The rest is optional, but a place, when sent,
// must be at least 1.
void from_json(const Json& j, Elimination& v) {
  Reader r(j);
  v.tournamentId = r.id(f::kTournamentId);
  v.playerId = r.id("playerId");
  r.text("name", v.name);
  r.integer("place", v.place, 1);
  r.amount("prize", v.prize);
  r.text("ticketName", v.ticketName);
  r.integer("eliminatedBy", v.eliminatedBy);
  // Read as a plain integer rather than with id() so that 0 or an absent member is accepted, for
  // an elimination credited to no player.
  if (v.eliminatedBy < 0) throw Malformed("eliminatedBy is negative");
  r.amount("bountyWon", v.bountyWon);
  r.flag("canReEnter", v.canReEnter);
}

void to_json(Json& j, const PlaceWire& v) {
  j = Json{
      {"place", v.place}, {"playerId", v.playerId}, {"name", v.name}, {"prize", v.prize}, {"ticketName", v.ticketName}};
}
// The player id is required because the manager finds the player by it when it writes the final
// places into the standings.
void from_json(const Json& j, PlaceWire& v) {
  Reader r(j);
  r.integer("place", v.place, 1);
  v.playerId = r.id("playerId");
  r.text("name", v.name);
  r.amount("prize", v.prize);
  r.text("ticketName", v.ticketName);
}

void to_json(Json& j, const TournamentFinished& v) {
  j = Json{{f::kTournamentId, v.tournamentId}, {"places", v.places}};
}
// One bad place refuses the message, and the manager then leaves the tournament's status as it
// was.
void from_json(const Json& j, TournamentFinished& v) {
  Reader r(j);
  v.tournamentId = r.id(f::kTournamentId);
  r.list("places", v.places);
}

void to_json(Json& j, const SpellEarned& v) {
  j = Json{{f::kTournamentId, v.tournamentId}, {"playerId", v.playerId}, {"spell", v.spell}};
}
void from_json(const Json& j, SpellEarned& v) {
  Reader r(j);
  v.tournamentId = r.id(f::kTournamentId);
  v.playerId = r.id("playerId");
  // Fetched with member() because the spell is required: object() would accept a missing one
  // silently. A null spell counts as missing.
  const Json* spell = r.member("spell");
  if (!spell) throw Malformed("spell missing");
  from_json(*spell, v.spell);
}

}  // namespace engine
