// The legacy hand-history panel: its rows, the replay a row or a typed id asks for, and the
// answer to an id that is no number.

#include <gtest/gtest.h>

#include "handhistory/HandHistoryView.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/UIMessageDisplayer.h"
#include "ui/testing/ComponentWindowTest.h"

namespace handhistory {
namespace {

// Puts a panel in a host view and records its two outputs: replay requests land in replays, and
// messages for the player land in told.
class HandHistoryViewTest : public app::testing::ComponentWindowTest {
 protected:
  HandHistoryViewTest() {
    host = ui::View::make<ui::View>();
    place(host, {0, 0, 800, 600});
    panel = ui::View::make<HandHistoryView>(host, HandHistoryView::kCreatedWidth);
    panel->requestReplay = [this](int64_t id) { replays.push_back(id); };
    // The displayer is shared by the whole process, and this closure points into the fixture, so
    // the destructor has to take it out again.
    engine::UIMessageDisplayer::shared().display = [this](const engine::EngineMessage& m) { told.push_back(m.text); };
  }
  ~HandHistoryViewTest() override { engine::UIMessageDisplayer::shared().display = nullptr; }

  // Builds a hand with a fixed variant and date; tests vary just the id and the cards.
  static engine::HandHistory hand(int64_t id, const std::string& cards) {
    engine::HandHistory h;
    h.id = id;
    h.cards = engine::CardParser::parseCards(cards);
    h.variant = engine::Variant2::omaha;
    h.dateToShow = "09.10.2025 08:31";
    return h;
  }

  std::shared_ptr<ui::View> host;
  std::shared_ptr<HandHistoryView> panel;
  std::vector<int64_t> replays;
  std::vector<std::string> told;
};

TEST_F(HandHistoryViewTest, ATypedIdIsReplayedOnlyWhenItIsAWholeNumber) {
  struct Case {
    const char* text;
    std::optional<int64_t> replayed;
    bool told;
  };
  // An empty text is ignored without a message. A leading space, a trailing letter and a number
  // above 9223372036854775807, the 64-bit maximum, are each refused with one.
  for (Case c : {Case{"12345", 12345, false}, Case{"+12", 12, false}, Case{"-5", -5, false}, Case{"", {}, false},
                 Case{" 12", {}, true}, Case{"12a", {}, true}, Case{"12345678901234567890", {}, true}}) {
    // One panel serves all the cases, so both records are emptied before each.
    replays.clear();
    told.clear();
    panel->submitHandId(c.text);
    EXPECT_EQ(replays, c.replayed ? std::vector<int64_t>{*c.replayed} : std::vector<int64_t>{}) << c.text;
    ASSERT_EQ(told.size(), c.told ? 1u : 0u) << c.text;
    if (c.told) {
      EXPECT_EQ(told[0], engine::clean("TEXT.HAND_ID_NOT_NUMBER"));
    }
  }
}

TEST_F(HandHistoryViewTest, RowsShowTheHandsAndATapReplaysAndHides) {
  panel->histories = {hand(501, "As Kd Qh"), hand(502, "7c 7d")};
  panel->show();
  advance(1);
  panel->tableView->reloadData();
  window->layoutIfNeeded();
  EXPECT_EQ(panel->numberOfRows(*panel->tableView, 0), 2);
  // The cell is taken straight from the data source, so the test gives it a frame and lays it out
  // before reading positions.
  auto cell = std::dynamic_pointer_cast<HandHistoryCell>(panel->cellForRow(*panel->tableView, {0, 0}));
  ASSERT_TRUE(cell);
  cell->setFrame({0, 0, 300, HandHistoryView::kRowHeight});
  cell->layoutIfNeeded();
  // The label holds the id on its own line, then the variant's name with a comma, then the date
  // text exactly as the hand carries it.
  EXPECT_EQ(cell->mainLabel->attributedText().text,
            "501\n" + engine::getStringName(engine::Variant2::omaha) + ",\n09.10.2025 08:31");
  // One card view for each card in "As Kd Qh".
  ASSERT_EQ(cell->cards.size(), 3u);
  // Fanned to the right of the label, each 16 points on, the later card drawn on top.
  EXPECT_DOUBLE_EQ(cell->cards[1]->frame().x() - cell->cards[0]->frame().x(), HandHistoryCell::kCardStep);
  EXPECT_DOUBLE_EQ(cell->cards[2]->frame().x() - cell->cards[1]->frame().x(), HandHistoryCell::kCardStep);
  EXPECT_GE(cell->cards[0]->frame().x(), cell->mainLabel->frame().maxX());

  ASSERT_TRUE(panel->isShowing());
  // Row 1 is the second hand, so 502 is expected; a panel that ignored the index would report 501.
  panel->didSelectRow(*panel->tableView, {0, 1});
  EXPECT_EQ(replays, (std::vector<int64_t>{502}));
  EXPECT_FALSE(panel->isShowing());
  // Hidden already: only the request.
  panel->didSelectRow(*panel->tableView, {0, 0});
  EXPECT_EQ(replays, (std::vector<int64_t>{502, 501}));
}

TEST_F(HandHistoryViewTest, TheHeaderButtonHidesThePanelFirst) {
  panel->show();
  advance(1);
  ASSERT_TRUE(panel->isShowing());
  panel->enterHandIDTapped();
  // Checked without advancing time: isShowing() turns false as soon as the button is handled. The
  // button itself requests no replay.
  EXPECT_FALSE(panel->isShowing());
  EXPECT_TRUE(replays.empty());
  // The panel was created with kCreatedWidth; the orientation update is what brings viewWidth to
  // kWidth.
  panel->updateForOrientation();
  EXPECT_EQ(panel->viewWidth, HandHistoryView::kWidth);
}

}  // namespace
}  // namespace handhistory
