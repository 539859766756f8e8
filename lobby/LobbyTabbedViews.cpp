/*
 * Builds the controls of the tabbed lobby and turns taps into callbacks or model events. The
 * strip, the tabs and the limits share one button style and one row layout, and marking a button
 * is kept apart from reporting it, so code can mark a choice without setting off an event. The
 * filter panel sends its changes through the model and redraws from the engine's filters, so a
 * handler has to update those filters before a redraw is asked for. Tap handlers hold their view
 * weakly, because the view owns the buttons that own the handlers.
 */
#include "lobby/LobbyTabbedViews.h"

#include "lobby/LobbySegmentButtons.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/PokerFilters.h"
#include "platform/foundation/TextCase.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "ui/RemoteImageView.h"
#include "ui/platform/Design.h"

namespace app {

namespace {

// Buttons side by side over the whole width, of equal widths, 6 points apart.
void rowOfEqualWidths(ui::View& parent, const std::vector<std::shared_ptr<ZarvoButton>>& buttons, double top,
                      double height, ui::View* rightOf = nullptr) {
  // Each button after the first hangs on its left neighbour and copies its width, and the last is
  // also pinned on the right, so the equal widths are solved from the space between. Three buttons
  // across 330 points get (330 - 4 * 6) / 3 = 102 each.
  std::shared_ptr<ZarvoButton> previous;
  for (const auto& button : buttons) {
    parent.addSubview(button);
    button->makeConstraints([&](layout::ConstraintMaker& make) {
      if (previous) {
        make.left.equalTo(previous->rightAnchor()).offset(6);
        make.width.equalTo(previous);
      } else {
        make.left.equalToSuperview().offset(6);
      }
      make.top.equalToSuperview().offset(top);
      make.height.equalTo(height);
    });
    previous = button;
  }
  // Null here means the list was empty and there is nothing to pin.
  if (previous)
    previous->makeConstraints([&](layout::ConstraintMaker& make) {
      if (rightOf)
        make.right.equalTo(rightOf->leftAnchor()).offset(-6);
      else
        make.right.equalToSuperview().offset(-6);
    });
}

}  // namespace

// ---- HorizontalCellStackView ----

void HorizontalCellStackView::setupView() {
  setAccessibilityIdentifier("lobby.sectionCells");
  build();
}

void HorizontalCellStackView::configure(std::vector<std::pair<std::string, std::string>> items, int selectedIndex) {
  items_ = std::move(items);
  selectedIndex_ = selectedIndex;
  build();
}

// Replaces every button, so it serves both the first setup and each later configure(). The old
// cells leave the view before the list forgets them; otherwise they would stay on screen under the
// new ones.
void HorizontalCellStackView::build() {
  for (auto& cell : cells_) cell->removeFromSuperview();
  cells_.clear();
  auto weak = weakSelf<HorizontalCellStackView>();
  for (std::size_t i = 0; i < items_.size(); ++i) {
    auto cell = makeLobbySegmentButton(items_[i].first, "lobby.section." + std::to_string(i));
    // An item whose image does not exist keeps its title alone.
    if (ui::Image::exists(items_[i].second))
      cell->setImage(ui::Image::named(items_[i].second), ui::ControlState::normal);
    const int index = static_cast<int>(i);
    cell->addAction(ui::ControlEvent::touchUpInside, [weak, index](ui::Control&) {
      auto self = weak.lock();
      if (!self) return;
      // Marked before the callback runs, so onSelect already finds the new selectedIndex().
      self->select(index);
      if (self->onSelect) self->onSelect(index);
    });
    cells_.push_back(cell);
  }
  rowOfEqualWidths(*this, cells_, 4, 32);
  // Only marks the cell: onSelect is called for taps, not for a selection set by code.
  select(selectedIndex_);
}

// An index outside the list is stored all the same and leaves every cell unmarked.
void HorizontalCellStackView::select(int index) {
  selectedIndex_ = index;
  for (std::size_t i = 0; i < cells_.size(); ++i) markLobbySegment(*cells_[i], static_cast<int>(i) == index);
}

// ---- TabbedGameFiltersView ----

void TabbedGameFiltersView::setupView() {
  setAccessibilityIdentifier("lobby.tabbedFilters");
  auto weak = weakSelf<TabbedGameFiltersView>();
  const std::pair<engine::Variant2, std::string> tabs[] = {
      {engine::Variant2::allGames, engine::gameTypeAllString()},
      {engine::Variant2::holdem, engine::clean("LABEL.HOLDEM")},
      {engine::Variant2::omahaGames, engine::clean("LABEL.OMAHA")}};
  for (std::size_t i = 0; i < 3; ++i) {
    auto tab = makeLobbySegmentButton(tabs[i].second, "lobby.tabbedFilters.tab." + std::to_string(i));
    const auto variant = tabs[i].first;
    const int index = static_cast<int>(i);
    tab->addAction(ui::ControlEvent::touchUpInside, [weak, variant, index](ui::Control&) {
      auto self = weak.lock();
      if (!self) return;
      // Tapping the tab already selected changes nothing in selectTab(), but the limits still go
      // back to all and the event is still sent.
      self->selectTab(index);
      self->markLimits(engine::LimitType::all);
      // The event's limit keeps its default, all, which matches the limits just marked.
      if (self->onEvent) self->onEvent({Event::Kind::tappedVariant, variant});
    });
    tabs_.push_back(tab);
  }
  filterButton_ = makeLobbySegmentButton(engine::clean("LABEL.FILTER"), "lobby.tabbedFilters.filter");
  filterButton_->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control&) {
    auto self = weak.lock();
    if (self && self->onEvent) self->onEvent({Event::Kind::filterTapped});
  });
  addSubview(filterButton_);
  filterButton_->makeConstraints([](layout::ConstraintMaker& make) {
    make.right.equalToSuperview().offset(-6);
    make.top.equalToSuperview().offset(4);
    make.height.equalTo(kRowHeight - 8);
    make.width.equalTo(90);
  });
  // The filter button is already a subview with its own width at this point, because the last tab
  // is pinned to its left edge.
  rowOfEqualWidths(*this, tabs_, 4, kRowHeight - 8, filterButton_.get());

  const std::pair<engine::LimitType, const char*> limits[] = {{engine::LimitType::all, "LABEL.ALLLIMITS"},
                                                              {engine::LimitType::noLimit, "LABEL.NOLIMIT"},
                                                              {engine::LimitType::potLimit, "LABEL.POTLIMIT"},
                                                              {engine::LimitType::fixedLimit, "LABEL.FIXEDLIMIT"}};
  for (const auto& [limit, key] : limits) {
    auto button = makeLobbySegmentButton(engine::clean(key),
                                         "lobby.tabbedFilters.limit." + std::to_string(static_cast<int>(limit)));
    button->addAction(ui::ControlEvent::touchUpInside, [weak, limit = limit](ui::Control&) {
      auto self = weak.lock();
      if (!self) return;
      self->markLimits(limit);
      // allGames only fills the place before the limit, whichever tab is selected; for this kind
      // of event the limit is the part that carries the choice.
      if (self->onEvent) self->onEvent({Event::Kind::tappedLimitFilter, engine::Variant2::allGames, limit});
    });
    limits_.push_back(button);
  }
  // The tabs take 4 to 36 points from the top and the limits 42 to 70, inside the height of 80 set
  // below.
  rowOfEqualWidths(*this, limits_, kRowHeight + 2, kRowHeight - 12);
  makeConstraints([](layout::ConstraintMaker& make) { make.height.equalTo(2 * kRowHeight); });
  // selectedTab_ starts at -1, so this first call gets past the early return and marks the tab.
  selectTab(0);
  markLimits(engine::LimitType::all);
}

