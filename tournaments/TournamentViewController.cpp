#include "tournaments/TournamentViewController.h"

#include <algorithm>

#include "platform/engine/EnginePreferences.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/Loggers.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Socket.h"
#include "platform/engine/UIMessageDisplayer.h"
#include "platform/engine/tournament/BlindInformationBuilder.h"
#include "platform/engine/tournament/TournamentManager.h"
#include "platform/engine/tournament/TournamentPasswords.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextField.h"
#include "platform/viewlayer/PokerAlert.h"
#include "platform/viewlayer/SceneOperations.h"
#include "tournaments/TournamentRegistration.h"
#include "tournaments/TournamentRows.h"

namespace app {

namespace {

using N = NotificationNames;

const int64_t* tournamentIdIn(const Notification& n) { return n.objectAs<int64_t>(); }

}  // namespace

TournamentViewController::TournamentViewController(engine::LobbyTable tournament)
    : tournament_(std::move(tournament)) {}

TournamentViewController::~TournamentViewController() {
  timer_.clear();
  promptDelay_.cancel();
  engine::debugPrintPretty("Deinit.");
}

const std::vector<LobbySection>& TournamentViewController::tabs() {
  static const std::vector<LobbySection> items{{engine::clean("LABEL.TOURNAMENTINFO"), "tourney_info"},
                                               {engine::clean("LABEL.PLAYERSANDPRIZES"), "tourney_prizes"},
                                               {engine::clean("LABEL.ACTIVETABLES"), "tourney_tables"},
                                               {"Structure", "tourney_structure"}};
  return items;
}

const std::shared_ptr<TourneyRegisterConfirmPopup>& TournamentViewController::registerPopup() {
  if (!registerPopup_) {
    registerPopup_ = ui::View::make<TourneyRegisterConfirmPopup>(tournament_, view());
    std::weak_ptr<TournamentViewController> weak = weakSelf<TournamentViewController>();
    registerPopup_->onRegister = [weak](engine::RegistrationPercentCost share) {
      if (auto self = weak.lock()) self->registerWithShare(share);
    };
  }
  return registerPopup_;
}

void TournamentViewController::viewDidLoad() {
  showNavigationView();
  ExperimentalController::viewDidLoad();
  if (!calledBlindSchedule) {
    calledBlindSchedule = true;
    engine::Socket::shared().getBlindSchedule(tournamentId());
  }
  if (tournament_.gameType == static_cast<int>(engine::LobbyGameType::tournament) && !isCounting_) {
    isCounting_ = true;
    std::weak_ptr<TournamentViewController> weak = weakSelf<TournamentViewController>();
    timer_.addRepeating(1.0, [weak] {
      if (auto self = weak.lock()) self->updateTimer();
    });
  }
  if (!tournament_.tournamentInfo) {
    titleView->registerButton->setUserInteractionEnabled(!tournament_.isLocked);
    if (!tournament_.isPasswordProtected || !tournament_.isLocked) {
      engine::Socket::shared().subscribeToTournament(tournamentId(), std::nullopt, true);
    } else {
      std::weak_ptr<TournamentViewController> weak = weakSelf<TournamentViewController>();
      promptDelay_ = runloop::RunLoop::main().asyncAfter(kPasswordPromptDelay, [weak] {
        if (auto self = weak.lock()) self->showPasswordPrompt();
      });
    }
  } else {
    refreshInfo();
  }
  setupSpellButton();
}

void TournamentViewController::setupSpellButton() {
  openSpellsButton->setHidden(!tournament_.bountySpells);
  openSpellsButton->setImage(ui::Image::named("spell_logo"));
  openSpellsButton->setAccessibilityIdentifier(kSpellButtonId);
  openSpellsButton->addTarget(weakSelf<TournamentViewController>(), &TournamentViewController::openSpellBook,
                              ui::ControlEvent::touchUpInside);
  view()->addSubview(openSpellsButton);
  openSpellsButton->makeConstraints([](layout::ConstraintMaker& make) {
    make.width.height.equalTo(kSpellButtonSize);
    make.right.equalToSuperview().offset(-kSpellButtonRight);
    make.bottom.equalToSuperview().offset(-kSpellButtonBottom);
  });
}

const std::shared_ptr<TournamentSpellViews>& TournamentViewController::spellViews() {
  if (!spellViews_ && tournamentSpellViewsFactory()) spellViews_ = tournamentSpellViewsFactory()(view());
  return spellViews_;
}

void TournamentViewController::showSpellBook() {
  if (closed_) return;
  if (const auto& views = spellViews()) views->showSpellBook();
}

void TournamentViewController::showSpellMenu(int64_t playerId) {
  if (closed_ || !tournament_.tournamentInfo) return;
  const auto& players = tournament_.tournamentInfo->players;
  auto player = std::find_if(players.begin(), players.end(), [&](const auto& p) { return p.id == playerId; });
  if (player == players.end()) return;
  if (const auto& views = spellViews()) views->showSpellMenu(*player);
}

void TournamentViewController::setupView() {
  navigationView()->addSubview(titleView);
  auto* bar = navigationView().get();
  titleView->makeConstraints([bar](layout::ConstraintMaker& make) {
    make.left.equalTo(bar->safeAreaLayoutGuide().leftAnchor());
    make.right.equalTo(bar->safeAreaLayoutGuide().rightAnchor());
    make.bottom.equalTo(bar->bottomAnchor());
    make.height.equalTo(kTitleHeight);
  });
  configurePages();
  titleView->delegate = weakSelf<TableTitleViewDelegate>();
  registerPopup();
}

void TournamentViewController::configurePages() {
  playersPrizesView->setIsSpinNGo(tournament_.gameType >= static_cast<int>(engine::LobbyGameType::spinAndGo));
  playersPrizesView->openSpellMenu = [weak = weakSelf<TournamentViewController>()] {
    if (auto self = weak.lock()) self->showSpellBook();
  };
  setupPages({infoView, playersPrizesView, activeTablesView, structureView}, tabs());
}

void TournamentViewController::handleOrientationChange() {
  ExperimentalController::handleOrientationChange();
  if (!closed_) configurePages();
}

void TournamentViewController::addListeners() {
  addListener(&TournamentViewController::showPasswordPopupNotification, N::showTournamentPasswordPopup);
  addListener(&TournamentViewController::updateInfoWithNotif, N::tournamentInfoUpdated);
  addListener(&TournamentViewController::handleLeaveAndOpenTable, N::leaveAndOpenTable);
  addListener(&TournamentViewController::receivedBlindScheduleWithNotif, N::blindScheduleReceived);
  addListener(&TournamentViewController::cleanupWithNotification, N::tournamentCleanup);
  // Details and registration answers change the row (status, button, counts).
  addListener(N::liveLobbyTournamentUpdated, [weak = weakSelf<TournamentViewController>()](const Notification&) {
    if (auto self = weak.lock()) self->tournamentRowUpdated();
  });
}

void TournamentViewController::refreshInfo() {
  registerPopup()->update(tournament_);
  titleView->update(tournament_);
  infoView->update(tournament_);
  infoView->updateCountdown(tournament_);
  activeTablesView->tournament = tournament_;
  activeTablesView->reloadTables();
  std::weak_ptr<TournamentViewController> weak = weakSelf<TournamentViewController>();
  auto rows = playerRows(
      tournament_,
      [weak] {
        if (auto self = weak.lock()) self->showSpellBook();
      },
      [weak](int64_t playerId) {
        if (auto self = weak.lock()) self->showSpellMenu(playerId);
      });
  playersPrizesView->setPlayers(playersHeader(tournament_), std::move(rows));
  playersPrizesView->setPrizes(prizesHeader(tournament_), prizeRows(tournament_));
  structureView->tournament = tournament_;
  structureView->table->reloadData();
}

void TournamentViewController::tournamentRowUpdated() {
  if (closed_) return;
  const engine::LobbyTable* row = engine::TournamentManager::shared().tournament(tournamentId());
  if (!row) return;
  auto info = tournament_.tournamentInfo;
  tournament_ = *row;
  if (!tournament_.tournamentInfo) tournament_.tournamentInfo = std::move(info);
  refreshInfo();
}

void TournamentViewController::storeInfoAndRefresh(const engine::TournamentInfo& info) {
  if (closed_ || !engine::SessionManager::shared().currentUser()) return;
  tournament_.tournamentInfo = info;
  refreshInfo();
}

void TournamentViewController::updateInfoWithNotif(const Notification& n) {
  const auto* info = n.objectAs<engine::TournamentInfo>();
  if (!info || info->id != tournamentId()) return;
  titleView->registerButton->setUserInteractionEnabled(true);
  if (!tournament_.tournamentInfo || !tournament_.bountySpells) {
    storeInfoAndRefresh(*info);
  } else {
    std::weak_ptr<TournamentViewController> weak = weakSelf<TournamentViewController>();
    engine::TournamentInfo copy = *info;
    throttler_.throttle([weak, copy] {
      if (auto self = weak.lock()) self->storeInfoAndRefresh(copy);
    });
  }
  engine::setRealPasswordForTourney(info->id);
}

void TournamentViewController::receivedBlindScheduleWithNotif(const Notification& n) {
  const auto* pair = n.objectAs<engine::BlindSchedulePayload>();
  if (!pair || pair->first != tournamentId()) return;
  structureView->scheduleData = engine::BlindInformationBuilder::buildTournamentSchedule(
      pair->second, tournament_, engine::SessionManager::shared().setting(), tournament_.optionReEntry,
      tournament_.BreakEvery());
  structureView->tournament = tournament_;
  structureView->table->reloadData();
}

void TournamentViewController::showPasswordPopupNotification(const Notification& n) {
  const int64_t* id = tournamentIdIn(n);
  if (id && *id == tournamentId()) showPasswordPrompt();
}

void TournamentViewController::handleLeaveAndOpenTable(const Notification& n) {
  if (calledLeave) return;
  calledLeave = true;
  if (const int64_t* id = tournamentIdIn(n)) engine::EnginePreferences::standard().setOpeningTournamentId(*id);
  closeWindow();
}

void TournamentViewController::cleanupWithNotification(const Notification& n) {
  const int64_t* id = tournamentIdIn(n);
  if (id && *id == tournamentId()) closeWindow();
}

void TournamentViewController::updateTimer() {
  infoView->updateCountdown(tournament_);
  registerPopup()->update(tournament_);
}

void TournamentViewController::showPasswordPrompt() {
  if (closed_ || passwordPrompt_.lock()) return;
  auto alert = viewlayer::PokerAlert::make(engine::clean("TEXT.TOURNAMENTPASSWORD"), std::nullopt);
  alert->addTextField([](ui::TextField& field) {
    field.setPlaceholder(engine::clean("TEXT.MOREINFO"));
    field.setSecureTextEntry(true);
  });
  std::weak_ptr<TournamentViewController> weak = weakSelf<TournamentViewController>();
  const std::string sceneId = std::to_string(tournamentId());
  alert->addCancelAction(engine::clean("BUTTON.CANCEL"), [weak, sceneId] {
    viewlayer::killSceneWith(sceneId);
    if (auto self = weak.lock()) self->closeWindow();
  });
  alert->addDefaultAction(engine::clean("TEXT.APPLY"), [weak](const std::string& text) {
    auto self = weak.lock();
    if (!self) return;
    engine::setPasswordTryForTourney(self->tournamentId(), text);
    engine::Socket::shared().subscribeToTournament(self->tournamentId(), text, true);
  });
  passwordPrompt_ = alert;
  present(alert, true);
}

void TournamentViewController::closeWindow() {
  if (closed_) return;
  closed_ = true;
  titleView->delegate.reset();
  titleView->removeFromSuperview();
  if (scrollView) {
    for (auto& page : scrollView->views) page->removeFromSuperview();
    scrollView->views.clear();
  }
  timer_.clear();
  promptDelay_.cancel();
  throttler_.cancel();
  removeAddedListeners();
  // The window's scene goes; closing it again (its own cleanup notice) finds nothing to do.
  viewlayer::killSceneWith(std::to_string(tournamentId()));
}

void TournamentViewController::backTapped() { closeWindow(); }

void TournamentViewController::registerButtonTapped(const engine::LobbyTable& shown) {
  // What the button showed decides: a registered user's press unregisters at once, anyone
  // else confirms first. Whether the press is possible at all (after the start, say) is the
  // room's to say, through the button's interactive state.
  if (shown.isRegistered) {
    auto result = TournamentRegistration::shared().unregisterFrom(tournament_);
    (void)result;  // busy: the first request's answer is still to come
    return;
  }
  registerPopup()->show();
}

void TournamentViewController::registerWithShare(engine::RegistrationPercentCost share) {
  auto result = TournamentRegistration::shared().registerFor(tournament_, share);
  if (result.outcome == TournamentRegistration::Outcome::refused) registerPopup()->showError(result.message);
}

}  // namespace app
