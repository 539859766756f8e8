/*
 * Draws one item of the strip in layers that didInit adds once: a stretched background, a name
 * label and a row of cards of which one is visible at a time, and a turn mark on top. The owner
 * sets isCellSelected and the background picture first and calls configure afterwards, because
 * configure reads that flag when it decides on the turn mark. Reuse resets just the flag and the
 * mark; name, cards and background keep their old content until the owner fills the cell again.
 */
#include "table/ActiveTableCell.h"

#include "platform/design/Colors.h"
#include "platform/design/Fonts.h"
#include "platform/engine/SkinImages.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/Image.h"

namespace app {

std::string ActiveTableCell::displayText(const engine::ActiveTableModel& table) { return table.summary.name; }

ui::ImagePtr ActiveTableCell::background(bool active) {
  auto image = ui::Image::named(engine::SkinImages::named(active ? "topBarPreviewActive" : "topBarPreviewInactive"));
  // One resizable copy per skin picture, so every item shares it.
  struct Cached {
    // The picture the copy was made from is kept beside it, to notice when the lookup returns
    // another one.
    ui::ImagePtr source, resized;
  };
  static Cached cache[2];
  Cached& c = cache[active ? 1 : 0];
  // A different picture under the same name replaces the entry; a missing picture gives null and
  // nothing is resized.
  if (c.source != image) c = {image, image ? image->resizable(foundation::EdgeInsets::all(kBackgroundCap)) : nullptr};
  return c.resized;
}

void ActiveTableCell::didInit() {
  ui::CollectionViewCell::didInit();
  auto& content = *contentView();
  // The turn mark is centred on the bottom edge, so 7 of its 14 points hang below the item.
  // Clipping in either the cell or its content view would cut them off.
  setClipsToBounds(false);
  content.setClipsToBounds(false);
  bgIv = ui::View::make<ui::ImageView>();
  bgIv->setContentMode(ui::ContentMode::scaleToFill);
  content.addSubview(bgIv);
  bgIv->makeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview(); });

  // The item is as wide as the name plus 30, the name wrapping within 400: two lines at most,
  // centred in the whole item.
  nameLabel = ui::View::make<ui::Label>();
  nameLabel->setFont(design::customFont(13));
  nameLabel->setTextColor(design::Colors::primaryText());
  nameLabel->setTextAlignment(ui::TextAlignment::center);
  nameLabel->setNumberOfLines(kNameLines);
  content.addSubview(nameLabel);
  nameLabel->makeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview(); });

  cardsStackView = ui::View::make<CardsHorizontalStackView>();
  content.addSubview(cardsStackView);
  cardsStackView->makeConstraints([&content](layout::ConstraintMaker& make) {
    make.center.equalToSuperview();
    make.height.equalTo(CardsHorizontalStackView::cardHeight);
    make.width.lessThanOrEqualTo(content.widthAnchor());
  });

  // Centred on the item's bottom edge.
  turnMark = ui::View::make<ui::ImageView>(ui::Image::named(kTurnMarkImage));
  turnMark->setContentMode(ui::ContentMode::scaleAspectFit);
  turnMark->setHidden(true);
  content.addSubview(turnMark);
  turnMark->makeConstraints([&content](layout::ConstraintMaker& make) {
    make.centerX.equalToSuperview();
    make.centerY.equalTo(content.bottomAnchor());
    make.width.height.equalTo(kTurnMarkSize);
  });
  // None of the layers takes touches, so a tap anywhere lands on the cell itself.
  for (const auto& v : content.subviews()) v->setUserInteractionEnabled(false);
}

void ActiveTableCell::configure(const engine::ActiveTableModel& table, bool isMyTurn) {
  // Stays empty for a replay, for a table without a game and before the deal. Emptiness alone then
  // chooses between name and cards.
  std::vector<std::optional<engine::Card>> cards;
  // A hand replay shows its title, not the user's cards.
  if (table.game && !table.isReplay)
    for (const auto& card : table.game->myCards()) cards.emplace_back(card);
  cardsStackView->cards = cards;
  // The row does not watch its cards field, so the rebuild has to follow the assignment.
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
