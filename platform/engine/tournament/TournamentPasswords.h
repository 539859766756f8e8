#pragma once
// The passwords of locked tournaments: the one the user last tried, and the one the room
// accepted. Kept in the keychain (never in the preferences file), per tournament.

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

inline constexpr const char* kTournamentPasswordService = "com.zarvo.poker.tournament-password";

void setPasswordTryForTourney(int64_t tournamentId, const std::string& pass);
// The room accepted the password last tried: it becomes the tournament's password.
void setRealPasswordForTourney(int64_t tournamentId);
std::optional<std::string> passwordTryForTourney(int64_t tournamentId);
std::optional<std::string> realPasswordForTourney(int64_t tournamentId);

}  // namespace engine
