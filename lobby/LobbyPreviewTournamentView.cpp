/*
 * Shows the selected tournament as text with two buttons, and redraws all of it in updateView(),
 * which runs at the end of setup, on the engine's two tournament notifications and when the owner
 * calls it. Each redraw and each tap goes through current(), so they work on the engine's latest
 * row and not on the copy held in `tourney`. Registering is handed to the function kept in
 * registrationFlow(); the pane does not alter its own state after a tap but waits for the next
 * notification.
 */
#include "lobby/LobbyPreviewTournamentView.h"

#include "lobby/LobbyCellContentView.h"
#include "platform/engine/CurrencyManager.h"
#include "platform/engine/LobbyManager.h"
#include "platform/engine/SkinImages.h"
#include "platform/ui/Window.h"
#include "platform/foundation/NumberFormatting.h"
#include "platform/layout/ConstraintMaker.h"
#include "ui/platform/Design.h"
#include "ui/platform/Engine.h"

namespace app {

namespace {

using engine::TournamentStatus;

constexpr double kButtonHeight = 44, kButtonInset = 20, kButtonBottom = 14;

// Index 6 is read without a check, so a skin's colour set needs at least seven entries.
ui::Color detailsColor() { return design::Colors::skinColorSet()[6]; }

// Adds one "title: value" line. An empty value drops the title too, so callers can pass texts that
// may be missing. The line break goes in front of every line but the first, which leaves none at
// the end.
void line(std::string& text, const char* titleKey, const std::string& value) {
  if (value.empty()) return;
  if (!text.empty()) text += "\n";
  text += engine::clean(titleKey) + ": " + value;
}

}  // namespace

std::function<void(const engine::LobbyTable&, const std::shared_ptr<ui::View>&)>&
LobbyPreviewTournamentView::registrationFlow() {
  // One function for the whole program, made on the first call. It is returned by reference so
  // that the composition root can assign it, and it is empty until then.
  static std::function<void(const engine::LobbyTable&, const std::shared_ptr<ui::View>&)> flow;
  return flow;
}

// Works from the row alone and touches no view. The order of the calls is the order on screen.
std::string LobbyPreviewTournamentView::detailsText(const engine::LobbyTable& t) {
  const auto& money = engine::CurrencyManager::manager();
  std::string text;
  line(text, "LABEL.GAME", LobbyCellContentView::gameText(t));
  line(text, "LABEL.STATUS", LobbyCellContentView::statusText(t.status));
  line(text, "TEXT.BUYIN", t.buyInText());
  // Needs a known start that is still ahead; a running tournament gets no countdown even if its
  // start time lies in the future.
  if (auto left = t.secondsUntilStart(); left && *left > 0 && t.status != TournamentStatus::running)
    line(text, "LABEL.STARTIN", t.timeUntilStartText());
  if (t.status == TournamentStatus::lateRegistration)
    line(text, "TEXT.LATEREGISTRATIONENDS", t.timeUntilLateRegistrationEndsText());
  std::string players = foundation::formatNumber(t.registeredPlayersCount);
  // 37 registered with a maximum of 100 gives "37 / 100"; a maximum of 0 means no limit is shown
  // and leaves "37".
  if (t.maxPlayers > 0) players += " / " + foundation::formatNumber(t.maxPlayers);
  line(text, "LABEL.PLAYERS", players);
  line(text, "LABEL.PRIZEPOOL", money.format(t.prizePool, t.currency()));
  // A guarantee or starting stack of 0 is left out, while the prize pool above is passed on
  // whatever its amount.
  if (t.guaranteed > 0) line(text, "LABEL.GUARANTEEDPRIZE", t.guaranteedPrizeText());
  if (t.startingChips > 0) line(text, "TEXT.STARTINGCHIPS", foundation::formatNumber(t.startingChips));
  return text;
}

// The status decides first: outside the three listed ones the answer is false, even for a
// registered user. Within them an unregistered user is refused only when the details have come and
// say no, so the button is already enabled while they load.
bool LobbyPreviewTournamentView::registerEnabled(const engine::LobbyTable& t) {
  switch (t.status) {
    case TournamentStatus::announced:
    case TournamentStatus::registering:
    case TournamentStatus::lateRegistration:
      // A registered user may always take the seat back before the end of registration; the
      // details, once they came, say whether this user may register.
      return t.isRegistered || !t.hasDetails || t.isRegistrationPossible;
    default:
      return false;
  }
}

void LobbyPreviewTournamentView::setupView() {
  LobbySubView::setupView();
  nameLabel->setText(engine::clean("LABEL.TOURNAMENTDETAILS"));
  nameLabel->font(customFont(12)).color(ui::Color::white());
  topHeaderView->addSubview(nameLabel);
  nameLabel->makeConstraints([&](layout::ConstraintMaker& make) {
    make.left.equalTo(topHeaderView->leftAnchor()).offset(20);
    make.centerY.equalTo(topHeaderView->centerYAnchor());
  });

  mainLabel->setAccessibilityIdentifier("lobby.preview.tournament.details");
  mainLabel->font(customFont(13)).color(detailsColor()).lines(0);
  addSubview(mainLabel);
  mainLabel->makeConstraints([&](layout::ConstraintMaker& make) {
    make.left.equalToSuperview().offset(30);
    make.right.equalToSuperview().offset(-30);
    make.top.equalToSuperview().offset(36);
  });

  // Weak, because the pane owns the buttons that hold these actions.
  auto weak = weakSelf<LobbyPreviewTournamentView>();
  openLobbyButton = ui::View::make<ZarvoButton>();
  openLobbyButton->setAccessibilityIdentifier("lobby.preview.tournament.open");
  openLobbyButton->setTitle(engine::clean("BUTTON.OPENLOBBY"), ui::Color::white(), 13, 18);
  openLobbyButton->setBackgroundColor(
      engine::Skin::shared().usesColourSetText ? detailsColor() : design::Colors::secondaryBackgroundColor());
  openLobbyButton->setBackgroundImg(ui::Image::named(engine::SkinImages::named("cta")));
  openLobbyButton->setCornerRadius(12);
  openLobbyButton->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control&) {
    if (auto self = weak.lock()) self->openTableTapped();
  });
  registerButton = ui::View::make<ZarvoButton>();
  registerButton->setAccessibilityIdentifier("lobby.preview.tournament.register");
  registerButton->setTitle(engine::clean("BUTTON.REGISTER"), ui::Color::white(), 13, 18);
  registerButton->setBackgroundImg(ui::Image::named(engine::SkinImages::ctaMain()));
  registerButton->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control&) {
    if (auto self = weak.lock()) self->registerToggleTapped();
  });
  addSubview(openLobbyButton);
  addSubview(registerButton);
  openLobbyButton->makeConstraints([&](layout::ConstraintMaker& make) {
    make.height.equalTo(kButtonHeight);
    make.bottom.equalToSuperview().offset(-kButtonBottom);
    make.right.equalToSuperview().offset(-kButtonInset);
    // Each button is half the pane less 24. In a pane 400 wide that is 176, and 400 - 2 * 176 - 2
    // * 20 leaves a gap of 8 between them; the gap is 8 at any width.
    make.width.equalToSuperview().multipliedBy(0.5).offset(-24);
  });
  registerButton->makeConstraints([&](layout::ConstraintMaker& make) {
    make.height.equalTo(kButtonHeight);
    make.bottom.equalToSuperview().offset(-kButtonBottom);
    make.left.equalToSuperview().offset(kButtonInset);
    make.width.equalToSuperview().multipliedBy(0.5).offset(-24);
  });

  // The room's answers to a registration and its changes of the tournament.
  addListener(&LobbyPreviewTournamentView::updateView, engine::NotificationNames::tournamentInfoUpdated);
  // Both notifications lead to the same full redraw, whichever tournament they are about.
  addListener(&LobbyPreviewTournamentView::updateView, engine::NotificationNames::liveLobbyTournamentUpdated);
  // Gives the buttons and the text their first state; with no tournament selected this disables
  // both buttons.
  updateView();
}

