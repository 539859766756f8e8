#include "cashier/gateway/GatewayTableCell.h"

#include "ui/platform/Design.h"
#include "platform/engine/SkinImages.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/Image.h"

namespace app {

void GatewayTableCell::setupView() {
  arrowImage = ui::View::make<PokerImageView>(ui::Image::named(engine::SkinImages::updown()));
  arrowImage->setAccessibilityIdentifier("gateway.cell.arrow");
  arrowImage->makeTappableForAction();
  arrowImage->setCornerRadius(12);
  arrowImage->setContentMode(ui::ContentMode::scaleAspectFit);

  textField = ui::View::make<ZARVOTextField>();
  textField->textField()->setAutocorrectionType(ui::AutocorrectionType::no);
  contentView()->addSubview(textField);
  setBackgroundColor(ui::Color::clear());
  contentView()->setBackgroundColor(ui::Color::clear());
  layoutTextField(false);

  contentView()->addSubview(arrowImage);
  arrowImage->makeConstraints([field = textField](layout::ConstraintMaker& make) {
    make.right.equalTo(field->rightAnchor()).offset(-10);
    make.width.height.equalTo(kArrowSize);
    make.centerY.equalToSuperview();
  });

  descriptionLabel = ui::View::make<LabelText>();
  descriptionLabel->font(design::customFont(13)).color(ui::Color::gray()).lines(0);
  contentView()->addSubview(descriptionLabel);
  descriptionLabel->makeConstraints([field = textField](layout::ConstraintMaker& make) {
    make.left.equalTo(field->rightAnchor()).offset(8);
    make.top.equalTo(field->topAnchor());
    make.bottom.equalTo(field->bottomAnchor());
    make.right.equalToSuperview().offset(-8);
  });
}

void GatewayTableCell::layoutTextField(bool narrow) {
  textField->remakeConstraints([narrow](layout::ConstraintMaker& make) {
    make.top.equalToSuperview().offset(10);
    make.bottom.equalToSuperview().offset(-10);
    if (narrow) {
      make.left.equalToSuperview().offset(10);
      make.width.equalToSuperview().multipliedBy(0.66);
    } else {
      // The row's width less a margin each side: a desktop window is no phone screen.
      make.width.equalToSuperview().offset(-20);
      make.centerX.equalToSuperview();
    }
  });
}

void GatewayTableCell::setDescriptionText(std::string text) {
  descriptionText_ = std::move(text);
  descriptionLabel->setText(descriptionText_);
  layoutTextField(!descriptionText_.empty());
}

}  // namespace app
