#include "tournaments/TournamentActiveTablesListCell.h"

#include "platform/design/Colors.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/SkinImages.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/Image.h"
#include "ui/ScalingLabelConfig.h"

namespace app {

std::vector<std::string> TournamentActiveTablesListCell::columnTexts(const engine::TournamentTable& table) {
  return {std::to_string(table.id), std::to_string(table.playerCount), std::to_string(table.largestStack),
          std::to_string(table.smallestStack)};
}

void TournamentActiveTablesListCell::setupView() {
  setBackgroundColor(ui::Color::clear());
  contentView()->setBackgroundColor(ui::Color::clear());
  contentView()->addSubview(labels);
  contentView()->addSubview(openButton);
  openButton->setAccessibilityIdentifier("tournament.tables.open");
  openButton->setTitle(engine::clean("TITLE.OPEN"), ui::Color::white());
  openButton->backgroundImage(ui::Image::named(engine::SkinImages::ctaAccent()));
  openButton->makeConstraints([](layout::ConstraintMaker& make) {
    make.right.equalToSuperview().offset(-4);
    make.centerY.equalToSuperview();
    make.width.equalTo(kButtonWidth - 8);
    make.height.equalTo(32);
  });
  labels->makeConstraints([](layout::ConstraintMaker& make) {
    make.top.bottom.left.equalToSuperview();
    make.right.equalToSuperview().offset(-kButtonWidth);
  });
  auto weak = weakSelf<TournamentActiveTablesListCell>();
  openButton->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control&) {
    if (auto self = weak.lock(); self && self->onTapButton) self->onTapButton();
  });
}

void TournamentActiveTablesListCell::set(bool isCurrentlyRunning, const engine::TournamentTable& table) {
  labels->setLabels(ScalingLabelConfig::evenlySpaced(columnTexts(table), ui::TextAlignment::center));
  openButton->setHidden(!isCurrentlyRunning);
}

void TournamentActiveTablesListCell::setSelectedTable(bool on) {
  selectedTable_ = on;
  setBackgroundColor(on ? design::Colors::accentText().withAlpha(0.25) : ui::Color::clear());
}

}  // namespace app
