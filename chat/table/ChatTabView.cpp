#include "chat/table/ChatTabView.h"

#include <algorithm>

#include "chat/table/ChatShowing.h"
#include "chat/table/EmojiCollectionView.h"
#include "chat/table/EmoticonSettingsView.h"
#include "platform/design/Colors.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/EnginePreferences.h"
#include "platform/engine/Loggers.h"
#include "platform/engine/Notification.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Socket.h"
#include "platform/engine/TableManager.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyboardManager.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/viewlayer/PokerImageView.h"
#include "ui/CountBadge.h"
#include "ui/HoverHighlight.h"

namespace chat {

ChatTabView::ChatTabView(Passkey key, std::shared_ptr<engine::CurrentTableProvider> tableIDProvider)
    : BaseView(key), tableIDProvider_(std::move(tableIDProvider)) {}

ChatTabView::~ChatTabView() {
  foundation::NotificationCenter::defaultCenter().removeObserver(this);
  items_.clear();
  engine::debugPrintPretty("ChatTabView deinit.");
}

void ChatTabView::setupView() {
  setAccessibilityIdentifier("table.chat");
  addListener(&ChatTabView::updateDealerChatMessages, engine::NotificationNames::dealerChatMessages);
  setAlpha(1);
  setBackgroundColor(design::Colors::primaryBackgroundColor().withAlpha(0.85));
  setCornerRadius(8);
  stackView_ = ui::View::make<ui::StackView>();
  stackView_->setAxis(layout::Axis::horizontal);
  stackView_->setSpacing(8);
  stackView_->setAlignment(ui::StackAlignment::center);
  stackView_->setBackgroundColor(ui::Color::clear());
  addSubview(stackView_);
  stackView_->makeConstraints([this](layout::ConstraintMaker& make) {
    make.top.equalToSuperview();
    make.left.equalToSuperview().offset(8);
    make.right.lessThanOrEqualTo(rightAnchor()).offset(-8).priority(750);
    make.height.equalTo(kStripHeight);
  });
  selectedLineView_->setBackgroundColor(design::Colors::accentGradientTo());
  selectedLineView_->setCornerRadius(2);
  addSubview(selectedLineView_);

  auto weak = weakSelf<ChatTabView>();
  auto& center = foundation::NotificationCenter::defaultCenter();
  center.addObserver(this, ui::KeyboardManager::keyboardDidShowNotification, [weak](const foundation::Notification& n) {
    if (auto self = weak.lock()) self->keyboardWillShow(n);
  });
  center.addObserver(this, ui::KeyboardManager::keyboardWillHideNotification, [weak](const foundation::Notification&) {
    if (auto self = weak.lock()) self->keyboardWillHide();
  });
  buildTabs();
}

const std::shared_ptr<DealerChatTableView>& ChatTabView::dealerChat() {
  if (!dealerChat_) dealerChat_ = ui::View::make<DealerChatTableView>(tableIDProvider_);
  return dealerChat_;
}

void ChatTabView::buildTabs() {
  auto weak = weakSelf<ChatTabView>();
  chatTable_ = ui::View::make<ChatTableView>(tableIDProvider_, [weak](const std::string& text) {
    if (auto self = weak.lock()) self->sendText(text);
  });
  const auto& session = engine::SessionManager::shared();
  const bool text = session.textChatEnabled();
  const bool gif = session.gifEmoticonsEnabled();
  const bool bubbles = session.textBubbleEmoticonsEnabled();
  auto send = [weak](int id) {
    if (auto self = weak.lock()) self->sendEmoticon(id);
  };
  const int64_t tableID = tableIDProvider_->currentValue();
  using Picker = EmojiCollectionView;
  items_.push_back({"icon_history_active", dealerChat()});
  if (text) items_.push_back({"icon_chat_active", chatTable_});
  if (gif)
    items_.push_back({"icon_sticker_active",
                      ui::View::make<Picker>(tableID, Picker::EmojiType::gif, Picker::EmojiDisplayMode::medium, send)});
  if (bubbles)
    items_.push_back({"icon_predefined_active", ui::View::make<Picker>(tableID, Picker::EmojiType::text,
                                                                       Picker::EmojiDisplayMode::medium, send)});
  if (gif || bubbles) items_.push_back({"icon_mute", ui::View::make<EmoticonSettingsView>()});

  for (std::size_t i = 0; i < items_.size(); ++i) {
    const int tag = static_cast<int>(i);
    items_[i].view->setTag(tag);
    auto container = ui::View::make<ui::View>();
    container->setTag(tag);
    container->setAccessibilityIdentifier("table.chat.tab." + items_[i].icon);
    container->setUserInteractionEnabled(true);
    container->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak, tag](ui::GestureRecognizer&) {
      if (auto self = weak.lock()) self->selectTab(tag);
    }));
    auto icon = ui::View::make<viewlayer::PokerImageView>();
    icon->imageNamed(items_[i].icon);
    icon->setContentMode(ui::ContentMode::scaleAspectFit);
    container->addSubview(icon);
    icon->makeConstraints([](layout::ConstraintMaker& make) {
      make.width.height.equalTo(24);
      make.center.equalToSuperview();
    });
    container->makeConstraints([](layout::ConstraintMaker& make) {
      make.width.equalTo(kIconSide).labeled("innerContainerViewLoop#Width");
      make.height.equalTo(kIconSide).labeled("innerContainerViewLoop#Height");
    });
    container->setCornerRadius(8);
    app::addHoverHighlight(*container, ui::Color::white().withAlpha(0.15));
    if (items_[i].view == chatTable_) {
      chatTabBadge_ = app::makeCountBadge();
      chatTabBadge_->setAccessibilityIdentifier("table.chat.tabBadge");
      app::pinCountBadge(*container, chatTabBadge_);
    }
    stackView_->addArrangedSubview(container);
  }
  selectedTabIndex_ = 0;
  selectTab(0);
}

