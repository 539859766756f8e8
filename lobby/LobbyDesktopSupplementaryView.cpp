/*
 * Builds the bar above the desktop lobby's list and turns input on it into events or filter text.
 * setupView makes one button for each entry of variants(), then the filter button and the search
 * field, and starts with all games marked. A tap on a variant marks its button first and then goes
 * to onEvent, while typing goes straight to the shared PokerFilters. The handlers hold the bar
 * weakly, so a button does not keep its own bar alive.
 */
#include "lobby/LobbyDesktopSupplementaryView.h"

#include "lobby/LobbySegmentButtons.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/PokerFilters.h"
#include "platform/foundation/TextCase.h"
#include "platform/layout/ConstraintMaker.h"
#include "ui/platform/Design.h"

namespace app {

namespace {

// The rows' names are compared case-folded (the model folds them the same way).
std::string searchKey(const std::string& text) { return foundation::caseFolded(text); }

}  // namespace

const std::vector<engine::Variant2>& LobbyDesktopSupplementaryView::variants() {
  static const std::vector<engine::Variant2> offered{engine::Variant2::allGames, engine::Variant2::holdem,
                                                     engine::Variant2::omahaGames, engine::Variant2::mixedGames};
  return offered;
}

void LobbyDesktopSupplementaryView::setupView() {
  setAccessibilityIdentifier("lobby.desktopBar");
  setBackgroundColor(design::Colors::primaryBackgroundColor());
  setCornerRadius(8);
  auto weak = weakSelf<LobbyDesktopSupplementaryView>();
  std::shared_ptr<ui::View> previous;
  // Each button hangs on the right edge of the one before. With widths of 104 and gaps of 6 the
  // four start at 6, 116, 226 and 336, and the last ends at 440.
  for (auto variant : variants()) {
    auto title = variant == engine::Variant2::allGames ? engine::gameTypeAllString() : engine::getStringName(variant);
    auto button = makeLobbySegmentButton(title, "lobby.variant." + std::to_string(static_cast<int>(variant)));
    button->addAction(ui::ControlEvent::touchUpInside, [weak, variant](ui::Control&) {
      auto self = weak.lock();
      if (!self) return;
      self->showVariant(variant);
      if (self->onEvent) self->onEvent({Event::Kind::onTappedVariant, variant});
    });
    addSubview(button);
    button->makeConstraints([&](layout::ConstraintMaker& make) {
      if (previous)
        make.left.equalTo(previous->rightAnchor()).offset(6);
      else
        make.left.equalToSuperview().offset(6);
      make.top.equalToSuperview().offset(6);
      make.bottom.equalToSuperview().offset(-6);
      make.width.equalTo(104);
    });
    previous = button;
    variantButtons.push_back(button);
  }
  showVariant(engine::Variant2::allGames);

  filterButton = makeLobbySegmentButton(engine::clean("LABEL.FILTER"), "lobby.filterButton");
  filterButton->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control&) {
    auto self = weak.lock();
    if (self && self->onEvent) self->onEvent({Event::Kind::onFilterTapped});
  });
  addSubview(filterButton);
  searchField->setPlaceholder(engine::clean("PLACEHOLDER.SEARCH"));
  searchField->setAccessibilityIdentifier("lobby.search");
  // The stored text goes in before the handler is attached, so filling the field cannot write back
  // to the filters.
  searchField->setText(engine::PokerFilters::shared().tableSearchText.get());
  searchField->addAction(ui::ControlEvent::editingChanged, [weak](ui::Control&) {
    if (auto self = weak.lock()) engine::PokerFilters::shared().tableSearchText = searchKey(self->searchField->text());
  });
  addSubview(searchField);
  searchField->makeConstraints([](layout::ConstraintMaker& make) {
    make.right.equalToSuperview().offset(-6);
    make.top.equalToSuperview().offset(6);
    make.bottom.equalToSuperview().offset(-6);
    make.width.equalTo(kSearchWidth);
  });
  // Pinned to the search field, so it comes after the field has joined the bar. Its right edge
  // lies 6 + 220 + 8 = 234 from the bar's.
  filterButton->makeConstraints([&](layout::ConstraintMaker& make) {
    make.right.equalTo(searchField->leftAnchor()).offset(-8);
    make.top.equalToSuperview().offset(6);
    make.bottom.equalToSuperview().offset(-6);
    make.width.equalTo(80);
  });
}

// Pairs button i with variants()[i], which holds because setupView appends the buttons in that
// order.
void LobbyDesktopSupplementaryView::showVariant(engine::Variant2 variant) {
  const auto& offered = variants();
  for (std::size_t i = 0; i < variantButtons.size(); ++i) markLobbySegment(*variantButtons[i], offered[i] == variant);
}

}  // namespace app