void TabbedGameFiltersView::selectTab(int index) {
  // An index out of range is ignored and the present tab stays marked.
  if (index == selectedTab_ || index < 0 || index >= static_cast<int>(tabs_.size())) return;
  selectedTab_ = index;
  for (std::size_t i = 0; i < tabs_.size(); ++i) markLobbySegment(*tabs_[i], static_cast<int>(i) == index);
}

// Compares a button's position with the number of the limit, so the buttons must stand in the
// order of the LimitType values, counted from 0.
void TabbedGameFiltersView::markLimits(engine::LimitType limit) {
  for (std::size_t i = 0; i < limits_.size(); ++i)
    markLobbySegment(*limits_[i], static_cast<int>(i) == static_cast<int>(limit));
}

// ---- InfiniteCarouselView ----

void InfiniteCarouselView::setupView() {
  setAccessibilityIdentifier("lobby.bannerCarousel");
  // Aspect fill can make the picture larger than the view; clipping cuts off what sticks out.
  setClipsToBounds(true);
  imageView->setContentMode(ui::ContentMode::scaleAspectFill);
  addSubview(imageView);
  imageView->makeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview(); });
  setUserInteractionEnabled(true);
  addGestureRecognizer(
      std::make_shared<ui::TapGestureRecognizer>([weak = weakSelf<InfiniteCarouselView>()](ui::GestureRecognizer&) {
        auto self = weak.lock();
        // The test for banners comes before the indexing: without any, the skin's picture is
        // showing and a tap does nothing.
        if (self && !self->banners.empty() && self->onAction) self->onAction(self->banners[self->shown_]);
      }));
  show();
}

