/*
 * Builds the lobby screen, arranges it as a desktop or a tabbed layout, and passes events between
 * its views and the lobby model. setupView creates the views of both layouts once; later layout
 * passes only hide, show and constrain them. User actions go to the model or the shared
 * PokerFilters, and the model answers through the subjects and callbacks connected in bindings,
 * which reload the list, move the section highlight or fill the preview. The chosen game kind is
 * held in selected_ and in PokerFilters, and selectGameModel sets both before it asks for rows.
 * Callbacks that need the controller hold it weakly, since it owns the objects that store them.
 */
#include "lobby/LobbyViewController.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "platform/engine/Localisation.h"
#include "platform/engine/Notification.h"
#include "platform/engine/PokerFilters.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Skin.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TableViewCell.h"
#include "ui/AnimatedImage.h"
#include "ui/JackpotBannerView.h"
#include "ui/Presenters.h"
#include "ui/SkinBackgroundGradient.h"
#include "ui/platform/Design.h"

namespace app {

namespace {

// Without a setting the chat counts as switched off.
bool lobbyChatEnabled() {
  const auto& setting = engine::SessionManager::shared().setting();
  return setting && setting->lobbyChatEnabled;
}

// The section list as the tabbed strip's (title, image name) items.
std::vector<std::pair<std::string, std::string>> sectionCells() {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& section : visibleLobbySections()) out.emplace_back(section.title, section.image);
  return out;
}

// Keeps order and duplicates, and an empty list stays empty. The numbers are cast without a check,
// so callers must pass values of the target enum.
template <class Level>
std::vector<Level> levelsOf(const std::vector<int>& numbers) {
  std::vector<Level> out;
  for (int n : numbers) out.push_back(static_cast<Level>(n));
  return out;
}

}  // namespace

LobbyViewController::LobbyViewController(std::shared_ptr<LobbyModel> model) : model_(std::move(model)) {}

bool LobbyViewController::useTabbedVersion() { return engine::Skin::shared().useTabbedLayout; }

// The number of casino_frame_ pictures that setupCasinoButton asks makeAnimatedImage for.
int LobbyViewController::casinoFrameCount() { return engine::Skin::shared().skinID == 149 ? 24 : 30; }

// Returns a reference to one function shared by all controllers, so assigning to the result sets
// the handler. It starts empty, and the logout button then does nothing.
std::function<void()>& LobbyViewController::logoutPresenter() {
  static std::function<void()> presenter;
  return presenter;
}

// Works like logoutPresenter but starts with a working default. Assigning an empty function turns
// the casino button's action off.
std::function<void()>& LobbyViewController::casinoPresenter() {
  static std::function<void()> presenter = [] { presentCasinoController(); };
  return presenter;
}

// Both strips exist after setupView, whichever layout is in use, and this picks the one on show.
// The pointer is owned by the controller and is null before setupView.
GameTypeView* LobbyViewController::gameNavigationView() const {
  if (useTabbedVersion()) return cellStackView_.get();
  return sectionsView_.get();
}

