#pragma once
// What the engine posts for one row of a live lobby update: liveLobbyRingUpdated carries a
// LiveLobbyRing, liveLobbyTournamentUpdated a LiveLobbyTournament, one post per row.

#include <cstdint>

#include "platform/engine/LiveLobbyRingSelected.h"
#include "platform/engine/LobbyTable.h"

namespace engine {

struct LiveLobbyRing {
  int64_t tableID = 0;
  int seatedPlayers = 0;
  int waitingCount = 0;
  static LiveLobbyRing of(const LobbyTable& row) { return {row.id, row.seatedPlayers, row.waitingCount}; }
};

struct LiveLobbyTournament {
  int64_t tournamentID = 0;
  TournamentStatus status = TournamentStatus::hidden;
  int registeredPlayersCount = 0;
  static LiveLobbyTournament of(const LobbyTable& row) { return {row.id, row.status, row.registeredPlayersCount}; }
};

}  // namespace engine
