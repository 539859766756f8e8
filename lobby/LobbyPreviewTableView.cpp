/*
 * Builds and fills the cash-table pane in one of two layouts, picked by skin id in setupView() and
 * remembered in miniature_. The list layout makes tableView, which pulls its rows from `table`
 * through numberOfRows() and cellForRow(); the miniature one makes joinButton and openButton
 * instead. What a layout does not make stays null, so the shared methods test miniature_ or
 * tableView first. Nothing here watches `table`: texts, button states and rows change when the
 * owner calls updateButtons() and reloadPreview() after assigning it, while a tap reads the row as
 * it is at that moment.
 */
#include "lobby/LobbyPreviewTableView.h"

#include <algorithm>

#include "lobby/LobbyTablePreviewViewCell.h"
#include "platform/engine/CurrencyDisplayer.h"
#include "platform/foundation/TextCase.h"
#include "platform/layout/ConstraintMaker.h"
#include "ui/platform/Design.h"
#include "ui/platform/Engine.h"

namespace app {

namespace {

using foundation::upperCased;

std::shared_ptr<LabelText> columnTitle(const std::string& text) {
  auto label = ui::View::make<LabelText>(text);
  label->font(customFont(12)).color(ui::Color::white());
  return label;
}

}  // namespace

void LobbyPreviewTableView::setupView() {
  LobbySubView::setupView();
  // Set before any subview is made, because the rest of the setup and the later updates branch on
  // it.
  miniature_ = engine::Skin::shared().skinID == kMiniatureSkin;
  if (miniature_) {
    addSubview(miniContainer);
    // Hidden, not removed: centerLabel hangs from this header's bottom anchor in both layouts.
    topHeaderView->setHidden(true);
    // Stays hidden until reloadPreview() finds a row whose live seats have come.
    miniContainer->setHidden(true);
    miniContainer->makeConstraints([&](layout::ConstraintMaker& make) {
      make.top.left.equalToSuperview().offset(6);
      make.right.equalToSuperview().offset(-6);
      make.bottom.equalToSuperview().offset(-30);
    });
    joinButton = ui::View::make<ZarvoButton>();
    openButton = ui::View::make<ZarvoButton>();
    joinButton->setAccessibilityIdentifier("lobby.preview.join");
    openButton->setAccessibilityIdentifier("lobby.preview.open");
    joinButton->setTitle(engine::clean("BUTTON.JOIN"), design::Colors::accentText(), 12, 18);
    openButton->setTitle(engine::clean("TITLE.OPEN"), ui::Color::white(), 12, 18);
    // Both buttons are added after miniContainer because they overlap it. Open covers 2 to 36
    // points above the pane's bottom and Join 44 to 78 (2 + 34 + 8 = 44), while the container
    // reaches down to 30. Join is placed from Open's top anchor, so moving Open moves both.
    addSubview(openButton);
    addSubview(joinButton);
    openButton->makeConstraints([&](layout::ConstraintMaker& make) {
      make.bottom.equalToSuperview().offset(-2);
      make.left.equalToSuperview().offset(30);
      make.right.equalToSuperview().offset(-30);
      make.height.equalTo(34);
    });
    joinButton->makeConstraints([&](layout::ConstraintMaker& make) {
      make.bottom.equalTo(openButton->topAnchor()).offset(-8);
      make.left.equalToSuperview().offset(30);
      make.right.equalToSuperview().offset(-30);
      make.height.equalTo(34);
    });
    // No row has been handled yet; updateButtons() enables them once there is one.
    joinButton->setEnabled(false);
    openButton->setEnabled(false);
    // The pane owns the buttons and they keep their actions, so a strong pointer in the lambdas
    // would form a cycle and the pane would never be freed.
    auto weak = weakSelf<LobbyPreviewTableView>();
    joinButton->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control&) {
      if (auto self = weak.lock()) self->joinTapped();
    });
    openButton->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control&) {
      if (auto self = weak.lock()) self->openTapped();
    });
  } else {
    auto seat = columnTitle("#");
    auto name = columnTitle(engine::clean("LABEL.PLAYERNAME"));
    auto credit = columnTitle(engine::clean("LABEL.CREDIT"));
    for (auto& l : {seat, name, credit}) topHeaderView->addSubview(l);
    seat->makeConstraints([&](layout::ConstraintMaker& make) {
      make.left.equalTo(topHeaderView->leftAnchor()).offset(20);
      make.centerY.equalTo(topHeaderView->centerYAnchor());
    });
    name->makeConstraints([&](layout::ConstraintMaker& make) {
      make.left.equalTo(topHeaderView->leftAnchor()).offset(60);
      make.centerY.equalTo(topHeaderView->centerYAnchor());
    });
    credit->makeConstraints([&](layout::ConstraintMaker& make) {
      make.right.equalTo(topHeaderView->rightAnchor()).offset(-26);
      make.centerY.equalTo(topHeaderView->centerYAnchor());
    });
    tableView = ui::View::make<ui::TableView>();
    tableView->setAccessibilityIdentifier("lobby.preview.players");
    tableView->setSeparatorStyle(ui::TableViewSeparatorStyle::none);
    tableView->setBackgroundColor(design::Colors::primaryBackgroundColor());
    tableView->registerCell<LobbyTablePreviewViewCell>(LobbyTablePreviewViewCell::kReuseIdentifier);
    // The pane is its own data source and delegate, passed as weak pointers since it already owns
    // the list.
    tableView->setDataSource(weakSelf<ui::TableViewDataSource>());
    tableView->setDelegate(weakSelf<ui::TableViewDelegate>());
    addSubview(tableView);
    tableView->makeConstraints([&](layout::ConstraintMaker& make) {
      make.left.right.bottom.equalToSuperview();
      make.top.equalTo(topHeaderView->bottomAnchor());
    });
    tableView->reloadData();
  }
  centerLabel->setAccessibilityIdentifier("lobby.preview.message");
  centerLabel->color(design::Colors::inactiveText()).alignment(ui::TextAlignment::center).lines(0);
  // The label is added last and covers the list or the buttons, so it must let touches through
  // even while its text is empty.
  centerLabel->setUserInteractionEnabled(false);
  addSubview(centerLabel);
  centerLabel->makeConstraints([&](layout::ConstraintMaker& make) {
    make.left.right.bottom.equalToSuperview();
    make.top.equalTo(topHeaderView->bottomAnchor());
  });
  updateCenterLabel();
}

