#include "lobby/BannerActionHandler.h"

#include <charconv>

#include "platform/viewlayer/SceneOperations.h"
#include "ui/OpenCashier.h"

namespace app {

std::optional<int64_t> BannerActionHandler::tournamentId(std::string_view text) {
  // from_chars takes a minus but not a plus, and stops quietly at the first non-digit.
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '+') {
    digits.remove_prefix(1);
    if (!digits.empty() && digits.front() == '-') return std::nullopt;
  }
  int64_t value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

void BannerActionHandler::handle(const engine::Banner& banner) const {
  using Kind = engine::BannerActionKind;
  if (banner.actionKind < 0 || banner.actionKind > static_cast<int64_t>(Kind::none)) return;
  switch (static_cast<Kind>(banner.actionKind)) {
    case Kind::deposit:
      openCashierIfProfileComplete();
      break;
    case Kind::openUrl:
      if (delegate.openURL) delegate.openURL(banner.link);
      break;
    case Kind::profileSettings:
      viewlayer::startOrFocusSceneWithId(kProfileSettingsScene);
      break;
    case Kind::cashGames:
      if (delegate.selectGameModel) delegate.selectGameModel(engine::LobbyGameModel::ring);
      break;
    case Kind::sitAndGo:
      if (delegate.selectGameModel) delegate.selectGameModel(engine::LobbyGameModel::sitAndGo);
      break;
    case Kind::tournaments:
      if (delegate.selectGameModel) delegate.selectGameModel(engine::LobbyGameModel::tournament);
      break;
    case Kind::openTournament:
      if (auto id = tournamentId(banner.actionValue); id && delegate.openTournamentId) delegate.openTournamentId(*id);
      break;
    case Kind::none:
      break;
  }
}

}  // namespace app
