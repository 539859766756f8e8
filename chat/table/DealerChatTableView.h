#pragma once
// The first page of the table chat panel: the dealer's running history of the table, one line
// per entry, oldest first. Lines about the table take the table-event colour, lines about a
// player the colour of that player's seat. The list shows a copy of the table's entries, taken
// anew whenever the list loads (or is asked its count) and moved on by showLines(), so that new
// lines add rows instead of reloading the list.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/CurrentTableProvider.h"
#include "platform/engine/table/TableTypes.h"
#include "platform/ui/TableView.h"
#include "platform/viewlayer/BaseView.h"

namespace chat {

class DealerChatTableView : public viewlayer::BaseView, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  DealerChatTableView(Passkey key, std::shared_ptr<engine::CurrentTableProvider> tableIDProvider);
  ~DealerChatTableView() override;
  std::string typeName() const override { return "DealerChatTableView"; }

  static constexpr double kRowHeight = 20;

  void setupView() override;
  // To the newest entry (animated); nothing while there is none.
  void scrollToBottom();
  // Takes the table's entries as they are now: new ones at the end (and old ones dropped at the
  // front) add and remove rows and scroll to the newest; any other change reloads the list. The
  // names shown take their seats' colours again.
  void showLines();
  // The table's entries changed: showLines() runs at the list's next layout pass, once for all
  // that changed until then (a burst of lines makes one update and one scroll, and no layout of
  // the window of its own).
  void linesChanged();
  void layoutSubviews() override;

  std::shared_ptr<ui::TableView> table;

  int numberOfRows(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::optional<double> heightForRow(ui::TableView&, ui::IndexPath) override { return kRowHeight; }
  bool shouldHighlightRow(ui::TableView&, ui::IndexPath) override { return false; }

 private:
  std::shared_ptr<engine::CurrentTableProvider> tableIDProvider_;
  std::vector<engine::DealerChatItem> shown_;
  bool updating_ = false;      // showLines() is applying rows: the copy is already the new one
  bool linesPending_ = false;  // linesChanged() since the last showLines()
};

}  // namespace chat
