#pragma once
// The tournament window's screen: the title bar with the name and the register button, and
// four pages under a tab strip (info, players and prizes, active tables, blind structure). It
// follows the tournament live, counts down every second for a scheduled tournament, asks for
// the password of a locked one, registers and unregisters, and closes its window when the room
// seats the user at a table or the tournament is cleaned up.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/LobbyTable.h"
#include "platform/engine/Throttler.h"
#include "platform/engine/Timers.h"
#include "platform/runloop/Cancellable.h"
#include "platform/viewlayer/BounceButton.h"
#include "bounty/TournamentSpellViews.h"
#include "tournaments/TournamentActiveTablesView.h"
#include "tournaments/TournamentInfoView.h"
#include "tournaments/TournamentPlayerAndPrizesView.h"
#include "tournaments/TournamentStructureView.h"
#include "tournaments/TournamentTitleView.h"
#include "tournaments/TourneyRegisterConfirmPopup.h"
#include "ui/ExperimentalController.h"

namespace viewlayer {
class PokerAlert;
}

namespace app {

class TournamentViewController : public ExperimentalController, public TableTitleViewDelegate {
 public:
  static constexpr double kTitleHeight = 50;
  static constexpr double kPasswordPromptDelay = 0.4;
  static constexpr double kInfoThrottle = 0.25;
  static constexpr double kSpellButtonSize = 64;
  static constexpr double kSpellButtonRight = 26;
  static constexpr double kSpellButtonBottom = 140;
  static constexpr const char* kSpellButtonId = "tournament.spellBook";

  explicit TournamentViewController(engine::LobbyTable tournament);
  ~TournamentViewController() override;

  // The tournament as the window shows it now.
  const engine::LobbyTable& tournament() const { return tournament_; }
  int64_t tournamentId() const { return tournament_.tournamentID.value_or(tournament_.id); }
  bool isCleanedUp() const { return closed_; }
  bool isCounting() const { return isCounting_; }

  // Shown for a tournament with bounty spells; opens the spell book.
  std::shared_ptr<viewlayer::BounceButton> openSpellsButton = ui::View::make<viewlayer::BounceButton>();
  std::shared_ptr<TournamentTitleView> titleView = ui::View::make<TournamentTitleView>();
  std::shared_ptr<TournamentInfoView> infoView = ui::View::make<TournamentInfoView>();
  std::shared_ptr<TournamentPlayerAndPrizesView> playersPrizesView = ui::View::make<TournamentPlayerAndPrizesView>();
  std::shared_ptr<TournamentActiveTablesView> activeTablesView = ui::View::make<TournamentActiveTablesView>();
  std::shared_ptr<TournamentStructureView> structureView = ui::View::make<TournamentStructureView>();
  // Made with the pages; the same popup for every registration in this window.
  const std::shared_ptr<TourneyRegisterConfirmPopup>& registerPopup();
  // The password prompt on screen, if any.
  std::shared_ptr<viewlayer::PokerAlert> passwordPrompt() const { return passwordPrompt_.lock(); }
  // The spell book, its detail and the players' spell menus, made on first use; null when the
  // application offers none.
  const std::shared_ptr<TournamentSpellViews>& spellViews();

  // The tabs' titles and images, fixed at the first window of the process.
  static const std::vector<LobbySection>& tabs();

  void refreshInfo();
  void showPasswordPrompt();
  void closeWindow();
  void openSpellBook() { showSpellBook(); }
  void showSpellBook();
  // The spells of a player of the standings; nothing without standings or such a player.
  void showSpellMenu(int64_t playerId);
  // One tick of the countdown.
  void updateTimer();

  // ---- TableTitleViewDelegate ----
  void backTapped() override;
  void registerButtonTapped(const engine::LobbyTable& shown) override;

  // ---- BaseController ----
  void viewDidLoad() override;
  void setupView() override;
  void handleOrientationChange() override;
  void addListeners() override;

 private:
  void configurePages();
  void registerWithShare(engine::RegistrationPercentCost share);
  void showPasswordPopupNotification(const Notification& n);
  void updateInfoWithNotif(const Notification& n);
  void handleLeaveAndOpenTable(const Notification& n);
  void receivedBlindScheduleWithNotif(const Notification& n);
  void cleanupWithNotification(const Notification& n);
  void tournamentRowUpdated();
  void setupSpellButton();
  void storeInfoAndRefresh(const engine::TournamentInfo& info);

  engine::LobbyTable tournament_;
  std::shared_ptr<TourneyRegisterConfirmPopup> registerPopup_;
  engine::Timers timer_;
  engine::Throttler throttler_{kInfoThrottle};
  runloop::Cancellable promptDelay_;
  std::weak_ptr<viewlayer::PokerAlert> passwordPrompt_;
  std::shared_ptr<TournamentSpellViews> spellViews_;
  bool calledBlindSchedule = false;
  bool calledLeave = false;
  bool isCounting_ = false;
  bool closed_ = false;
};

}  // namespace app
