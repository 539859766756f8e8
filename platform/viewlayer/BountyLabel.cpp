#include "platform/viewlayer/BountyLabel.h"

#include "platform/design/Colors.h"
#include "platform/design/Fonts.h"

namespace viewlayer {

void BountyLabel::didInit() {
  LabelText::didInit();
  setFont(design::customBoldFont(8));
  setTextAlignment(ui::TextAlignment::center);
  setCornerRadius(4);
  setClipsToBounds(true);
  setUserInteractionEnabled(false);
  clear();
}

void BountyLabel::configure(double amount, const engine::Currency& currency, bool flag,
                            std::optional<double> detailAmount, std::optional<double> detailWon) {
  amount_ = amount;
  currency_ = currency;
  flag_ = flag;
  detailAmount_ = detailAmount;
  detailWon_ = detailWon;
  refresh();
}

void BountyLabel::clear() {
  amount_ = 0;
  flag_ = false;
  detailAmount_.reset();
  detailWon_.reset();
  setText("");
  setHidden(true);
}

void BountyLabel::refresh() {
  // The details, when the table has them, are the bounty on the head now.
  double shown = detailAmount_.value_or(amount_);
  if (shown <= 0) {
    setText("");
    setHidden(true);
    return;
  }
  std::string text = engine::formatAmount(shown, currency_);
  if (flag_ && detailWon_ && *detailWon_ > 0) text += " +" + engine::formatAmount(*detailWon_, currency_);
  setText(" " + text + " ");
  setBackgroundColor(flag_ ? design::Colors::accentText() : ui::Color::black().withAlpha(0.7));
  setTextColor(flag_ ? ui::Color::black() : ui::Color::white());
  setHidden(false);
}

}  // namespace viewlayer
