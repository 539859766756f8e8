#pragma once
// Carries out what a tapped banner asks for. The owner (the lobby screen, the tabbed layout's
// tab bar) gives the three actions that depend on it; the handler opens the cashier (or the
// profile-required alert), the profile-settings window, or nothing, by itself.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/BannerManager.h"
#include "platform/engine/LobbyGameModel.h"

namespace app {

class BannerActionHandler {
 public:
  struct Delegate {
    std::function<void(engine::LobbyGameModel)> selectGameModel;
    std::function<void(const std::string&)> openURL;
    std::function<void(int64_t)> openTournamentId;
  };

  explicit BannerActionHandler(Delegate delegate) : delegate(std::move(delegate)) {}

  void handle(const engine::Banner& banner) const;

  // A tournament id as a banner writes it: an optional sign, then decimal digits only, within
  // 64 bits. Anything else is no id.
  static std::optional<int64_t> tournamentId(std::string_view text);

  static constexpr const char* kProfileSettingsScene = "zarvo.profile_settings";

  Delegate delegate;
};

}  // namespace app
