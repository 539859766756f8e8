#pragma once
// The lobby screen: a strip of the game kinds over the list of the lobby's rows of the chosen
// kind and variant, with a placeholder when there are none. (The lobby's own subsystem adds the
// banners, the profile view and the filters.)

#include <memory>
#include <vector>

#include "ui/BaseController.h"
#include "lobby/LobbyModel.h"
#include "lobby/LobbyPreviewTableView.h"
#include "lobby/LobbySectionContainerView.h"
#include "lobby/LobbySections.h"
#include "lobby/LobbyTableView.h"
#include "ui/QelLobbySectionsView.h"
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
  // Before the first table of a started tournament or merged tables is opened.
  static constexpr double kOpenDelay = 0.5;

  // ---- the list, the section tabs and the cash-table pane ----
  const std::shared_ptr<LobbyTableView>& lobbyTableView() const { return lobbyTableView_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  const std::shared_ptr<QelLobbySectionsView>& sectionsView() const { return sectionsView_; }
  const std::shared_ptr<LobbyPreviewTableView>& previewRing() const { return previewRing_; }
  void handleListEvent(const LobbyTableView::LobbyTableUiEvent& event);
  const std::shared_ptr<LobbySectionContainerView>& segmentContainerView() const { return segmentContainerView_; }
  static constexpr double kSectionContainerWidth = 330;

 private:
  void reloadList();
  void showSelectedSection();

  std::shared_ptr<LobbyModel> model_;
  engine::LobbyGameModel selected_ = engine::LobbyGameModel::ring;
  std::vector<runloop::AnyCancellable> cancellables_;
  std::shared_ptr<QelLobbySectionsView> sectionsView_;
  std::shared_ptr<LobbyTableView> lobbyTableView_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<LobbyPreviewTableView> previewRing_;
  std::shared_ptr<LobbySectionContainerView> segmentContainerView_;
};

}  // namespace app