// Creates everything in dependency order: the list before the parts that measure against it, the
// chat before the panels inserted below it, and layout and the first request for rows last, when
// each view they touch exists.
void LobbyViewController::setupView() {
  auto& root = *containerView();
  auto weak = weakSelf<LobbyViewController>();
  const bool tabbed = useTabbedVersion();

  // Connected before the views exist, which is why the handlers in bindings and reloadList test
  // the view pointers.
  bindings();
  // Live seats and rows and the skin keep reaching the lobby while another screen covers it.
  for (auto name : {NotificationNames::liveLobbyRingSelectedUpdated, NotificationNames::skinSettingsReceived,
                    NotificationNames::liveLobbyRingUpdated})
    notificationsNeededWhenNotFocused().push_back(name);
  if (engine::Skin::shared().useBackgroundGradient)
    applySkinBackgroundGradient(root);
  else
    root.setBackgroundColor(design::Colors::secondaryBackgroundColor());

  // The list.
  lobbyTableView_ = ui::View::make<LobbyTableView>(model_);
  lobbyTableView_->onUiEvent = [weak](const LobbyTableView::LobbyTableUiEvent& event) {
    if (auto self = weak.lock()) self->handleListEvent(event);
  };
  tableView_ = lobbyTableView_->tableView;
  root.addSubview(lobbyTableView_);

  timers_.addRepeating(kTickInterval, 0, weak, [weak] {
    if (auto self = weak.lock()) self->tick();
  });

  // The footer (none to see in the tabbed layout), the section strip and the banner carousel.
  footer_ = ui::View::make<LobbyStatusFooterView>();
  footer_->setHidden(tabbed);
  root.addSubview(footer_);
  // The strips count visible sections only, so the kind's own index is first turned into a
  // position among them. A negative result means that its section is hidden, and the skin's start
  // section is used.
  const int section = visibleIndexOfSection(engine::toIndex(selected_));
  const int startIndex = section >= 0 ? section : engine::Skin::shared().selectedLobbySection;
  sectionsView_ = ui::View::make<QelLobbySectionsView>(true, visibleLobbySections(), startIndex);
  sectionsView_->setAccessibilityIdentifier("lobby.sectionTabs");
  cellStackView_ = ui::View::make<HorizontalCellStackView>(sectionCells(), startIndex);
  cellStackView_->setBackgroundColor(design::Colors::secondaryBackgroundColor());
  // Both strips get the same handler, so a choice has the same effect in either layout.
  for (GameTypeView* strip :
       {static_cast<GameTypeView*>(sectionsView_.get()), static_cast<GameTypeView*>(cellStackView_.get())})
    strip->onSelect = [weak](int index) {
      auto self = weak.lock();
      if (!self) return;
      // Turns the position in the strip back into the section's own index, the reverse of
      // visibleIndexOfSection. An index that stands for no game kind is ignored.
      if (auto mode = engine::createFromIndex(lobbySectionIndex(index))) self->selectGameModel(*mode);
    };
  root.addSubview(sectionsView_);
  root.addSubview(cellStackView_);
  bannerView_ = ui::View::make<InfiniteCarouselView>(model_->lobbyBanners());
  bannerView_->onAction = [weak](const engine::Banner& banner) {
    if (auto self = weak.lock()) self->bannerActionHandler().handle(banner);
  };
  root.addSubview(bannerView_);
  tabbedFiltersView_ = ui::View::make<TabbedGameFiltersView>();
  tabbedFiltersView_->onEvent = [weak](const TabbedGameFiltersView::Event& event) {
    if (auto self = weak.lock()) self->handleTabbedFilterEvent(event);
  };
  // The controller and the detail view share this object. Choices come out through events, while
  // the controller writes isExpanded and isNotFirstGameMode into it and then sends changed.
  filterDetailViewModel_ = std::make_shared<LobbyFilterViewModel>();
  filterDetailEvents_ = filterDetailViewModel_->events.sink([weak](const LobbyFilterViewModel::Event& event) {
    if (auto self = weak.lock()) self->handleFilterDetailEvent(event);
  });
  filterDetailView_ = ui::View::make<LobbyFilterDetailView>(filterDetailViewModel_);
  root.addSubview(tabbedFiltersView_);
  root.addSubview(filterDetailView_);

  setupCasinoButton();

  chatView_ = ui::View::make<LobbyChatView>();
  chatView_->bind(model_->chat);
  chatView_->onChatStateChanged = [weak](bool opened) {
    auto self = weak.lock();
    if (!self) return;
    // Stored first, because chatLayout reads it to choose the constraints. The layout pass inside
    // the animation is what makes the views glide to their new places.
    self->isChatViewOpened_ = opened;
    self->chatLayout();
    animateChanges([self] { self->containerView()->layoutIfNeeded(); });
  };
  root.addSubview(chatView_);

  // The top banner: the lobby's banner when the room places one, else the skin's picture.
  topBannerImageView_ = ui::View::make<RemoteImageView>();
  topBannerImageView_->setAccessibilityIdentifier("lobby.topBanner");
  topBannerImageView_->setClipsToBounds(true);
  topBannerImageView_->setCornerRadius(10);
  root.addSubview(topBannerImageView_);
  topBannerImageView_->imageView->setContentMode(ui::ContentMode::scaleAspectFill);
  topBannerImageView_->imageView->makeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview(); });
  // The bundled picture is set first, so there is something to see while the room's banner loads
  // or when there is none. Only the first banner is considered, and only if it has an image
  // address.
  topBannerImageView_->imageView->setImage(ui::Image::named("lobby_banner"));
  if (auto banners = model_->lobbyBanners(); !banners.empty() && !banners.front().imageUrl.empty())
    topBannerImageView_->load(banners.front().imageUrl);
  desktopBar_ = ui::View::make<LobbyDesktopSupplementaryView>();
  desktopBar_->onEvent = [weak](const LobbyDesktopSupplementaryView::Event& event) {
    auto self = weak.lock();
    if (!self) return;
    if (event.kind == LobbyDesktopSupplementaryView::Event::Kind::onFilterTapped) {
      if (self->model_->onViewActions) self->model_->onViewActions(LobbyModel::UIViewAction::openFilters);
    } else {
      // Any event other than the filter tap is taken as a choice of variant.
      self->model_->selectVariant(event.variant);
    }
  };
  root.addSubview(desktopBar_);

  // The profile panel under the chat, the previews under the profile panel.
  profileView_ = ui::View::make<LobbyProfileView>();
  // The open desktop chat reaches up to the top of the profile panel, so it has to be drawn over
  // both the panel and the previews.
  root.insertSubviewBelow(profileView_, chatView_.get());
  profileView_->logoutButton->addAction(ui::ControlEvent::touchUpInside, [](ui::Control&) {
    if (auto& logout = logoutPresenter()) logout();
  });
  profileView_->rankButton->addAction(ui::ControlEvent::touchUpInside, [](ui::Control&) {});
  segmentContainerView_ = ui::View::make<LobbySectionContainerView>();
  segmentContainerView_->setAccessibilityIdentifier("lobby.sections");
  root.insertSubviewBelow(segmentContainerView_, profileView_.get());
  previewRing_ = ui::View::make<LobbyPreviewTableView>();
  previewRing_->setAccessibilityIdentifier("lobby.preview.ring");
  previewRing_->onJoinPokerWithTableID = [weak](int64_t id) {
    if (auto self = weak.lock()) self->openShownRow(id);
  };
  // Joining and opening share one handler: both open the row on show by its table id.
  previewRing_->onOpenPokerWithTableID = previewRing_->onJoinPokerWithTableID;
  segmentContainerView_->setContent(LobbySectionContainerView::Slot::previewRing,
                                    {previewRing_, [weak](const LobbyRow& row) {
                                       auto self = weak.lock();
                                       if (!self) return;
                                       // The row is stored first, so that the two refresh calls
                                       // work on the new table and not on the one shown before.
                                       self->previewRing_->table = row;
                                       self->previewRing_->updateButtons();
                                       self->previewRing_->reloadPreview();
                                     }});
  previewTournament_ = ui::View::make<LobbyPreviewTournamentView>();
  previewTournament_->setAccessibilityIdentifier("lobby.preview.tournament");
  previewTournament_->onOpenTable = [weak](int64_t id) {
    if (auto self = weak.lock()) self->openTournamentOfShownRow(id);
  };
  segmentContainerView_->setContent(LobbySectionContainerView::Slot::previewTournament,
                                    {previewTournament_, [weak](const LobbyRow& row) {
                                       auto self = weak.lock();
                                       if (!self) return;
                                       self->previewTournament_->tourney = row;
                                       self->previewTournament_->updateView();
                                     }});

  // The layout passes use nearly all the views made above, so this call has to come after them.
  handleOrientationChange();
  localize();
  // The first rows of the kind shown.
  selectGameModel(selected_);
}

