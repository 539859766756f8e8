#include "lobby/InitialPopupModel.h"

#include "platform/engine/EnginePreferences.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/Notification.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/UIMessageDisplayer.h"

namespace app {

std::string InitialPopupModel::popupKey(const engine::Setting& setting) {
  return setting.popupTitle + "\n" + setting.popupImageUrl + "\n" +
         (setting.popupTournamentId ? std::to_string(*setting.popupTournamentId) : std::string());
}

void InitialPopupModel::showInitialPopupIfNeeded() {
  if (asked_) return;
  asked_ = true;
  auto prefs = engine::EnginePreferences::standard();
  const auto& session = engine::SessionManager::shared();
  const auto& setting = session.setting();
  if (!prefs.freshLogin() || !setting || !session.isLoggedIn()) return;
  auto& messages = engine::UIMessageDisplayer::shared();
  if (setting->showPopup) {
    prefs.setFreshLogin(false);
    const std::string key = popupKey(*setting);
    if (prefs.lastPopupShown() != key && !prefs.ignoreInitialPopup()) {
      prefs.setLastPopupShown(key);
      std::vector<engine::MessageAction> actions{{engine::clean("BUTTON.CLOSE"), false, nullptr}};
      if (auto tournament = setting->popupTournamentId)
        actions.push_back({engine::clean("TITLE.OPEN"), true, [id = *tournament] {
                             postNotification(engine::NotificationNames::loadPopupTournament, id);
                           }});
      messages.showPopupWithTitle(setting->popupTitle, setting->popupDescription, std::move(actions));
      return;
    }
  }
  if (!setting->loginMessage.empty())
    messages.showPopupWithTitle(std::string(), setting->loginMessage, {engine::clean("BUTTON.CLOSE"), false, nullptr},
                                false);
}

}  // namespace app
