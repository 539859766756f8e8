#include "lobby/LobbyViewController.h"

#include <fmt/format.h>

#include "ui/platform/Design.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TableViewCell.h"

namespace app {

namespace {

// The strip stands over the list and the panes; the panes' width is the container's.
constexpr double kStripHeight = 110;

}  // namespace

LobbyViewController::LobbyViewController(std::shared_ptr<LobbyModel> model) : model_(std::move(model)) {}

void LobbyViewController::setupView() {
  auto& root = *containerView();
  root.setBackgroundColor(design::Colors::secondaryBackgroundColor());

  auto weak = weakSelf<LobbyViewController>();
  // The game sections the skin shows, opening on its selected one.
  const int section = visibleIndexOfSection(engine::toIndex(selected_));
  sectionsView_ = ui::View::make<QelLobbySectionsView>(
      true, visibleLobbySections(), section >= 0 ? section : engine::Skin::shared().selectedLobbySection);
  sectionsView_->setAccessibilityIdentifier("lobby.sectionTabs");
  sectionsView_->onTabSelected = [weak](int index) {
    auto self = weak.lock();
    if (!self) return;
    if (auto mode = engine::createFromIndex(lobbySectionIndex(index))) self->selectGameModel(*mode);
  };
  root.addSubview(sectionsView_);
  auto strip = sectionsView_;
  strip->makeConstraints([](layout::ConstraintMaker& make) {
    make.top.left.equalToSuperview().offset(12);
    make.right.equalToSuperview().offset(-12);
    make.height.equalTo(kStripHeight);
  });

  lobbyTableView_ = ui::View::make<LobbyTableView>(model_);
  lobbyTableView_->onUiEvent = [weak](const LobbyTableView::LobbyTableUiEvent& event) {
    if (auto self = weak.lock()) self->handleListEvent(event);
  };
  tableView_ = lobbyTableView_->tableView;
  root.addSubview(lobbyTableView_);
  // The selected row's showcases beside the list.
  segmentContainerView_ = ui::View::make<LobbySectionContainerView>();
  segmentContainerView_->setAccessibilityIdentifier("lobby.sections");
  root.addSubview(segmentContainerView_);
  segmentContainerView_->makeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalTo(strip->bottomAnchor()).offset(12);
    make.right.equalToSuperview().inset(12);
    make.width.equalTo(kSectionContainerWidth);
    make.bottom.equalToSuperview().inset(12);
  });
  lobbyTableView_->makeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalTo(strip->bottomAnchor()).offset(12);
    make.left.equalToSuperview().offset(12);
    make.bottom.equalToSuperview().inset(12);
    make.right.equalTo(segmentContainerView_->leftAnchor()).offset(-8);
  });

  // The cash-table pane in the container's preview; joining and opening open the shown row.
  previewRing_ = ui::View::make<LobbyPreviewTableView>();
  previewRing_->setAccessibilityIdentifier("lobby.preview.ring");
  previewRing_->onJoinPokerWithTableID = [weak](int64_t id) {
    if (auto self = weak.lock()) self->openShownRow(id);
  };
  previewRing_->onOpenPokerWithTableID = previewRing_->onJoinPokerWithTableID;
  segmentContainerView_->setContent(LobbySectionContainerView::Slot::previewRing,
                                    {previewRing_, [weak](const LobbyRow& row) {
                                       auto self = weak.lock();
                                       if (!self) return;
                                       self->previewRing_->table = row;
                                       self->previewRing_->updateButtons();
                                       self->previewRing_->reloadPreview();
                                     }});

  model_->reloadTableSubject.publisher()
      .sink([weak] {
        if (auto self = weak.lock()) self->reloadList();
      })
      .store(cancellables_);
  // Live seats and rows and the skin keep reaching the lobby while another screen covers it.
  for (auto name : {NotificationNames::liveLobbyRingSelectedUpdated, NotificationNames::skinSettingsReceived,
                    NotificationNames::liveLobbyRingUpdated})
    notificationsNeededWhenNotFocused().push_back(name);
  model_->updateSelectedTable = [weak](const LobbyRow& row) {
    if (auto self = weak.lock()) self->segmentContainerView_->setTable(row);
  };
  model_->onOpenActiveTable = [](const ActiveTableModel& table) { startSceneWith(table.tableID); };
  localize();
  // The first rows of the kind shown.
  selectGameModel(selected_);
}

void LobbyViewController::localize() { reloadList(); }

void LobbyViewController::viewWillAppear(bool animated) {
  BaseController::viewWillAppear(animated);
  model_->lobbyWillAppear();
  openPendingTournamentTable();
  model_->filterTables();
}

void LobbyViewController::selectGameModel(engine::LobbyGameModel gameModel) {
  selected_ = gameModel;
  engine::PokerFilters::shared().gameModel = gameModel;
  model_->requestLobbyTables();
  model_->currentGameModeSubject.send(gameModel);
  showSelectedSection();
}

void LobbyViewController::showSelectedSection() {
  if (!sectionsView_) return;
  sectionsView_->select(visibleIndexOfSection(engine::toIndex(selected_)));
}

void LobbyViewController::handleOrientationChange() {
  reloadList();
  view()->setNeedsLayout();
}

void LobbyViewController::reloadList() {
  if (!lobbyTableView_) return;
  lobbyTableView_->reloadData();
  const bool empty = model_->dataSourceToShow().empty();
  if (empty) lobbyTableView_->emptyView->updateForLobby();
  lobbyTableView_->emptyView->setHidden(!empty);
}

void LobbyViewController::handleListEvent(const LobbyTableView::LobbyTableUiEvent& event) {
  using Kind = LobbyTableView::LobbyTableUiEvent::Kind;
  switch (event.kind) {
    case Kind::onOpenTable:
      if (event.table) openLobbyTable(*event.table);
      break;
    case Kind::onOpenTournament:
      if (event.table) openTournament(*event.table);
      break;
    case Kind::iconTap:
    case Kind::openMixTable:
    case Kind::onSelectTable:
    case Kind::onAdAction:
      // The legend popup, the mixed-table information and the banners come with their panes.
      break;
  }
}

}  // namespace app
