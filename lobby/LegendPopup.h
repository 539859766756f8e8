#pragma once
// Explains the marks of the lobby's rows: a panel in the middle of the lobby with one line per
// mark (its picture and name). Shown for a row, the row's own marks come first and the others
// wait behind a "More" header that opens them.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/LegendItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "platform/viewlayer/BaseTableCell.h"
#include "ui/PopInView.h"

namespace app {

// The first section's header: the title and the close button.
class LegendHeader : public BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "LegendHeader"; }

  static constexpr double kHeight = 44;

  std::function<void()> onClose;
  std::shared_ptr<BaseView> separator;
  std::shared_ptr<LabelText> headerLabel;
  std::shared_ptr<ui::Button> exitButton;

  void setupView() override;
  void closeTapped();
};

class LegendCell : public viewlayer::BaseTableCell {
 public:
  using BaseTableCell::BaseTableCell;
  std::string typeName() const override { return "LegendCell"; }

  static constexpr const char* kIdentifier = "LegendCell";
  static constexpr double kImageSize = 33;

  std::shared_ptr<ui::ImageView> mainImage;
  std::shared_ptr<LabelText> mainLabel;
  std::shared_ptr<BaseView> separator;
  std::optional<engine::LegendItem> item;

  void setupView() override;
  void configure(engine::LegendItem legendItem);
};

class LegendPopup : public PopInView, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  using PopInView::PopInView;
  std::string typeName() const override { return "LegendPopup"; }

  static constexpr double kWidth = 280;
  static constexpr double kHeight = 325;
  static constexpr double kRowHeight = 50;

  std::shared_ptr<ui::TableView> tableView;
  const std::vector<engine::LegendItem> allItems = engine::allLegendItems();
  bool isExpanded = false;
  // The owner's choice, listed first; set before showing.
  std::vector<engine::LegendItem> highlighted;

  // The items of allItems not highlighted, in allItems' order.
  std::vector<engine::LegendItem> otherItems() const;
  // What a section lists now.
  std::vector<engine::LegendItem> items(int section) const;
  // For a row: its marks first, collapsed, reloaded and shown.
  void showFor(std::vector<engine::LegendItem> rowItems);

  void setupContent() override;

  // ---- ui::TableViewDataSource, ui::TableViewDelegate ----
  int numberOfSections(ui::TableView& tableView) override;
  int numberOfRows(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::optional<double> heightForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::shared_ptr<ui::View> viewForHeader(ui::TableView& tableView, int section) override;
  std::optional<double> heightForHeader(ui::TableView& tableView, int section) override;
};

}  // namespace app
