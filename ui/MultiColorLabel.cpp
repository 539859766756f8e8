#include "ui/MultiColorLabel.h"

#include "ui/platform/Design.h"

namespace app {

MultiColorLabel::MultiColorLabel(Passkey key, ui::Color left, ui::Color right)
    : BaseView(key), label(ui::View::make<LabelText>()), leftColor(left), rightColor(right) {
  label->setFont(AppFont::customFont(13));
  label->setTextColor(ui::Color::white());
}

void MultiColorLabel::setupView() {
  addSubview(label);
  makeEdgesEqualToSuperview(*label);
}

void MultiColorLabel::setText(const std::string& left, const std::string& right) {
  ui::TextAttributes leftPart, rightPart;
  leftPart.color = leftColor;
  rightPart.color = rightColor;
  ui::AttributedString text;
  text.append(left + " ", leftPart);
  text.append(right, rightPart);
  label->setAttributedText(std::move(text));
}

}  // namespace app