// Connects the model's output to the screen. The subjects ask for a reload of one row or of the
// whole list, or announce a new game kind; the plain callbacks deliver the selected row, a table
// to open and the chosen variant. Each handler that needs the controller locks a weak reference
// first, because the model is shared and may outlive it.
void LobbyViewController::bindings() {
  auto weak = weakSelf<LobbyViewController>();
  model_->currentGameModeSubject.publisher()
      .sink([weak](engine::LobbyGameModel mode) {
        if (auto self = weak.lock()) self->showGameMode(mode);
      })
      .store(cancellables_);
  model_->reloadCellSubject.publisher()
      .sink([weak](int index) {
        // The model sends a plain row index, and all rows are in section 0.
        if (auto self = weak.lock())
          if (self->lobbyTableView_) self->lobbyTableView_->reloadCell({0, index});
      })
      .store(cancellables_);
  model_->reloadTableSubject.publisher()
      .sink([weak] {
        if (auto self = weak.lock()) self->reloadList();
      })
      .store(cancellables_);
  model_->updateSelectedTable = [weak](const LobbyRow& row) {
    if (auto self = weak.lock())
      if (self->segmentContainerView_) self->segmentContainerView_->setTable(row);
  };
  model_->onOpenActiveTable = [](const ActiveTableModel& table) { startSceneWith(table.tableID); };
  model_->onViewUpdate = [weak](const LobbyModel::ViewUpdate& update) {
    auto self = weak.lock();
    if (!self || update.kind != LobbyModel::ViewUpdate::Kind::updateVariantSelection) return;
    // The variant may have been chosen in the bar, in the tabs or elsewhere, so both controls are
    // set from the model's answer and stay in step.
    if (self->desktopBar_) self->desktopBar_->showVariant(update.variant);
    if (!self->tabbedFiltersView_) return;
    switch (update.variant) {
      case engine::Variant2::allGames:
        self->tabbedFiltersView_->selectTab(static_cast<int>(TabbedGameFiltersView::Tab::all));
        break;
      case engine::Variant2::holdem:
        self->tabbedFiltersView_->selectTab(static_cast<int>(TabbedGameFiltersView::Tab::holdem));
        break;
      case engine::Variant2::omahaGames:
        self->tabbedFiltersView_->selectTab(static_cast<int>(TabbedGameFiltersView::Tab::omaha));
        break;
      default:
        break;  // the tabs offer no other variant
    }
  };
}

