#include "tournaments/TournamentRegistration.h"

#include "platform/engine/Localisation.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/Socket.h"
#include "platform/engine/Transport.h"
#include "platform/engine/tournament/TournamentManager.h"
#include "platform/engine/tournament/TournamentWire.h"
#include "platform/engine/tournament/TournamentPasswords.h"

namespace app {

TournamentRegistration& TournamentRegistration::shared() {
  static TournamentRegistration registration;
  return registration;
}

int64_t TournamentRegistration::cost(const engine::LobbyTable& tournament, engine::RegistrationPercentCost share) {
  const int64_t p = engine::percent(share);
  return tournament.buyIn * p / 100 + tournament.houseFee() * p / 100;
}

std::optional<std::string> TournamentRegistration::checkBeforeRegistering(const engine::LobbyTable& tournament,
                                                                          engine::RegistrationPercentCost share) {
  auto& session = engine::SessionManager::shared();
  if (!session.currentUser()) return engine::clean("TEXT.REGISTRATIONNEEDSLOGIN");
  const int64_t id = tournament.tournamentID.value_or(tournament.id);
  if (tournament.isPasswordProtected && !engine::realPasswordForTourney(id))
    return engine::clean("TEXT.TOURNAMENTPASSWORDNEEDED");
  // A ticket the user holds pays the whole entry.
  if (tournament.ticketID && session.containsTicketWithID(*tournament.ticketID)) return std::nullopt;
  const int64_t price = cost(tournament, share);
  if (price <= 0) return std::nullopt;
  if (session.balanceUnits(tournament.currency().code) >= price) return std::nullopt;
  return engine::clean(tournament.ticketID ? "TEXT.TOURNAMENTNOTICKET" : "TEXT.TOURNAMENTNOFUNDS");
}

TournamentRegistration::Result TournamentRegistration::registerFor(const engine::LobbyTable& tournament,
                                                                   engine::RegistrationPercentCost share) {
  const int64_t id = tournament.tournamentID.value_or(tournament.id);
  if (isPending(id)) return {Outcome::busy, {}};
  if (auto why = checkBeforeRegistering(tournament, share)) return {Outcome::refused, *why};
  return send(id, true, engine::percent(share));
}

TournamentRegistration::Result TournamentRegistration::unregisterFrom(const engine::LobbyTable& tournament) {
  const int64_t id = tournament.tournamentID.value_or(tournament.id);
  if (isPending(id)) return {Outcome::busy, {}};
  return send(id, false, 100);
}

TournamentRegistration::Result TournamentRegistration::send(int64_t tournamentId, bool registering, int percent) {
  namespace p = engine::protocol;
  pending_.insert(tournamentId);
  auto& manager = engine::TournamentManager::shared();
  // The socket calls back once for every request, also when it fails or times out.
  auto done = [this, tournamentId](engine::RoomEvent&& reply) {
    engine::TournamentManager::shared().registrationReplied(std::move(reply));
    pending_.erase(tournamentId);
  };
  if (registering)
    engine::Socket::shared().request(p::kTournamentRegister,
                                     engine::toJson(manager.registerRequest(tournamentId, percent)), std::move(done));
  else
    engine::Socket::shared().request(p::kTournamentUnregister, engine::toJson(engine::TournamentRequest{tournamentId}),
                                     std::move(done));
  return {Outcome::sent, {}};
}

}  // namespace app
