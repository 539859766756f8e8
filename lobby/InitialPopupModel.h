#pragma once
// Whether the lobby shows the room's promotional popup after a login. Only the first appearance
// of the lobby after a fresh login can show it: when the room's settings ask for a popup and a
// user is signed in, the fresh-login mark is cleared and the popup shown, unless it is the one
// shown last time or the player asked not to see it; then the settings' login message is shown
// instead, when there is one. Later appearances show nothing.

#include <string>

#include "lobby/LobbyModel.h"
#include "platform/engine/SessionManager.h"

namespace app {

class InitialPopupModel : public PopupModel {
 public:
  void showInitialPopupIfNeeded() override;

  // What tells two promotional popups apart (the last one shown is remembered by it).
  static std::string popupKey(const engine::Setting& setting);

 private:
  bool asked_ = false;
};

}  // namespace app
