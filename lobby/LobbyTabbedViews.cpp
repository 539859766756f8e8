#include "lobby/LobbyTabbedViews.h"

#include <cctype>

#include "lobby/LobbySegmentButtons.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/PokerFilters.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "ui/RemoteImageView.h"
#include "ui/platform/Design.h"

namespace app {

namespace {

// Buttons side by side over the whole width, of equal widths, 6 points apart.
void rowOfEqualWidths(ui::View& parent, const std::vector<std::shared_ptr<ZarvoButton>>& buttons, double top,
                      double height, ui::View* rightOf = nullptr) {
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
  if (previous)
    previous->makeConstraints([&](layout::ConstraintMaker& make) {
      if (rightOf)
        make.right.equalTo(rightOf->leftAnchor()).offset(-6);
      else
        make.right.equalToSuperview().offset(-6);
    });
}

std::string searchKey(std::string text) {
  for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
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

void HorizontalCellStackView::build() {
  for (auto& cell : cells_) cell->removeFromSuperview();
  cells_.clear();
  auto weak = weakSelf<HorizontalCellStackView>();
  for (std::size_t i = 0; i < items_.size(); ++i) {
    auto cell = makeLobbySegmentButton(items_[i].first, "lobby.section." + std::to_string(i));
    if (ui::Image::exists(items_[i].second))
      cell->setImage(ui::Image::named(items_[i].second), ui::ControlState::normal);
    const int index = static_cast<int>(i);
    cell->addAction(ui::ControlEvent::touchUpInside, [weak, index](ui::Control&) {
      auto self = weak.lock();
      if (!self) return;
      self->select(index);
      if (self->onSelect) self->onSelect(index);
    });
    cells_.push_back(cell);
  }
  rowOfEqualWidths(*this, cells_, 4, 32);
  select(selectedIndex_);
}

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
      self->selectTab(index);
      self->markLimits(engine::LimitType::all);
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
      if (self->onEvent) self->onEvent({Event::Kind::tappedLimitFilter, engine::Variant2::allGames, limit});
    });
    limits_.push_back(button);
  }
  rowOfEqualWidths(*this, limits_, kRowHeight + 2, kRowHeight - 12);
  makeConstraints([](layout::ConstraintMaker& make) { make.height.equalTo(2 * kRowHeight); });
  selectTab(0);
  markLimits(engine::LimitType::all);
}

void TabbedGameFiltersView::selectTab(int index) {
  if (index == selectedTab_ || index < 0 || index >= static_cast<int>(tabs_.size())) return;
  selectedTab_ = index;
  for (std::size_t i = 0; i < tabs_.size(); ++i) markLobbySegment(*tabs_[i], static_cast<int>(i) == index);
}

void TabbedGameFiltersView::markLimits(engine::LimitType limit) {
  for (std::size_t i = 0; i < limits_.size(); ++i)
    markLobbySegment(*limits_[i], static_cast<int>(i) == static_cast<int>(limit));
}

// ---- InfiniteCarouselView ----

void InfiniteCarouselView::setupView() {
  setAccessibilityIdentifier("lobby.bannerCarousel");
  setClipsToBounds(true);
  imageView->setContentMode(ui::ContentMode::scaleAspectFill);
  addSubview(imageView);
  imageView->makeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview(); });
  setUserInteractionEnabled(true);
  addGestureRecognizer(
      std::make_shared<ui::TapGestureRecognizer>([weak = weakSelf<InfiniteCarouselView>()](ui::GestureRecognizer&) {
        auto self = weak.lock();
        if (self && !self->banners.empty() && self->onAction) self->onAction(self->banners[self->shown_]);
      }));
  show();
}

void InfiniteCarouselView::showNext() {
  if (banners.empty()) return;
  shown_ = (shown_ + 1) % banners.size();
  show();
}

void InfiniteCarouselView::show() {
  imageView->setImage(ui::Image::named("lobby_banner"));
  if (!banners.empty() && !banners[shown_].imageUrl.empty()) setCachedImage(imageView, banners[shown_].imageUrl);
}

// ---- LobbyFilterDetailView ----

void LobbyFilterDetailView::setupView() {
  setAccessibilityIdentifier("lobby.filterDetail");
  setBackgroundColor(design::Colors::greytertiaryBackgroundColor());
  setCornerRadius(8);
  setClipsToBounds(true);
  auto weak = weakSelf<LobbyFilterDetailView>();
  searchField->setPlaceholder(engine::clean("PLACEHOLDER.SEARCH"));
  searchField->setAccessibilityIdentifier("lobby.filterDetail.search");
  searchField->addAction(ui::ControlEvent::editingChanged, [weak](ui::Control&) {
    if (auto self = weak.lock())
      self->model->events.send({LobbyFilterViewModel::Event::Kind::searchText, searchKey(self->searchField->text())});
  });
  highToLowButton = makeLobbySegmentButton(engine::clean("LABEL.HIGHSTAKESFIRST"), "lobby.filterDetail.highToLow");
  highToLowButton->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control&) {
    auto self = weak.lock();
    if (!self) return;
    const bool on = !self->highToLowButton->isSelected();
    markLobbySegment(*self->highToLowButton, on);
    self->model->events.send({LobbyFilterViewModel::Event::Kind::highToLow, {}, on});
  });
  resetButton = makeLobbySegmentButton(engine::clean("BUTTON.RESETFILTERS"), "lobby.filterDetail.reset");
  resetButton->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control&) {
    auto self = weak.lock();
    if (!self) return;
    self->searchField->setText("");
    markLobbySegment(*self->highToLowButton, false);
    self->model->events.send({LobbyFilterViewModel::Event::Kind::reset});
  });
  for (auto v : std::initializer_list<std::shared_ptr<ui::View>>{searchField, highToLowButton, resetButton})
    addSubview(v);
  searchField->makeConstraints([](layout::ConstraintMaker& make) {
    make.left.top.equalToSuperview().offset(10);
    make.height.equalTo(32);
    make.width.equalTo(240);
  });
  highToLowButton->makeConstraints([&](layout::ConstraintMaker& make) {
    make.left.equalTo(searchField->rightAnchor()).offset(10);
    make.top.height.equalTo(searchField);
    make.width.equalTo(160);
  });
  resetButton->makeConstraints([&](layout::ConstraintMaker& make) {
    make.right.equalToSuperview().offset(-10);
    make.top.height.equalTo(searchField);
    make.width.equalTo(120);
  });
  changed_ = model->changed.sink([weak](runloop::Unit) {
    if (auto self = weak.lock()) self->update();
  });
  update();
}

void LobbyFilterDetailView::update() {
  setHidden(!model->isExpanded);
  updateConstraints(
      [&](layout::ConstraintMaker& make) { make.height.equalTo(model->isExpanded ? kExpandedHeight : 0.0); });
}

}  // namespace app