// Compares the user's name exactly with the names on the waiting list. Both the Join title and the
// request in joinTapped() depend on it, so the button does what it says.
bool LobbyPreviewTableView::userIsWaiting() const {
  // Without a signed-in user nobody of ours is on the list.
  const auto& user = engine::SessionManager::shared().currentUser();
  if (!table || !user) return false;
  return std::find(table->waitingList.begin(), table->waitingList.end(), user->userName) != table->waitingList.end();
}

void LobbyPreviewTableView::updateButtons() {
  // The list layout has no buttons, and the lines below would follow null pointers.
  if (!miniature_) return;
  if (!table) {
    joinButton->setEnabled(false);
    openButton->setEnabled(false);
    return;
  }
  openButton->setEnabled(true);
  // A block stops joining only; the table can still be opened.
  joinButton->setEnabled(!table->isJoinBlocked);
  // With a waiting list the button switches the user's place on it, so two texts are put together:
  // "Leave" and "Waiting list" give "LEAVE WAITING LIST" for a user already on it, and "Join"
  // takes the place of "Leave" for anyone else. Without a list it is the join text alone.
  std::string title = table->hasWaitingList
                          ? upperCased(engine::clean(userIsWaiting() ? "BUTTON.LEAVE" : "BUTTON.JOIN")) + " " +
                                upperCased(engine::clean("LABEL.WAITINGLIST"))
                          : upperCased(engine::clean("BUTTON.JOIN"));
  joinButton->setTitle(title, design::Colors::accentText(), 12, 18);
}

