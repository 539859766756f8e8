#pragma once
// The SMS-code form of the verification page: one button asks the room to send a code to the
// phone on the account, the code is typed in the field and the other button sends it back.
// The room's refusals are the engine's to show; the form itself only refuses an empty code.

#include <memory>
#include <string>

#include "ui/platform/ViewLayer.h"

namespace app {

class VerificationMobileView : public BaseView {
 public:
  explicit VerificationMobileView(Passkey key) : BaseView(key, ui::Rect{}) {}
  std::string typeName() const override { return "VerificationMobileView"; }
  static constexpr double kGetCodeWidth = 110;

  std::shared_ptr<ZarvoButton> verifyBtn;
  std::shared_ptr<ZarvoButton> sencCodeBtn;
  std::shared_ptr<LoginTextField> codeTextLabel;
  std::shared_ptr<LabelText> titleLabel;

  void setupView() override;
  void sendCode();
  void verifyTapped();
};

}  // namespace app
