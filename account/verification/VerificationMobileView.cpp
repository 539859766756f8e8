#include "account/verification/VerificationMobileView.h"

#include "ui/CallToActionButton.h"
#include "ui/platform/Design.h"
#include "platform/design/Colors.h"
#include "platform/engine/AccountVerification.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/UIMessageDisplayer.h"
#include "platform/layout/ConstraintMaker.h"

namespace app {

void VerificationMobileView::setupView() {
  titleLabel = ui::View::make<LabelText>(engine::clean("LABEL.VERIFYSMS"));
  titleLabel->setTextColor(design::Colors::primaryText());
  addSubview(titleLabel);

  sencCodeBtn = ui::View::make<ZarvoButton>();
  sencCodeBtn->setAccessibilityIdentifier("verification.getCode");
  styleAsCallToAction(*sencCodeBtn);
  sencCodeBtn->setContentEdgeInsets({4, 8, 4, 8});
  sencCodeBtn->title(engine::clean("BUTTON.GETCODE")).color(ui::Color::white());
  sencCodeBtn->addTarget(weakSelf<VerificationMobileView>(), &VerificationMobileView::sendCode,
                         ui::ControlEvent::touchUpInside);
  addSubview(sencCodeBtn);

  codeTextLabel = ui::View::make<LoginTextField>();
  codeTextLabel->setAccessibilityIdentifier("verification.code");
  codeTextLabel->setPlaceholder(engine::clean("TEXT.ACTIVATIONCODE"));
  codeTextLabel->setPlaceholderColor(design::Colors::inactiveText());
  addSubview(codeTextLabel);

  verifyBtn = ui::View::make<ZarvoButton>();
  verifyBtn->setAccessibilityIdentifier("verification.verify");
  styleAsCallToAction(*verifyBtn);
  verifyBtn->title(engine::clean("LABEL.VERIFY")).color(ui::Color::white());
  verifyBtn->addTarget(weakSelf<VerificationMobileView>(), &VerificationMobileView::verifyTapped,
                       ui::ControlEvent::touchUpInside);
  addSubview(verifyBtn);

  titleLabel->makeConstraints([](layout::ConstraintMaker& make) {
    make.top.equalToSuperview().offset(8);
    make.left.equalToSuperview().offset(16);
    make.right.equalToSuperview().offset(-16);
    make.height.equalTo(24);
  });
  verifyBtn->makeConstraints([&](layout::ConstraintMaker& make) {
    make.right.equalToSuperview().offset(-8);
    make.top.equalTo(titleLabel->bottomAnchor()).offset(8);
    make.width.equalTo(70);
    make.height.equalTo(40);
  });
  // The get-code button as wide as its title; the field takes the rest of the row.
  sencCodeBtn->makeConstraints([&](layout::ConstraintMaker& make) {
    make.left.equalToSuperview().offset(8);
    make.top.equalTo(verifyBtn->topAnchor());
    make.bottom.equalTo(verifyBtn->bottomAnchor());
    make.width.equalTo(kGetCodeWidth);
  });
  codeTextLabel->makeConstraints([&](layout::ConstraintMaker& make) {
    make.left.equalTo(sencCodeBtn->rightAnchor()).offset(8);
    make.right.equalTo(verifyBtn->leftAnchor()).offset(-8);
    make.centerY.equalTo(verifyBtn->centerYAnchor());
    make.height.equalTo(44);
    make.bottom.equalToSuperview().offset(-8);
  });
}

void VerificationMobileView::sendCode() { engine::sendSmsCode(); }

void VerificationMobileView::verifyTapped() {
  const std::string code = codeTextLabel->text();
  if (code.empty()) {
    engine::UIMessageDisplayer::shared().showPopupWithTitle(
        engine::clean("TEXT.ERROR"), engine::clean("TITLE.INPUTCODE"), engine::MessageAction{"OK", false, {}}, false);
    return;
  }
  engine::verifySms(code);
}

}  // namespace app
