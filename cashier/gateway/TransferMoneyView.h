#pragma once
// The cashier's transfer page: an amount, another player's name and the transfer button in one
// row. The amount is typed in display units of the selected currency and sent as whole smallest
// units; what the room answers is shown by the cashier's message listener.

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
};

}  // namespace app
