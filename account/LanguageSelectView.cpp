#include "account/LanguageSelectView.h"

#include "platform/engine/EnginePreferences.h"
#include "platform/engine/Language.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/Notification.h"
#include "platform/engine/Skin.h"
#include "ui/platform/Design.h"

namespace app {

void ToggleTableCell::setupView() {
  radioView = ui::View::make<RadioView>();
  setBackgroundColor(ui::Color::clear());
  contentView()->addSubview(radioView);
  viewlayer::fillBackground(*radioView, 0);
}

void ToggleTableCell::configure(const RadioViewViewModel& model) { radioView->setViewModel(model); }

std::vector<std::string> LanguageSelectView::languageCodes() {
  // The translators' language leads even when the skin lists it too.
  std::vector<std::string> codes{engine::code(engine::Language::zz)};
  for (const auto& c : engine::Skin::shared().languages) codes.push_back(c);
  return codes;
}

void LanguageSelectView::setupView() {
  auto background = ui::View::make<PopupBackgroundView>();
  addSubview(background);
  viewlayer::fillBackground(*background, 0);
  tableView = ui::View::make<ui::TableView>(ui::TableViewStyle::plain);
  tableView->setAccessibilityIdentifier(kTableId);
  tableView->setBackgroundColor(ui::Color::clear());
  tableView->setSeparatorStyle(ui::TableViewSeparatorStyle::none);
  tableView->registerCell(kCellIdentifier, [] {
    return ui::View::make<ToggleTableCell>(ui::TableViewCellStyle::defaultStyle, kCellIdentifier);
  });
  tableView->setDataSource(weakSelf<ui::TableViewDataSource>());
  tableView->setDelegate(weakSelf<ui::TableViewDelegate>());
  addSubview(tableView);
  viewlayer::fillBackground(*tableView, 0);
  buildCells();
}

void LanguageSelectView::buildCells() {
  const std::string current = engine::Localisation::shared().currentLanguage();
  cells.clear();
  for (const auto& code : languageCodes()) {
    auto language = engine::languageFromCode(code);
    RadioViewViewModel model;
    model.isOn = code == current;
    model.text = language ? engine::title(*language) : code;
    // Held weakly: the rows live in the list they change.
    model.onAction = [weak = weakSelf<LanguageSelectView>(), code] {
      if (auto self = weak.lock()) self->select(code);
    };
    cells.push_back(std::move(model));
  }
  tableView->reloadData();
}

void LanguageSelectView::select(const std::string& code) {
  engine::EnginePreferences::standard().setLanguage(code);
  engine::postNotification(engine::NotificationNames::languageChanged);
  buildCells();
}

int LanguageSelectView::numberOfRows(ui::TableView&, int) { return static_cast<int>(cells.size()); }

std::shared_ptr<ui::TableViewCell> LanguageSelectView::cellForRow(ui::TableView& table, ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<ToggleTableCell>(table.dequeueReusableCell(kCellIdentifier, indexPath));
  if (cell && indexPath.row < static_cast<int>(cells.size())) {
    cell->configure(cells[indexPath.row]);
    cell->radioView->setAccessibilityIdentifier("login.language." + languageCodes()[indexPath.row]);
  }
  return cell;
}

std::optional<std::string> LanguageSelectView::titleForHeader(ui::TableView&, int) { return "Select Language"; }

std::shared_ptr<ui::View> LanguageSelectView::viewForHeader(ui::TableView& table, int section) {
  auto header = ui::View::make<ui::View>();
  auto title = ui::View::make<LabelText>();
  title->setFont(customBoldFont(14));
  title->setTextColor(design::Colors::primaryText());
  title->setText(titleForHeader(table, section).value_or(""));
  header->addSubview(title);
  viewlayer::fillBackground(*title, foundation::EdgeInsets{0, RadioView::kLeadingInset + 8, 0, 8});
  return header;
}

std::optional<double> LanguageSelectView::heightForRow(ui::TableView&, ui::IndexPath) { return kRowHeight; }

void LanguageSelectPopupView::setupContent() {
  langSelectView = ui::View::make<LanguageSelectView>();
  greyView->addSubview(langSelectView);
  viewlayer::fillBackground(*langSelectView, 0);
  middleHeight = kHeight;
  side = PopInViewDirection::middle;
  applySideStyle();
}

}  // namespace app