// Stops the repeating timer at once rather than at its next firing, when the block would find the
// view gone.
InfiniteCarouselView::~InfiniteCarouselView() {
  if (advance_) advance_->invalidate();
}

// Runs on entering and on leaving a window. The old timer is dropped first in both cases, so going
// from one window straight to another never leaves two timers advancing the same carousel.
void InfiniteCarouselView::didMoveToWindow() {
  BaseView::didMoveToWindow();
  if (advance_) advance_->invalidate();
  advance_.reset();
  if (!window()) return;  // off screen nothing moves
  advance_ = runloop::Timer::scheduledTimer(kAdvanceInterval, true,
                                            [weak = weakSelf<InfiniteCarouselView>()](runloop::Timer& timer) {
                                              auto self = weak.lock();
                                              if (!self) return timer.invalidate();
                                              // A hidden carousel or a single banner lets the
                                              // firing pass but keeps the timer, so the carousel
                                              // moves on again once shown, with no restart.
                                              if (!self->isHidden() && self->banners.size() > 1) self->showNext();
                                            });
}

void InfiniteCarouselView::showNext() {
  if (banners.empty()) return;
  // The remainder wraps the index: with three banners, 2 is followed by 0.
  shown_ = (shown_ + 1) % banners.size();
  show();
}

void InfiniteCarouselView::show() {
  // The local picture is set first on every change, so the previous banner does not linger; it is
  // also what remains when there are no banners or the shown one has no image address.
  imageView->setImage(ui::Image::named("lobby_banner"));
  if (!banners.empty() && !banners[shown_].imageUrl.empty()) setCachedImage(imageView, banners[shown_].imageUrl);
}

// ---- LobbyFilterDetailView ----

double LobbyFilterDetailView::expandedHeight() const {
  const int rows = model->isNotFirstGameMode ? 3 : 2;
  // Two margins, the rows and the gaps between them: 20 + 64 + 8 = 92 points for two rows, 20 + 96
  // + 16 = 132 for three.
  return 2 * kMargin + rows * kRowHeight + (rows - 1) * kRowGap;
}

// The button flips its own mark before onChange runs. The callbacks that read isSelected() from
// the buttons, for the levels and the visibility, depend on this order to see the new state.
std::shared_ptr<ZarvoButton> LobbyFilterDetailView::makeToggle(const std::string& title, const std::string& id,
                                                               std::function<void(bool)> onChange) {
  auto button = makeLobbySegmentButton(title, id);
  // The handler is stored in the button itself, so a strong pointer in it would keep the button
  // alive for good.
  std::weak_ptr<ZarvoButton> weakButton = button;
  button->addAction(ui::ControlEvent::touchUpInside, [weakButton, onChange](ui::Control&) {
    auto b = weakButton.lock();
    if (!b) return;
    const bool on = !b->isSelected();
    markLobbySegment(*b, on);
    onChange(on);
  });
  addSubview(button);
  return button;
}

