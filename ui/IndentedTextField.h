#pragma once
// A plain text field whose text, editing and placeholder areas are inset from its bounds, on
// the skin's primary background made translucent (the table chat's input box).

#include <string>

#include "platform/ui/TextField.h"

namespace app {

class IndentedTextField : public ui::TextField {
 public:
  explicit IndentedTextField(Passkey key);
  explicit IndentedTextField(Passkey key, ui::Rect frame);
  std::string typeName() const override { return "IndentedTextField"; }

  static constexpr double kBackgroundAlpha = 0.7;
  ui::EdgeInsets padding{0, 8, 0, 5};

  ui::Rect textRect(ui::Rect bounds) const override;
  ui::Rect editingRect(ui::Rect bounds) const override;
  ui::Rect placeholderRect(ui::Rect bounds) const override;
};

}  // namespace app