// Can be called again at any time: it does nothing once the button exists, in the tabbed layout,
// or while the session lists no casinos. A later call can therefore add the button when casinos
// have arrived.
void LobbyViewController::setupCasinoButton() {
  if (casinoButton_ || useTabbedVersion() || engine::SessionManager::shared().casinos().empty()) return;
  auto& root = *containerView();
  casinoButton_ = ui::View::make<ZarvoButton>();
  casinoButton_->setAccessibilityIdentifier("lobby.casino");
  casinoButton_->setImage(makeAnimatedImage("casino_frame_", casinoFrameCount()), ui::ControlState::normal);
  // Negative insets let the picture stand out 8 on every side, so it is drawn 16 wider and 16
  // higher than the button.
  casinoButton_->setImageEdgeInsets({-8, -8, -8, -8});
  casinoButton_->addAction(ui::ControlEvent::touchUpInside, [](ui::Control&) {
    if (auto& casino = casinoPresenter()) casino();
  });
  root.addSubview(casinoButton_);
  // During setupView no layout has run yet, and the handleOrientationChange call near its end
  // places the button. A button added later needs its constraints from here.
  if (laidOutTabbed_) regionLayout();
}

void LobbyViewController::localize() { reloadList(); }

// The model is told first that the lobby is coming into view, then a waiting tournament table is
// opened, and then filtering publishes a reload of the list. The footer and the profile are
// refreshed because their content may have changed while another screen was on top.
void LobbyViewController::viewWillAppear(bool animated) {
  BaseController::viewWillAppear(animated);
  model_->lobbyWillAppear();
  openPendingTournamentTable();
  model_->filterTables();
  if (footer_) footer_->updateText();
  if (profileView_) profileView_->refresh();
}

void LobbyViewController::viewDidLayoutSubviews() {
  BaseController::viewDidLayoutSubviews();
  if (!firstTime_) return;
  // Cleared before the layout below, since layoutIfNeeded can bring control back into this method,
  // which would otherwise start over. The first pass is repeated because setupView arranged the
  // views before the screen had its real size.
  firstTime_ = false;
  handleOrientationChange();
  containerView()->layoutIfNeeded();
}

// The one way to change the game kind from this screen. The shared filters are set before the
// request and the announcement, because the list reads its kind from them while it fills rows. The
// announcement comes back through showGameMode, which only updates the display and does not call
// this method, so there is no loop.
void LobbyViewController::selectGameModel(engine::LobbyGameModel gameModel) {
  selected_ = gameModel;
  engine::PokerFilters::shared().gameModel = gameModel;
  model_->requestLobbyTables();
  model_->currentGameModeSubject.send(gameModel);
  showSelectedSection();
}

// Follows a kind announced on the subject, whoever sent it, without requesting rows.
void LobbyViewController::showGameMode(engine::LobbyGameModel mode) {
  selected_ = mode;
  showSelectedSection();
  if (filterDetailViewModel_ && filterDetailView_ && filterDetailView_->superview()) {
    // True for every kind but ring. It is set before changed is sent, so that listeners find the
    // new value.
    filterDetailViewModel_->isNotFirstGameMode = mode != engine::LobbyGameModel::ring;
    filterDetailViewModel_->changed.send();
  }
}

void LobbyViewController::showSelectedSection() {
  const int index = visibleIndexOfSection(engine::toIndex(selected_));
  if (sectionsView_) sectionsView_->select(index);
  if (cellStackView_) cellStackView_->select(index);
}

// Brings the whole screen in line with the current layout kind. The loop handles the four views
// that belong to the desktop layout alone; the strips, footer, carousel, filters and casino button
// are shown or hidden by the two layout methods.
void LobbyViewController::handleOrientationChange() {
  reloadList();
  const bool tabbed = useTabbedVersion();
  for (ui::View* v : {static_cast<ui::View*>(topBannerImageView_.get()), static_cast<ui::View*>(profileView_.get()),
                      static_cast<ui::View*>(segmentContainerView_.get()), static_cast<ui::View*>(desktopBar_.get())})
    if (v) v->setHidden(tabbed);
  chatLayout();
  regionLayout();
  containerView()->setNeedsLayout();
}

