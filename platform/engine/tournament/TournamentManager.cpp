/*
 * Keeps the client's picture of each tournament and tells the screens when it changes. Pushed
 * messages enter through handleMessage and answers to requests through the Received and Answered
 * methods; both decode or take a wire struct, change the state, then post a notification. Row data
 * goes through update, which prefers the lobby's row and falls back to own_. Standings go through
 * infoReceived, which copies them to the lobby, own_ and the open tables. State is changed before
 * the notification is posted, so a listener that reads back sees the new values.
 */
#include "platform/engine/tournament/TournamentManager.h"

#include "platform/engine/TableManager.h"

#include "platform/engine/LobbyManager.h"
#include "platform/engine/Notification.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Transport.h"
#include "platform/engine/UIMessageDisplayer.h"
#include "platform/engine/tournament/TournamentPasswords.h"
#include "platform/engine/tournament/TournamentWire.h"
#include "platform/foundation/Log.h"
#include "platform/runloop/RunLoop.h"

namespace engine {

namespace p = protocol;

namespace {

double clockNow() { return runloop::RunLoop::main().now(); }

// Relies on the decoder having checked that levels are numbered 1, 2, 3 and so on, since a break
// finds its level by position: afterLevel 4 lands on index 3. A break after level 0 or beyond the
// last level is skipped.
std::vector<BlindInformation> levelsFrom(const BlindSchedule& s) {
  std::vector<BlindInformation> levels;
  levels.reserve(s.levels.size());
  for (const auto& l : s.levels)
    levels.push_back(BlindInformation{l.level, l.smallBlind, l.bigBlind, l.ante, l.minutes, 0});
  // A break sent with 0 minutes is stored as 1, because breakMinutes above 0 is what marks a level
  // as followed by a break.
  for (const auto& b : s.breaks)
    if (b.afterLevel >= 1 && b.afterLevel <= static_cast<int>(levels.size()))
      levels[static_cast<std::size_t>(b.afterLevel - 1)].breakMinutes = std::max(b.minutes, 1);
  return levels;
}

// What the user may cast, as these standings give it.
bool sameSpells(const TournamentPlayer* a, const TournamentPlayer* b) {
  // Two absent players count as the same; a player on one side alone counts as a change.
  if (!a || !b) return !a && !b;
  return a->hasSpellBook == b->hasSpellBook && a->currentSpell == b->currentSpell &&
         a->allEarnedSpells == b->allEarnedSpells;
}

}  // namespace

TournamentManager& TournamentManager::shared() {
  static TournamentManager m;
  return m;
}

// The lobby's row wins over the engine's copy. A lobby row with this id that is not a tournament
// is passed over, and own_ is searched instead.
const LobbyTable* TournamentManager::tournament(int64_t id) const {
  if (const LobbyTable* row = LobbyManager::shared().table(id); row && row->isTournament()) return row;
  auto it = own_.find(id);
  return it == own_.end() ? nullptr : &it->second;
}

const std::vector<BlindInformation>* TournamentManager::blindSchedule(int64_t id) const {
  auto it = schedules_.find(id);
  return it == schedules_.end() ? nullptr : &it->second;
}

std::optional<int64_t> TournamentManager::userTable(int64_t tournamentId) const {
  auto it = userTables_.find(tournamentId);
  if (it == userTables_.end()) return std::nullopt;
  return it->second;
}

std::optional<TournamentInfo> TournamentManager::info(int64_t id) const {
  auto it = standings_.find(id);
  if (it == standings_.end()) return std::nullopt;
  return it->second;
}

// Applies a change to the lobby's row, or else to the engine's own copy (made on first need).
template <class F>
void TournamentManager::update(int64_t id, F change) {
  // Once the lobby has the row, the engine's copy is dropped, so that a stale one can't resurface
  // if the lobby later stops listing the tournament.
  if (LobbyManager::shared().updateTournament(id, change)) {
    own_.erase(id);
    return;
  }
  // A new copy starts with its ids, the tournament game type and the standings already received,
  // so the change works on a row that isTournament-style lookups and screens can identify.
  auto [it, added] = own_.try_emplace(id);
  if (added) {
    it->second.id = id;
    it->second.tournamentID = id;
    it->second.gameType = static_cast<int>(LobbyGameType::tournament);
    if (auto standings = info(id)) it->second.tournamentInfo = *standings;
  }
  change(it->second);
}

// The single way in for standings, whether sent by the room or edited here. Stores them, then
// passes them to the lobby, the engine's own row and the open tables before posting.
void TournamentManager::infoReceived(const TournamentInfo& standings) {
  // Copied by value, because the assignment to standings_ below overwrites the player that
  // myPlayer points to.
  std::optional<TournamentPlayer> before;
  if (auto it = standings_.find(standings.id); it != standings_.end())
    if (const auto* me = it->second.myPlayer()) before = *me;
  const bool spellsChanged = !sameSpells(before ? &*before : nullptr, standings.myPlayer());
  standings_[standings.id] = standings;
  LobbyManager::shared().tournamentInfoReceived(standings);
  if (auto it = own_.find(standings.id); it != own_.end()) it->second.tournamentInfo = standings;
  // The tournament's open tables read the standings too; the board the room sent stays.
  for (const auto& table : TableManager::shared().activeTables()) {
    if (!table->isTournament || table->summary.tournamentID != standings.id) continue;
    // The board is saved before the standings replace the table's info, and put back when the new
    // standings carry none; otherwise each update would wipe it.
    std::optional<BattleshipHolder> board = table->tournamentInfo ? table->tournamentInfo->battleship : std::nullopt;
    table->tournamentInfo = standings;
    if (!table->tournamentInfo->battleship) table->tournamentInfo->battleship = std::move(board);
  }
  postNotification(NotificationNames::tournamentInfoUpdated, standings);
  if (spellsChanged) postNotification(NotificationNames::spellsChanged, standings.id);
}

// Handlers that edit standings_ in place call this afterwards, so the lobby, the open tables and
// the listeners receive the edited standings as they would fresh ones.
void TournamentManager::standingsChanged(int64_t id) {
  auto it = standings_.find(id);
  if (it != standings_.end()) infoReceived(it->second);
}

// Each branch returns true once the name matches, even when decoding fails, so a malformed message
// is not offered on as unknown. False is left for names that match no branch.
bool TournamentManager::handleMessage(const std::string& name, const foundation::Json& payload) {
  if (name == p::kTournamentInfo) {
    if (auto standings = decodeTournament<TournamentStandings>(payload, name))
      infoReceived(tournamentInfoFrom(*standings));
    return true;
  }
  if (name == p::kTournamentDetails) {
    auto d = decodeTournament<TournamentDetails>(payload, name);
    if (!d) return true;
    // Read once before the update, so the details are applied against a single moment.
    const double now = clockNow();
    update(d->tournamentId, [&](LobbyTable& t) { t.applyDetails(*d, now); });
    postNotification(NotificationNames::liveLobbyTournamentUpdated);
    return true;
  }
  if (name == p::kTournamentState) {
    auto c = decodeTournament<TournamentStateChange>(payload, name);
    if (!c) return true;
    const double now = clockNow();
    update(c->tournamentId, [&](LobbyTable& t) { t.applyStateChange(*c, now); });
    postNotification(NotificationNames::liveLobbyTournamentUpdated);
    return true;
  }
  if (name == p::kTournamentBlindSchedule) {
    if (auto s = decodeTournament<BlindSchedule>(payload, name)) blindScheduleReceived(*s);
    return true;
  }
  if (name == p::kTournamentPasswordRequired) {
    if (auto r = decodeTournament<PasswordRequired>(payload, name)) passwordRefused(r->tournamentId);
    return true;
  }
  if (name == p::kTournamentLeaveAndOpenTable) {
    auto o = decodeTournament<OpenTournamentTable>(payload, name);
    if (!o) return true;
    // Stored before posting: the notification carries just the tournament id, and a listener gets
    // the table from userTable.
    userTables_[o->tournamentId] = o->tableId;
    postNotification(NotificationNames::leaveAndOpenTable, o->tournamentId);
    return true;
  }
  if (name == p::kTournamentCleanup) {
    auto r = decodeTournament<TournamentRequest>(payload, name);
    if (!r) return true;
    // Forgets what this class holds before listeners run. The lobby's row is not touched, so
    // tournament() may still find the id there.
    own_.erase(r->tournamentId);
    schedules_.erase(r->tournamentId);
    userTables_.erase(r->tournamentId);
    standings_.erase(r->tournamentId);
    postNotification(NotificationNames::tournamentCleanup, r->tournamentId);
    return true;
  }
  if (name == p::kTournamentEliminated) {
    auto e = decodeTournament<Elimination>(payload, name);
    if (!e) return true;
    auto it = standings_.find(e->tournamentId);
    if (it == standings_.end()) return true;  // nothing to show it in yet
    for (auto& player : it->second.players) {
      // The eliminated player loses the chips and takes the final place; the one named by
      // eliminatedBy has the bounty added to the running total. An eliminatedBy of 0 matches
      // nobody, since decoded player ids are positive.
      if (player.id == e->playerId) {
        player.chips = 0;
        player.rank = e->place;
        player.position = e->place;
      } else if (player.id == e->eliminatedBy) {
        player.bountyWon += e->bountyWon;
      }
    }
    standingsChanged(e->tournamentId);
    return true;
  }
  if (name == p::kTournamentFinished) {
    auto f = decodeTournament<TournamentFinished>(payload, name);
    if (!f) return true;
    // The status is set even when no standings are known; the final places below need standings to
    // be written to.
    update(f->tournamentId, [](LobbyTable& t) { t.status = TournamentStatus::completed; });
    if (auto it = standings_.find(f->tournamentId); it != standings_.end()) {
      // Matched by player id, so a place whose player is not in the standings is skipped and
      // players without a place keep their rank.
      for (const auto& place : f->places)
        for (auto& player : it->second.players)
          if (player.id == place.playerId) {
            player.rank = place.place;
            player.position = place.place;
          }
      standingsChanged(f->tournamentId);
    }
    postNotification(NotificationNames::liveLobbyTournamentUpdated);
    return true;
  }
  if (name == p::kTournamentSpellEarned) {
    auto s = decodeTournament<SpellEarned>(payload, name);
    if (!s) return true;
    auto it = standings_.find(s->tournamentId);
    if (it == standings_.end()) return true;
    for (auto& player : it->second.players)
      if (player.id == s->playerId) player.allEarnedSpells.push_back(playerSpellFrom(s->spell));
    standingsChanged(s->tournamentId);
    return true;
  }
  return false;
}

void TournamentManager::blindScheduleReceived(const BlindSchedule& schedule) {
  auto levels = levelsFrom(schedule);
  // Copied here and moved into the payload afterwards; the reverse order would store an empty
  // schedule.
  schedules_[schedule.tournamentId] = levels;
  postNotification(NotificationNames::blindScheduleReceived,
                   BlindSchedulePayload{schedule.tournamentId, std::move(levels)});
}

RegisterRequest TournamentManager::registerRequest(int64_t tournamentId, int percentAmount) const {
  RegisterRequest r;
  r.tournamentId = tournamentId;
  // The round trip through the enum turns an unsupported share into 100: 50 stays 50, 60 becomes
  // 100. The request thus carries a share that checkShare accepts.
  r.share = percent(registrationPercentCost(percentAmount));
  if (const LobbyTable* t = tournament(tournamentId)) {
    // The ticket is named when the session holds it, and the password sent is the accepted one,
    // not the last one tried. Without them the fields stay empty and are left out of the JSON.
    if (t->ticketID && SessionManager::shared().containsTicketWithID(*t->ticketID)) r.ticketId = t->ticketID;
    if (t->isPasswordProtected) r.password = realPasswordForTourney(tournamentId);
  }
  return r;
}

bool TournamentManager::registrationReplied(RoomEvent&& reply) {
  namespace p = protocol;
  if (!reply.ok()) {
    // The user pressed something and must hear what happened.
    const std::string& code = reply.error->code;
    const char* key = code == p::error::kWrongPassword ? "TEXT.WRONGTOURNAMENTPASSWORD"
                      : code == p::error::kNotLoggedIn ? "TEXT.REGISTRATIONNEEDSLOGIN"
                                                       : "TEXT.REGISTRATIONREFUSED";
    UIMessageDisplayer::shared().showPopupWithTitle(clean("TEXT.ERROR"), clean(key),
                                                    MessageAction{clean("TITLE.OK"), false, {}}, false);
    return false;
  }
  auto r = decodeTournament<RegistrationResult>(reply.payload, reply.name);
  if (r) registrationAnswered(*r);
  // True means the answer could be decoded; an accepted unregistration, with registered false,
  // also gives true.
  return r.has_value();
}

void TournamentManager::registrationAnswered(const RegistrationResult& r) {
  update(r.tournamentId, [&](LobbyTable& t) {
    t.isRegistered = r.registered;
    t.registerButtonTitleKey.clear();  // Register or Unregister by the new state, until details say otherwise
  });
  postNotification(NotificationNames::liveLobbyTournamentUpdated);
}

void TournamentManager::chipsAnswered(const ChipsResult& r) {
  // A refusal changes nothing. The counts in an accepted answer are totals that replace the old
  // ones, so applying the same answer twice does no harm.
  if (!r.accepted) return;
  update(r.tournamentId, [&](LobbyTable& t) {
    t.rebuysUsed = r.rebuysUsed;
    t.addOnsUsed = r.addOnsUsed;
  });
}

void TournamentManager::prizesReceived(const TournamentPrizes& prizes) {
  update(prizes.tournamentId, [&](LobbyTable& t) { t.prizePool = prizes.prizePool; });
  auto it = standings_.find(prizes.tournamentId);
  if (it == standings_.end()) return;  // shown with the standings once they come
  // Starts from a fresh empty list, so the new prizes replace the earlier ones instead of being
  // appended to them.
  it->second.prizes.emplace();
  for (const auto& prize : prizes.prizes) it->second.prizes->push_back(tournamentPrizeFrom(prize));
  it->second.hasExtraPrizes = prizes.hasExtraPrizes;
  standingsChanged(prizes.tournamentId);
}

void TournamentManager::summaryReceived(const TournamentSummary& summary) {
  const double now = clockNow();
  auto row = LobbyTable::fromJson(summary.row, now);
  if (!row || !row->isTournament()) {
    logMalformedTournament(p::kTournamentSummary, "the row is not a tournament's");
    return;
  }
  // Details go on top of the parsed row, and standings received earlier are added, so the row
  // posted below is complete in itself.
  row->applyDetails(summary.details, now);
  if (auto standings = info(row->id)) row->tournamentInfo = *standings;
  // Keep it for the screens the summary opens; the lobby's own row, when listed, follows too.
  const int64_t id = row->id;
  // A listed row takes just the details and keeps its other lobby fields. An unlisted one is
  // stored whole, replacing an earlier copy.
  if (!LobbyManager::shared().updateTournament(id, [&](LobbyTable& t) { t.applyDetails(summary.details, now); }))
    own_[id] = *row;
  postNotification(NotificationNames::openTournamentInfo, *row);
}

void TournamentManager::userTableAssigned(int64_t tournamentId, int64_t tableId) {
  userTables_[tournamentId] = tableId;
}

void TournamentManager::passwordRefused(int64_t tournamentId) {
  postNotification(NotificationNames::showTournamentPasswordPopup, tournamentId);
}

void TournamentManager::resetForTesting() {
  own_.clear();
  schedules_.clear();
  userTables_.clear();
  standings_.clear();
}

}  // namespace engine
