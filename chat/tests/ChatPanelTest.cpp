#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/table/ChatCell.h"
#include "chat/table/ChatTabView.h"
#include "chat/table/DealerChatTableView.h"
#include "chat/table/EmojiCollectionView.h"
#include "chat/tests/support/ChatTableFixture.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/Notification.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/KeyboardManager.h"

namespace chat {
namespace {

class ChatPanelTest : public testing::ChatTableTest {
 protected:
  std::shared_ptr<ChatTabView> panel() {
    auto p = ui::View::make<ChatTabView>(provider);
    p->onClose = [this] { ++closes; };
    return place(p, {0, 0, 420, 300});
  }
  static std::vector<std::string> icons(const ChatTabView& p) {
    std::vector<std::string> out;
    for (const auto& item : p.items()) out.push_back(item.icon);
    return out;
  }
  int closes = 0;
};

TEST_F(ChatPanelTest, TheSessionsFlagsChooseTheTabsOnce) {
  struct Case {
    bool text, gif, bubbles;
    std::vector<std::string> icons;
  };
  const Case cases[] = {
      {false, false, false, {"icon_history_active"}},
      {true, false, false, {"icon_history_active", "icon_chat_active"}},
      {false, true, false, {"icon_history_active", "icon_sticker_active", "icon_mute"}},
      {false, false, true, {"icon_history_active", "icon_predefined_active", "icon_mute"}},
      {true,
       true,
       true,
       {"icon_history_active", "icon_chat_active", "icon_sticker_active", "icon_predefined_active", "icon_mute"}},
  };
  for (const auto& c : cases) {
    setSession(c.text, c.gif, c.bubbles);
    auto p = panel();
    EXPECT_EQ(icons(*p), c.icons) << c.text << c.gif << c.bubbles;
    // Tagged by position, the history shown first, every tab reachable by its tag.
    for (std::size_t i = 0; i < p->items().size(); ++i) EXPECT_EQ(p->items()[i].view->tag(), static_cast<int>(i));
    EXPECT_EQ(p->currentView(), p->items().front().view);
    EXPECT_EQ(p->stackView()->arrangedSubviews().size(), c.icons.size());
    const int last = static_cast<int>(c.icons.size()) - 1;
    p->selectTab(last);
    EXPECT_EQ(p->currentView(), p->items().back().view);
    EXPECT_EQ(p->currentView()->superview(), p.get());
    // The selection bar lies under the chosen icon.
    window->layoutIfNeeded();
    const auto& icon = p->stackView()->arrangedSubviews().back();
    EXPECT_NEAR(frameInWindow(*p->selectedLineView()).midX(), frameInWindow(*icon).midX(), 0.5);
    // No tab has this tag: nothing changes.
    p->selectTab(last + 1);
    EXPECT_EQ(p->currentView(), p->items().back().view);
    // A later change of the flags adds no tab.
    setSession(true, true, true);
    EXPECT_EQ(icons(*p), c.icons);
    p->removeFromSuperview();
  }
}

TEST_F(ChatPanelTest, TypedLinesGoToTheWindowsTable) {
  auto p = panel();
  p->chatTable()->chatBox->setText("  gl <b>all</b>  ");
  p->chatTable()->sendTapped();
  ASSERT_EQ(sent().size(), 1u);
  EXPECT_EQ(sent()[0], R"(table.chat {"tableId":31,"text":"  gl <b>all</b>  "})");
  EXPECT_EQ(p->chatTable()->chatBox->text(), "");
  // Nothing is shown before the room sends the line back.
  EXPECT_TRUE(table->chatMessages.empty());
  EXPECT_TRUE(p->chatTable()->msgs().empty());
}

TEST_F(ChatPanelTest, AnEmoticonGoesOutOnlyWhileTheTableAllowsIt) {
  std::vector<foundation::Json> toasts;
  engine::ObservableClass listener;
  listener.addListener(engine::NotificationNames::showToast, [&](const engine::Notification& n) {
    if (const auto* j = n.objectAs<foundation::Json>()) toasts.push_back(*j);
  });
  auto p = panel();
  struct Case {
    const char* name;
    int id;
    std::string request;  // empty: nothing sent
  };
  // Allowed: recorded by the table first (the interval starts), then sent, then the panel asks
  // to close. Right after, within the interval, and at a table without chat: the toast only.
  p->sendEmoticon(1);
  EXPECT_EQ(sent(), std::vector<std::string>{R"(table.emoticon {"emoticonId":1,"tableId":31})"});
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(table->canSendEmoji());
  p->sendEmoticon(101);
  EXPECT_EQ(sent().size(), 1u);
  EXPECT_EQ(closes, 1);
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0], (foundation::Json{{"hideAfter", 0.5}, {"message", engine::clean("TEXT.CANT_SEND_EMOJI")}}));