// Gives the chat one of three placements: hidden, across the tabbed screen, or in the desktop's
// right column. Each remakes the constraints from nothing, so none left from another placement can
// conflict. It must run again whenever isChatViewOpened_ or the layout kind changes.
void LobbyViewController::chatLayout() {
  if (!chatView_ || !lobbyTableView_ || !profileView_) return;
  auto& safe = containerView()->safeAreaLayoutGuide();
  if (!lobbyChatEnabled()) {
    chatView_->setHidden(true);
    // Even hidden, the chat keeps a complete set of constraints, and these no longer depend on the
    // list or the profile panel.
    chatView_->remakeConstraints([](layout::ConstraintMaker& make) {
      make.size.equalToSuperview();
      make.center.equalToSuperview();
    });
    return;
  }
  chatView_->setHidden(false);
  // The tabbed strip is only its header while closed; the desktop column keeps its field.
  chatView_->setBodyShownWhenClosed(!useTabbedVersion());
  if (useTabbedVersion() && bannerView_) {
    // Across the width under the carousel, the section strip under it: its header while closed.
    chatView_->remakeConstraints([&](layout::ConstraintMaker& make) {
      make.top.equalTo(bannerView_->bottomAnchor());
      make.left.equalTo(safe.leftAnchor()).offset(8);
      make.right.equalTo(safe.rightAnchor()).offset(-8);
      make.height.equalTo(isChatViewOpened_ ? kTabbedChatOpenHeight : LobbyChatView::kHeaderHeight);
    });
    return;
  }
  chatView_->remakeConstraints([&](layout::ConstraintMaker& make) {
    // Closed, the chat fills the lower half of the right column: with a list from 200 to 800 it
    // runs from 504 to 800, and the previews end at 496. Open, it starts at the top of the profile
    // panel and covers the previews too.
    if (isChatViewOpened_)
      make.top.equalTo(profileView_->topAnchor());
    else
      make.top.equalTo(lobbyTableView_->centerYAnchor()).offset(4);
    make.bottom.equalTo(lobbyTableView_->bottomAnchor());
    make.left.equalTo(lobbyTableView_->rightAnchor()).offset(8);
    make.right.equalTo(safe.rightAnchor()).offset(-8);
  });
}

void LobbyViewController::regionLayout() {
  const bool tabbed = useTabbedVersion();
  // Notes that a layout has run and of which kind; setupCasinoButton reads it to decide whether a
  // late button needs a new pass.
  laidOutTabbed_ = tabbed;
  if (tabbed)
    tabbedLayout();
  else
    desktopLayout();
}

// Stacks banner, section strip, filter bar, list and footer from top to bottom. Widths are settled
// from the right: the profile panel has a fixed width and stands 12 from the edge, the list ends 8
// to its left, and the banner, strip and bar take their right edge from the list.
void LobbyViewController::desktopLayout() {
  if (!lobbyTableView_ || !topBannerImageView_) return;
  auto& root = *containerView();
  auto& safe = root.safeAreaLayoutGuide();
  for (ui::View* v :
       {static_cast<ui::View*>(bannerView_.get()), static_cast<ui::View*>(cellStackView_.get()),
        static_cast<ui::View*>(tabbedFiltersView_.get()), static_cast<ui::View*>(filterDetailView_.get())})
    v->setHidden(true);
  sectionsView_->setHidden(false);
  footer_->setHidden(false);
  topBannerImageView_->remakeConstraints([&](layout::ConstraintMaker& make) {
    make.top.left.equalToSuperview().offset(8);
    make.right.equalTo(lobbyTableView_->rightAnchor());
    make.height.equalTo(kTopBannerHeight);
  });
  sectionsView_->remakeConstraints([&](layout::ConstraintMaker& make) {
    make.left.equalToSuperview().offset(8);
    make.right.equalTo(lobbyTableView_->rightAnchor());
    make.top.equalTo(topBannerImageView_->bottomAnchor()).offset(4);
    make.height.equalTo(kStripHeight);
  });
  desktopBar_->remakeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalTo(sectionsView_->bottomAnchor()).offset(4);
    make.left.right.equalTo(lobbyTableView_);
    make.height.equalTo(LobbyDesktopSupplementaryView::kHeight);
  });
  lobbyTableView_->remakeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalTo(desktopBar_->bottomAnchor()).offset(4);
    make.left.equalTo(safe.leftAnchor()).offset(8);
    make.right.equalTo(profileView_->leftAnchor()).offset(-8);
    make.bottom.equalTo(footer_->topAnchor()).offset(-2);
  });
  profileView_->remakeConstraints([&](layout::ConstraintMaker& make) {
    make.width.equalTo(LobbyProfileView::kWidth);
    make.height.equalTo(LobbyProfileView::kHeight);
    make.top.equalTo(topBannerImageView_->topAnchor());
    make.right.equalToSuperview().offset(-12);
  });
  segmentContainerView_->remakeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalTo(profileView_->bottomAnchor()).offset(12);
    make.left.right.equalTo(profileView_);
    // The counterpart of the closed chat's top, which is 4 below the same centre line, so 8 stay
    // free between the two.
    make.bottom.equalTo(lobbyTableView_->centerYAnchor()).offset(-4);
  });
  footer_->remakeConstraints([&](layout::ConstraintMaker& make) {
    make.left.equalTo(safe.leftAnchor());
    make.right.equalTo(safe.rightAnchor());
    make.height.equalTo(LobbyStatusFooterView::kHeight);
    make.bottom.equalToSuperview();
  });
  // The button is missing when the session had no casinos or the screen was set up in the tabbed
  // layout.
  if (casinoButton_) {
    casinoButton_->setHidden(false);
    casinoButton_->remakeConstraints([&](layout::ConstraintMaker& make) {
      make.width.height.equalTo(kCasinoButtonSize);
      make.bottom.equalTo(footer_->topAnchor()).offset(-20);
      make.right.equalTo(lobbyTableView_->rightAnchor()).offset(-20);
    });
  }
}

