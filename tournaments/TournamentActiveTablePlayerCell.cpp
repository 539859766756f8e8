#include "tournaments/TournamentActiveTablePlayerCell.h"

#include "platform/engine/Localisation.h"
#include "ui/ScalingLabelConfig.h"

namespace app {

void TournamentActiveTablePlayerCell::setupView() {
  setBackgroundColor(ui::Color::clear());
  contentView()->setBackgroundColor(ui::Color::clear());
  setSelectionStyle(ui::TableViewCellSelectionStyle::none);
  contentView()->addSubview(labels);
  labels->fillBackground(0.0);
}

void TournamentActiveTablePlayerCell::setPlayer(std::optional<engine::TournamentPlayer> player) {
  player_ = std::move(player);
  std::vector<std::string> texts{"", ""};
  if (player_) texts = {player_->name, std::to_string(player_->chips)};
  labels->setLabels(ScalingLabelConfig::evenlySpaced(texts, ui::TextAlignment::center));
}

}  // namespace app
