/*
 * Shows the jackpot winners in a popup, a bold heading and one line per winner, and can close
 * itself after a delay. Each show() rebuilds the rows and restarts the timer, so the popup can be
 * reused.
 */
#include "table/pots/JackpotPopup.h"

#include "platform/engine/CurrencyManager.h"
#include "platform/engine/Localisation.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/StackView.h"
#include "ui/platform/Design.h"

namespace app {

JackpotPopup::JackpotPopup(Passkey key, std::shared_ptr<ui::View> superView)
    : ReusablePopupView(key, false, std::move(superView)), rows_(ui::View::make<ui::StackView>()) {}

void JackpotPopup::didInit() {
  ReusablePopupView::didInit();
  viewlayer::setupVertical(*rows_, 4);
  containerView()->addSubview(rows_);
  viewlayer::fillBackground(*rows_, 10);
}

void JackpotPopup::show(const std::vector<engine::JackPotWinnersTablePlayer>& winners, int hideAfter,
                        const engine::Currency& currency) {
  for (auto v : std::vector(rows_->arrangedSubviews())) {
    rows_->removeArrangedSubview(v.get());
    v->removeFromSuperview();
  }
  auto addLine = [&](const std::string& text, bool bold) {
    auto label = ui::View::make<LabelText>();
    label->font(bold ? AppFont::customBoldFont(14) : AppFont::customFont(13))
        .color(ui::Color::white())
        .alignment(ui::TextAlignment::center);
    label->setText(text);
    rows_->addArrangedSubview(label);
  };
  addLine(engine::clean("LABEL.JACKPOTWON"), true);
  for (const auto& w : winners)
    addLine(w.name + "  " + engine::CurrencyManager::manager().format(w.amount, currency), false);
  // Counts the heading as a line: 3 winners give 4 line heights, plus 20 for the inset of 10 above
  // and below.
  setContainerSize(
      {ContainerSide::fixed(kWidth), ContainerSide::fixed(20 + kLineHeight * static_cast<double>(winners.size() + 1))});
  // Stops the timer of an earlier show(), which would close this one too soon. With a delay of 0
  // or less no new timer starts.
  hideTimer_.cancel();
  if (hideAfter > 0)
    hideTimer_ = runloop::RunLoop::main().asyncAfter(hideAfter, [weak = weakSelf<JackpotPopup>()] {
      if (auto self = weak.lock()) self->hide();
    });
  ReusablePopupView::show();
}

std::vector<std::string> JackpotPopup::lines() const {
  std::vector<std::string> out;
  for (const auto& v : rows_->arrangedSubviews())
    if (auto l = std::dynamic_pointer_cast<ui::Label>(v)) out.push_back(l->text());
  return out;
}

// Cancels the timer too, so closing early leaves no pending hide.
void JackpotPopup::hide() {
  hideTimer_.cancel();
  ReusablePopupView::hide();
}

}  // namespace app
