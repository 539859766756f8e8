/*
 * Moves a tournament password through two keychain entries. A typed password is saved as the tried
 * one; setRealPasswordForTourney promotes it to the accepted one, which registration requests then
 * read.
 */
#include "platform/engine/tournament/TournamentPasswords.h"

#include "platform/foundation/Keychain.h"

namespace engine {

namespace {

// Separates the two kinds under one keychain service: tournament 42 uses "try.42" and "real.42".
std::string account(const char* kind, int64_t tournamentId) {
  return std::string(kind) + "." + std::to_string(tournamentId);
}

}  // namespace

void setPasswordTryForTourney(int64_t tournamentId, const std::string& pass) {
  foundation::Keychain::shared().setPassword(kTournamentPasswordService, account("try", tournamentId), pass);
}

void setRealPasswordForTourney(int64_t tournamentId) {
  auto& keychain = foundation::Keychain::shared();
  auto tried = keychain.password(kTournamentPasswordService, account("try", tournamentId));
  // Info for a tournament without a password tried (an open one) changes nothing.
  if (!tried) return;
  // The accepted entry is written before the tried one is removed, so the password is held in at
  // least one place throughout.
  keychain.setPassword(kTournamentPasswordService, account("real", tournamentId), *tried);
  keychain.remove(kTournamentPasswordService, account("try", tournamentId));
}

std::optional<std::string> passwordTryForTourney(int64_t tournamentId) {
  return foundation::Keychain::shared().password(kTournamentPasswordService, account("try", tournamentId));
}

std::optional<std::string> realPasswordForTourney(int64_t tournamentId) {
  return foundation::Keychain::shared().password(kTournamentPasswordService, account("real", tournamentId));
}

}  // namespace engine
