#include "ui/IndentedTextField.h"

#include "platform/design/Colors.h"

namespace app {

IndentedTextField::IndentedTextField(Passkey key) : ui::TextField(key) {
  setBackgroundColor(design::Colors::primaryBackgroundColor().withAlpha(kBackgroundAlpha));
}

IndentedTextField::IndentedTextField(Passkey key, ui::Rect frame) : IndentedTextField(key) { setFrame(frame); }

ui::Rect IndentedTextField::textRect(ui::Rect bounds) const { return bounds.inset(padding); }
ui::Rect IndentedTextField::editingRect(ui::Rect bounds) const { return bounds.inset(padding); }
ui::Rect IndentedTextField::placeholderRect(ui::Rect bounds) const { return bounds.inset(padding); }

}  // namespace app
