/*
 * Shows the cashier's transactions as a table under a column header, or one placeholder row when
 * there are none. The page's setupView builds the table, starts listening and asks the socket for
 * the history; the notification stores the list and reloads the table, which then calls back for
 * counts, heights and cells. Header and rows go through the same column layout, so their texts
 * line up. A cancel tap finds its transaction through the button's tag, which is the row's index
 * in that list.
 */
#include "cashier/history/HistoryCollection.h"

#include <algorithm>

#include "ui/EmptyDataTableCell.h"
#include "ui/platform/Design.h"
#include "platform/design/Colors.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/Loggers.h"
#include "platform/engine/Skin.h"
#include "platform/engine/Socket.h"
#include "platform/layout/ConstraintMaker.h"

namespace app {

namespace {

constexpr const char* kEmptyCellId = "emptyTableCell";

ui::Color seventhColour() { return design::Colors::skinColorSet()[6]; }

// Each space becomes a line break, so a date with a single space, such as "11/18/2016 10:14",
// fills the two lines the row's date label allows.
std::string onTwoLines(std::string date) {
  std::replace(date.begin(), date.end(), ' ', '\n');
  return date;
}

// The four columns as fractions of the container: date, type, amount, status.
void layoutColumns(ui::View& container, LabelText& date, LabelText& type, LabelText& amount, LabelText& status) {
  // The labels go into the container before any constraint is made, because the constraints refer
  // to the superview and to one another.
  for (ui::View* v : {static_cast<ui::View*>(&date), static_cast<ui::View*>(&type), static_cast<ui::View*>(&amount),
                      static_cast<ui::View*>(&status)})
    container.addSubview(v->shared_from_this());
  date.makeConstraints([](layout::ConstraintMaker& make) {
    make.centerY.equalToSuperview();
    make.left.equalToSuperview();
    // The widths 0.14, 0.56, 0.15 and 0.15 add up to 1, so the chain from left to right fills the
    // container; widening one column means narrowing another. In a container 300 wide the columns
    // are 42, 168, 45 and 45.
    make.width.equalToSuperview().multipliedBy(0.14);
  });
  type.makeConstraints([&](layout::ConstraintMaker& make) {
    make.centerY.equalTo(date.centerYAnchor());
    make.left.equalTo(date.rightAnchor());
    make.width.equalToSuperview().multipliedBy(0.56);
  });
  amount.makeConstraints([&](layout::ConstraintMaker& make) {
    make.centerY.equalTo(date.centerYAnchor());
    make.left.equalTo(type.rightAnchor());
    make.width.equalToSuperview().multipliedBy(0.15);
  });
  status.makeConstraints([&](layout::ConstraintMaker& make) {
    make.centerY.equalTo(date.centerYAnchor());
    make.left.equalTo(amount.rightAnchor());
    make.width.equalToSuperview().multipliedBy(0.15);
  });
}

}  // namespace

ui::Color historyTextColor() {
  return engine::Skin::shared().usesColourSetText ? seventhColour() : design::Colors::inactiveText();
}

// ---- Header ----

void CashierHistoryHeader::setupView() {
  containerView = ui::View::make<ui::View>();
  dateLabel = ui::View::make<LabelText>(engine::clean("TEXT.DATE"));
  typeLabel = ui::View::make<LabelText>(engine::clean("LABEL.TYPE"));
  amountLabel = ui::View::make<LabelText>(engine::clean("LABEL.AMOUNT"));
  statusLabel = ui::View::make<LabelText>(engine::clean("LABEL.STATUS"));
  typeLabel->color(seventhColour());
  amountLabel->color(design::Colors::accentText());
  for (auto* l : {&dateLabel, &typeLabel, &amountLabel, &statusLabel})
    (*l)->font(design::customFont(13)).alignment(ui::TextAlignment::left);
  // On skin 142 the date and status titles keep the label's default colour; type and amount were
  // coloured above for every skin.
  if (engine::Skin::shared().skinID != 142) {
    dateLabel->color(design::Colors::inactiveText());
    statusLabel->color(design::Colors::inactiveText());
  }
  setBackgroundColor(design::Colors::secondaryBackgroundColor());
  addSubview(containerView);
  // These side insets match those of the row's container; if they differed, the same fractions
  // would give different column edges in header and rows.
  containerView->makeConstraints([](layout::ConstraintMaker& make) {
    make.top.bottom.equalToSuperview();
    make.left.equalToSuperview().offset(8);
    make.right.equalToSuperview().offset(-8);
  });
  layoutColumns(*containerView, *dateLabel, *typeLabel, *amountLabel, *statusLabel);
  sep = ui::View::make<ui::View>();
  sep->setBackgroundColor(ui::Color::black());
  addSubview(sep);
  sep->makeConstraints([](layout::ConstraintMaker& make) {
    make.left.equalToSuperview().offset(10);
    make.right.equalToSuperview().offset(-10);
    make.bottom.equalToSuperview();
    make.height.equalTo(1);
  });
}

// ---- Row ----

void CashierHistoryCell::setupView() {
  setBackgroundColor(ui::Color::clear());
  contentView()->setBackgroundColor(ui::Color::clear());
  containerView = ui::View::make<BaseView>();
  containerView->setBackgroundColor(ui::Color::clear());
  contentView()->addSubview(containerView);
  containerView->makeConstraints([](layout::ConstraintMaker& make) {
    make.top.bottom.equalToSuperview();
    make.left.equalToSuperview().offset(8);
    make.right.equalToSuperview().offset(-8);
  });
  dateLabel = ui::View::make<LabelText>("11/18/2016, 10:14 AM");
  dateLabel->lines(2);
  typeLabel = ui::View::make<LabelText>(engine::clean("LABEL.WITHDRAWAL"));
  amountLabel = ui::View::make<LabelText>("500");
  statusLabel = ui::View::make<LabelText>(engine::clean("LABEL.COMPLETE"));
  for (auto* l : {&dateLabel, &typeLabel, &amountLabel, &statusLabel})
    (*l)->font(design::customFont(12)).alignment(ui::TextAlignment::left).color(historyTextColor());
  layoutColumns(*containerView, *dateLabel, *typeLabel, *amountLabel, *statusLabel);

  cancelButton = ui::View::make<ZarvoButton>();
  cancelButton->setAccessibilityIdentifier("history.cancel");
  cancelButton->title(engine::clean("BUTTON.CANCEL")).color(ui::Color::red()).font(design::customFont(14));
  contentView()->addSubview(cancelButton);
  // The button sits under the status text: it shares that label's left edge, and its centre falls
  // at 27.5 in a row 44 high.
  cancelButton->makeConstraints([status = statusLabel](layout::ConstraintMaker& make) {
    make.left.equalTo(status->leftAnchor());
    make.centerY.equalToSuperview().multipliedBy(1.25);
    make.width.equalTo(60);
  });

  bottomLine = ui::View::make<BaseView>();
  bottomLine->setBackgroundColor(historyTextColor());
  contentView()->addSubview(bottomLine);
  bottomLine->makeConstraints([](layout::ConstraintMaker& make) {
    make.left.right.bottom.equalToSuperview();
    make.height.equalTo(0.5);
  });
}

// Fills the row and settles both the button and the status position each time, since a reused cell
// may last have shown the other kind of transaction. An empty value is stored but leaves the texts
// and the button as they were. setupView must have run before a transaction is set.
void CashierHistoryCell::setTransaction(std::optional<engine::Transaction> t) {
  transaction_ = std::move(t);
  if (!transaction_) return;
  amountLabel->setText(transaction_->getMoney());
  dateLabel->setText(onTwoLines(transaction_->getDateString()));
  typeLabel->setText(transaction_->descriptionText());
  statusLabel->setText(transaction_->getStatus());
  bool cancellable = transaction_->statusCode == 2;
  cancelButton->setHidden(!cancellable);
  // Remaking drops the label's constraints from layoutColumns, so its width and right edge are
  // given again below. With a cancel button in a row 44 high, the text is centred at 11, above the
  // button's 27.5.
  statusLabel->remakeConstraints([&](layout::ConstraintMaker& make) {
    // Above the cancel button while there is one; level with the date otherwise.
    if (cancellable)
      make.centerY.equalTo(contentView()->centerYAnchor()).multipliedBy(0.5);
    else
      make.centerY.equalTo(dateLabel->centerYAnchor());
    make.width.equalTo(containerView->widthAnchor()).multipliedBy(0.15);
    make.right.equalTo(containerView->rightAnchor());
  });
}

// ---- The page ----

HistoryCollection::~HistoryCollection() { engine::debugPrintPretty("Deinit."); }

// Can run again: the old table is taken out first, and a list that has already arrived is shown by
// the new table without another request.
void HistoryCollection::setupView() {
  if (table) table->removeFromSuperview();
  table = ui::View::make<ui::TableView>(ui::TableViewStyle::plain);
  table->setAccessibilityIdentifier("history.table");
  table->setDataSource(weakSelf<ui::TableViewDataSource>());
  table->setDelegate(weakSelf<ui::TableViewDelegate>());
  table->setBackgroundColor(ui::Color::clear());
  table->setSeparatorStyle(ui::TableViewSeparatorStyle::none);
  table->setAllowsSelection(false);
  table->registerCell(
      cellID, [id = cellID] { return ui::View::make<CashierHistoryCell>(ui::TableViewCellStyle::defaultStyle, id); });
  table->registerCell(kEmptyCellId, [] {
    return ui::View::make<EmptyDataTableCell>(ui::TableViewCellStyle::defaultStyle, kEmptyCellId);
  });
  addSubview(table);
  viewlayer::fillBackground(*table, 0);
  if (!didDownloadTransactions) {
    auto weak = weakSelf<HistoryCollection>();
    // Clearing first keeps a second run, made before any history has come, from leaving two
    // listeners that both reload. The listener is added before the request so that the answer
    // cannot arrive unheard.
    listener_.removeAddedListeners();
    listener_.addListener(engine::NotificationNames::transactionHistoryUpdated, [weak](const engine::Notification& n) {
      if (auto self = weak.lock()) self->updateViewWithNotification(n);
    });
    engine::Socket::shared().getTransactionHistory();
  }
}

// A notification that carries no transaction list changes nothing, so a later setupView still asks
// if none has come yet. An empty list does count as an answer and leads to the placeholder row.
void HistoryCollection::updateViewWithNotification(const engine::Notification& note) {
  const auto* list = note.objectAs<std::vector<engine::Transaction>>();
  if (!list) return;
  transactions = *list;
  if (table) table->reloadData();
  didDownloadTransactions = true;
}

// The row comes from a tag set when the cell was filled, so it is checked against the list as it
// stands now; a row outside it sends nothing.
void HistoryCollection::cancelTapped(int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= transactions.size()) return;
  engine::Socket::shared().cancelWithdrawal(transactions[static_cast<std::size_t>(row)].currency);
}

