#pragma once
// The lobby screen of the main window. Two layouts, chosen by the skin each time the screen is
// laid out:
// - desktop: the top banner, the icon strip of the game sections and the bar of variants,
//   filter and search over the list; on the right the profile panel, the selected row's
//   previews and the lobby chat; the status footer along the bottom and the floating casino
//   button over the list's bottom right (when the room has casinos);
// - tabbed: the banner carousel, a strip of titled section tabs, the variant and limit tabs
//   and the filter panel over the list; no profile, previews, footer or casino button.
// A one-second tick refreshes the tournaments' start times while the lobby is shown.

#include <memory>
#include <vector>

#include "ui/BaseController.h"
#include "lobby/BannerActionHandler.h"
#include "lobby/LegendPopup.h"
#include "lobby/LobbyChatView.h"
#include "lobby/LobbyDesktopSupplementaryView.h"
#include "lobby/LobbyModel.h"
#include "lobby/LobbyProfileView.h"
#include "lobby/LobbyStatusFooterView.h"
#include "lobby/LobbyTabbedViews.h"
#include "lobby/LobbyPreviewTableView.h"
#include "lobby/LobbyPreviewTournamentView.h"
#include "lobby/LobbySectionContainerView.h"
#include "lobby/LobbySections.h"
#include "lobby/LobbyTableView.h"
#include "platform/engine/Timers.h"
#include "ui/QelLobbySectionsView.h"
#include "ui/RemoteImageView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"

namespace app {

class LobbyViewController : public BaseController {
 public:
  explicit LobbyViewController(std::shared_ptr<LobbyModel> model);

  const std::shared_ptr<LobbyModel>& model() const { return model_; }

  void selectGameModel(engine::LobbyGameModel gameModel);
  engine::LobbyGameModel selectedGameModel() const { return selected_; }

  // ---- BaseController ----
  void setupView() override;
  void localize() override;
  void handleOrientationChange() override;
  void addListeners() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;

  // The layout the skin asks for now: tabbed or desktop.
  static bool useTabbedVersion();

  // ---- Engine notifications (added while the lobby is visible; three stay while covered) ----
  bool observesOnlyWhenVisible() const override { return true; }
  void refreshTables();
  void refreshActiveTables();
  void reloadDataWithFilterSettings(const Notification& notification);
  void goToTournament(const Notification& notification);
  void openTable(const Notification& notification);
  void openTournamentInfo(const Notification& notification);
  void liveLobbyTournamendUpdate(const Notification& notification);
  void updateLiveLobbyRing(const Notification& notification);
  void updateLiveLobbyRingSelected(const Notification& notification);
  void loadPopupTournament(const Notification& notification);
  void reloadLobbyView() {}
  void recievedSkinSettings();

  // ---- Opening tables and tournaments ----
  // Focuses the table's window when the user has the table; otherwise follows its live seats,
  // registers the table with the engine and asks for its window.
  void openLobbyTable(const engine::LobbyTable& row);
  // The shown row with this id (the previews' join and open).
  void openShownRow(int64_t tableId);
  void openTournament(const engine::LobbyTable& row);
  void openTournamentOfShownRow(int64_t id);
  // A tournament whose table was to open when the lobby came back ("opening_tournament_id").
  void openPendingTournamentTable();

  // Filled by the composition root: the tournament window's opener and the bottom toast.
  static std::function<void(const engine::LobbyTable&)>& tournamentOpener();
  static std::function<void(const std::string& message, double hideAfter)>& toastPresenter();
  // The shell's logout confirmation (the profile panel's logout button).
  static std::function<void()>& logoutPresenter();
  // The casino screen (the casino button).
  static std::function<void()>& casinoPresenter();
  // Before the first table of a started tournament or merged tables is opened.
  static constexpr double kOpenDelay = 0.5;

