#pragma once
// The engine's tournaments: what the room says about each one (details, state, standings, blind
// schedule), kept current from its messages and posted as the notifications the tournament
// screens listen for. Main thread only.
//
// Every message is decoded whole first (TournamentWire.h); one of the wrong shape is logged and
// dropped, and nothing changes. Notifications and their objects:
//   blindScheduleReceived        BlindSchedulePayload (tournament id, levels)
//   tournamentInfoUpdated        TournamentInfo (then spellsChanged, int64_t id, when the user's spells changed)
//   showTournamentPasswordPopup  int64_t tournament id
//   leaveAndOpenTable            int64_t tournament id
//   tournamentCleanup            int64_t tournament id
//   openTournamentInfo           LobbyTable (the answer to getTournamentSummaryForID)
//   liveLobbyTournamentUpdated   none: details or state of a tournament changed

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/LobbyTable.h"
#include "platform/engine/tournament/BlindInformation.h"
#include "platform/foundation/Json.h"

namespace engine {

struct RoomEvent;
struct BlindSchedule;
struct RegistrationResult;
struct RegisterRequest;
struct ChipsResult;
struct TournamentPrizes;
struct TournamentSummary;

using BlindSchedulePayload = std::pair<int64_t, std::vector<BlindInformation>>;

class TournamentManager {
 public:
  static TournamentManager& shared();

  // The tournament as the engine knows it: the lobby's row with the latest details, or the
  // engine's own copy for one the lobby does not list; nullptr when unknown. The pointer holds
  // until the next lobby or tournament message: copy the row to keep it.
  const LobbyTable* tournament(int64_t id) const;
  // The last blind schedule the room sent for it.
  const std::vector<BlindInformation>* blindSchedule(int64_t id) const;
  // The table the room seated the user at (leaveAndOpenTable, openTournamentTable).
  std::optional<int64_t> userTable(int64_t tournamentId) const;

  // A pushed message of the tournament vocabulary; false for a name it does not handle. A
  // handled message of the wrong shape is dropped (true: it was the manager's).
  bool handleMessage(const std::string& name, const foundation::Json& payload);

  // A registration request for the user: this share of the buy-in, with the user's ticket for
  // the tournament and its accepted password where there are.
  RegisterRequest registerRequest(int64_t tournamentId, int percentAmount) const;
  // The room's answer to a registration or unregistration: applied when accepted, shown to the
  // user when refused. True when accepted.
  bool registrationReplied(RoomEvent&& reply);

  // --- Answers to the socket's requests ---
  void blindScheduleReceived(const BlindSchedule& schedule);
  void registrationAnswered(const RegistrationResult& result);
  void chipsAnswered(const ChipsResult& result);
  void prizesReceived(const TournamentPrizes& prizes);
  void summaryReceived(const TournamentSummary& summary);
  void userTableAssigned(int64_t tournamentId, int64_t tableId);
  void passwordRefused(int64_t tournamentId);

  void resetForTesting();

 private:
  TournamentManager() = default;
  template <class F>
  void update(int64_t id, F change);
  void standingsChanged(int64_t id);
  void infoReceived(const TournamentInfo& info);
  std::optional<TournamentInfo> info(int64_t id) const;

  std::map<int64_t, LobbyTable> own_;  // tournaments the lobby does not list
  std::map<int64_t, std::vector<BlindInformation>> schedules_;
  std::map<int64_t, int64_t> userTables_;
  std::map<int64_t, TournamentInfo> standings_;
};

}  // namespace engine
