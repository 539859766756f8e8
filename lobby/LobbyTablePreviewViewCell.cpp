/*
 * Styles the labels and the line once, then places them by hand at each layout from the content
 * view's current width.
 */
#include "lobby/LobbyTablePreviewViewCell.h"

#include "ui/platform/Design.h"

namespace app {

namespace {
// Where the pane's column titles stand ("#" at 20, the name at 60, the chips 26 from the right).
constexpr double kSeatX = 20, kNameX = 60, kCreditInset = 26;
}  // namespace

void LobbyTablePreviewViewCell::setupView() {
  setBackgroundColor(ui::Color::clear());
  contentView()->setBackgroundColor(ui::Color::clear());
  setSelectionStyle(ui::TableViewCellSelectionStyle::none);
  mainLabel->font(customFont(13)).color(design::Colors::inactiveText());
  playerNameLabel->font(customFont(14)).color(design::Colors::primaryText()).lines(1);
  creditLbl->font(customFont(14)).color(design::Colors::primaryText()).alignment(ui::TextAlignment::right);
  separatorLine->setBackgroundColor(ui::Color::black());
  contentView()->addSubview(mainLabel);
  contentView()->addSubview(playerNameLabel);
  contentView()->addSubview(creditLbl);
  contentView()->addSubview(separatorLine);
}

void LobbyTablePreviewViewCell::layoutSubviews() {
  viewlayer::BaseTableCell::layoutSubviews();
  ui::Rect b = contentView()->bounds();
  double h = b.height() - 1;
  mainLabel->setFrame({kSeatX, 0, kNameX - kSeatX - 4, h});
  // A third of the width, up to 140: at width 300 the chips get 100 and start at 174, and the name
  // runs from 60 to 166.
  double creditWidth = std::min(140.0, b.width() / 3);
  creditLbl->setFrame({b.width() - kCreditInset - creditWidth, 0, creditWidth, h});
  // Reads the frame just given to the chips, so they must be placed first; a narrow cell gives 0,
  // not a negative width.
  playerNameLabel->setFrame({kNameX, 0, std::max(0.0, creditLbl->frame().minX() - kNameX - 8), h});
  separatorLine->setFrame({0, h, b.width(), 1});
}

void LobbyTablePreviewViewCell::prepareForReuse() {
  viewlayer::BaseTableCell::prepareForReuse();
  // The row shown before may have hidden the line.
  separatorLine->setHidden(false);
}

}  // namespace app
