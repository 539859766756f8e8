/*
 * Shows the dealer entries of the current table from a private copy, shown_. linesChanged only
 * marks a change and asks for layout; layoutSubviews then calls showLines, which works out the
 * difference, brings the copy up to date and has the list move its rows. Cells are filled from the
 * copy, so the row count and the copy must agree whenever the list asks.
 */
#include "chat/table/DealerChatTableView.h"

#include "chat/table/ChatCell.h"
#include "chat/table/ChatLists.h"
#include "platform/engine/Loggers.h"
#include "platform/engine/TableManager.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/WaitToShow.h"

namespace chat {

namespace {
constexpr const char* kCellID = "dealerChatCell";

// Null when the manager has no such table. The pointer leads into the table's own vector, so use
// it at once and don't store it.
const std::vector<engine::DealerChatItem>* itemsOf(int64_t tableID) {
  auto table = engine::TableManager::shared().table(tableID);
  return table ? &table->dealerChatItems : nullptr;
}
}  // namespace

DealerChatTableView::DealerChatTableView(Passkey key, std::shared_ptr<engine::CurrentTableProvider> tableIDProvider)
    : BaseView(key),
      table(ui::View::make<ui::TableView>(ui::TableViewStyle::plain)),
      tableIDProvider_(std::move(tableIDProvider)) {}

DealerChatTableView::~DealerChatTableView() { engine::debugPrintPretty("DealerChatTableView deinit."); }

void DealerChatTableView::setupView() {
  setAccessibilityIdentifier("chat.history");
  table->setAccessibilityIdentifier("chat.history.list");
  table->setBackgroundColor(ui::Color::clear());
  table->registerCell<ChatCell>(kCellID);
  table->setSeparatorStyle(ui::TableViewSeparatorStyle::none);
  table->setContentInset({8, 0, 8, 0});
  table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(sharedSelf<DealerChatTableView>()));
  table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(sharedSelf<DealerChatTableView>()));
  table->setAllowsSelection(false);
  addSubview(table);
  table->makeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview(); });
}

void DealerChatTableView::scrollToBottom() {
  engine::debugPrintPretty("💬: DealerChat Scrolling to bottom.");
  const auto* items = itemsOf(tableIDProvider_->currentValue());
  if (!items || items->empty()) return;
  scrollListToBottom(*table, true);
}

void DealerChatTableView::linesChanged() {
  linesPending_ = true;
  setNeedsLayout();
}

void DealerChatTableView::layoutSubviews() {
  BaseView::layoutSubviews();
  if (linesPending_) showLines();
}

void DealerChatTableView::showLines() {
  // Cleared first, so that a change reported while the rows are being applied is kept for another
  // layout pass.
  linesPending_ = false;
  const int64_t tableID = tableIDProvider_->currentValue();
  // Stands in for the entries of a table that is gone, so the reference below always has something
  // to bind to and the list empties.
  static const std::vector<engine::DealerChatItem> none;
  const auto* items = itemsOf(tableID);
  const auto& now = items ? *items : none;
  auto same = [](const engine::DealerChatItem& a, const engine::DealerChatItem& b) {
    return a.playerID == b.playerID && a.isTableEvent == b.isTableEvent && a.name == b.name && a.text == b.text;
  };
  // If the copy holds A B C and the table now has B C D, one line is dropped and one added: A is
  // erased and D appended. Without such a match the whole copy is replaced.
  const auto moved = linesMoved(shown_, now, same);
  const std::size_t before = shown_.size();
  if (moved) {
    shown_.erase(shown_.begin(), shown_.begin() + static_cast<std::ptrdiff_t>(moved->dropped));
    shown_.insert(shown_.end(), now.end() - static_cast<std::ptrdiff_t>(moved->added), now.end());
  } else {
    shown_ = now;
  }
  // Keeps numberOfRows from copying the table again during the update. The list expects the old
  // count less the dropped rows plus the added ones, here 3 - 1 + 1 = 3.
  updating_ = true;
  const bool added = showMovedLines(*table, before, moved);
  updating_ = false;
  // Names take their seats' colours as they are now, as a reload would give them.
  if (moved && ui::isShownInWindow(*table))
    for (const auto& path : table->indexPathsForVisibleRows())
      if (auto cell = std::dynamic_pointer_cast<ChatCell>(table->cellForRow(path));
          cell && static_cast<std::size_t>(path.row) < shown_.size()) {
        // Cells that stay on screen are not filled again, so only their name colour is renewed.
        const auto& item = shown_[static_cast<std::size_t>(path.row)];
        cell->leftLabel->setTextColor(nameColor(tableID, item.playerID, item.isTableEvent));
      }
  if (added) scrollToBottom();
}

// Outside an update the question also refreshes the copy, and empties it when the table is gone.
// The next showLines then compares with what the list last loaded, so lines already loaded are not
// added twice.
int DealerChatTableView::numberOfRows(ui::TableView&, int) {
  if (!updating_) {
    const auto* items = itemsOf(tableIDProvider_->currentValue());
    if (items)
      shown_ = *items;
    else
      shown_.clear();
  }
  return static_cast<int>(shown_.size());
}

std::shared_ptr<ui::TableViewCell> DealerChatTableView::cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) {
  auto cell = tableView.dequeueReusableCell(kCellID, indexPath);
  auto chatCell = std::dynamic_pointer_cast<ChatCell>(cell);
  const int64_t tableID = tableIDProvider_->currentValue();
  // A row beyond the copy is logged and its cell returned unfilled, which avoids reading past the
  // end.
  if (!chatCell || static_cast<std::size_t>(indexPath.row) >= shown_.size()) {
    engine::debugPrintPretty("ERROR DEALER CHAT: NOT RELOADED?");
    return cell;
  }
  const auto& item = shown_[static_cast<std::size_t>(indexPath.row)];
  chatCell->playerWidth = ChatCell::nameWidth(item.name);
  chatCell->leftLabel->setTextColor(nameColor(tableID, item.playerID, item.isTableEvent));
  // One line only, because heightForRow gives each row the same height however long its text is.
  chatCell->textLabelView->setNumberOfLines(1);
  chatCell->set(item.name, item.text);
  return cell;
}

}  // namespace chat
