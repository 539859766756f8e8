#include "app/LobbyTournamentRegistration.h"

#include <memory>

#include "lobby/LobbyPreviewTournamentView.h"
#include "tournaments/TournamentRegistration.h"
#include "tournaments/TourneyRegisterConfirmPopup.h"

namespace app {

void installLobbyTournamentRegistration() {
  LobbyPreviewTournamentView::registrationFlow() = [](const engine::LobbyTable& tournament,
                                                      const std::shared_ptr<ui::View>& host) {
    auto& registration = TournamentRegistration::shared();
    if (tournament.isRegistered) {
      registration.unregisterFrom(tournament);  // busy: the first request's answer is still to come
      return;
    }
    // The popup lives while it is shown; a refusal stays on it, and nothing is sent.
    auto popup = ui::View::make<TourneyRegisterConfirmPopup>(tournament, host);
    std::weak_ptr<TourneyRegisterConfirmPopup> weak = popup;
    popup->onRegister = [weak, tournament](engine::RegistrationPercentCost share) {
      auto result = TournamentRegistration::shared().registerFor(tournament, share);
      if (result.outcome == TournamentRegistration::Outcome::refused)
        if (auto shown = weak.lock()) shown->showError(result.message);
    };
    popup->show();
  };
}

}  // namespace app
