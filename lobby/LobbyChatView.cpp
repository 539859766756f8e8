#include "lobby/LobbyChatView.h"

#include "platform/engine/Localisation.h"
#include "platform/layout/ConstraintMaker.h"
#include "ui/platform/Design.h"

namespace app {

void LobbyChatView::setupView() {
  setAccessibilityIdentifier("lobby.chat");
  setBackgroundColor(design::Colors::greytertiaryBackgroundColor());
  setCornerRadius(10);
  setClipsToBounds(true);
  headerView->setBackgroundColor(design::Colors::tertiaryBackgroundColor());
  titleLabel->font(customBoldFont(13)).color(design::Colors::primaryText());
  titleLabel->setText(engine::clean("LABEL.LOBBYCHAT"));
  toggleButton->setAccessibilityIdentifier("lobby.chat.toggle");
  toggleButton->setTitleColor(design::Colors::accentText(), ui::ControlState::normal);
  toggleButton->addAction(ui::ControlEvent::touchUpInside, [weak = weakSelf<LobbyChatView>()](ui::Control&) {
    if (auto self = weak.lock()) self->toggle();
  });
  messagesLabel->font(customFont(12)).color(design::Colors::inactiveText());
  messagesLabel->alignment(ui::TextAlignment::center).lines(0);
  messagesLabel->setText(engine::clean("LABEL.NOCHATMESSAGES"));
  inputField->setPlaceholder(engine::clean("PLACEHOLDER.CHATMESSAGE"));
  inputField->setAccessibilityIdentifier("lobby.chat.input");
  addSubview(headerView);
  headerView->addSubview(titleLabel);
  headerView->addSubview(toggleButton);
  addSubview(messagesLabel);
  addSubview(inputField);
  headerView->makeConstraints([](layout::ConstraintMaker& make) {
    make.left.top.right.equalToSuperview();
    make.height.equalTo(kHeaderHeight);
  });
  titleLabel->makeConstraints([](layout::ConstraintMaker& make) {
    make.left.equalToSuperview().offset(12);
    make.centerY.equalToSuperview();
  });
  toggleButton->makeConstraints([](layout::ConstraintMaker& make) {
    make.right.equalToSuperview().offset(-8);
    make.top.bottom.equalToSuperview();
    make.width.equalTo(80);
  });
  inputField->makeConstraints([](layout::ConstraintMaker& make) {
    make.left.equalToSuperview().offset(8);
    make.right.bottom.equalToSuperview().offset(-8);
    make.height.equalTo(32);
  });
  messagesLabel->makeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalTo(headerView->bottomAnchor()).offset(8);
    make.left.equalToSuperview().offset(12);
    make.right.equalToSuperview().offset(-12);
    make.bottom.equalTo(inputField->topAnchor()).offset(-8);
  });
  showState();
}

void LobbyChatView::toggle() {
  opened_ = !opened_;
  showState();
  if (onChatStateChanged) onChatStateChanged(opened_);
}

void LobbyChatView::showState() {
  toggleButton->setTitle(engine::clean(opened_ ? "BUTTON.COLLAPSE" : "BUTTON.EXPAND"), ui::ControlState::normal);
}

}  // namespace app
