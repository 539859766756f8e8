/*
 * Lays out two labels at the ends of a strip and fills them from the socket's status, the lobby
 * manager's rows and the release version. The text is a snapshot: setupView() fills it once, and
 * each updateText() adds up all the rows again, with no subscription in between.
 */
#include "lobby/LobbyStatusFooterView.h"

#include <fmt/format.h>

#include "platform/engine/LobbyManager.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/Socket.h"
#include "platform/layout/ConstraintMaker.h"
#include "ui/ReleaseVersion.h"
#include "ui/platform/Design.h"

namespace app {

namespace {

std::string grouped(long long n) {
  std::string digits = std::to_string(n), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before a digit when the digits left, this one included, are a multiple of
    // three: 1234567 has 6 left at i = 1 and 3 at i = 4, which gives 1,234,567. The test on i
    // keeps 123 from starting with a comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace

void LobbyStatusFooterView::setupView() {
  setBackgroundColor(design::Colors::primaryBackgroundColor());
  setAccessibilityIdentifier("lobby.footer");
  statusLabel->font(customFont(11)).color(design::Colors::secondaryText());
  versionLabel->font(customFont(11)).color(design::Colors::inactiveText());
  statusLabel->setAccessibilityIdentifier("lobby.footer.status");
  addSubview(statusLabel);
  addSubview(versionLabel);
  statusLabel->makeConstraints([](layout::ConstraintMaker& make) {
    make.left.equalToSuperview().offset(12);
    make.centerY.equalToSuperview();
  });
  versionLabel->makeConstraints([](layout::ConstraintMaker& make) {
    make.right.equalToSuperview().offset(-12);
    make.centerY.equalToSuperview();
  });
  updateText();
}

void LobbyStatusFooterView::updateText() {
  const bool online = engine::Socket::shared().status() == engine::ConnectionStatus::loggedIn;
  long long seated = 0;
  std::size_t tables = 0;
  for (const auto& row : engine::LobbyManager::shared().rows()) {
    ++tables;
    // A tournament adds its registrations, any other row its taken seats.
    seated += row->isTournament() ? row->registeredPlayersCount : row->seatedPlayers;
  }
  statusLabel->setText(fmt::format("{}    \u00b7    {} {}    \u00b7    {} {}",
                                   engine::clean(online ? "CONNECTION.CONNECTED" : "CONNECTION.NOTCONNECTED"),
                                   grouped(seated), engine::clean("LABEL.PLAYERSSEATED"),
                                   grouped(static_cast<long long>(tables)), engine::clean("LABEL.TABLESLISTED")));
  versionLabel->setText(std::string("v") + releaseVersionNumber);
}

}  // namespace app
