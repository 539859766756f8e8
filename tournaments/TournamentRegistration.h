#pragma once
// Sends the user's registration and unregistration for a tournament: each action does what it
// says (registering never unregisters, whatever the row says by the time the press comes), one
// request per tournament at a time (a second press while one is under way sends nothing), and
// the funds, the ticket and the password are checked before anything is sent.

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "platform/engine/LobbyTable.h"
#include "platform/engine/tournament/RegistrationPercentCost.h"

namespace app {

class TournamentRegistration {
 public:
  enum class Outcome { sent, busy, refused };
  struct Result {
    Outcome outcome = Outcome::sent;
    std::string message;  // localised, for refused
  };

  static TournamentRegistration& shared();

  // What this share costs in the tournament's smallest units: its part of the buy-in and of the
  // house fee, each truncated as the room counts them.
  static int64_t cost(const engine::LobbyTable& tournament, engine::RegistrationPercentCost share);
  // Why a registration with this share cannot be sent now (localised), or nothing.
  static std::optional<std::string> checkBeforeRegistering(const engine::LobbyTable& tournament,
                                                           engine::RegistrationPercentCost share);

  Result registerFor(const engine::LobbyTable& tournament, engine::RegistrationPercentCost share);
  Result unregisterFrom(const engine::LobbyTable& tournament);

  bool isPending(int64_t tournamentId) const { return pending_.count(tournamentId) > 0; }
  void resetForTesting() { pending_.clear(); }

 private:
  TournamentRegistration() = default;
  Result send(int64_t tournamentId, bool registering, int percent);
  std::set<int64_t> pending_;
};

}  // namespace app
