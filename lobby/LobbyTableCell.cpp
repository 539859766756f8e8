/*
 * Clears the cell's own colours and selection style so that the container's look shows, and refits
 * the container at each layout.
 */
#include "lobby/LobbyTableCell.h"

namespace app {

void LobbyTableCell::setupView() {
  setBackgroundColor(ui::Color::clear());
  contentView()->setBackgroundColor(ui::Color::clear());
  setSelectionStyle(ui::TableViewCellSelectionStyle::none);
  contentView()->addSubview(container);
}

void LobbyTableCell::layoutSubviews() {
  viewlayer::BaseTableCell::layoutSubviews();
  container->setFrame(contentView()->bounds());
}

}  // namespace app
