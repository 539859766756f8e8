/*
 * Builds the title bar of a table window: a left group of buttons, a right group, and between them
 * a strip of the open tables. The buttons and the strip do no table work themselves; apart from
 * home, which focuses another scene, they report through the onEvent and onOpenTable callbacks.
 * setupView() must run first because it creates the views, then setupActiveTables() places the
 * strip among them. After that configure() and updateInfoButton() fit the bar to the game on show,
 * reading the open tables from the shared TableManager.
 */
#include "table/PokerTableNavigationBarView.h"

#include "platform/design/Colors.h"
#include "platform/engine/Loggers.h"
#include "platform/engine/Skin.h"
#include "platform/engine/SkinImages.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/Variant2.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/Image.h"
#include "platform/viewlayer/SceneOperations.h"
#include "ui/HorizontalFlowLayout.h"

namespace app {

// Without a previous state everything counts as changed, so a first pass applies each difference.
// Otherwise only the fields that differ are listed, activeTables before orientation: if just the
// orientation changed the result is {orientation}, and equal states give an empty list.
std::vector<ViewState::Difference> ViewState::changes(const std::optional<ViewState>& previous) const {
  if (!previous) return {std::begin(allDifferences), std::end(allDifferences)};
  std::vector<Difference> out;
  if (showingActiveTables != previous->showingActiveTables) out.push_back(Difference::activeTables);
  if (orientation != previous->orientation) out.push_back(Difference::orientation);
  return out;
}

PokerTableNavigationBarView::~PokerTableNavigationBarView() { engine::debugPrintPretty("Deinit."); }

// An empty image name means the picture is set later, so nothing is logged. A name that finds no
// image logs a warning and still returns a working button of the normal size, only without a
// picture.
std::shared_ptr<ui::Button> PokerTableNavigationBarView::makeButton(const std::string& image,
                                                                    const std::string& identifier) {
  auto button = ui::View::make<ui::Button>();
  button->setAccessibilityIdentifier(identifier);
  if (!image.empty()) {
    if (auto picture = ui::Image::named(image)) {
      button->setImage(picture);
    } else {
      engine::Loggers::warning("table title bar: no image " + image);
    }
  }
  button->makeConstraints([](layout::ConstraintMaker& make) { make.width.height.equalTo(kButtonSize); });
  return button;
}

void PokerTableNavigationBarView::setupView() {
  collection = ui::View::make<ActiveTableCollectionView>(ui::Rect{}, std::make_shared<HorizontalFlowLayout>());
  collection->setAccessibilityIdentifier("table.bar.strip");
  infoButton = makeButton(engine::SkinImages::named("info"), "table.bar.info");
  leaveTableButton = makeButton(engine::SkinImages::named("topBarExit"), "table.bar.leave");
  menuButton = makeButton(engine::SkinImages::named("topBarSettings"), "table.bar.menu");
  homeButton = makeButton(engine::SkinImages::named("topBarAdd"), "table.bar.home");
  // Starts without a picture because configure() picks it from the casino session's state.
  casinoButton = makeButton("", "table.bar.casino");

  setBackgroundColor(design::Colors::primaryBackgroundColor());
  setClipsToBounds(false);

  leadingStackView = ui::View::make<ui::StackView>(std::vector<std::shared_ptr<ui::View>>{menuButton, homeButton});
  leadingStackView->setAxis(layout::Axis::horizontal);
  leadingStackView->setSpacing(2);
  leadingStackView->setAlignment(ui::StackAlignment::center);
  addSubview(leadingStackView);
  // The bar is taller than the buttons: they keep their height and sit in the middle.
  leadingStackView->makeConstraints([](layout::ConstraintMaker& make) {
    make.left.equalToSuperview().offset(2);
    make.centerY.equalToSuperview();
    make.height.equalTo(kButtonSize);
  });

  trailingStackView =
      ui::View::make<ui::StackView>(std::vector<std::shared_ptr<ui::View>>{infoButton, casinoButton, leaveTableButton});
  trailingStackView->setAxis(layout::Axis::horizontal);
  trailingStackView->setSpacing(2);
  trailingStackView->setAlignment(ui::StackAlignment::center);
  // Covers the strip that passes underneath.
  trailingStackView->setBackgroundColor(design::Colors::primaryBackgroundColor());
  addSubview(trailingStackView);
  // Top and bottom follow the left group, so its fixed height and vertical centring apply here too
  // and the two groups stay level.
  trailingStackView->makeConstraints([lead = leadingStackView](layout::ConstraintMaker& make) {
    make.right.equalToSuperview().offset(-2);
    make.top.bottom.equalTo(lead.get());
  });

  // The targets are held weakly, since the bar owns these buttons and a strong reference back
  // would keep it alive.
  auto weak = weakSelf<PokerTableNavigationBarView>();
  menuButton->addTarget(weak, &PokerTableNavigationBarView::menuButtonTapped, ui::ControlEvent::touchUpInside);
  casinoButton->addTarget(weak, &PokerTableNavigationBarView::casinoButtonTapped, ui::ControlEvent::touchUpInside);
  homeButton->addTarget(weak, &PokerTableNavigationBarView::homeButtonTapped, ui::ControlEvent::touchUpInside);
  leaveTableButton->addTarget(weak, &PokerTableNavigationBarView::leaveTableButtonTapped,
                              ui::ControlEvent::touchUpInside);
  infoButton->addTarget(weak, &PokerTableNavigationBarView::infoButtonTapped, ui::ControlEvent::touchUpInside);
}

// The strip is detached and its constraints dropped before it is placed again, so a repeated call
// does not stack up constraints. It starts hidden until the number of open tables is checked.
void PokerTableNavigationBarView::setupActiveTables() {
  collection->removeConstraints();
  collection->removeFromSuperview();
  collection->activeDelegate = weakSelf<ActiveTablesSelectionDelegate>();
  collection->setHidden(true);
  // The order matters: the strip's right edge is the right group's right edge, so it runs
  // underneath those buttons and must lie below them to leave them visible and tappable.
  insertSubviewBelow(collection, trailingStackView.get());
  collection->setContentInset({0, 8, 0, 120});
  collection->makeConstraints([lead = leadingStackView, trail = trailingStackView](layout::ConstraintMaker& make) {
    make.left.equalTo(lead->rightAnchor()).offset(4);
    make.right.equalTo(trail->rightAnchor());
    make.centerY.equalTo(lead->centerYAnchor());
    make.height.equalTo(ActiveTableCollectionView::itemHeight);
  });
  collection->onTablesChanged = [weak = weakSelf<PokerTableNavigationBarView>()] {
    if (auto self = weak.lock()) self->updateStripVisibility();
  };
}

// The strip is for switching, so it needs a choice: with 0 or 1 open tables it hides, from 2 on it
// shows. The count comes from the table manager, not from the strip's own cells.
void PokerTableNavigationBarView::updateStripVisibility() {
  collection->setHidden(engine::TableManager::shared().activeTables().size() < 2);
}

// The button shows for a tournament or a mixed-games table. Any other game, or a table the manager
// does not hold, hides it. configure() does not call this, so the caller has to.
void PokerTableNavigationBarView::updateInfoButton(const GameModel::Game& game) {
  bool visible = false;
  if (const auto* table = std::get_if<GameModel::Table>(&game)) {
    if (auto model = engine::TableManager::shared().table(table->id))
      visible = model->isTournament ||
                engine::variant2FromServerNumber(model->summary.variant) == engine::Variant2::mixedGames;
  }
  infoButton->setHidden(!visible);
}

// A game that is not a table clears the strip's current table and hides the menu button.
void PokerTableNavigationBarView::configure(const GameModel::Game& game, bool hasCasinoSession) {
  const auto* table = std::get_if<GameModel::Table>(&game);
  collection->reloadData();
  collection->currentTableId = table ? std::optional<int64_t>(table->id) : std::nullopt;
  collection->reloadData();
  updateStripVisibility();
  casinoButton->setHidden(!engine::Skin::shared().useTabbedLayout);
  menuButton->setHidden(table == nullptr);
  casinoButton->setImage(ui::Image::named(hasCasinoSession ? kCasinoOnImage : kCasinoOffImage));
}

// With no onEvent callback set the tap is dropped silently.
void PokerTableNavigationBarView::send(UiEvent event) {
  if (onEvent) onEvent(event);
}

void PokerTableNavigationBarView::menuButtonTapped() { send(UiEvent::titleViewMenuTapped); }
void PokerTableNavigationBarView::infoButtonTapped() { send(UiEvent::titleViewInfoTapped); }
void PokerTableNavigationBarView::casinoButtonTapped() { send(UiEvent::casinoButtonTapped); }
void PokerTableNavigationBarView::leaveTableButtonTapped() { send(UiEvent::titleViewLeaveTapped); }

void PokerTableNavigationBarView::homeButtonTapped() {
  // The main window's scene carries the skin's name as its title.
  viewlayer::focusScene(engine::Skin::shared().name);
}

// Reached through the strip's activeDelegate. The bar only passes the choice on; the current
// table's mark moves when configure() runs for the new game.
void PokerTableNavigationBarView::didSelect(const engine::ActiveTableModel& activeTable) {
  if (onOpenTable) onOpenTable(activeTable);
}

}  // namespace app
