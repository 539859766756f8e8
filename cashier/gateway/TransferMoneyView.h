#pragma once
// The cashier's transfer page: an amount, another player's name and the transfer button in one
// row. The amount is typed in display units of the selected currency and sent as whole smallest
// units; what the room answers is shown by the cashier's message listener. The button is held
// while a transfer is under way.

#include <memory>
#include <string>

#include "ui/ZARVOTextField.h"
#include "ui/platform/ViewLayer.h"

namespace app {

class TransferMoneyView : public BaseView {
 public:
  explicit TransferMoneyView(Passkey key);
  ~TransferMoneyView() override;
  std::string typeName() const override { return "TransferMoneyView"; }

  // "($)": the selected currency's symbol in brackets.
  std::string symbolString;
  bool symbolCurrency = false;
  std::shared_ptr<ZarvoButton> actionButton;
  std::shared_ptr<ZARVOTextField> amountTextField;
  std::shared_ptr<ZARVOTextField> destinationTextField;

  void setupView() override;
  void transferTapped();
  // True from a transfer's sending until the room's answer (or the request's failure).
  bool isSending() const { return sending_; }

 private:
  void setSending(bool sending);
  bool sending_ = false;
};

}  // namespace app
