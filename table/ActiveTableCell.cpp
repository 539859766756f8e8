#include "table/ActiveTableCell.h"

#include "platform/design/Colors.h"
#include "platform/design/Fonts.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/Image.h"

namespace app {

std::string ActiveTableCell::displayText(const engine::ActiveTableModel& table) { return table.summary.name; }

void ActiveTableCell::didInit() {
  ui::CollectionViewCell::didInit();
  auto& content = *contentView();
  bgIv = ui::View::make<ui::ImageView>();
  bgIv->setContentMode(ui::ContentMode::scaleToFill);
  content.addSubview(bgIv);
  bgIv->makeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview(); });

  nameLabel = ui::View::make<ui::Label>();
  nameLabel->setFont(design::customFont(13));
  nameLabel->setTextColor(design::Colors::primaryText());
  nameLabel->setTextAlignment(ui::TextAlignment::center);
  content.addSubview(nameLabel);
  nameLabel->makeConstraints([](layout::ConstraintMaker& make) {
    make.centerY.equalToSuperview();
    make.left.equalToSuperview().offset(6);
    make.right.equalToSuperview().offset(-6);
  });

  cardsStackView = ui::View::make<CardsHorizontalStackView>();
  content.addSubview(cardsStackView);
  cardsStackView->makeConstraints([](layout::ConstraintMaker& make) { make.center.equalToSuperview(); });

  turnMark = ui::View::make<ui::ImageView>(ui::Image::named("top_bar_preview_notification"));
  turnMark->setContentMode(ui::ContentMode::scaleAspectFit);
  turnMark->setHidden(true);
  content.addSubview(turnMark);
  turnMark->makeConstraints([](layout::ConstraintMaker& make) {
    make.top.right.equalToSuperview();
    make.width.height.equalTo(14);
  });
}

void ActiveTableCell::configure(const engine::ActiveTableModel& table, bool isMyTurn) {
  std::vector<std::optional<engine::Card>> cards;
  if (table.game)
    for (const auto& card : table.game->myCards()) cards.emplace_back(card);
  cardsStackView->cards = cards;
  cardsStackView->reloadCards();
  cardsStackView->setHidden(cards.empty());
  nameLabel->setText(displayText(table));
  nameLabel->setHidden(!cards.empty());
  turnMark->setHidden(isCellSelected || !isMyTurn);
}

void ActiveTableCell::prepareForReuse() {
  ui::CollectionViewCell::prepareForReuse();
  isCellSelected = false;
  turnMark->setHidden(true);
}

}  // namespace app