// The owner's call after each change of `table`. The miniature table is hidden when no row is
// selected and shown once live seats are there; between the two, its visibility stays as it was
// and the label tells of the loading.
void LobbyPreviewTableView::reloadPreview() {
  if (tableView) tableView->reloadData();
  updateCenterLabel();
  if (!table)
    miniContainer->setHidden(true);
  else if (miniature_ && table->liveLobbyRingSelected)
    miniContainer->setHidden(false);
}

// The order of the tests matters: the row is checked before its live seats, and those before the
// players are counted. An empty text means there is something to show. The miniature layout has no
// message for an empty table, as it draws the table itself.
void LobbyPreviewTableView::updateCenterLabel() {
  std::string text;
  if (!table)
    text = engine::clean("LABEL.NOTABLESELECTED");
  else if (!table->liveLobbyRingSelected)
    text = engine::clean("LABEL.LOADING");
  else if (miniature_ || table->liveLobbyRingSelected->getTotalPlayersSitting() > 0)
    text.clear();
  else
    text = engine::clean("LABEL.EMPTY");
  centerLabel->setText(text);
}

void LobbyPreviewTableView::joinTapped() {
  // Checked again here because the row may have changed since updateButtons() last set the button.
  if (!table || table->isJoinBlocked) return;
  if (table->hasWaitingList) {
    // The second argument is 0 to leave the list and 1 to enter it, the same choice as in the
    // button's title.
    engine::Socket::shared().joinWaitingList(table->id, userIsWaiting() ? 0 : 1);
    return;
  }
  if (onJoinPokerWithTableID) onJoinPokerWithTableID(table->id);
}

void LobbyPreviewTableView::openTapped() {
  if (table && onOpenPokerWithTableID) onOpenPokerWithTableID(table->id);
}

int LobbyPreviewTableView::numberOfRows(ui::TableView&, int) {
  if (!table || !table->liveLobbyRingSelected) return 0;
  // A negative count would not be a valid number of rows, so it becomes 0.
  return std::max(0, table->liveLobbyRingSelected->getTotalPlayersSitting());
}

std::shared_ptr<ui::TableViewCell> LobbyPreviewTableView::cellForRow(ui::TableView& list, ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<LobbyTablePreviewViewCell>(
      list.dequeueReusableCell(LobbyTablePreviewViewCell::kReuseIdentifier, indexPath));
  if (!cell) return cell;
  if (!table || !table->liveLobbyRingSelected) {
    cell->mainLabel->setText("");
    cell->playerNameLabel->setText(engine::clean("LABEL.NOTABLESELECTED"));
    return cell;
  }
  // The occupied seats in the room's order; a row past them stays as it came.
  int n = -1;
  // n counts occupied seats from 0, and an empty seat skips the count because || stops at its
  // first test. With seats taken, empty, taken, row 1 passes the first seat (n = 0), skips the
  // second and matches the third (n = 1).
  for (const auto& seat : table->liveLobbyRingSelected->seats) {
    if (!seat.occupied || ++n != indexPath.row) continue;
    engine::Currency currency = engine::Currency::withId(table->currencyId);
    cell->playerNameLabel->setText(seat.name);
    cell->creditLbl->setText(engine::CurrencyDisplayer::display(currency.display(static_cast<double>(seat.chips)),
                                                                engine::CurrencyDisplayer::configuration(currency)));
    // The number is the place in this list, not the seat's: the third seat in the example above
    // shows 2.
    cell->mainLabel->setText(std::to_string(indexPath.row + 1));
    cell->separatorLine->setHidden(false);
    break;
  }
  return cell;
}

}  // namespace app
