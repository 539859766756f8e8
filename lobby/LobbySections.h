#pragma once
// The lobby's game sections as tabs (cash games, sit-and-go, tournaments, Spin&Go, in that
// order), and those the skin shows.

#include <vector>

#include "ui/LobbySection.h"

namespace app {

// Built once, on first use: the titles stay in the language of that moment.
const std::vector<LobbySection>& lobbySections();
// The sections whose hide flag in the skin is false, in order; a section without a flag is
// not shown (so no flags, no sections).
std::vector<LobbySection> visibleLobbySections();
// The position in lobbySections() of the shown tab at `visibleIndex` (what the game mode is made
// from), or -1 when no shown tab has that index.
int lobbySectionIndex(int visibleIndex);
// The shown tab's index of the section at `sectionIndex`, or -1 when that section is hidden.
int visibleIndexOfSection(int sectionIndex);

}  // namespace app