// Sends the whole state of the row, not the one change: with the choices tagged 1 and 3 on, levels
// is {1, 3}, and with none on it is empty.
void LobbyFilterDetailView::sendLevels(const ChoiceRow& row, LobbyFilterViewModel::Event::Kind kind) {
  LobbyFilterViewModel::Event event{kind, {}, false, false, {}};
  for (const auto& choice : row.choices)
    if (choice->isSelected()) event.levels.push_back(choice->tag());
  model->events.send(event);
}

LobbyFilterDetailView::ChoiceRow LobbyFilterDetailView::makeRow(const std::string& title, const std::string& id,
                                                                const std::vector<std::pair<int, std::string>>& choices,
                                                                LobbyFilterViewModel::Event::Kind kind) {
  ChoiceRow row;
  row.title = ui::View::make<LabelText>(title);
  row.title->font(customFont(12)).color(design::Colors::secondaryText());
  addSubview(row.title);
  auto weak = weakSelf<LobbyFilterDetailView>();
  for (const auto& [level, text] : choices) {
    // The row is looked up at tap time because the one being filled here is a local that is
    // returned by value. A name other than the three compared ends at status, so a further row
    // needs a branch of its own.
    auto button = makeToggle(text, "lobby.filterDetail." + id + "." + std::to_string(level), [weak, id, kind](bool) {
      auto self = weak.lock();
      if (!self) return;
      // The row by its name: the buttons live as long as the panel, the rows are its fields.
      const ChoiceRow& r = id == "stakes"      ? self->stakes
                           : id == "occupancy" ? self->occupancy
                           : id == "buyIn"     ? self->buyIn
                                               : self->status;
      self->sendLevels(r, kind);
    });
    // The tag ties the button to its level: sendLevels() reads it, and update() compares it with
    // the engine's filters.
    button->setTag(level);
    button->setShrinksTitleToFit(true);
    row.choices.push_back(button);
  }
  return row;
}

void LobbyFilterDetailView::placeRow(const ChoiceRow& row, int line, ui::View* after) {
  const double top = kMargin + line * (kRowHeight + kRowGap);
  row.title->makeConstraints([&](layout::ConstraintMaker& make) {
    if (after)
      make.left.equalTo(after->rightAnchor()).offset(18);
    else
      make.left.equalToSuperview().offset(kMargin);
    make.top.equalToSuperview().offset(top);
    make.height.equalTo(kRowHeight);
    make.width.equalTo(64);
  });
  // Each choice hangs on the one before it, the first on the title. The widths are fixed, so a row
  // does not stretch with the panel.
  ui::View* left = row.title.get();
  for (const auto& choice : row.choices) {
    choice->makeConstraints([&](layout::ConstraintMaker& make) {
      make.left.equalTo(left->rightAnchor()).offset(6);
      make.top.equalToSuperview().offset(top);
      make.height.equalTo(kRowHeight);
      make.width.equalTo(96);
    });
    left = choice.get();
  }
}

