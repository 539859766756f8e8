#pragma once
// The lobby's tournament pane registers through the tournament screens' registration: the
// confirmation with its share picker, then the checks and the one-request-at-a-time send.

namespace app {

void installLobbyTournamentRegistration();

}  // namespace app