// Stacks carousel, chat if enabled, section strip, filters, filter details and list, each hanging
// from the bottom of the one above. Opening the chat or the details therefore pushes everything
// below it down and shortens the list, whose bottom edge is fixed.
void LobbyViewController::tabbedLayout() {
  if (!lobbyTableView_ || !bannerView_) return;
  auto& root = *containerView();
  auto& safe = root.safeAreaLayoutGuide();
  sectionsView_->setHidden(true);
  footer_->setHidden(true);
  if (casinoButton_) casinoButton_->setHidden(true);
  for (ui::View* v : {static_cast<ui::View*>(bannerView_.get()), static_cast<ui::View*>(cellStackView_.get()),
                      static_cast<ui::View*>(tabbedFiltersView_.get())})
    v->setHidden(false);
  filterDetailView_->update();
  bannerView_->remakeConstraints([](layout::ConstraintMaker& make) {
    make.top.left.right.equalToSuperview();
    make.height.equalTo(kTabbedBannerHeight);
  });
  const bool chatOn = lobbyChatEnabled();
  cellStackView_->remakeConstraints([&](layout::ConstraintMaker& make) {
    make.left.equalToSuperview();
    make.width.equalToSuperview();
    // A disabled chat is hidden but as large as the whole screen, so a strip tied to its bottom
    // would land at the lower edge. It hangs from the carousel in that case.
    if (chatOn)
      make.top.equalTo(chatView_->bottomAnchor());
    else
      make.top.equalTo(bannerView_->bottomAnchor());
    make.height.equalTo(kTabbedStripHeight);
  });
  tabbedFiltersView_->remakeConstraints([&](layout::ConstraintMaker& make) {
    make.left.right.equalToSuperview();
    make.top.equalTo(cellStackView_->bottomAnchor());
    make.height.equalTo(2 * TabbedGameFiltersView::kRowHeight);
  });
  // Updated and not remade, and with no height named here: constraints that the view already has
  // for its height have to survive this pass.
  filterDetailView_->updateConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalTo(tabbedFiltersView_->bottomAnchor());
    make.left.equalTo(tabbedFiltersView_->leftAnchor()).offset(12);
    make.right.equalTo(tabbedFiltersView_->rightAnchor()).offset(-12);
  });
  lobbyTableView_->remakeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalTo(filterDetailView_->bottomAnchor()).offset(4);
    make.left.equalTo(safe.leftAnchor()).offset(8);
    make.right.equalTo(safe.rightAnchor()).offset(-8);
    make.bottom.equalTo(footer_->topAnchor());
  });
  footer_->remakeConstraints([&](layout::ConstraintMaker& make) {
    make.left.equalTo(safe.leftAnchor());
    make.right.equalTo(safe.rightAnchor());
    // The footer stays in the layout with no height, because the list's bottom edge is tied to its
    // top.
    make.height.equalTo(0);
    make.bottom.equalToSuperview();
  });
}

// Variant and limit go to the model, which narrows the list. The limit is a plain field, so
// filterTables has to be called after it is set, while selectVariant is left to do its own work.
void LobbyViewController::handleTabbedFilterEvent(const TabbedGameFiltersView::Event& event) {
  using Kind = TabbedGameFiltersView::Event::Kind;
  switch (event.kind) {
    case Kind::tappedVariant:
      model_->selectVariant(event.variant);
      break;
    case Kind::tappedLimitFilter:
      model_->selectedLimitType = event.limit;
      model_->filterTables();
      break;
    case Kind::filterTapped:
      // The tabbed layout unfolds the details in place, and the immediate layout pass moves the
      // list at once. In the desktop layout the owner is asked to open the filters, if it has set
      // a handler.
      if (useTabbedVersion()) {
        filterDetailViewModel_->isExpanded = !filterDetailViewModel_->isExpanded;
        filterDetailViewModel_->changed.send();
        containerView()->layoutIfNeeded();
      } else if (model_->onViewActions) {
        model_->onViewActions(LobbyModel::UIViewAction::openFilters);
      }
      break;
  }
}

