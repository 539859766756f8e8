#pragma once
// The chat subsystem's side of the table window's chat (chat/TableChat.h): the panel and the
// bubbles at the seats. The composition root installs it once (installTableChat()).

#include <memory>

#include "chat/TableChat.h"
#include "chat/table/ChatTabView.h"

namespace chat {

class ChatPanel : public TableChatPanel {
 public:
  explicit ChatPanel(std::shared_ptr<ChatTabView> view) : view_(std::move(view)) {}
  std::shared_ptr<ui::View> view() override { return view_; }
  void setOnClose(std::function<void()> onClose) override { view_->onClose = std::move(onClose); }
  void reloadChats() override { view_->reloadChats(); }
  void setOpened(bool opened) override { view_->setOpened(opened); }
  const std::shared_ptr<ChatTabView>& tabView() const { return view_; }

 private:
  std::shared_ptr<ChatTabView> view_;
};

class TableChatMaker : public TableChat {
 public:
  std::shared_ptr<TableChatPanel> makePanel(std::shared_ptr<engine::CurrentTableProvider> tableIDProvider) override;
  void showChatLine(ui::View& container, ui::View& seat, const engine::TableChatMessage& line,
                    bool senderMuted) override;
};

// Installs the maker unless one is installed.
void installTableChat();

}  // namespace chat
