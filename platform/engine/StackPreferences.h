#pragma once
// Stacks and bets shown in big blinds, at cash tables and at tournament tables: two of the
// player's settings in the standard preferences (off by default).

namespace engine {

bool stacksInBB();
void setStacksInBB(bool on);
bool stacksInBBTournament();
void setStacksInBBTournament(bool on);

}  // namespace engine
