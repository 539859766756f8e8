#pragma once
// The chat panel of a table window: a strip of icon tabs with a bar under the chosen one, and
// the chosen tab's page below it. The tabs are fixed when the panel is made, from the session's
// flags: the dealer's history (always), the text chat, the stickers, the text bubbles, the mute
// settings. The panel sends what the pages produce for the window's table: typed lines, and
// emoticons while the table allows one (else a short toast). It moves up with the keyboard and
// reloads its two lists when the table reports chat traffic. The text-chat tab carries the
// count of the table's unread lines while another tab shows; lines count as read once the text
// chat shows in the open panel.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chat/table/ChatTableView.h"
#include "chat/table/DealerChatTableView.h"
#include "platform/engine/CurrentTableProvider.h"
#include "platform/engine/ObservableClass.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/StackView.h"
#include "platform/viewlayer/BaseView.h"
#include "platform/viewlayer/LabelText.h"

namespace chat {

class ChatTabView : public viewlayer::BaseView, public engine::ObservableClass {
 public:
  ChatTabView(Passkey key, std::shared_ptr<engine::CurrentTableProvider> tableIDProvider);
  ~ChatTabView() override;
  std::string typeName() const override { return "ChatTabView"; }

  struct Item {
    std::string icon;
    std::shared_ptr<viewlayer::BaseView> view;
  };
  static constexpr double kStripHeight = 50;
  static constexpr double kIconSide = 44;
  static constexpr double kToastSeconds = 0.5;

  void setupView() override;
  void reloadChats();
  void updateDealerChatMessages(const engine::Notification& notification);
  // Chooses the tab at that index (a tap on its icon); nothing for an index without a tab.
  void selectTab(int index);
  void tappedClose();

  // What the pages hand over.
  void sendText(const std::string& text);
  void sendEmoticon(int emoticonID);

  // The table shows or hides the panel.
  void setOpened(bool opened);
  bool isOpened() const { return opened_; }
  // Whether the user sees the text chat now (the panel open on its tab).
  bool isReadingChat() const;
  // Marks the table's lines read while the text chat shows, else counts them on its tab.
  void updateUnreadBadge();
  // On the text-chat tab's icon; null without that tab.
  const std::shared_ptr<viewlayer::LabelText>& chatTabBadge() const { return chatTabBadge_; }

  void keyboardWillShow(const foundation::Notification& notification);
  void keyboardWillHide();

  const std::vector<Item>& items() const { return items_; }
  int selectedTabIndex() const { return selectedTabIndex_; }
  const std::shared_ptr<ui::View>& currentView() const { return currentView_; }
  const std::shared_ptr<ChatTableView>& chatTable() const { return chatTable_; }
  // Made on first use.
  const std::shared_ptr<DealerChatTableView>& dealerChat();
  const std::shared_ptr<ui::StackView>& stackView() const { return stackView_; }
  const std::shared_ptr<ui::View>& selectedLineView() const { return selectedLineView_; }

  std::function<void()> onClose;

 private:
  void buildTabs();
  std::shared_ptr<engine::CurrentTableProvider> tableIDProvider_;
  std::vector<Item> items_;
  std::shared_ptr<ui::View> currentView_;
  int selectedTabIndex_ = 0;
  std::shared_ptr<ui::StackView> stackView_;
  std::shared_ptr<ui::View> selectedLineView_ = ui::View::make<ui::View>();
  std::shared_ptr<ChatTableView> chatTable_;
  std::shared_ptr<DealerChatTableView> dealerChat_;
  std::shared_ptr<viewlayer::LabelText> chatTabBadge_;
  bool opened_ = false;
};

}  // namespace chat
