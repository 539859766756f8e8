/*
 * Shows the tail of the table's chat, rebuilt from nothing on each reload. setupView must run
 * first, since it makes the stack that reloadChats fills. reloadChats finds the table through the
 * provider and adds one label per message, keeping the labels in lines_ so that the next reload
 * can remove them.
 */
#include "table/screen/ChatTabView.h"

#include "platform/design/Colors.h"
#include "platform/design/Fonts.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/SkinImages.h"
#include "platform/engine/TableManager.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/Image.h"

namespace app {

// Takes a provider and not a fixed id, so a reload follows whichever table is current by then.
ChatTabView::ChatTabView(Passkey key, std::shared_ptr<engine::CurrentTableProvider> tableIDProvider)
    : BaseView(key), tableIDProvider_(std::move(tableIDProvider)) {}

void ChatTabView::setupView() {
  setAccessibilityIdentifier("table.chat");
  setBackgroundColor(design::Colors::primaryBackgroundColor().withAlpha(0.75));
  setCornerRadius(8);
  titleLabel = ui::View::make<viewlayer::LabelText>(engine::clean("TITLE.CHAT"));
  titleLabel->setFont(design::customBoldFont(13));
  titleLabel->setTextColor(design::Colors::primaryText());
  closeButton = ui::View::make<viewlayer::ZarvoButton>();
  closeButton->setAccessibilityIdentifier("table.chat.close");
  closeButton->setImage(ui::Image::named(engine::SkinImages::popupClose()));
  closeButton->addAction(ui::ControlEvent::touchUpInside, [weak = weakSelf<ChatTabView>()](ui::Control&) {
    // onClose is read at the tap, so it may be set after setup; unset, the tap does nothing.
    if (auto self = weak.lock(); self && self->onClose) self->onClose();
  });
  stack_ = ui::View::make<ui::StackView>();
  stack_->setAxis(layout::Axis::vertical);
  stack_->setSpacing(2);
  addSubview(titleLabel);
  addSubview(closeButton);
  addSubview(stack_);
  titleLabel->makeConstraints([](layout::ConstraintMaker& make) {
    make.top.left.equalToSuperview().inset(8);
    make.height.equalTo(20);
  });
  closeButton->makeConstraints([](layout::ConstraintMaker& make) {
    make.top.right.equalToSuperview().inset(6);
    make.size.equalTo(foundation::Size{24, 24});
  });
  stack_->makeConstraints([this](layout::ConstraintMaker& make) {
    make.top.equalTo(titleLabel->bottomAnchor()).offset(6);
    make.left.right.equalToSuperview().inset(8);
    // An upper limit and not an equality, so a few lines stay at the top without being stretched
    // to the panel's bottom.
    make.bottom.lessThanOrEqualTo(bottomAnchor()).offset(-8);
  });
}

void ChatTabView::reloadChats() {
  // Clearing the vector alone would leave the old labels in the stack, which holds them too.
  for (auto& line : lines_) line->removeFromSuperview();
  lines_.clear();
  auto table = engine::TableManager::shared().table(tableIDProvider_->currentValue());
  // The old lines are already gone, so a missing table leaves the panel empty.
  if (!table) return;
  const auto& messages = table->chatMessages;
  // With 10 messages first is 4 and messages 4 to 9 are shown. The comparison comes before the
  // subtraction because the sizes are unsigned and 3 - 6 would wrap round.
  const std::size_t first = messages.size() > kShownLines ? messages.size() - kShownLines : 0;
  for (std::size_t i = first; i < messages.size(); ++i) {
    const auto& message = messages[i];
    // Stays empty without a game or when the game does not know the sender; the line then has no
    // "name: " prefix.
    std::string name;
    if (table->game)
      if (const auto* player = table->game->player(message.playerID)) name = player->name;
    ui::AttributedString text;
    ui::TextAttributes nameStyle, textStyle;
    nameStyle.font = design::customBoldFont(11);
    nameStyle.color = design::Colors::accentText();
    textStyle.font = design::customFont(11);
    textStyle.color = design::Colors::primaryText();
    if (!name.empty()) text.append(name + ": ", nameStyle);
    text.append(message.text, textStyle);
    auto line = ui::View::make<viewlayer::LabelText>();
    line->setAttributedText(std::move(text));
    lines_.push_back(line);
    stack_->addArrangedSubview(line);
  }
}

}  // namespace app
