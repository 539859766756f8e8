#pragma once
// The lobby's game modes, by section index: ring games, sit-and-go, tournaments, Spin&Go.

#include <optional>

namespace engine {

enum class LobbyGameModel : int { ring = 0, sitAndGo = 1, tournament = 2, spinAndGo = 3 };

inline constexpr int kLobbyGameModelCount = 4;

// The section index of a mode (its position).
inline int toIndex(LobbyGameModel from) { return static_cast<int>(from); }
// The mode of a section index, or nothing outside 0 to 3.
inline std::optional<LobbyGameModel> createFromIndex(int index) {
  if (index < 0 || index >= kLobbyGameModelCount) return std::nullopt;
  return static_cast<LobbyGameModel>(index);
}
// The kinds a lobby request asks for: ring games 1, sit-and-go 2, tournaments 4, Spin&Go 16.
inline int gameTypeOf(LobbyGameModel mode) {
  switch (mode) {
    case LobbyGameModel::ring:
      return 1;
    case LobbyGameModel::sitAndGo:
      return 2;
    case LobbyGameModel::tournament:
      return 4;
    case LobbyGameModel::spinAndGo:
      return 16;
  }
  return 1;
}

}  // namespace engine
