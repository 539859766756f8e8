#include "cashier/gateway/TransferMoneyView.h"

#include "ui/CallToActionButton.h"
#include "ui/platform/Design.h"
#include "platform/design/Colors.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/Loggers.h"
#include "platform/engine/MoneyAmount.h"
#include "platform/engine/MoneyTransfer.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Skin.h"
#include "platform/engine/Socket.h"
#include "platform/engine/UIMessageDisplayer.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/Window.h"

namespace app {

TransferMoneyView::TransferMoneyView(Passkey key) : BaseView(key, ui::Rect{}) {
  auto currency = engine::SessionManager::shared().selectedCurrency();
  symbolString = "(" + (currency ? currency->symbol : std::string()) + ")";
  symbolCurrency = engine::Skin::shared().symbolCurrency;
}

TransferMoneyView::~TransferMoneyView() { engine::debugPrintPretty("Deinit."); }

void TransferMoneyView::setupView() {
  actionButton = ui::View::make<ZarvoButton>();
  actionButton->setAccessibilityIdentifier("transfer.send");
  styleAsCallToAction(*actionButton);
  actionButton->setContentEdgeInsets({4, 8, 4, 8});
  actionButton->title(engine::clean("TITLE.TRANSFER")).color(design::Colors::skinColorSet()[6]);
  actionButton->addTarget(weakSelf<TransferMoneyView>(), &TransferMoneyView::transferTapped,
                          ui::ControlEvent::touchUpInside);
  addSubview(actionButton);

  amountTextField = ui::View::make<ZARVOTextField>();
  amountTextField->setAccessibilityIdentifier("transfer.amount");
  std::string placeholder = engine::clean("LABEL.SENDAMOUNT");
  amountTextField->textField()->setPlaceholder(symbolCurrency ? placeholder : placeholder + symbolString);
  auto currency = engine::SessionManager::shared().selectedCurrency();
  amountTextField->textField()->setKeyboardType(currency && currency->decimalPlaces > 0 ? ui::KeyboardType::decimalPad
                                                                                        : ui::KeyboardType::numberPad);
  addSubview(amountTextField);

  destinationTextField = ui::View::make<ZARVOTextField>();
  destinationTextField->setAccessibilityIdentifier("transfer.player");
  destinationTextField->textField()->setPlaceholder(engine::clean("LABEL.PLAYERNAME"));
  destinationTextField->textField()->setAutocorrectionType(ui::AutocorrectionType::no);
  addSubview(destinationTextField);

  amountTextField->makeConstraints([](layout::ConstraintMaker& make) {
    make.left.equalToSuperview().offset(40);
    make.width.equalTo(190);
    make.top.equalToSuperview().offset(18);
    make.height.equalTo(44);
  });
  destinationTextField->makeConstraints([&](layout::ConstraintMaker& make) {
    make.left.equalTo(amountTextField->rightAnchor()).offset(20);
    make.right.equalTo(actionButton->leftAnchor()).offset(-10);
    make.top.equalTo(amountTextField->topAnchor());
    make.height.equalTo(44);
  });
  actionButton->makeConstraints([&](layout::ConstraintMaker& make) {
    make.right.equalToSuperview().offset(-40);
    make.centerY.equalTo(amountTextField->centerYAnchor());
    make.height.equalTo(44);
    make.width.greaterThanOrEqualTo(120);
  });
}

void TransferMoneyView::setSending(bool sending) {
  sending_ = sending;
  if (actionButton) actionButton->setEnabled(!sending);
}

void TransferMoneyView::transferTapped() {
  if (sending_) return;
  const std::string amountText = amountTextField->textField()->text();
  const std::string player = destinationTextField->textField()->text();
  if (amountText.empty() || player.empty()) return;
  auto currency = engine::SessionManager::shared().selectedCurrency();
  std::optional<int64_t> units;
  if (currency) {
    auto parsed = engine::parseTypedAmount(amountText, *currency);
    if (auto* u = std::get_if<int64_t>(&parsed)) units = *u;
  }
  if (!units) {
    engine::UIMessageDisplayer::shared().showPopupWithTitle(engine::clean("TEXT.ERROR"),
                                                            engine::clean("TITLE.TRANSFERAMOUNT"),
                                                            engine::MessageAction{"OK", false, {}}, false);
  } else {
    // One transfer at a time: the button stays off until the room answered or the request
    // failed, so a double press cannot pay twice.
    setSending(true);
    engine::transferMoney(*units, player, currency->id,
                          [weak = weakSelf<TransferMoneyView>()](const foundation::Json&) {
                            if (auto self = weak.lock()) self->setSending(false);
                          });
  }
  // The keyboard goes away either way.
  amountTextField->textField()->resignFirstResponder();
  destinationTextField->textField()->resignFirstResponder();
}

}  // namespace app
