/*
 * Answers the collection view's questions about count, cells, sizes and taps by position, looking
 * each position up in the table manager at that moment. A change notification runs
 * setCurrentTableID, which reloads the items and then informs the owner. Selection, background and
 * turn mark are settled in cellForItem, while itemSize repeats the cell's own choice between name
 * and cards so that the width fits what is drawn. A change to that choice has to be made in both
 * classes.
 */
#include "table/ActiveTableCollectionView.h"

#include <algorithm>

#include "platform/design/Fonts.h"
#include "platform/engine/Loggers.h"
#include "platform/engine/SkinImages.h"
#include "platform/engine/TableManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLayout.h"
#include "table/ActiveTableCell.h"
#include "table/CardsHorizontalStackView.h"

namespace app {

namespace {

// Gives null for a negative position or one past the end, so a caller with an outdated index path
// needs just one check.
std::shared_ptr<engine::ActiveTableModel> tableAt(int position) {
  if (position < 0) return nullptr;
  auto tables = engine::TableManager::shared().activeTables();
  return static_cast<std::size_t>(position) < tables.size() ? tables[position] : nullptr;
}

}  // namespace

ActiveTableCollectionView::~ActiveTableCollectionView() { engine::debugPrintPretty("Deinit."); }

void ActiveTableCollectionView::setupView() {
  addListener(&ActiveTableCollectionView::setCurrentTableID, NotificationNames::activeTablesChanged);
  setShowsHorizontalScrollIndicator(false);
  setBackgroundColor(ui::Color::clear());
  registerCell<ActiveTableCell>(activeCellID);
  // The view is its own data source and delegate, so it hands out weak references; strong ones
  // could keep it alive through itself.
  setDataSource(weakSelf<ui::CollectionViewDataSource>());
  setDelegate(weakSelf<ui::CollectionViewDelegate>());
  setClipsToBounds(false);
}

void ActiveTableCollectionView::setCurrentTableID() {
  // Assigning currentTableId redraws nothing by itself. The highlight follows when the cells are
  // asked for again, as this reload does.
  reloadData();
  if (onTablesChanged) onTablesChanged();
}

int ActiveTableCollectionView::numberOfItems(ui::CollectionView&, int) {
  return static_cast<int>(engine::TableManager::shared().activeTables().size());
}

std::shared_ptr<ui::CollectionViewCell> ActiveTableCollectionView::cellForItem(ui::CollectionView&,
                                                                               ui::IndexPath indexPath) {
  auto cell = dequeueReusableCell(activeCellID, indexPath);
  auto item = std::dynamic_pointer_cast<ActiveTableCell>(cell);
  auto table = tableAt(indexPath.item());
  // The list can shrink between the count and this question: such an item stays empty.
  if (!item || !table) return cell;
  // Has to come before configure, which hides the turn mark on a selected item. Without a current
  // id no item is selected.
  item->isCellSelected = currentTableId && *currentTableId == table->tableID;
  item->bgIv->setImage(ActiveTableCell::background(item->isCellSelected));
  const auto turns = engine::TableManager::shared().myTurnTableIDs();
  const bool isMyTurn = std::find(turns.begin(), turns.end(), table->tableID) != turns.end();
  item->configure(*table, isMyTurn);
  return cell;
}

void ActiveTableCollectionView::didSelectItem(ui::CollectionView&, ui::IndexPath indexPath) {
  auto table = tableAt(indexPath.item());
  // The table may have closed since the item was drawn; the tap is then dropped, as it is when the
  // delegate is gone.
  if (!table) return;
  if (auto delegate = activeDelegate.lock()) delegate->didSelect(*table);
}

// The order of the tests matters: a replay can have a game with cards too, but its item shows the
// title, so it is sorted out before the cards are counted.
ui::Size ActiveTableCollectionView::itemSize(int position) const {
  auto table = tableAt(position);
  if (!table) return {0, 0};
  if (table->isReplay) return {replayerItemWidth, itemHeight};
  if (table->game) {
    // Two cards need 14 * 2 + 12 = 40 points and are raised to the minimum of 50; four cards take
    // 68.
    const auto cards = table->game->myCards().size();
    if (cards > 0)
      return {std::max(50.0, CardsHorizontalStackView::cardWidth * static_cast<double>(cards) + 12), itemHeight};
  }
  ui::TextStyle style;
  style.font = design::customFont(13);
  // The font must be the one the cell's label uses, or the measured width would not fit the drawn
  // name. A name 120 points wide gives an item of 150.
  const auto text = ui::measureText(ui::AttributedString(ActiveTableCell::displayText(*table)), style, 400);
  return {text.width + 30, itemHeight};
}

std::optional<ui::Size> ActiveTableCollectionView::sizeForItem(ui::CollectionView&, ui::CollectionViewFlowLayout&,
                                                               ui::IndexPath indexPath) {
  return itemSize(indexPath.item());
}

std::optional<double> ActiveTableCollectionView::minimumLineSpacingForSection(ui::CollectionView&,
                                                                              ui::CollectionViewFlowLayout&, int) {
  return 0.0;
}

std::optional<double> ActiveTableCollectionView::minimumInteritemSpacingForSection(ui::CollectionView&,
                                                                                   ui::CollectionViewFlowLayout&, int) {
  return itemSpacing;
}

}  // namespace app
