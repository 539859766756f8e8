#pragma once
// What a table window needs of the chat, and where it gets it. The chat subsystem makes the
// table's chat panel (history, text chat, stickers, text bubbles, mute settings) and shows chat
// lines in bubbles beside the seats; the table places the panel, hands it the table's chat
// traffic and names the seat a bubble belongs to. The composition root installs the maker once
// at start-up; a table made while none is installed has no chat panel.
//
//   chat::TableChat::install(std::make_shared<MyMaker>());
//   auto panel = chat::TableChat::maker()->makePanel(provider);
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/CurrentTableProvider.h"
#include "platform/engine/table/TableTypes.h"
#include "platform/ui/View.h"

namespace chat {

// The chat panel of one table window.
class TableChatPanel {
 public:
  virtual ~TableChatPanel() = default;
  virtual std::shared_ptr<ui::View> view() = 0;
  // Asks the table to close the panel (after an emoticon went out).
  virtual void setOnClose(std::function<void()> onClose) = 0;
  // The table reported chat traffic: the history and the text chat read the table again.
  virtual void reloadChats() = 0;
  // The table shows or hides the panel. While it shows the text chat, the table's lines are
  // read (its unread count goes to 0); else the count shows on the text chat's tab.
  virtual void setOpened(bool opened) = 0;
};

class TableChat {
 public:
  virtual ~TableChat() = default;
  virtual std::shared_ptr<TableChatPanel> makePanel(std::shared_ptr<engine::CurrentTableProvider> tableIDProvider) = 0;
  // A chat line arrived from the sender at `seat` (a view inside `container`, the felt): shown
  // beside the seat for a moment as the user's mute settings allow (a line of a player the user
  // muted shows nothing); the sender's bubble still on screen goes.
  virtual void showChatLine(ui::View& container, ui::View& seat, const engine::TableChatMessage& line,
                            bool senderMuted) = 0;

  // The installed maker (nullptr while none is).
  static const std::shared_ptr<TableChat>& maker() { return slot(); }
  static void install(std::shared_ptr<TableChat> maker) { slot() = std::move(maker); }

 private:
  static std::shared_ptr<TableChat>& slot() {
    static std::shared_ptr<TableChat> installed;
    return installed;
  }
};

}  // namespace chat