void LobbyFilterDetailView::setupView() {
  using Kind = LobbyFilterViewModel::Event::Kind;
  setAccessibilityIdentifier("lobby.filterDetail");
  setBackgroundColor(design::Colors::greytertiaryBackgroundColor());
  setCornerRadius(8);
  setClipsToBounds(true);
  auto weak = weakSelf<LobbyFilterDetailView>();
  auto send = [weak](LobbyFilterViewModel::Event event) {
    if (auto self = weak.lock()) self->model->events.send(event);
  };
  searchField->setPlaceholder(engine::clean("PLACEHOLDER.SEARCH"));
  searchField->setAccessibilityIdentifier("lobby.filterDetail.search");
  searchField->addAction(ui::ControlEvent::editingChanged, [weak](ui::Control&) {
    if (auto self = weak.lock())
      self->model->events.send({Kind::searchText, foundation::caseFolded(self->searchField->text())});
  });
  addSubview(searchField);
  highToLowButton = makeToggle(engine::clean("LABEL.HIGHSTAKESFIRST"), "lobby.filterDetail.highToLow", [send](bool on) {
    send({Kind::highToLow, {}, on});
  });
  onlyMineButton = makeToggle(engine::clean("LOBBY.FILTER.ONLYMINE"), "lobby.filterDetail.onlyMine", [send](bool on) {
    send({Kind::onlyMyTournaments, {}, on});
  });
  resetButton = makeLobbySegmentButton(engine::clean("BUTTON.RESETFILTERS"), "lobby.filterDetail.reset");
  resetButton->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control&) {
    auto self = weak.lock();
    if (!self) return;
    // Cleared by hand, since update() restores the choices but does not touch the search field.
    self->searchField->setText("");
    // Sent before update(), which marks the choices from what the filters hold at that moment.
    self->model->events.send({Kind::reset});
    self->update();  // every choice off, as the engine's filters now are
  });
  addSubview(resetButton);

  stakes = makeRow(engine::clean("LABEL.STAKES"), "stakes",
                   {{static_cast<int>(engine::StakeLevel::micro), engine::clean("LOBBY.FILTER.MICRO")},
                    {static_cast<int>(engine::StakeLevel::low), engine::clean("LOBBY.FILTER.LOW")},
                    {static_cast<int>(engine::StakeLevel::medium), engine::clean("LABEL.MEDIUM")},
                    {static_cast<int>(engine::StakeLevel::high), engine::clean("LOBBY.FILTER.HIGH")}},
                   Kind::stakes);
  occupancy = makeRow(engine::clean("LOBBY.FILTER.SEATS"), "occupancy",
                      {{static_cast<int>(engine::Occupancy::empty), engine::clean("LABEL.EMPTY")},
                       {static_cast<int>(engine::Occupancy::partial), engine::clean("LOBBY.FILTER.PARTIAL")},
                       {static_cast<int>(engine::Occupancy::full), engine::clean("LOBBY.FILTER.FULL")}},
                      Kind::occupancy);
  buyIn = makeRow(engine::clean("TEXT.BUYIN"), "buyIn",
                  {{static_cast<int>(engine::BuyInLevel::freeroll), engine::clean("LOBBY.FREEROLL")},
                   {static_cast<int>(engine::BuyInLevel::low), engine::clean("LOBBY.FILTER.LOW")},
                   {static_cast<int>(engine::BuyInLevel::medium), engine::clean("LABEL.MEDIUM")},
                   {static_cast<int>(engine::BuyInLevel::high), engine::clean("LOBBY.FILTER.HIGH")}},
                  Kind::tournamentBuyIn);
  status =
      makeRow(engine::clean("LABEL.STATUS"), "status",
              {{static_cast<int>(engine::TournamentStatus::announced), engine::clean("LOBBY.STATUS.ANNOUNCED")},
               {static_cast<int>(engine::TournamentStatus::registering), engine::clean("LOBBY.STATUS.REGISTERING")},
               {static_cast<int>(engine::TournamentStatus::lateRegistration), engine::clean("TEXT.LATE")},
               {static_cast<int>(engine::TournamentStatus::running), engine::clean("LOBBY.STATUS.RUNNING")}},
              Kind::tournamentStatus);
  // Both visibility choices go together, as the engine takes them.
  auto visibility = [weak](bool) {
    auto self = weak.lock();
    if (!self) return;
    self->model->events.send({Kind::tournamentVisibility,
                              {},
                              self->showCompleteButton->isSelected(),
                              self->hideSatellitesButton->isSelected()});
  };
  showCompleteButton =
      makeToggle(engine::clean("LOBBY.FILTER.SHOWCOMPLETE"), "lobby.filterDetail.showComplete", visibility);
  hideSatellitesButton =
      makeToggle(engine::clean("LOBBY.FILTER.HIDESATELLITES"), "lobby.filterDetail.hideSatellites", visibility);

  searchField->makeConstraints([](layout::ConstraintMaker& make) {
    make.left.top.equalToSuperview().offset(kMargin);
    make.height.equalTo(kRowHeight);
    make.width.equalTo(240);
  });
  highToLowButton->makeConstraints([&](layout::ConstraintMaker& make) {
    make.left.equalTo(searchField->rightAnchor()).offset(10);
    make.top.height.equalTo(searchField);
    make.width.equalTo(160);
  });
  onlyMineButton->makeConstraints([&](layout::ConstraintMaker& make) {
    make.left.equalTo(highToLowButton->rightAnchor()).offset(10);
    make.top.height.equalTo(searchField);
    make.width.equalTo(160);
  });
  resetButton->makeConstraints([&](layout::ConstraintMaker& make) {
    make.right.equalToSuperview().offset(-kMargin);
    make.top.height.equalTo(searchField);
    make.width.equalTo(120);
  });
  placeRow(stakes, 1, nullptr);
  // The occupancy row shares the line and begins after the last stakes choice, so the stakes row
  // must have at least one choice.
  placeRow(occupancy, 1, stakes.choices.back().get());
  placeRow(buyIn, 1, nullptr);
  placeRow(status, 2, nullptr);
  // The two buttons continue the status line: the first follows the last status choice, the second
  // follows the first.
  for (const auto& [button, after] :
       {std::pair{showCompleteButton, status.choices.back()}, std::pair{hideSatellitesButton, showCompleteButton}})
    button->makeConstraints([&](layout::ConstraintMaker& make) {
      make.left.equalTo(after->rightAnchor()).offset(18);
      make.top.height.equalTo(status.choices.front());
      make.width.equalTo(150);
    });

  // Subscribed after every row and button has been made, because update() dereferences all of
  // them.
  changed_ = model->changed.sink([weak](runloop::Unit) {
    if (auto self = weak.lock()) self->update();
  });
  update();
}

