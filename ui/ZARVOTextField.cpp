#include "ui/ZARVOTextField.h"

#include "platform/engine/Skin.h"
#include "platform/layout/ConstraintMaker.h"
#include "ui/platform/Design.h"

namespace app {

void ZARVOTextField::setupView() {
  textField_ = ui::View::make<LoginTextField>();
  cornerRadiusIfApplicable(*textField_, kFieldCornerRadius);
  descriptionLabel_ = ui::View::make<LabelText>();
  descriptionLabel_->setFont(customFont(kDescriptionFontSize));
  descriptionLabel_->setTextColor(ui::Color::lightGray());
  fakePlaceholderLabel_ = ui::View::make<LabelText>();
  fakePlaceholderLabel_->setFont(customFont(kPlaceholderFontSize));
  fakePlaceholderLabel_->setTextAlignment(ui::TextAlignment::right);
  const auto& skin = engine::Skin::shared();
  fakePlaceholderLabel_->setTextColor(ui::Color::from(skin.designFlag ? skin.colors[2] : skin.colors[6]));
  fakePlaceholderLabel_->setUserInteractionEnabled(false);  // clicks reach the field under it
  errorMessageLabel_ = ui::View::make<LabelText>();
  errorMessageLabel_->setTextColor(ui::Color::red());
  errorMessageLabel_->setFont(customFont(kErrorFontSize));

  addSubview(textField_);
  makeEdgesEqualToSuperview(*textField_);
  auto* field = textField_.get();
  auto underField = [field](layout::ConstraintMaker& make) {
    make.left.equalToSuperview();
    make.top.equalTo(field->bottomAnchor()).offset(kLineGap);
  };
  addSubview(descriptionLabel_);
  descriptionLabel_->makeConstraints(underField);
  addSubview(errorMessageLabel_);
  errorMessageLabel_->makeConstraints(underField);
  // Only the width switches the frame on and off.
  textField_->setBorder(0, ui::Color::red());
  addSubview(fakePlaceholderLabel_);
  fakePlaceholderLabel_->makeConstraints([field](layout::ConstraintMaker& make) {
    make.top.bottom.equalTo(field);
    make.right.equalTo(field->rightAnchor()).offset(-kPlaceholderInset);
  });

  auto weak = weakSelf<ZARVOTextField>();
  textField_->addAction(ui::ControlEvent::editingChanged, [weak](ui::Control& sender) {
    auto self = weak.lock();
    auto* field = dynamic_cast<ui::TextField*>(&sender);
    if (self && field) self->textDidChange(*field);
  });
}

void ZARVOTextField::setIsError(bool error) {
  isError_ = error;
  textField_->setBorder(error ? kErrorBorderWidth : 0, textField_->layer().borderColor);
}

void ZARVOTextField::setErrorMessage(std::optional<std::string> message) {
  errorMessage_ = std::move(message);
  errorMessageLabel_->setText(errorMessage_.value_or(std::string{}));
}

void ZARVOTextField::textDidChange(ui::TextField& sender) {
  if (sender.text().empty()) {
    fakePlaceholderLabel_->setAttributedText(ui::AttributedString{});
  } else {
    fakePlaceholderLabel_->setTextAlignment(ui::TextAlignment::right);
    fakePlaceholderLabel_->setAttributedText(ui::AttributedString{textField_->attributedPlaceholder().text});
  }
  if (onTextChange) onTextChange(sender.text());
}

}  // namespace app
