// The table window's chat: the panel's opening and closing, and each chat line shown beside
// its sender's seat (the chat subsystem draws both, through chat/TableChat.h).

#include "table/PokerTableController.h"

namespace app {

void PokerTableController::installChat() {
  auto weak = weakSelf<PokerTableController>();
  screen_->actions.toggleChatView = [weak] {
    if (auto self = weak.lock()) self->setChatOpened(!self->isChatOpened());
  };
  if (screen_->chatPanel) {
    screen_->chatPanel->setOnClose([weak] {
      if (auto self = weak.lock()) self->setChatOpened(false);
    });
    // Brings the panel in line with the current state at once, without the chat reload that
    // setChatOpened adds on opening.
    screen_->chatPanel->setOpened(isChatOpened());
  }
  updateChatBadge();
}

// With no table the badge shows 0. Having a panel, this leaves the count as the table holds it.
void PokerTableController::updateChatBadge() {
  auto table = currentTable();
  if (table && !screen_->chatPanel && isChatOpened()) table->unreadChatCount = 0;  // without a panel, open is read
  screen_->updateChatBadge(table ? table->unreadChatCount : 0);
}

void PokerTableController::setChatOpened(bool opened) {
  screen_->chatClosed = !opened;
  auto table = currentTable();
  // Being opened is not enough: without a table, or at one that shows no chat, the view stays
  // hidden even though chatClosed is already false.
  screen_->chatModuleView->setHidden(!opened || !table || !table->showsChat());
  screen_->keepDrawButtonsBesideChat();
  if (screen_->chatPanel) {
    screen_->chatPanel->setOpened(opened);
    if (opened) screen_->chatPanel->reloadChats();
  }
  updateChatBadge();
}

void PokerTableController::chatMessageReceived(const engine::ServerMsg& msg) {
  if (!isOwn(msg)) return;
  if (screen_->chatPanel) screen_->chatPanel->reloadChats();
  updateChatBadge();
  auto table = currentTable();
  const auto& maker = chat::TableChat::maker();
  // The panel and the badge are up to date by now; these exits skip only the line beside the seat.
  if (!table || !maker || table->chatMessages.empty() || !msg.playerID) return;
  const engine::TableChatMessage& line = table->chatMessages.back();
  // The line is the newest one the table holds, not the message itself, so the senders must agree.
  // If the message names player 5 and the last line is from player 8, nothing is shown by a seat.
  if (line.playerID != *msg.playerID) return;
  // A sender without a cell in the container gets no line.
  if (auto seat = gameContainer_->cell(line.playerID))
    maker->showChatLine(*gameContainer_, seat->view(), line, table->isMuted(line.playerID));
}

}  // namespace app