void ChatTabView::selectTab(int index) {
  auto it = std::find_if(items_.begin(), items_.end(), [index](const Item& i) { return i.view->tag() == index; });
  if (it == items_.end()) return;
  selectedTabIndex_ = index;
  if (currentView_ && currentView_ != it->view) currentView_->removeFromSuperview();
  currentView_ = it->view;
  if (currentView_->superview() != this) {
    addSubview(currentView_);
    currentView_->makeConstraints([this](layout::ConstraintMaker& make) {
      make.top.equalTo(stackView_->bottomAnchor());
      make.left.right.bottom.equalToSuperview();
    });
  }
  layoutIfNeeded();
  for (const auto& icon : stackView_->arrangedSubviews()) {
    if (icon->tag() != index) continue;
    selectedLineView_->remakeConstraints([&icon](layout::ConstraintMaker& make) {
      make.left.right.equalTo(icon);
      make.bottom.equalTo(icon->bottomAnchor());
      make.height.equalTo(4);
    });
    ui::AnimationOptions options;
    options.curve = ui::AnimationCurve::easeOut;
    ui::animate(0.25, 0, options, [weak = weakSelf<ChatTabView>()] {
      if (auto self = weak.lock()) self->layoutIfNeeded();
    });
    break;
  }
  if (engine::SessionManager::shared().textChatEnabled()) dealerChat()->scrollToBottom();
  updateUnreadBadge();
}

void ChatTabView::setOpened(bool opened) {
  opened_ = opened;
  updateUnreadBadge();
}

bool ChatTabView::isReadingChat() const { return opened_ && chatTable_ && currentView_ == chatTable_; }

void ChatTabView::updateUnreadBadge() {
  auto table = engine::TableManager::shared().table(tableIDProvider_->currentValue());
  if (table && isReadingChat()) table->unreadChatCount = 0;
  if (chatTabBadge_) app::setBadgeCount(*chatTabBadge_, table ? table->unreadChatCount : 0);
}

void ChatTabView::reloadChats() {
  // A closed panel's lists take the lines and make their cells once the panel shows; the
  // history takes them at its next layout pass.
  dealerChat()->linesChanged();
  if (!chatTable_) return;
  auto table = engine::TableManager::shared().table(tableIDProvider_->currentValue());
  // The table's lines with words, and its stickers unless the user hides them.
  std::vector<engine::TableChatMessage> lines;
  const auto gif = engine::EnginePreferences::standard().emoticonGifMuteState();
  if (table)
    for (const auto& line : table->chatMessages)
      if (listedInTextChat(line, gif)) lines.push_back(line);
  chatTable_->setMsgs(std::move(lines));
  updateUnreadBadge();
}

void ChatTabView::updateDealerChatMessages(const engine::Notification& notification) {
  std::optional<int64_t> id;
  if (const auto* wide = notification.objectAs<int64_t>()) id = *wide;
  if (const auto* narrow = notification.objectAs<int>()) id = *narrow;
  if (!id || *id != tableIDProvider_->currentValue()) return;
  dealerChat()->linesChanged();
}

void ChatTabView::tappedClose() {
  if (onClose) onClose();
}

void ChatTabView::sendText(const std::string& text) {
  engine::Socket::shared().sendChatMessage(text, tableIDProvider_->currentValue());
}

void ChatTabView::sendEmoticon(int emoticonID) {
  const int64_t tableID = tableIDProvider_->currentValue();
  auto table = engine::TableManager::shared().table(tableID);
  if (table && table->canSendEmoji()) {
    table->sendEmoji(emoticonID);
    engine::Socket::shared().sendChatEmoticon(emoticonID, tableID);
    if (onClose) onClose();
    return;
  }
  engine::postNotification(
      engine::NotificationNames::showToast,
      foundation::Json{{"hideAfter", kToastSeconds}, {"message", engine::clean("TEXT.CANT_SEND_EMOJI")}});
}

void ChatTabView::keyboardWillShow(const foundation::Notification& notification) {
  const foundation::Json* end = foundation::jsonMember(notification.userInfo, "frameEnd");
  if (!end || !end->is_object()) return;
  const double height = foundation::jsonDouble(*end, "height");
  ui::animate(0.05, [weak = weakSelf<ChatTabView>(), height] {
    if (auto self = weak.lock()) self->setTransform(foundation::AffineTransform::translation(0, -height));
  });
}

void ChatTabView::keyboardWillHide() { setTransform(foundation::AffineTransform::identity()); }

}  // namespace chat