// An empty list still reports one row, which cellForRow fills with the placeholder. Both must test
// for emptiness alike, or row 0 would be read from an empty vector.
int HistoryCollection::numberOfRows(ui::TableView&, int) {
  return transactions.empty() ? 1 : static_cast<int>(transactions.size());
}

std::optional<double> HistoryCollection::heightForRow(ui::TableView&, ui::IndexPath) {
  return transactions.empty() ? 100.0 : 44.0;
}

std::shared_ptr<ui::View> HistoryCollection::viewForHeader(ui::TableView&, int) {
  return ui::View::make<CashierHistoryHeader>();
}

std::optional<double> HistoryCollection::heightForHeader(ui::TableView&, int) { return 44.0; }

std::shared_ptr<ui::TableViewCell> HistoryCollection::cellForRow(ui::TableView& t, ui::IndexPath indexPath) {
  if (transactions.empty()) {
    auto cell = std::dynamic_pointer_cast<EmptyDataTableCell>(t.dequeueReusableCell(kEmptyCellId, indexPath));
    if (cell) {
      cell->status = EmptyCellStatus::Empty;
      cell->updateText();
    }
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<CashierHistoryCell>(t.dequeueReusableCell(cellID, indexPath));
  if (!cell) return cell;
  int row = indexPath.row;
  cell->setTransaction(transactions[static_cast<std::size_t>(row)]);
  cell->cancelButton->setTag(row);
  // A reused cell still carries the action from its last use. Without removing it, one tap would
  // call cancelTapped once for every time the cell had been filled.
  if (cell->cancelAction) cell->cancelButton->removeAction(*cell->cancelAction);
  auto weak = weakSelf<HistoryCollection>();
  cell->cancelAction = cell->cancelButton->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control& sender) {
    if (auto self = weak.lock()) self->cancelTapped(sender.tag());
  });
  return cell;
}

}  // namespace app