void LobbyFilterDetailView::update() {
  const auto& filters = engine::PokerFilters::shared();
  const bool tournaments = model->isNotFirstGameMode;
  // Marks each choice whose tag is among the chosen levels; an empty set leaves the whole row off.
  // Rows of the other game mode are hidden but marked as well, so their state is current when the
  // mode changes.
  auto mark = [](const ChoiceRow& row, const auto& chosen, bool shown) {
    row.title->setHidden(!shown);
    for (const auto& choice : row.choices) {
      choice->setHidden(!shown);
      bool on = false;
      for (auto level : chosen) on = on || static_cast<int>(level) == choice->tag();
      markLobbySegment(*choice, on);
    }
  };
  mark(stakes, filters.selectedStakes.get(), !tournaments);
  mark(occupancy, filters.selectedOccupancy.get(), !tournaments);
  mark(buyIn, filters.selectedTournamentBuyIn.get(), tournaments);
  mark(status, filters.selectedTournamentStatus.get(), tournaments);
  markLobbySegment(*highToLowButton, filters.sortHighToLowOverride.get());
  markLobbySegment(*onlyMineButton, filters.showOnlyMyTournaments.get());
  markLobbySegment(*showCompleteButton, filters.selectedTournamentShowComplete.get());
  markLobbySegment(*hideSatellitesButton, filters.selectedTournamentHideSatelites.get());
  // The search field, the stakes order and the reset are left out here because they are shown in
  // both modes.
  for (auto* v : {onlyMineButton.get(), showCompleteButton.get(), hideSatellitesButton.get()})
    v->setHidden(!tournaments);
  // Hiding alone would leave the height constraint in force and the panel's space taken, so a
  // collapsed panel also gets a height of 0.
  setHidden(!model->isExpanded);
  updateConstraints(
      [&](layout::ConstraintMaker& make) { make.height.equalTo(model->isExpanded ? expandedHeight() : 0.0); });
}

}  // namespace app
