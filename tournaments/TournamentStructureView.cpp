#include "tournaments/TournamentStructureView.h"

#include "platform/design/Colors.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/Loggers.h"
#include "platform/engine/Skin.h"
#include "platform/engine/tournament/BlindInformationBuilder.h"
#include "platform/layout/ConstraintMaker.h"
#include "tournaments/BlindStructureCell.h"
#include "platform/viewlayer/FourLabelView.h"
#include "ui/CTABackground.h"
#include "ui/ScalingLabelConfig.h"

namespace app {

namespace {

// The level in play, as the table marks it.
ui::Color currentLevelColor() { return ui::Color::rgb(52, 199, 89, 0.3); }

}  // namespace

TournamentStructureView::~TournamentStructureView() { engine::debugPrintPretty("Deinit."); }

void TournamentStructureView::setupView() {
  table = ui::View::make<BaseTableView>();
  table->setAccessibilityIdentifier(kTableId);
  table->setDataSource(weakSelf<ui::TableViewDataSource>());
  table->setDelegate(weakSelf<ui::TableViewDelegate>());
  table->registerCell<BlindStructureCell>(BlindStructureCell::kReuseIdentifier);
  table->setBackgroundColor(ui::Color::clear());
  table->setAllowsSelection(false);
  table->setSeparatorStyle(ui::TableViewSeparatorStyle::none);
  addSubview(table);
  table->makeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview().inset(4); });
}

std::vector<std::string> TournamentStructureView::headerTexts() {
  return {"#", engine::clean("LABEL.BLINDS"), engine::clean("LABEL.ANTE"), "Blind duration\n(minutes)"};
}

std::vector<std::string> TournamentStructureView::columnTexts(const engine::TournamentBlindEvent& event) const {
  if (const auto* level = event.level())
    return {std::to_string(level->number), level->blinds.blindString(amountFormatter),
            std::to_string(level->blinds.ante), std::to_string(level->minutes)};
  const auto* text = event.text();
  return {"", "", "", text && text->minutes ? std::to_string(*text->minutes) : ""};
}

ui::Color TournamentStructureView::rowColor(int row) const {
  if (tournament && row >= 0 && row < static_cast<int>(scheduleData.size()) &&
      engine::BlindInformationBuilder::isCurrentBlind(scheduleData[row], *tournament))
    return currentLevelColor();
  if (engine::Skin::shared().useTabbedLayout)
    return row % 2 == 0 ? design::Colors::tertiaryBackgroundColor() : design::Colors::secondaryBackgroundColor();
  return ui::Color::clear();
}

int TournamentStructureView::numberOfRows(ui::TableView&, int) { return static_cast<int>(scheduleData.size()); }

std::shared_ptr<ui::TableViewCell> TournamentStructureView::cellForRow(ui::TableView& tableView,
                                                                       ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<BlindStructureCell>(
      tableView.dequeueReusableCell(BlindStructureCell::kReuseIdentifier, indexPath));
  if (!cell || indexPath.row >= static_cast<int>(scheduleData.size())) return cell;
  const auto& event = scheduleData[indexPath.row];
  cell->setColumns(columnTexts(event));
  const auto* text = event.text();
  cell->contentLabel->setText(text ? text->text : "");
  cell->setBackgroundColor(rowColor(indexPath.row));
  return cell;
}

std::shared_ptr<ui::View> TournamentStructureView::viewForHeader(ui::TableView&, int) {
  auto header = ui::View::make<viewlayer::FourLabelView>();
  if (engine::Skin::shared().useTabbedLayout)
    header->setBackgroundColor(design::Colors::tertiaryBackgroundColor());
  else
    makeCTABackground(*header, {}, false);
  header->style(1);
  const auto texts = headerTexts();
  header->setTexts({texts[0], texts[1], texts[2], texts[3]});
  return header;
}

}  // namespace app
