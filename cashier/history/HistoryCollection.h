#pragma once
// The cashier's history page: the movements the room reports, newest first, under a column
// header (date, type, amount, status), with a cancel button on every withdrawal still pending.
// The history is asked for once, when the page is first built; every history the engine reports
// afterwards (after a cancel, say) replaces the list.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/platform/ViewLayer.h"
#include "platform/engine/CashierModels.h"
#include "platform/engine/ObservableClass.h"
#include "platform/ui/TableView.h"
#include "platform/viewlayer/BaseTableCell.h"

namespace app {

// The colour of the history's texts: the colour set's seventh when the skin asks for it.
ui::Color historyTextColor();

class CashierHistoryHeader : public BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "CashierHistoryHeader"; }
  std::shared_ptr<LabelText> dateLabel, typeLabel, amountLabel, statusLabel;
  std::shared_ptr<ui::View> sep, containerView;
  void setupView() override;
};

class CashierHistoryCell : public viewlayer::BaseTableCell {
 public:
  using BaseTableCell::BaseTableCell;
  std::string typeName() const override { return "CashierHistoryCell"; }
  std::shared_ptr<LabelText> dateLabel, typeLabel, amountLabel, statusLabel;
  std::shared_ptr<BaseView> bottomLine;
  std::shared_ptr<ZarvoButton> cancelButton;
  std::shared_ptr<BaseView> containerView;
  std::optional<ui::ActionId> cancelAction;

  const std::optional<engine::Transaction>& transaction() const { return transaction_; }
  void setTransaction(std::optional<engine::Transaction> t);
  void setupView() override;

 private:
  std::optional<engine::Transaction> transaction_;
};

class HistoryCollection : public BaseView, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  using BaseView::BaseView;
  ~HistoryCollection() override;
  std::string typeName() const override { return "HistoryCollection"; }

  const std::string cellID = "cashierHistoryCell";
  std::shared_ptr<ui::TableView> table;
  std::vector<engine::Transaction> transactions;
  bool didDownloadTransactions = false;

  void setupView() override;
  void updateViewWithNotification(const engine::Notification& note);
  void cancelTapped(int row);

  int numberOfRows(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, ui::IndexPath indexPath) override;
  std::optional<double> heightForRow(ui::TableView& table, ui::IndexPath indexPath) override;
  std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;
  std::optional<double> heightForHeader(ui::TableView& table, int section) override;

 private:
  engine::ObservableClass listener_;
};

}  // namespace app
