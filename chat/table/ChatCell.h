#pragma once
// One line of the table chat or the dealer's history: the name (in its colour, in a column of
// playerWidth) and the text after it, wrapped, or the sticker the player sent. Names and text
// are shown as plain text: what players type is never read as markup.

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"
#include "platform/viewlayer/LabelText.h"
#include "platform/viewlayer/PokerImageView.h"

namespace chat {

class ChatCell : public ui::TableViewCell {
 public:
  explicit ChatCell(Passkey key);
  std::string typeName() const override { return "ChatCell"; }

  static constexpr double kNameFontSize = 13;
  static constexpr double kTextFontSize = 14;
  // The side of a sticker in a line (and so the line's height).
  static constexpr double kStickerSide = 40;
  // The width of the name followed by ": " in the bold skin font at 13.
  static double nameWidth(const std::string& name);

  double playerWidth = 0;
  std::shared_ptr<viewlayer::LabelText> leftLabel;  // the name
  std::shared_ptr<viewlayer::LabelText> textLabelView;
  std::shared_ptr<viewlayer::PokerImageView> sticker;

  void set(const std::string& name, const std::string& text);
  void setSticker(const std::string& name, int emoticonId);
  void layoutSubviews() override;

 protected:
  void didInit() override;
};

}  // namespace chat
