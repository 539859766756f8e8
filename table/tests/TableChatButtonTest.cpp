// The table window's chat button and its badge: the button stands in for the closed panel and
// counts the lines that came in since the chat was last read; the draw buttons keep clear of
// the open panel.

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "chat/TableChat.h"
#include "platform/engine/table/TableWire.h"
#include "platform/foundation/Geometry.h"
#include "table/PokerTableController.h"
#include "table/screen/TableScreen.h"
#include "table/tests/support/OpenTables.h"

namespace app {
namespace {

using foundation::Json;

class TableChatButtonTest : public testing::OpenTablesTest {
 protected:
  static constexpr int64_t kTable = 61, kOther = 903;

  TableChatButtonTest() {
    table = openTable(kTable, "Table 61");
    table->summary.seatCount = 2;
    table->summary.seatPositions = {5, 0};
    seatUser(*table, {"AS", "KD"});
    table->game->players[1].id = kOther;
    table->game->players[1].name = "Oskar";
  }

  void open(ui::Size size = {800, 600}) {
    window = ui::View::make<ui::Window>(size);
    controller = showTable(kTable, *window);
  }

  static void say(int64_t player, const std::string& text) {
    ASSERT_TRUE(engine::handleTableEvent(
        engine::tableEventJson(kTable, "chatMessageReceived", Json{{"playerID", player}, {"text", text}})));
  }
  const TableScreen& screen() const { return *controller->screen(); }
  // What the badge shows; "" while it is hidden.
  std::string badge() const {
    const auto& label = *screen().chatMissingLabel;
    return label.isHidden() ? "" : label.text();
  }

  std::shared_ptr<engine::ActiveTableModel> table;
  std::shared_ptr<PokerTableController> controller;
  std::shared_ptr<ui::Window> window;
};

TEST_F(TableChatButtonTest, TheButtonCountsTheLinesThatCameWhileThePanelWasClosed) {
  open();
  ASSERT_TRUE(controller->isChatOpened());
  EXPECT_EQ(screen().chatButton->alpha(), 0);  // the open panel is in its place
  say(kOther, "hi");
  EXPECT_EQ(badge(), "");  // read in the open panel

  controller->setChatOpened(false);
  EXPECT_EQ(screen().chatButton->alpha(), 1);
  say(kOther, "gl");
  say(kOther, "hf");
  EXPECT_EQ(badge(), "2");
  ASSERT_TRUE(engine::SessionManager::shared().isMyid(kUserId));
  say(kUserId, "ty");  // the user's own line is not news
  EXPECT_EQ(badge(), "2");
  EXPECT_EQ(table->unreadChatCount, 2);

  // The screen rebuilt (a resize) keeps the closed state's button.
  controller->resetTableViews();
  controller->updateChatBadge();
  EXPECT_EQ(screen().chatButton->alpha(), 1);
  EXPECT_EQ(badge(), "2");

  controller->setChatOpened(true);  // no chat panel here: opening is reading
  EXPECT_EQ(table->unreadChatCount, 0);
  EXPECT_EQ(badge(), "");
  EXPECT_EQ(screen().chatButton->alpha(), 0);
}

TEST_F(TableChatButtonTest, ATableWithoutChatShowsNoBadge) {
  table->summary.isAnonymous = true;
  open();
  controller->setChatOpened(false);
  say(kOther, "hi");
  EXPECT_EQ(table->unreadChatCount, 1);
  EXPECT_TRUE(screen().chatButton->isHidden());
  EXPECT_EQ(badge(), "");
}

TEST_F(TableChatButtonTest, TheDrawButtonsStandBesideTheOpenPanelOnANarrowWindow) {
  struct Case {
    const char* name;
    ui::Size size;
    bool chatOpen;
    bool centred;
  };
  const Case cases[] = {
      {"narrow, chat open", {680, 600}, true, false},
      {"narrow, chat closed", {680, 600}, false, true},
      {"wide, chat open", {1200, 800}, true, true},
  };
  for (const auto& c : cases) {
    open(c.size);
    controller->setChatOpened(c.chatOpen);
    screen().tripleDrawButtonsView->setHidden(false);
    window->layoutIfNeeded();
    const auto draw = screen().tripleDrawButtonsView->convertRectTo(screen().tripleDrawButtonsView->bounds(), nullptr);
    const auto chat = screen().chatModuleView->convertRectTo(screen().chatModuleView->bounds(), nullptr);
    if (c.chatOpen) {
      EXPECT_GE(draw.minX(), chat.maxX()) << c.name;
    }
    const double centre = window->bounds().width() / 2;
    EXPECT_EQ(std::abs(draw.midX() - centre) < 0.5, c.centred) << c.name << " " << draw.midX();
  }
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// A stand-in for the chat subsystem's panel: on each reload it reads the table's lines, as the
// real one does while it shows.
class ReadingPanel : public chat::TableChatPanel {
 public:
  explicit ReadingPanel(std::shared_ptr<engine::CurrentTableProvider> provider) : provider_(std::move(provider)) {}
  std::shared_ptr<ui::View> view() override { return view_; }
  void setOnClose(std::function<void()>) override {}
  void reloadChats() override {
    ++reloads;
    if (auto table = engine::TableManager::shared().table(provider_->currentValue()))
      linesRead = table->chatMessages.size();
  }
  void setOpened(bool) override {}

  int reloads = 0;
  std::size_t linesRead = 0;

 private:
  std::shared_ptr<engine::CurrentTableProvider> provider_;
  std::shared_ptr<ui::View> view_ = ui::View::make<ui::View>();
};

class ReadingChat : public chat::TableChat {
 public:
  std::shared_ptr<chat::TableChatPanel> makePanel(std::shared_ptr<engine::CurrentTableProvider> provider) override {
    panel = std::make_shared<ReadingPanel>(std::move(provider));
    return panel;
  }
  void showChatLine(ui::View&, ui::View&, const engine::TableChatMessage&, bool) override {}
  std::shared_ptr<ReadingPanel> panel;
};

TEST_F(TableChatButtonTest, EveryRefreshOfTheTableHasThePanelReadItsLinesAgain) {
  auto chat = std::make_shared<ReadingChat>();
  chat::TableChat::install(chat);
  struct Uninstall {
    ~Uninstall() { chat::TableChat::install(nullptr); }
  } uninstall;
  open();
  ASSERT_TRUE(chat->panel);
  // A line the window heard nothing about (it came while another table showed in the window).
  table->appendChatMessage({kOther, "hi", std::nullopt, "Oskar"});
  const int before = chat->panel->reloads;
  controller->updateHUD();
  EXPECT_EQ(chat->panel->reloads, before + 1);
  EXPECT_EQ(chat->panel->linesRead, 1u);
}

}  // namespace
}  // namespace app