// Looks the tournament up by id, since `tourney` may be a row the engine has since replaced. If
// the lobby no longer has that id, the assigned row is used, so the pane keeps its last known
// details instead of going blank.
engine::LobbyRow LobbyPreviewTournamentView::current() const {
  if (!tourney) return nullptr;
  auto latest = engine::LobbyManager::shared().row(tourney->id);
  return latest ? latest : tourney;
}

void LobbyPreviewTournamentView::updateView() {
  // registerButton is made after openLobbyButton, so this one test covers both.
  if (!registerButton) return;  // not set up yet
  auto t = current();
  if (!t) {
    openLobbyButton->setEnabled(false);
    registerButton->setEnabled(false);
    mainLabel->setHidden(true);
    return;
  }
  openLobbyButton->setEnabled(true);
  mainLabel->setHidden(false);
  updateRegisterButton(*t);
  mainLabel->setText(detailsText(*t));
}

void LobbyPreviewTournamentView::updateRegisterButton(const engine::LobbyTable& t) {
  const bool enabled = registerEnabled(t);
  registerButton->setEnabled(enabled);
  const std::string title = t.registerButtonTitle();
  registerButton->setTitle(title, ui::Color::white(), 13, 18);
  // The ticket picture appears only if the tournament names a ticket and the user holds it;
  // otherwise the null image takes away one left from an earlier row.
  const bool ticket = t.ticketID && engine::SessionManager::shared().containsTicketWithID(*t.ticketID);
  registerButton->setImage(ticket ? ui::Image::named(engine::SkinImages::named("sideDrawerTicket")) : nullptr);
  // Side picture when disabled, accent for registering, cancel for any other title. The choice
  // compares translated texts, so registerButtonTitle() has to return exactly the BUTTON.REGISTER
  // text when the button registers.
  std::string background = !enabled                                    ? engine::SkinImages::ctaSide()
                           : title == engine::clean("BUTTON.REGISTER") ? engine::SkinImages::ctaAccent()
                                                                       : engine::SkinImages::named("ctaCancel");
  registerButton->setBackgroundImg(ui::Image::named(background));
}

void LobbyPreviewTournamentView::openTableTapped() {
  auto t = current();
  if (t && onOpenTable) onOpenTable(t->id);
}

void LobbyPreviewTournamentView::registerToggleTapped() {
  auto t = current();
  // The row is fetched and tested again because registration may have closed between the last
  // redraw and the tap.
  if (!t || !registerEnabled(*t)) return;
  // The popup goes over the whole window; a pane not in one shows it over itself.
  std::shared_ptr<ui::View> host = window() ? window()->sharedSelf<ui::View>() : sharedSelf<ui::View>();
  // Does nothing while no flow has been assigned. The flow gets the whole row and decides itself
  // whether to register or unregister.
  if (auto& flow = registrationFlow()) flow(*t, host);
}

}  // namespace app