  advance(engine::ActiveTableModel::kEmojiInterval);
  p->sendEmoticon(101);
  EXPECT_EQ(sent().back(), R"(table.emoticon {"emoticonId":101,"tableId":31})");
  EXPECT_EQ(closes, 2);

  advance(engine::ActiveTableModel::kEmojiInterval);
  table->chatAllowed = false;
  p->sendEmoticon(2);
  EXPECT_EQ(sent().size(), 2u);
  EXPECT_EQ(toasts.size(), 2u);
  // The window's table is gone.
  engine::TableManager::shared().clear();
  p->sendEmoticon(2);
  EXPECT_EQ(sent().size(), 2u);
  EXPECT_EQ(toasts.size(), 3u);
}

TEST_F(ChatPanelTest, ChatTrafficReloadsTheListsOfItsOwnTableOnly) {
  auto p = panel();
  table->appendChatMessage({501, "hi", std::nullopt, "Ana"});
  table->appendChatMessage({504, "", 1, "Bo"});   // a sticker
  table->appendChatMessage({504, "", 77, "Bo"});  // a sticker the session does not offer
  table->appendChatMessage({504, "yo", std::nullopt, "Bo"});
  p->reloadChats();
  ASSERT_EQ(p->chatTable()->msgs().size(), 3u);
  EXPECT_EQ(p->chatTable()->msgs()[1].emoticonId, 1);
  EXPECT_EQ(p->chatTable()->msgs()[2].text, "yo");
  // Stickers hidden: the list has the lines with words only.
  engine::EnginePreferences::standard().setEmoticonGifMuteState(engine::EmoticonMuteState::hidden);
  p->reloadChats();
  ASSERT_EQ(p->chatTable()->msgs().size(), 2u);
  EXPECT_EQ(p->chatTable()->msgs()[1].text, "yo");

  auto& history = *p->dealerChat()->table;
  window->layoutIfNeeded();  // the history loaded, empty
  table->appendDealerChatItem({"Dealer", "Hand #1 starts", 0, true});
  // Another table's announcement, and one without a table id, are not this panel's.
  engine::postNotification(engine::NotificationNames::dealerChatMessages, int64_t{kTableID + 1});
  engine::postNotification(engine::NotificationNames::dealerChatMessages, std::string("31"));
  window->layoutIfNeeded();
  EXPECT_EQ(history.visibleCells().size(), 0u);
  engine::postNotification(engine::NotificationNames::dealerChatMessages, int64_t{kTableID});
  window->layoutIfNeeded();
  EXPECT_EQ(history.visibleCells().size(), 1u);
  // The table gone: the text chat is emptied.
  engine::TableManager::shared().clear();
  p->reloadChats();
  EXPECT_TRUE(p->chatTable()->msgs().empty());
}

TEST_F(ChatPanelTest, AClosedPanelLetsTrafficPassAndShowsAllOfItOnOpening) {
  auto p = panel();
  auto& history = *p->dealerChat()->table;
  window->layoutIfNeeded();
  p->setHidden(true);
  const std::size_t made = history.cellsCreated();
  for (int i = 1; i <= 3; ++i) {
    table->appendDealerChatItem({"Dealer", "Hand #" + std::to_string(i) + " starts", 0, true});
    engine::postNotification(engine::NotificationNames::dealerChatMessages, int64_t{kTableID});
  }
  table->appendChatMessage({501, "hi", std::nullopt, "Ana"});
  p->reloadChats();
  window->layoutIfNeeded();
  EXPECT_EQ(history.cellsCreated(), made) << "nothing is built while closed";
  EXPECT_TRUE(history.visibleCells().empty());

  // Opening needs no reload: the lists hold the traffic and build their cells as they show.
  p->setHidden(false);
  window->layoutIfNeeded();
  EXPECT_EQ(history.visibleCells().size(), 3u);
  ASSERT_EQ(p->chatTable()->msgs().size(), 1u);
  EXPECT_EQ(p->chatTable()->msgs()[0].text, "hi");
}

