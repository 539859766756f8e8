#include "chat/table/ChatCell.h"

#include <cmath>

#include "chat/table/StickerPicture.h"
#include "platform/design/Colors.h"
#include "platform/design/Fonts.h"
#include "platform/ui/TextLayout.h"

namespace chat {

ChatCell::ChatCell(Passkey key) : ui::TableViewCell(key) {}

void ChatCell::didInit() {
  ui::TableViewCell::didInit();
  setBackgroundColor(ui::Color::clear());
  setSelectionStyle(ui::TableViewCellSelectionStyle::none);
  leftLabel = ui::View::make<viewlayer::LabelText>();
  leftLabel->setFont(design::customBoldFont(kNameFontSize));
  leftLabel->setNumberOfLines(1);
  textLabelView = ui::View::make<viewlayer::LabelText>();
  textLabelView->setFont(design::customFont(kTextFontSize));
  textLabelView->setTextColor(design::Colors::primaryText());
  textLabelView->setNumberOfLines(0);
  textLabelView->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
  sticker = ui::View::make<viewlayer::PokerImageView>();
  sticker->setContentMode(ui::ContentMode::scaleAspectFit);
  sticker->setHidden(true);
  contentView()->addSubview(leftLabel);
  contentView()->addSubview(textLabelView);
  contentView()->addSubview(sticker);
}

double ChatCell::nameWidth(const std::string& name) {
  ui::TextStyle style;
  style.font = design::customBoldFont(kNameFontSize);
  return std::ceil(ui::measureText(ui::AttributedString(name + ": "), style).width);
}

void ChatCell::set(const std::string& name, const std::string& text) {
  leftLabel->setText(name + ": ");
  textLabelView->setText(text);
  textLabelView->setHidden(false);
  sticker->setHidden(true);
  sticker->setImage(nullptr);
  setNeedsLayout();
}

void ChatCell::setSticker(const std::string& name, int emoticonId) {
  leftLabel->setText(name + ": ");
  textLabelView->setText("");
  textLabelView->setHidden(true);
  sticker->setImage(nullptr);  // a reused cell shows no earlier sticker
  loadSticker(sticker, emoticonId);
  sticker->setHidden(false);
  setNeedsLayout();
}

void ChatCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const ui::Rect b = contentView()->bounds();
  leftLabel->setFrame({0, 0, playerWidth, std::min(b.height(), 18.0)});
  textLabelView->setFrame({playerWidth, 0, std::max(0.0, b.width() - playerWidth), b.height()});
  sticker->setFrame({playerWidth, 0, kStickerSide, std::min(b.height(), kStickerSide)});
}

}  // namespace chat
