#include "platform/declarative/ButtonView.h"

#include "platform/ui/Label.h"

namespace declarative {

namespace {

void collectText(const ui::View& v, std::string& out) {
  if (auto* label = dynamic_cast<const ui::Label*>(&v)) {
    if (!label->text().empty()) {
      if (!out.empty()) out += " ";
      out += label->text();
    }
  }
  for (auto& s : v.subviews()) collectText(*s, out);
}

}  // namespace

std::string ButtonView::accessibilityLabel() const {
  std::string text;
  for (auto& s : subviews()) collectText(*s, text);
  return text;
}

void ButtonView::didInit() {
  addAction(ui::ControlEvent::touchUpInside, [](ui::Control& c) {
    auto& self = static_cast<ButtonView&>(c);
    if (self.onPrimaryAction) self.onPrimaryAction();
  });
}

void ButtonView::setStyled(bool styled) {
  if (styled_ == styled) return;
  styled_ = styled;
  stateDidChange();
}

void ButtonView::stateDidChange() {
  // The platform's plain button style: the label fades while pressed, and while disabled.
  double a = styled_ ? 1.0 : isHighlighted() ? 0.4 : !isEnabled() ? 0.5 : 1.0;
  for (auto& s : subviews()) s->setAlpha(a);
  if (isHighlighted() != wasHighlighted_) {
    wasHighlighted_ = isHighlighted();
    if (onHighlightChange) onHighlightChange(wasHighlighted_);
  }
}

}  // namespace declarative
