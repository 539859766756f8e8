/*
 * Checks how the text chat and the dealer history turn chat lines into rows: which cells exist,
 * what they show, in which colour, and where the list stands after scrolling. A test puts lines
 * into the table model or hands them to setMsgs, then advances the clock so a scroll can end, lays
 * out the window so cells get built, and only then reads the cells. Cells are often compared by
 * pointer, to tell a kept cell from a new one showing the same text. A plain test without a window
 * covers linesMoved, which finds out how one list of lines became the next.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "chat/table/ChatCell.h"
#include "chat/table/ChatLists.h"
#include "chat/table/ChatTableView.h"
#include "chat/table/DealerChatTableView.h"
#include "chat/tests/support/ChatTableFixture.h"
#include "platform/design/ChatColors.h"
#include "platform/engine/Skin.h"
#include "platform/ui/TextLayout.h"

namespace chat {
namespace {

using design::ChatColors;

class ChatListsTest : public testing::ChatTableTest {
 protected:
  // The callback writes into the fixture's handed list, so all text chats of one test share it.
  // The 600 height matters to the input row test, whose expected positions are measured from it.
  std::shared_ptr<ChatTableView> textChat() {
    auto v = ui::View::make<ChatTableView>(provider, [this](const std::string& t) { handed.push_back(t); });
    return place(v, {0, 0, 400, 600});
  }
  // At 200 high, no more than ten of the 20-high rows fit whole, so the tests with thirty or more
  // lines have something to scroll.
  std::shared_ptr<DealerChatTableView> history() {
    return place(ui::View::make<DealerChatTableView>(provider), {0, 0, 400, 200});
  }
  // The pointers are borrowed from the list, so fetch them again after a change. A cell of another
  // type becomes a null entry instead of being left out, which keeps index i on the i-th visible
  // row.
  static std::vector<ChatCell*> cells(ui::TableView& list) {
    std::vector<ChatCell*> out;
    for (const auto& c : list.visibleCells()) out.push_back(dynamic_cast<ChatCell*>(c.get()));
    return out;
  }
  std::vector<std::string> handed;
};

// The colour follows the sender's id at the table: 501 gets the colour of seat 1, 504 that of seat
// 4, and 999 sits nowhere. The event flag goes before the id, which is why the first line carries
// Bo's 504.
TEST_F(ChatListsTest, TheHistoryListsTheDealersLinesOldestFirstInTheirColours) {
  auto h = history();
  EXPECT_EQ(h->table->numberOfRows(0), 0);
  const ui::Point top = h->table->contentOffset();
  h->scrollToBottom();  // nothing to scroll to
  advance(1);
  EXPECT_EQ(h->table->contentOffset(), top);
  table->appendDealerChatItem({"Dealer", "Hand #7 starts", 504, true});  // an event, though Bo is seated
  table->appendDealerChatItem({"Ana", "calls $1.00", 501, false});
  table->appendDealerChatItem({"Zed", "folds", 999, false});  // no longer at the table
  table->appendDealerChatItem({"Bo", "a rather long line that would wrap anywhere else but a history row", 504, false});
  // Appending changes the model only. The list has to be told, and the layout pass after it builds
  // the cells read below.
  h->table->reloadData();
  window->layoutIfNeeded();
  auto shown = cells(*h->table);
  ASSERT_EQ(shown.size(), 4u);
  const struct {
    std::string name, text;
    ui::Color color;
  } expected[] = {{"Dealer: ", "Hand #7 starts", ChatColors::tableEventColor()},
                  {"Ana: ", "calls $1.00", ChatColors::colorForPlayerIndex(1)},
                  {"Zed: ", "folds", ChatColors::unknownPlayerColor()},
                  {"Bo: ", table->dealerChatItems[3].text, ChatColors::colorForPlayerIndex(4)}};
  for (std::size_t i = 0; i < shown.size(); ++i) {
    ASSERT_TRUE(shown[i]);
    EXPECT_EQ(shown[i]->leftLabel->text(), expected[i].name) << i;
    EXPECT_EQ(shown[i]->textLabelView->text(), expected[i].text) << i;
    EXPECT_EQ(shown[i]->leftLabel->textColor(), expected[i].color) << i;
    // nameWidth takes the bare name, so the two characters of ": " are cut off first: "Ana: " has
    // 5 characters and the first 3 are kept.
    EXPECT_NEAR(shown[i]->playerWidth, ChatCell::nameWidth(expected[i].name.substr(0, expected[i].name.size() - 2)),
                0.01);
    // Every row is 20 high, whatever its text.
    EXPECT_EQ(h->table->rectForRow(ui::IndexPath::forRow(static_cast<int>(i), 0)).height(), 20) << i;
  }
  // A row asked for after the entries went (not reloaded yet) comes back empty, no crash.
  table->dealerChatItems.clear();
  // The data source is asked directly, as a list would do that still believes in its four old
  // rows. Row 2 was valid until the clear.
  auto stale = h->table->dataSource().lock()->cellForRow(*h->table, ui::IndexPath::forRow(2, 0));
  EXPECT_TRUE(stale);
  // The table gone: no rows.
  engine::TableManager::shared().clear();
  EXPECT_EQ(h->numberOfRows(*h->table, 0), 0);
}

TEST_F(ChatListsTest, TheHistoryKeepsTheNewestLinesAndScrollsToThem) {
  const std::size_t limit = engine::ActiveTableModel::kChatHistoryLimit;
  for (std::size_t i = 0; i < limit + 5; ++i)
    table->appendDealerChatItem({"Dealer", "line " + std::to_string(i), 0, true});
  ASSERT_EQ(table->dealerChatItems.size(), limit);
  EXPECT_EQ(table->dealerChatItems.front().text, "line 5");
  EXPECT_EQ(table->dealerChatItems.back().text, "line " + std::to_string(limit + 4));
  auto h = history();
  // The rows must be counted before the scroll, as the bottom is worked out from them. One second
  // is more than the scroll animation takes.
  h->table->reloadData();
  h->scrollToBottom();
  advance(1);
  window->layoutIfNeeded();
  auto shown = cells(*h->table);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back()->textLabelView->text(), "line " + std::to_string(limit + 4));
}

// Dealer lines coming in quick succession make one scroll: the history shows the newest of them
// at the bottom when the scroll for the first would have ended, not a scroll later per line.
TEST_F(ChatListsTest, LinesArrivingDuringTheScrollJoinItAndTheHistoryEndsAtTheNewest) {
  // The gap is in seconds between one line and the next; with a single line it has no effect.
  const struct {
    const char* what;
    int lines;
    double apart;
  } cases[] = {{"one line", 1, 0}, {"three together", 3, 0}, {"four, 50 ms apart", 4, 0.05}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one table, so each starts again from thirty lines. The growth of 20 per line
    // checked below holds only while no old line is dropped, so the history limit must be at least
    // 34 for the longest case.
    table->dealerChatItems.clear();
    for (int i = 0; i < 30; ++i) table->appendDealerChatItem({"Dealer", "line " + std::to_string(i), 0, true});
    auto h = history();
    h->showLines();
    h->scrollToBottom();
    advance(1);
    window->layoutIfNeeded();
    // Taken once the list rests at the bottom, so the difference later comes from the new lines
    // alone.
    const double before = h->table->contentOffset().y;
    std::string newest;
    for (int i = 0; i < c.lines; ++i) {
      if (i > 0) advance(c.apart);
      newest = "new " + std::to_string(i);
      table->appendDealerChatItem({"Ana", newest, 501, false});
      h->showLines();
    }
    // The first line's scroll ends 0.3 s after it came; one frame of slack.
    advance(ui::ScrollView::scrollAnimationDuration - c.apart * (c.lines - 1) + 1.0 / 60);
    window->layoutIfNeeded();
    EXPECT_FALSE(h->table->isAnimating());
    EXPECT_EQ(h->table->contentOffset().y, h->table->maximumContentOffset().y);
    // Each new row moves the lowest offset down by its own height: three lines make 60.
    EXPECT_DOUBLE_EQ(h->table->contentOffset().y - before, 20.0 * c.lines);
    auto shown = cells(*h->table);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back()->textLabelView->text(), newest);
    // Takes this case's history out of the window before the next one is placed there.
    h->removeFromSuperview();
  }
}

// linesMoved gives the count dropped at the front, then the count added at the end. From a, b, c
// to c, d, e, two are dropped, the c left over matches the new start, and two are added: {2, 2}.
// An empty optional means the new list can't be explained that way.
TEST(ChatLinesMovedTest, SeesLinesAddedAtTheEndAndDroppedAtTheFrontOnly) {
  using Lines = std::vector<std::string>;
  auto same = [](const std::string& a, const std::string& b) { return a == b; };
  // Two cases settle what could be read in more than one way. Three x becoming four could also be
  // one dropped and two added, but the smallest drop wins: {0, 1}. Two lines becoming none is no
  // move, though an empty list gaining two is one.
  const struct {
    const char* what;
    Lines before, after;
    std::optional<LinesMoved> moved;
  } cases[] = {
      {"first lines", {}, {"a", "b"}, LinesMoved{0, 2}},
      {"one more", {"a", "b"}, {"a", "b", "c"}, LinesMoved{0, 1}},
      {"the same", {"a", "b"}, {"a", "b"}, LinesMoved{0, 0}},
      {"at the limit, one in, one out", {"a", "b", "c"}, {"b", "c", "d"}, LinesMoved{1, 1}},
      {"at the limit, two in", {"a", "b", "c"}, {"c", "d", "e"}, LinesMoved{2, 2}},
      {"repeated lines", {"x", "x", "x"}, {"x", "x", "x", "x"}, LinesMoved{0, 1}},
      {"all gone", {"a", "b"}, {}, std::nullopt},
      {"all new at once", {"a", "b"}, {"c", "d"}, std::nullopt},
      {"one edited", {"a", "b", "c"}, {"a", "B", "c"}, std::nullopt},
      {"one removed in the middle", {"a", "b", "c"}, {"a", "c"}, std::nullopt},
      {"another table's lines", {"a", "b"}, {"p", "q", "r"}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(linesMoved(c.before, c.after, same), c.moved) << c.what;
}

// New lines add rows: the cells already made stay (nothing is made again for them), the newest
// line shows at the bottom; a line changed in place reloads the list.
TEST_F(ChatListsTest, TheHistoryAddsNewLinesWithoutRemakingItsCells) {
  // Even the six rows this test ends with are 120 high and fit the view, so row 0 stays visible
  // and its cell can be asked for throughout.
  auto h = history();
  for (int i = 0; i < 4; ++i) table->appendDealerChatItem({"Ana", "line " + std::to_string(i), 501, false});
  h->showLines();
  window->layoutIfNeeded();
  // Holding the cell keeps its address from being used again, so an equal pointer later proves it
  // is the same cell.
  auto first = h->table->cellForRow(ui::IndexPath::forRow(0, 0));
  ASSERT_TRUE(first);
  table->appendDealerChatItem({"Bo", "line 4", 504, false});
  h->showLines();
  advance(1);
  window->layoutIfNeeded();
  EXPECT_EQ(h->table->numberOfRows(0), 5);
  EXPECT_EQ(h->table->cellForRow(ui::IndexPath::forRow(0, 0)), first);
  auto shown = cells(*h->table);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back()->textLabelView->text(), "line 4");
  EXPECT_EQ(shown.back()->leftLabel->textColor(), ChatColors::colorForPlayerIndex(4));
  // Ana leaves her seat: her name turns grey at the next line, as a reload would show it.
  seatPlayer(1, 0, "");
  table->appendDealerChatItem({"Dealer", "Hand #8 starts", 0, true});
  h->showLines();
  window->layoutIfNeeded();
  EXPECT_EQ(h->table->cellForRow(ui::IndexPath::forRow(0, 0)), first);
  EXPECT_EQ(dynamic_cast<ChatCell&>(*first).leftLabel->textColor(), ChatColors::unknownPlayerColor());
  // Edited in place: the list reloads and shows the new text.
  table->dealerChatItems[0].text = "edited";
  h->showLines();
  window->layoutIfNeeded();
  // Fetched anew, since after a reload the row may be shown by another cell than the one in first.
  auto row0 = std::dynamic_pointer_cast<ChatCell>(h->table->cellForRow(ui::IndexPath::forRow(0, 0)));
  ASSERT_TRUE(row0);
  EXPECT_EQ(row0->textLabelView->text(), "edited");
}

// At the limit the row count is the same before and after a line comes, so the count alone can't
// show that anything changed; the cells and their texts have to.
TEST_F(ChatListsTest, AHistoryAtItsLimitDropsItsOldestRowAsALineComes) {
  const std::size_t limit = engine::ActiveTableModel::kChatHistoryLimit;
  for (std::size_t i = 0; i < limit; ++i) table->appendDealerChatItem({"Dealer", "line " + std::to_string(i), 0, true});
  auto h = history();
  h->showLines();
  h->scrollToBottom();
  advance(1);
  window->layoutIfNeeded();
  auto newest = h->table->visibleCells().back();
  table->appendDealerChatItem({"Dealer", "line " + std::to_string(limit), 0, true});
  h->showLines();
  advance(1);
  window->layoutIfNeeded();
  // One row went at the top and one came at the bottom.
  EXPECT_EQ(h->table->numberOfRows(0), static_cast<int>(limit));
  // The line that was newest moved up one row, in the cell it had.
  EXPECT_EQ(h->table->cellForRow(ui::IndexPath::forRow(static_cast<int>(limit) - 2, 0)), newest);
  auto shown = cells(*h->table);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back()->textLabelView->text(), "line " + std::to_string(limit));
  // The kept cell still has its own text; the new line got a cell of its own instead of
  // overwriting this one.
  EXPECT_EQ(dynamic_cast<ChatCell&>(*newest).textLabelView->text(), "line " + std::to_string(limit - 1));
}

TEST_F(ChatListsTest, TheTextChatKeepsItsCellsForTheSameAndForMoreLines) {
  auto v = textChat();
  std::vector<engine::TableChatMessage> lines;
  for (int i = 0; i < 40; ++i) lines.push_back({501, "line " + std::to_string(i), std::nullopt, "Ana"});
  // Unlike the history, the text chat needs no call to scroll: handing in the lines is enough to
  // bring the newest into view.
  v->setMsgs(lines);
  advance(1);
  window->layoutIfNeeded();
  auto newest = v->tbl->visibleCells().back();
  const ui::Point bottom = v->tbl->contentOffset();
  // The same history again (every HUD update hands it in) changes nothing.
  v->setMsgs(lines);
  advance(1);
  window->layoutIfNeeded();
  EXPECT_EQ(v->tbl->visibleCells().back(), newest);
  EXPECT_EQ(v->tbl->contentOffset(), bottom);
  lines.push_back({504, "line 40", std::nullopt, "Bo"});
  v->setMsgs(lines);
  advance(1);
  window->layoutIfNeeded();
  // Row 39 was the last of forty and now stands one above the new row 40, in the cell it had.
  EXPECT_EQ(v->tbl->cellForRow(ui::IndexPath::forRow(39, 0)), newest);
  auto shown = cells(*v->tbl);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back()->textLabelView->text(), "line 40");
  EXPECT_EQ(shown.back()->leftLabel->textColor(), ChatColors::colorForPlayerIndex(4));
}

TEST_F(ChatListsTest, OthersTextIsShownAsTextNeverAsMarkup) {
  auto v = textChat();
  const std::string name = "<b>Bo</b> & <span foreground=\"red\">co</span>";
  const std::string text = "<i>hi</i> &amp; <span size=\"99999\">big</span> &";
  // The seat gets the same name as the message, with the tags in it, so the line has a seated
  // sender and its colour can be checked too.
  seatPlayer(4, 504, name);
  v->setMsgs({{504, text, std::nullopt, name}});
  window->layoutIfNeeded();
  auto shown = cells(*v->tbl);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->leftLabel->text(), name + ": ");
  EXPECT_EQ(shown[0]->textLabelView->text(), text);
  // Drawn as the characters they are: the tags take their own width (markup would drop them).
  ui::TextStyle style;
  style.font = shown[0]->textLabelView->font();
  // The text has 47 characters, its words without the tags 10. A factor of two leaves room for
  // narrow letters and still fails if the tags were taken as markup.
  EXPECT_GT(ui::measureText(ui::AttributedString(text), style).width,
            2 * ui::measureText(ui::AttributedString("hi & big &"), style).width);
  EXPECT_EQ(shown[0]->leftLabel->textColor(), ChatColors::colorForPlayerIndex(4));
}

TEST_F(ChatListsTest, TheTextChatShowsTheHistoryAsHandedIn) {
  auto v = textChat();
  // One line: no scrolling; many: the newest in view.
  const ui::Point top = v->tbl->contentOffset();
  v->setMsgs({{501, "first", std::nullopt, "Ana"}});
  advance(1);
  EXPECT_EQ(v->tbl->contentOffset(), top);
  std::vector<engine::TableChatMessage> many;
  // Odd lines come from 501, who is seated, even ones from 777, who is not. All carry the name
  // "P", so the colours below can come only from the id.
  for (int i = 0; i < 60; ++i) many.push_back({i % 2 ? 501 : 777, "line " + std::to_string(i), std::nullopt, "P"});
  v->setMsgs(many);
  advance(1);
  window->layoutIfNeeded();
  auto shown = cells(*v->tbl);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back()->textLabelView->text(), "line 59");
  // A sender who is not at the table is grey; a seated one has the seat's colour.
  for (auto* c : shown) {
    const bool ana = c->textLabelView->text().back() % 2 == 1;
    EXPECT_EQ(c->leftLabel->textColor(), ana ? ChatColors::colorForPlayerIndex(1) : ChatColors::unknownPlayerColor());
  }
  // Everything is replaced by the next history.
  v->setMsgs({});
  EXPECT_EQ(v->tbl->numberOfRows(0), 0);
}

TEST_F(ChatListsTest, AStickerLineShowsTheSenderAndTheSticker) {
  auto v = textChat();
  // The third value is the emoticon's id. A sticker line has one and an empty text; a line of
  // words has none.
  v->setMsgs({{501, "", 1, "Ana"}, {504, "gg", std::nullopt, "Bo"}});
  window->layoutIfNeeded();
  auto shown = cells(*v->tbl);
  ASSERT_EQ(shown.size(), 2u);
  ASSERT_TRUE(shown[0] && shown[1]);
  EXPECT_EQ(shown[0]->leftLabel->text(), "Ana: ");
  EXPECT_EQ(shown[0]->leftLabel->textColor(), ChatColors::colorForPlayerIndex(1));
  EXPECT_FALSE(shown[0]->sticker->isHidden());
  ASSERT_TRUE(shown[0]->sticker->image());
  EXPECT_TRUE(shown[0]->textLabelView->isHidden());
  EXPECT_EQ(v->tbl->rectForRow(ui::IndexPath::forRow(0, 0)).height(), ChatCell::kStickerSide);
  // The sticker stands after the name, inside its row.
  const ui::Rect sticker = shown[0]->sticker->frame();
  // playerWidth is the room the name takes, so the sticker begins exactly where the name's part of
  // the row ends.
  EXPECT_EQ(sticker.minX(), shown[0]->playerWidth);
  EXPECT_LE(sticker.maxY(), ChatCell::kStickerSide);
  EXPECT_TRUE(shown[1]->sticker->isHidden());
  EXPECT_EQ(shown[1]->textLabelView->text(), "gg");

  // The rows swapped: a reused cell keeps nothing of what it showed before.
  v->setMsgs({{504, "gg", std::nullopt, "Bo"}, {501, "", 1, "Ana"}});
  window->layoutIfNeeded();
  // The pointers taken before the swap may no longer match the rows, so they are collected again.
  shown = cells(*v->tbl);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[0]->sticker->isHidden());
  // Hiding is not enough: the cell must also let go of the old image.
  EXPECT_FALSE(shown[0]->sticker->image());
  EXPECT_FALSE(shown[0]->textLabelView->isHidden());
  EXPECT_EQ(shown[1]->textLabelView->text(), "");
  EXPECT_FALSE(shown[1]->sticker->isHidden());
}

TEST_F(ChatListsTest, OnlyLinesWithWordsAreHandedOnAsTyped) {
  auto v = textChat();
  // A refused line stays in the box for the player to go on with; a sent one empties it. Spaces
  // around words are kept, so "  gl hf  " arrives with both pairs.
  struct Case {
    const char* typed;
    std::vector<std::string> handed;
    const char* left;  // in the box afterwards
  };
  const Case cases[] = {
      {"", {}, ""},
      {"   \t ", {}, "   \t "},
      {"  gl hf  ", {"  gl hf  "}, ""},
      {"\n", {"\n"}, ""},  // line breaks are text
  };
  for (const auto& c : cases) {
    // Drops what the case before handed on, as the list belongs to the fixture.
    handed.clear();
    v->chatBox->setText(c.typed);
    // The return key sends too.
    EXPECT_TRUE(v->shouldReturn(*v->chatBox)) << c.typed;
    EXPECT_EQ(handed, c.handed) << c.typed;
    EXPECT_EQ(v->chatBox->text(), c.left) << c.typed;
  }
}

TEST_F(ChatListsTest, TheInputRowMovesToTheTopForOneSkin) {
  // Skin 1 stands for the usual order, with the input row at the bottom. The skin is set before
  // the view is made, and each skin gets a new view.
  for (int skin : {1, ChatTableView::kInputOnTopSkin}) {
    engine::Skin::shared().skinID = skin;
    auto v = textChat();
    const ui::Rect box = frameInWindow(*v->chatBox), list = frameInWindow(*v->tbl),
                   send = frameInWindow(*v->sendButton);
    EXPECT_EQ(box.height(), 44);
    EXPECT_EQ(send.width(), 60);
    if (skin == ChatTableView::kInputOnTopSkin) {
      EXPECT_EQ(send.minY(), 20);
      EXPECT_EQ(list.minY(), box.maxY());
      EXPECT_EQ(list.maxY(), 600);
    } else {
      // The box ends 10 above the view's bottom. Being 44 high it starts at 546, so the list runs
      // from 20 to 536.
      EXPECT_EQ(box.maxY(), 590);
      EXPECT_EQ(list.minY(), 20);
      EXPECT_EQ(list.maxY(), box.minY() - 10);
    }
    v->removeFromSuperview();
  }
}

}  // namespace
}  // namespace chat