  // ---- the list, the section tabs and the cash-table pane ----
  const std::shared_ptr<LobbyTableView>& lobbyTableView() const { return lobbyTableView_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  const std::shared_ptr<QelLobbySectionsView>& sectionsView() const { return sectionsView_; }
  const std::shared_ptr<LobbyPreviewTableView>& previewRing() const { return previewRing_; }
  const std::shared_ptr<LobbyPreviewTournamentView>& previewTournament() const { return previewTournament_; }
  void handleListEvent(const LobbyTableView::LobbyTableUiEvent& event);
  // Explains a row's marks; made on first use, over the lobby.
  const std::shared_ptr<LegendPopup>& legendPopup();
  void handleIconTap(const LobbyTableView::IconTapEvent& tap);
  // The alerts behind a row's icons: a jackpot's amount and name (nothing for a jackpot the
  // session does not know), and a call-time table's threshold and duration.
  void showJackpotInfo(int64_t jackpotId);
  void showCallTimeInfo(double threshold, double durationMinutes);
  // "Threshold: >+50.0%\nDuration: 30m"
  static std::string callTimeInfoText(double threshold, double durationMinutes);
  // Carries out the carousel's and the ad rows' banners; made on first use.
  const BannerActionHandler& bannerActionHandler();
  const std::shared_ptr<LobbySectionContainerView>& segmentContainerView() const { return segmentContainerView_; }
  static constexpr double kSectionContainerWidth = LobbyProfileView::kWidth;

  // ---- the regions ----
  const std::shared_ptr<RemoteImageView>& topBannerImageView() const { return topBannerImageView_; }
  const std::shared_ptr<LobbyDesktopSupplementaryView>& desktopSupplementaryView() const { return desktopBar_; }
  const std::shared_ptr<LobbyProfileView>& profileView() const { return profileView_; }
  const std::shared_ptr<LobbyChatView>& chatView() const { return chatView_; }
  const std::shared_ptr<LobbyStatusFooterView>& footer() const { return footer_; }
  // Made once, when the room has casinos and the layout is the desktop one.
  const std::shared_ptr<ZarvoButton>& casinoButton() const { return casinoButton_; }
  const std::shared_ptr<InfiniteCarouselView>& bannerView() const { return bannerView_; }
  const std::shared_ptr<HorizontalCellStackView>& cellStackView() const { return cellStackView_; }
  const std::shared_ptr<TabbedGameFiltersView>& tabbedFiltersView() const { return tabbedFiltersView_; }
  const std::shared_ptr<LobbyFilterDetailView>& filterDetailView() const { return filterDetailView_; }
  const std::shared_ptr<LobbyFilterViewModel>& filterDetailViewModel() const { return filterDetailViewModel_; }
  // The strip that picks the game section in the layout in force.
  GameTypeView* gameNavigationView() const;
  bool isChatViewOpened() const { return isChatViewOpened_; }
  engine::Timers& timers() { return timers_; }

  static constexpr double kTopBannerHeight = 150;
  static constexpr double kStripHeight = 80;
  static constexpr double kTabbedBannerHeight = 160;
  static constexpr double kTabbedStripHeight = 40;
  static constexpr double kCasinoButtonSize = 54;
  static constexpr double kTabbedChatOpenHeight = 220;
  static constexpr double kTickInterval = 1.0;
  // Frames of the casino button's animation (skin 149 has fewer).
  static int casinoFrameCount();

  void setupCasinoButton();
  void tick();

 private:
  void reloadList();
  void showSelectedSection();
  void showGameMode(engine::LobbyGameModel mode);
  void bindings();
  void chatLayout();
  void regionLayout();
  void desktopLayout();
  void tabbedLayout();
  void handleTabbedFilterEvent(const TabbedGameFiltersView::Event& event);
  void handleFilterDetailEvent(const LobbyFilterViewModel::Event& event);

  std::shared_ptr<LobbyModel> model_;
  engine::LobbyGameModel selected_ = engine::LobbyGameModel::ring;
  std::vector<runloop::AnyCancellable> cancellables_;
  std::shared_ptr<QelLobbySectionsView> sectionsView_;
  std::shared_ptr<LobbyTableView> lobbyTableView_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<LobbyPreviewTableView> previewRing_;
  std::shared_ptr<LobbyPreviewTournamentView> previewTournament_;
  std::shared_ptr<LobbySectionContainerView> segmentContainerView_;
  engine::Timers timers_;
  std::shared_ptr<RemoteImageView> topBannerImageView_;
  std::shared_ptr<LobbyDesktopSupplementaryView> desktopBar_;
  std::shared_ptr<LobbyProfileView> profileView_;
  std::shared_ptr<LobbyChatView> chatView_;
  std::shared_ptr<LobbyStatusFooterView> footer_;
  std::shared_ptr<ZarvoButton> casinoButton_;
  std::shared_ptr<InfiniteCarouselView> bannerView_;
  std::shared_ptr<HorizontalCellStackView> cellStackView_;
  std::shared_ptr<TabbedGameFiltersView> tabbedFiltersView_;
  std::shared_ptr<LobbyFilterViewModel> filterDetailViewModel_;
  std::shared_ptr<LobbyFilterDetailView> filterDetailView_;
  runloop::AnyCancellable filterDetailEvents_;
  std::optional<BannerActionHandler> bannerActionHandler_;
  std::shared_ptr<LegendPopup> legendPopup_;
  bool isChatViewOpened_ = false;
  bool firstTime_ = true;
  // The layout the regions were last placed for.
  std::optional<bool> laidOutTabbed_;
};

}  // namespace app
