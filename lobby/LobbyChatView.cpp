/*
 * Shows the chat in a panel that opens and closes, with a header, the messages, an input field and
 * an error line. The bound model signals a change, showLines writes the newest lines and asks for
 * layout, and placeMessages then cuts them down to what fits. A typed line leaves the field at
 * once and returns with a reason if the room refuses it.
 */
#include "lobby/LobbyChatView.h"

#include <algorithm>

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
  inputField->addAction(ui::ControlEvent::primaryActionTriggered, [weak = weakSelf<LobbyChatView>()](ui::Control&) {
    if (auto self = weak.lock()) self->sendTyped();
  });
  // A refusal's reason goes away as soon as the player edits the text.
  inputField->addAction(ui::ControlEvent::editingChanged, [weak = weakSelf<LobbyChatView>()](ui::Control&) {
    if (auto self = weak.lock()) self->errorLabel->setText("");
  });
  errorLabel->setAccessibilityIdentifier("lobby.chat.error");
  errorLabel->font(customFont(11)).color(design::Colors::accentText()).lines(0);
  addSubview(headerView);
  headerView->addSubview(titleLabel);
  headerView->addSubview(toggleButton);
  addSubview(messagesLabel);
  addSubview(inputField);
  addSubview(errorLabel);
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
  // Pinned at its bottom only, so a reason of several lines grows upwards from the field.
  // messagesLabel gets no constraints here because placeMessages sets its frame by hand.
  errorLabel->makeConstraints([&](layout::ConstraintMaker& make) {
    make.left.equalToSuperview().offset(12);
    make.right.equalToSuperview().offset(-12);
    make.bottom.equalTo(inputField->topAnchor()).offset(-4);
  });
  showState();
}

void LobbyChatView::setBodyShownWhenClosed(bool shown) {
  bodyShownWhenClosed_ = shown;
  showState();
}

void LobbyChatView::layoutSubviews() {
  // Has to come first, since placeMessages reads the frames of the header and the error line.
  BaseView::layoutSubviews();
  placeMessages();
}

// Finds by measuring how many of the newest lines fit between the header and the error line, and
// sets them against the bottom. With 100 of space and heights of 30, 60, 90 and 120 for one to
// four lines, three are shown in a frame 90 high.
void LobbyChatView::placeMessages() {
  const double top = headerView->frame().maxY() + 8;
  const double bottom = errorLabel->frame().minY() - 4;
  const double width = std::max(0.0, bounds().width() - 24);
  const double space = std::max(0.0, bottom - top);
  if (!chat_ || chat_->lines().empty()) {
    messagesLabel->setFrame({12, top, width, space});  // the empty chat's note, in the middle
    return;
  }
  const auto& lines = chat_->lines();
  const std::size_t oldest = lines.size() > kShownLines ? lines.size() - kShownLines : 0;
  std::string text;
  double height = 0;
  // Runs from the newest line back. The test compares before it decrements, so the unsigned index
  // stops properly even when oldest is 0.
  for (std::size_t i = lines.size(); i-- > oldest;) {
    std::string more = lines[i].name + ": " + lines[i].text + (text.empty() ? "" : "\n" + text);
    // The label itself serves as the measure, so it holds a trial text until the loop is over and
    // the last text that fitted is put back.
    messagesLabel->setText(more);
    const double needed = messagesLabel->sizeThatFits({width, 1e6}).height;
    // The newest line is taken even if it is too tall alone; its height is then cut to the space.
    if (needed > space && !text.empty()) break;
    text = std::move(more);
    height = std::min(needed, space);
  }
  messagesLabel->setText(text);
  messagesLabel->setFrame({12, bottom - height, width, height});
}

void LobbyChatView::toggle() {
  opened_ = !opened_;
  showState();
  if (onChatStateChanged) onChatStateChanged(opened_);
}

// The header and its button stay visible in either state, so a closed chat can be opened again.
// With bodyShownWhenClosed_ set, toggling changes the button's title but hides nothing.
void LobbyChatView::showState() {
  toggleButton->setTitle(engine::clean(opened_ ? "BUTTON.COLLAPSE" : "BUTTON.EXPAND"), ui::ControlState::normal);
  const bool body = opened_ || bodyShownWhenClosed_;
  for (ui::View* v : {static_cast<ui::View*>(messagesLabel.get()), static_cast<ui::View*>(inputField.get()),
                      static_cast<ui::View*>(errorLabel.get())})
    v->setHidden(!body);
}

// Replacing changed_ drops the subscription to the former chat. A null chat is allowed and shows
// the note for an empty one.
void LobbyChatView::bind(std::shared_ptr<LobbyChatModel> chat) {
  chat_ = std::move(chat);
  changed_ = chat_ ? chat_->changed.sink([weak = weakSelf<LobbyChatView>()](runloop::Unit) {
    if (auto self = weak.lock()) self->showLines();
  })
                   : runloop::AnyCancellable();
  showLines();
}

// Sets alignment and colour in both branches, because the same label shows the centred note and
// the left-aligned lines.
void LobbyChatView::showLines() {
  if (!chat_ || chat_->lines().empty()) {
    messagesLabel->alignment(ui::TextAlignment::center).color(design::Colors::inactiveText());
    messagesLabel->setText(engine::clean("LABEL.NOCHATMESSAGES"));
    return;
  }
  // The newest at the bottom, next to the field; laid out, only the newest that fit.
  const auto& lines = chat_->lines();
  std::string text;
  for (std::size_t i = lines.size() > kShownLines ? lines.size() - kShownLines : 0; i < lines.size(); ++i) {
    if (!text.empty()) text += "\n";
    text += lines[i].name + ": " + lines[i].text;
  }
  messagesLabel->alignment(ui::TextAlignment::left).color(design::Colors::primaryText());
  messagesLabel->setText(text);
  setNeedsLayout();
}

void LobbyChatView::sendTyped() {
  const std::string text = inputField->text();
  // A line of only spaces or tabs is not sent and stays in the field. Other text goes out as
  // typed, with its outer spaces.
  if (!chat_ || text.find_first_not_of(" \t") == std::string::npos) return;
  // Cleared before the answer is known, so the player can type on; the callback keeps its own copy
  // of the text for a refusal.
  inputField->setText("");
  errorLabel->setText("");
  chat_->send(text, [weak = weakSelf<LobbyChatView>(), text](const std::string& reason) {
    auto self = weak.lock();
    if (!self) return;
    // The line comes back for another try, unless the player has started a new one.
    if (self->inputField->text().empty()) self->inputField->setText(text);
    self->errorLabel->setText(reason);
  });
}

}  // namespace app
