#pragma once
// The language list of the login screen's language panel: the translators' "zz" first, then the
// skin's languages in the skin's order, the current one ticked. Picking a row stores the
// language, posts languageChanged once (every screen listening re-applies its texts) and ticks
// the new row; the panel stays open.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"
#include "platform/viewlayer/BaseTableCell.h"
#include "ui/PopInView.h"
#include "ui/RadioView.h"

namespace app {

class ToggleTableCell : public viewlayer::BaseTableCell {
 public:
  using BaseTableCell::BaseTableCell;
  std::string typeName() const override { return "ToggleTableCell"; }

  std::shared_ptr<RadioView> radioView;

  void setupView() override;
  void configure(const RadioViewViewModel& model);
};

class LanguageSelectView : public BaseView, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "LanguageSelectView"; }

  static constexpr const char* kCellIdentifier = "ToggleTableCell";
  static constexpr const char* kTableId = "login.languages";
  static constexpr double kRowHeight = 44;

  std::vector<RadioViewViewModel> cells;
  std::shared_ptr<ui::TableView> tableView;

  // The codes the list shows, top to bottom.
  static std::vector<std::string> languageCodes();
  // Rebuilds the rows from the stored language and reloads the table.
  void buildCells();
  void select(const std::string& code);

  void setupView() override;

  // ---- ui::TableViewDataSource, ui::TableViewDelegate ----
  int numberOfRows(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::optional<std::string> titleForHeader(ui::TableView& tableView, int section) override;
  std::optional<double> heightForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
  // The header title in the panel's own colours.
  std::shared_ptr<ui::View> viewForHeader(ui::TableView& tableView, int section) override;
  std::optional<double> heightForHeader(ui::TableView& tableView, int section) override { return 40; }
};

class LanguageSelectPopupView : public PopInView {
 public:
  using PopInView::PopInView;
  std::string typeName() const override { return "LanguageSelectPopupView"; }

  static constexpr double kWidth = 270;
  static constexpr double kHeight = 320;

  std::shared_ptr<LanguageSelectView> langSelectView;

  void setupContent() override;
};

}  // namespace app
