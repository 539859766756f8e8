#include "chat/table/DealerChatTableView.h"

#include "chat/table/ChatCell.h"
#include "chat/table/ChatLists.h"
#include "platform/engine/Loggers.h"
#include "platform/engine/TableManager.h"
#include "platform/layout/ConstraintMaker.h"

namespace chat {

namespace {
constexpr const char* kCellID = "dealerChatCell";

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

int DealerChatTableView::numberOfRows(ui::TableView&, int) {
  const auto* items = itemsOf(tableIDProvider_->currentValue());
  return items ? static_cast<int>(items->size()) : 0;
}

std::shared_ptr<ui::TableViewCell> DealerChatTableView::cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) {
  auto cell = tableView.dequeueReusableCell(kCellID, indexPath);
  auto chatCell = std::dynamic_pointer_cast<ChatCell>(cell);
  const int64_t tableID = tableIDProvider_->currentValue();
  const auto* items = itemsOf(tableID);
  if (!chatCell || !items || static_cast<std::size_t>(indexPath.row) >= items->size()) {
    engine::debugPrintPretty("ERROR DEALER CHAT: NOT RELOADED?");
    return cell;
  }
  const auto& item = (*items)[static_cast<std::size_t>(indexPath.row)];
  chatCell->playerWidth = ChatCell::nameWidth(item.name);
  chatCell->leftLabel->setTextColor(nameColor(tableID, item.playerID, item.isTableEvent));
  chatCell->textLabelView->setNumberOfLines(1);
  chatCell->set(item.name, item.text);
  return cell;
}

}  // namespace chat
