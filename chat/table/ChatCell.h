#pragma once
// One line of the table chat or the dealer's history: the name (in its colour, in a column of
// playerWidth) and the text after it, wrapped. Both are shown as plain text: what players type
// is never read as markup.

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"
#include "platform/viewlayer/LabelText.h"

namespace chat {

class ChatCell : public ui::TableViewCell {
 public:
  explicit ChatCell(Passkey key);
  std::string typeName() const override { return "ChatCell"; }

  static constexpr double kNameFontSize = 13;
  static constexpr double kTextFontSize = 14;
  // The width of the name followed by ": " in the bold skin font at 13.
  static double nameWidth(const std::string& name);

  double playerWidth = 0;
  std::shared_ptr<viewlayer::LabelText> leftLabel;  // the name
  std::shared_ptr<viewlayer::LabelText> textLabelView;

  void set(const std::string& name, const std::string& text);
  void layoutSubviews() override;

 protected:
  void didInit() override;
};

}  // namespace chat
