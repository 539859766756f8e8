#pragma once
// A drop-down list of text options that opens under an anchor rectangle of the main window and
// reports the row picked. An invisible catcher covers the rest of the window: a tap outside the
// list closes it and reports -1. Closing removes the popup at once; presented again, it marks
// the row picked last. The keyboard works it too: up and down move the mark, Return or Space picks
// the marked row, Escape closes it as a tap outside does.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/platform/ViewLayer.h"
#include "platform/ui/Animation.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "platform/viewlayer/BaseTableCell.h"

namespace app {

// Kept as given; nothing in the list's behaviour depends on it.
enum class TablePopupType { leaveTable, deposit, withdrawPopup };

class TablePopupCell : public viewlayer::BaseTableCell {
 public:
  using BaseTableCell::BaseTableCell;
  std::string typeName() const override { return "TablePopupCell"; }

  static constexpr double kTextSize = 13;
  static constexpr double kSideInset = 2;

  std::shared_ptr<LabelText> lbl;

  void setupView() override;
};

class TableViewPopup : public BaseView, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  using TapCompletion = std::function<void(std::optional<int>)>;

  static constexpr const char* kCellIdentifier = "TableViewCell";
  static constexpr double kRowHeight = 36;
  static constexpr double kGap = 4;
  static constexpr double kOpenDuration = 0.4;
  static constexpr double kListAlpha = 0.76;
  static constexpr double kCornerRadius = 12;
  static constexpr int kOutside = -1;

  // Build through ui::View::make<TableViewPopup>(options, type).
  TableViewPopup(Passkey key, std::vector<std::string> options, TablePopupType type);
  ~TableViewPopup() override;
  std::string typeName() const override { return "TableViewPopup"; }

  const TablePopupType type;
  // Row texts, top to bottom.
  std::vector<std::string> options;
  // The row picked, or -1 for a tap outside the list.
  TapCompletion tapCompletion;
  std::shared_ptr<ui::TableView> table;
  // Transparent, the popup's size: takes the taps outside the list.
  std::shared_ptr<ui::View> backgroundView;
  // The row picked last; -1 for none.
  int selectedRow = -1;

  // Opens the list under `frame` (window coordinates) in the main window; without one nothing
  // is shown and the completion is not kept.
  void presentFrom(foundation::Rect frame, TapCompletion completion);
  // The same in a window the caller already has (null: nothing is shown).
  void presentIn(const std::shared_ptr<ui::Window>& window, foundation::Rect frame, TapCompletion completion);
  void backgroundTapped();

  void setupView() override;
  bool canBecomeFirstResponder() const override { return true; }
  bool keyDown(const ui::Event& e) override;

  // ---- The list's data source and delegate ----
  int numberOfRows(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::optional<double> heightForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  void close();

  void pick(int row);

  // The row shown marked: the last pick when the list opens, then wherever the keys move it.
  int markedRow_ = -1;
  std::shared_ptr<ui::TapGestureRecognizer> backgroundTap_;
  std::shared_ptr<ui::PropertyAnimator> opening_;
};

}  // namespace app