// Stores each choice in the shared filters. An event carries the full new value of its setting, so
// a list of levels replaces the old one, and an empty list leaves none selected.
void LobbyViewController::handleFilterDetailEvent(const LobbyFilterViewModel::Event& event) {
  auto& filters = engine::PokerFilters::shared();
  using Kind = LobbyFilterViewModel::Event::Kind;
  switch (event.kind) {
    case Kind::searchText:
      filters.tableSearchText = event.text;
      break;
    case Kind::highToLow:
      filters.sortHighToLowOverride = event.flag;
      break;
    case Kind::onlyMyTournaments:
      filters.showOnlyMyTournaments = event.flag;
      break;
    case Kind::stakes:
      filters.selectedStakes = levelsOf<engine::StakeLevel>(event.levels);
      break;
    case Kind::occupancy:
      filters.selectedOccupancy = levelsOf<engine::Occupancy>(event.levels);
      break;
    case Kind::tournamentBuyIn:
      filters.selectedTournamentBuyIn = levelsOf<engine::BuyInLevel>(event.levels);
      break;
    case Kind::tournamentStatus:
      filters.selectedTournamentStatus = levelsOf<engine::TournamentStatus>(event.levels);
      break;
    case Kind::tournamentVisibility:
      // One event carries both switches, so each change writes the two together: flag for
      // completed tournaments, secondFlag for hiding satellites.
      filters.selectedTournamentShowComplete = event.flag;
      filters.selectedTournamentHideSatelites = event.secondFlag;
      break;
    case Kind::reset:
      filters.reset();
      break;
  }
}

// Runs on the repeating timer from setupView and does nothing unless the lobby is on show with
// tournaments in it.
void LobbyViewController::tick() {
  if (!model_->viewIsShown || engine::PokerFilters::shared().gameModel != engine::LobbyGameModel::tournament) return;
  if (!lobbyTableView_) return;
  // Rows out of view need no tick, since cellForRow fills them from the model when they scroll in.
  for (const auto& indexPath : tableView_->indexPathsForVisibleRows()) lobbyTableView_->updateTimeString(indexPath);
  // The selected tournament's countdown with them.
  if (previewTournament_ && previewTournament_->tourney) previewTournament_->updateView();
}

// The common way to show the model's rows again, used by the model's reload signal, localize and
// layout changes. The empty view gets its content before it is uncovered, and it is hidden again
// as soon as there is a row.
void LobbyViewController::reloadList() {
  if (!lobbyTableView_) return;
  lobbyTableView_->reloadData();
  const bool empty = model_->dataSourceToShow().empty();
  if (empty) lobbyTableView_->emptyView->updateForLobby();
  lobbyTableView_->emptyView->setHidden(!empty);
}

// Carries out what the list reports. The payload is tested before use, because each kind fills
// only some of the event's fields and an entry can be empty.
void LobbyViewController::handleListEvent(const LobbyTableView::LobbyTableUiEvent& event) {
  using Kind = LobbyTableView::LobbyTableUiEvent::Kind;
  switch (event.kind) {
    case Kind::onOpenTable:
      if (event.table) openLobbyTable(*event.table);
      break;
    case Kind::onOpenTournament:
      if (event.table) openTournament(*event.table);
      break;
    case Kind::onAdAction:
      if (event.banner) bannerActionHandler().handle(*event.banner);
      break;
    case Kind::iconTap:
      if (event.icon) handleIconTap(*event.icon);
      break;
    case Kind::openMixTable:
    case Kind::onSelectTable:
      // The mixed-table information comes with its pane.
      break;
  }
}