// The dealer's lines of one burst (several arriving between two frames, with HUD refreshes
// among them) lay nothing out on their own: the history takes them at the window's next layout
// pass, in their order, and scrolls to the newest.
TEST_F(ChatPanelTest, ABurstOfDealerLinesShowsAtTheNextLayoutPassInOrder) {
  const struct {
    const char* what;
    int lines;
    bool refreshes;  // the HUD reloads the chats after each line
  } cases[] = {{"one line", 1, false}, {"three lines", 3, false}, {"four lines among HUD refreshes", 4, true}};
  auto p = panel();
  auto& history = *p->dealerChat()->table;
  // A view of the window whose layout is due: it moves only when the window is laid out.
  auto probe = ui::View::make<ui::View>();
  window->addSubview(probe);
  double probeWidth = 10;
  probe->makeConstraints([&](layout::ConstraintMaker& make) {
    make.left.top.equalToSuperview();
    make.height.equalTo(10);
  });
  auto width = probe->widthAnchor().constraintEqualToConstant(probeWidth);
  width->activate();
  int sent = 0;
  for (int i = 0; i < 12; ++i) table->appendDealerChatItem({"Dealer", "line " + std::to_string(sent++), 0, true});
  engine::postNotification(engine::NotificationNames::dealerChatMessages, int64_t{kTableID});
  window->layoutIfNeeded();
  advance(1);
  window->layoutIfNeeded();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t made = history.cellsCreated();
    const ui::Point offset = history.contentOffset();
    width->setConstant(probeWidth += 10);
    std::vector<std::string> expected;
    for (int i = 0; i < c.lines; ++i) {
      expected.push_back("line " + std::to_string(sent));
      table->appendDealerChatItem({"Dealer", "line " + std::to_string(sent++), 0, true});
      engine::postNotification(engine::NotificationNames::dealerChatMessages, int64_t{kTableID});
      if (c.refreshes) p->reloadChats();
    }
    EXPECT_EQ(probe->frame().width(), probeWidth - 10) << "the window was laid out by the lines";
    EXPECT_EQ(history.cellsCreated(), made);
    EXPECT_EQ(history.contentOffset(), offset);
    window->layoutIfNeeded();
    EXPECT_EQ(probe->frame().width(), probeWidth);
    advance(ui::ScrollView::scrollAnimationDuration + 1.0 / 60);
    window->layoutIfNeeded();
    EXPECT_EQ(history.numberOfRows(0), sent);
    EXPECT_EQ(history.contentOffset().y, history.maximumContentOffset().y);
    std::vector<std::string> newest;
    for (const auto& cell : history.visibleCells())
      if (auto* line = dynamic_cast<ChatCell*>(cell.get())) newest.push_back(line->textLabelView->text());
    ASSERT_GE(newest.size(), expected.size());
    newest.erase(newest.begin(), newest.end() - static_cast<std::ptrdiff_t>(expected.size()));
    EXPECT_EQ(newest, expected);
  }
}

TEST_F(ChatPanelTest, TheChatTabCountsUnreadLinesUntilTheTextChatShows) {
  auto p = panel();
  auto badge = [&] { return p->chatTabBadge()->isHidden() ? std::string() : p->chatTabBadge()->text(); };
  const int chatTab = 1;
  ASSERT_EQ(p->items()[chatTab].view, p->chatTable());
  // The badge rides on the text chat's icon.
  EXPECT_EQ(p->chatTabBadge()->superview(), p->stackView()->arrangedSubviews()[chatTab].get());

  // Closed, on the history: lines wait, counted on the tab.
  table->unreadChatCount = 2;
  p->reloadChats();
  EXPECT_EQ(badge(), "2");
  p->selectTab(chatTab);  // chosen while the panel is closed: still unread
  EXPECT_EQ(table->unreadChatCount, 2);
  p->selectTab(0);
  p->setOpened(true);  // open on the history
  EXPECT_EQ(table->unreadChatCount, 2);
  EXPECT_EQ(badge(), "2");
  p->selectTab(chatTab);  // read
  EXPECT_EQ(table->unreadChatCount, 0);
  EXPECT_EQ(badge(), "");
  ++table->unreadChatCount;  // a line while the text chat shows is read at once
  p->reloadChats();
  EXPECT_EQ(table->unreadChatCount, 0);
  EXPECT_EQ(badge(), "");
  p->setOpened(false);
  ++table->unreadChatCount;
  p->reloadChats();
  EXPECT_EQ(badge(), "1");
  p->setOpened(true);  // reopened on the text chat
  EXPECT_EQ(badge(), "");
  EXPECT_EQ(table->unreadChatCount, 0);
  // The table gone: nothing counted, no crash.
  engine::TableManager::shared().clear();
  p->reloadChats();
  EXPECT_EQ(badge(), "");

  // Without the text chat there is no tab to count on, and nothing is marked read.
  setSession(false, true, true);
  table = engine::TableManager::shared().openTable(kTableID);
  auto quiet = panel();
  EXPECT_EQ(quiet->chatTabBadge(), nullptr);
  table->unreadChatCount = 3;
  quiet->setOpened(true);
  quiet->reloadChats();
  EXPECT_EQ(table->unreadChatCount, 3);
}

TEST_F(ChatPanelTest, ThePanelMovesUpWithTheKeyboard) {
  auto p = panel();
  ui::KeyboardManager::shared().postKeyboardWillShow({0, 400, 800, 200});
  advance(0.1);
  EXPECT_NEAR(p->transform().ty, -200, 1e-9);
  ui::KeyboardManager::shared().postKeyboardWillHide();
  EXPECT_NEAR(p->transform().ty, 0, 1e-9);
}

}  // namespace
}  // namespace chat