// Handles both forms of a tap: one names the icon, the other gives its position among the row's
// marks. Branches that show a jackpot or call time return at once; those that set row go on to the
// legend at the end.
void LobbyViewController::handleIconTap(const LobbyTableView::IconTapEvent& tap) {
  const engine::LobbyRow* row = nullptr;
  auto callTime = [this](const engine::LobbyTable& table) {
    // Threshold and duration are optional values, so they are read only after hasCallTime has
    // confirmed them.
    if (table.hasCallTime()) showCallTimeInfo(*table.callTimeThreshold, *table.callTimeDuration);
  };
  if (const auto* specific = std::get_if<LobbyTableView::IconTapEvent::Specific>(&tap.value)) {
    switch (specific->tappedIcon) {
      case IconTap::jackpot:
        if (specific->jackpotId) showJackpotInfo(*specific->jackpotId);
        return;
      case IconTap::callTime:
        if (specific->data) callTime(*specific->data);
        return;
      case IconTap::legend:
        row = &specific->data;
        break;
      case IconTap::mixedInfo:
      case IconTap::locked:
        // These icons have panes of their own.
        return;
    }
  } else if (const auto* tagged = std::get_if<LobbyTableView::IconTapEvent::Tagged>(&tap.value)) {
    if (!tagged->data) return;
    const auto items = engine::taggedLegendItems(*tagged->data);
    // With three marks the tags 0 to 2 find an item, while -1 and 3 go on to the legend.
    if (tagged->tag >= 0 && static_cast<std::size_t>(tagged->tag) < items.size()) {
      const auto& item = items[static_cast<std::size_t>(tagged->tag)];
      // Without the flag the identifier is a jackpot's id; with it, it names a legend entry, of
      // which call time alone has its own text.
      if (!item.flag) return showJackpotInfo(item.identifier);
      if (item.identifier == engine::kCallTimeLegendId) return callTime(*tagged->data);
    }
    // Any other mark, and an index past the row's icons: the legend explains them all.
    row = &tagged->data;
  }
  if (row && *row) legendPopup()->showFor(engine::legendItems((*row)->legend));
}

// Looks the jackpot up in the session's current list, so the amount is the latest one known. An id
// that is not in the list shows nothing.
void LobbyViewController::showJackpotInfo(int64_t jackpotId) {
  const auto& jackpots = engine::SessionManager::shared().jackpotInfos();
  auto it = std::find_if(jackpots.begin(), jackpots.end(), [&](const auto& j) { return j.id == jackpotId; });
  if (it == jackpots.end()) return;
  // A jackpot carries one text, its name, which goes under the amount.
  auto alert =
      QelAlertView::create(engine::clean("LOBBY.JACKPOT.TITLE"), jackpotAmountText(it->amount) + "\n\n" + it->name,
                           std::nullopt, engine::clean("BUTTON.CANCEL"), {});
  alertManager().showAlertView(alert, mainWindow());
}

std::string LobbyViewController::callTimeInfoText(double threshold, double durationMinutes) {
  // The threshold keeps its decimal point (50 reads "50.0"); the duration is whole minutes.
  std::string percent = fmt::format("{}", threshold);
  // A text that already has a point or an exponent is left alone: 62.5 stays "62.5", and 1e20
  // stays "1e+20" without a suffix. Infinity and NaN get none either.
  if (std::isfinite(threshold) && percent.find_first_of(".e") == std::string::npos) percent += ".0";
  // Casting a double outside the int64_t range is undefined, so the value is first held within
  // half of that range. A duration of 7.9 becomes 7, and one that is not finite becomes 0.
  constexpr double kLimit = static_cast<double>(std::numeric_limits<int64_t>::max() / 2);
  const double whole = std::isfinite(durationMinutes) ? std::clamp(std::trunc(durationMinutes), -kLimit, kLimit) : 0;
  return engine::cleanFilled("LOBBY.CALLTIME.THRESHOLD", percent) + "\n" +
         engine::cleanFilled("LOBBY.CALLTIME.DURATION", std::to_string(static_cast<int64_t>(whole)));
}

void LobbyViewController::showCallTimeInfo(double threshold, double durationMinutes) {
  auto alert = QelAlertView::create(engine::clean("LOBBY.CALLTIME.TITLE"), callTimeInfoText(threshold, durationMinutes),
                                    std::nullopt, engine::clean("BUTTON.CANCEL"), {});
  alertManager().showAlertView(alert, mainWindow());
}

// Made at the first tap that needs it and then reused. It is built on the container view, so the
// screen has to be set up by then.
const std::shared_ptr<LegendPopup>& LobbyViewController::legendPopup() {
  if (!legendPopup_) legendPopup_ = ui::View::make<LegendPopup>(containerView(), LegendPopup::kWidth);
  return legendPopup_;
}

// Built at first use and kept for the carousel and the list alike. The reference points into the
// controller's own member, so it must not be kept longer than the controller.
const BannerActionHandler& LobbyViewController::bannerActionHandler() {
  if (bannerActionHandler_) return *bannerActionHandler_;
  auto weak = weakSelf<LobbyViewController>();
  BannerActionHandler::Delegate delegate;
  // Held weakly, because the controller owns the handler and a strong reference would keep both
  // alive for good.
  delegate.selectGameModel = [weak](engine::LobbyGameModel mode) {
    if (auto self = weak.lock()) self->selectGameModel(mode);
  };
  // The shell opens links; the lobby's own listener asks for the tournament's summary.
  delegate.openURL = [](const std::string& url) { engine::postNotification(NotificationNames::openUrl, url); };
  delegate.openTournamentId = [](int64_t id) { engine::postNotification(NotificationNames::loadPopupTournament, id); };
  return bannerActionHandler_.emplace(std::move(delegate));
}

}  // namespace app
