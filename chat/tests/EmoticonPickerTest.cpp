/*
 * Checks the emoticon picker, the layout that packs its items to the left, and the page that mutes
 * emoticons. The picker reads what is on offer from the shared session and asks the table at
 * intervals whether sending is allowed, so the tests change one of these, advance the clock and
 * look at the grid again. A choice comes back through a callback that collects ids. The mute page
 * keeps its choices outside the view, so a second page shows what was chosen on the first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/table/EmojiCollectionView.h"
#include "chat/table/EmoticonSettingsView.h"
#include "chat/tests/support/ChatTableFixture.h"
#include "platform/design/Fonts.h"
#include "platform/ui/TextLayout.h"
#include "ui/LeftAlignedCollectionViewFlowLayout.h"
#include "ui/RadioView.h"

namespace chat {
namespace {

using Picker = EmojiCollectionView;
using engine::EmoticonMuteState;

class EmoticonPickerTest : public testing::ChatTableTest {
 protected:
  // The mode passed in is only a start, since the grid's width decides it later. The default 424
  // leaves a grid of 400, which is in the mini range.
  std::shared_ptr<Picker> picker(Picker::EmojiType type, double width = 424) {
    auto p = ui::View::make<Picker>(kTableID, type, Picker::EmojiDisplayMode::medium,
                                    [this](int id) { chosen.push_back(id); });
    return place(p, {0, 0, width, 300});
  }
  // Asks the picker each time instead of keeping a copy, so a changed session shows in the next
  // call.
  static std::vector<int> ids(const Picker& p) {
    std::vector<int> out;
    for (const auto& e : p.offeredEmoticons()) out.push_back(e.id);
    return out;
  }
  std::vector<int> chosen;
};

TEST_F(EmoticonPickerTest, EachPageOffersItsKindOnOfferInTheSessionsOrder) {
  auto stickers = picker(Picker::EmojiType::gif);
  auto bubbles = picker(Picker::EmojiType::text);
  EXPECT_EQ(ids(*stickers), (std::vector<int>{1, 2}));
  EXPECT_EQ(ids(*bubbles), (std::vector<int>{101, 102}));
  EXPECT_EQ(stickers->collectionView()->numberOfItems(0), 2);
  // Read afresh: a new session list shows at the next reload.
  setSession(true, true, false);
  // The new list holds one sticker and no bubble, so the bubbles' page must come out empty, not
  // keep its old ids.
  engine::SessionManager::shared().setSetting(engine::Setting::fromJson(
      {{"emoticons", foundation::Json::array({{{"id", 9}, {"type", "gif"}, {"text", ""}, {"status", 0}}})}}));
  EXPECT_EQ(ids(*stickers), (std::vector<int>{9}));
  EXPECT_TRUE(ids(*bubbles).empty());
  EXPECT_EQ(Picker::typeFromRaw("gif"), Picker::EmojiType::gif);
  EXPECT_EQ(Picker::typeFromRaw("text"), Picker::EmojiType::text);
  // The raw names are matched by exact case; an unknown one gives an empty result, not a default
  // kind.
  EXPECT_FALSE(Picker::typeFromRaw("GIF"));
}

TEST_F(EmoticonPickerTest, TheGridGreysWhileTheTableForbidsSendingAndComesBackWithinASecond) {
  auto p = picker(Picker::EmojiType::text);
  EXPECT_TRUE(p->allowsChoosing());
  EXPECT_EQ(p->collectionView()->alpha(), 1.0);
  // choose takes the position in the grid, not the id: position 1 of {101, 102} hands on 102.
  p->choose(1);
  EXPECT_EQ(chosen, std::vector<int>{102});
  p->choose(5);  // no longer in the list: nothing
  EXPECT_EQ(chosen.size(), 1u);

  table->chatAllowed = false;
  // The grid learns of the change at its next check, so a full interval has to pass before the
  // alpha is read.
  advance(Picker::kCheckInterval);
  EXPECT_FALSE(p->allowsChoosing());
  EXPECT_EQ(p->collectionView()->alpha(), Picker::kDisabledAlpha);
  // Position 0 exists, so here it is the table's refusal that stops the choice, not the range.
  p->choose(0);
  EXPECT_EQ(chosen.size(), 1u);
  table->chatAllowed = true;
  advance(Picker::kCheckInterval);
  EXPECT_TRUE(p->allowsChoosing());
  EXPECT_EQ(p->collectionView()->alpha(), 1.0);
  // The table gone: greyed.
  engine::TableManager::shared().clear();
  advance(Picker::kCheckInterval);
  EXPECT_FALSE(p->allowsChoosing());
}

TEST_F(EmoticonPickerTest, StickerCellsFollowTheGridsWidth) {
  struct Case {
    double gridWidth;
    Picker::EmojiDisplayMode mode;
    double side;
  };
  // The widths stand on both sides of the two limits: below 500 is mini, 500 to 799 medium, from
  // 800 on big.
  const Case cases[] = {{499, Picker::EmojiDisplayMode::mini, 80},
                        {500, Picker::EmojiDisplayMode::medium, 140},
                        {799, Picker::EmojiDisplayMode::medium, 140},
                        {800, Picker::EmojiDisplayMode::big, 200}};
  for (const auto& c : cases) {
    EXPECT_EQ(Picker::modeForWidth(c.gridWidth), c.mode) << c.gridWidth;
    auto p = picker(Picker::EmojiType::gif, c.gridWidth + 24);  // the grid is 12 inside each side
    // The mode is read only after time has passed and the window is laid out, as the picker was
    // made with medium whatever its width.
    advance(1);
    window->layoutIfNeeded();
    EXPECT_EQ(p->displayMode(), c.mode) << c.gridWidth;
    auto size = p->sizeForItem(*p->collectionView(),
                               static_cast<ui::CollectionViewFlowLayout&>(*p->collectionView()->collectionViewLayout()),
                               ui::IndexPath::forRow(0, 0));
    EXPECT_EQ(*size, (ui::Size{c.side, c.side})) << c.gridWidth;
    p->removeFromSuperview();
  }
}

TEST_F(EmoticonPickerTest, ATextBubbleIsAsWideAsItsTextPlus16And40High) {
  ui::TextStyle style;
  // Must be the font the bubble is measured with, or the widths below can't agree.
  style.font = design::customFont(17);
  for (const std::string text : {"GG", "Nice hand!", "W"}) {
    const ui::Size size = Picker::textBubbleSize(text);
    // The tolerance of one point leaves room for rounding the measured width.
    EXPECT_NEAR(size.width, ui::measureText(ui::AttributedString(text), style).width + 16, 1.0) << text;
    EXPECT_EQ(size.height, 40) << text;
  }
  // In the grid the pills of a line start at the left and follow each other 12 apart.
  auto p = picker(Picker::EmojiType::text);
  window->layoutIfNeeded();
  auto first = p->collectionView()->cellForItem(ui::IndexPath::forRow(0, 0));
  auto second = p->collectionView()->cellForItem(ui::IndexPath::forRow(1, 0));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->frame().minX(), 0);
  EXPECT_NEAR(second->frame().minX(), first->frame().maxX() + 12, 0.01);
}

// packFromLeft works on bare attributes, so no view or window is needed.
TEST(LeftAlignedFlowLayoutTest, RowsArePackedFromTheLeftInset) {
  auto item = [](int row, double y, double w, double h = 100) {
    auto a = ui::CollectionViewLayoutAttributes::forCell(ui::IndexPath::forRow(row, 0));
    a.frame = {999, y, w, h};  // x as the base layout spread it
    return a;
  };
  // Three 180-wide tiles: inset, inset + 188, inset + 376; the next line starts at the inset
  // again; an item whose top is above the lowest bottom so far stays in its line.
  std::vector<ui::CollectionViewLayoutAttributes> attributes = {item(0, 0, 180), item(1, 0, 180), item(2, 10, 180, 60),
                                                                item(3, 120, 180), item(4, 120, 50)};
  // Inset 16, gap 8: the second tile starts at 16 + 180 + 8 = 204, the third at 392. The third's
  // top of 10 is above the bottom of 100, so it stays in the line. The fourth's top of 120 is not,
  // so x goes back to 16, and the last follows at 204.
  app::LeftAlignedCollectionViewFlowLayout::packFromLeft(attributes, 16, 8);
  std::vector<double> xs;
  for (const auto& a : attributes) xs.push_back(a.frame.minX());
  EXPECT_EQ(xs, (std::vector<double>{16, 204, 392, 16, 204}));
  EXPECT_EQ(attributes[2].frame.minY(), 10);  // only x moves
  EXPECT_EQ(attributes[4].frame.width(), 50);
}

// --- The mute settings ---

class EmoticonSettingsTest : public testing::ChatTableTest {
 protected:
  std::shared_ptr<EmoticonSettingsView> page() {
    return place(ui::View::make<EmoticonSettingsView>(), {0, 0, 300, 300});
  }
  // Turns the page into text, one entry per row with the headers included, so positions here are
  // the ones tap takes.
  static std::vector<std::string> rows(const EmoticonSettingsView& v) {
    std::vector<std::string> out;
    for (const auto& row : v.stackView->arrangedSubviews()) {
      if (auto* radio = dynamic_cast<app::RadioView*>(row.get()))
        out.push_back(radio->viewModel()->text + (radio->viewModel()->isOn ? " [on]" : ""));
      else
        out.push_back("# header");
    }
    return out;
  }
  // The index must be that of a radio row: on a header the cast to a reference throws and the test
  // fails.
  static void tap(EmoticonSettingsView& v, std::size_t index) {
    dynamic_cast<app::RadioView&>(*v.stackView->arrangedSubviews()[index]).tapped();
  }
};

TEST_F(EmoticonSettingsTest, TappingARowStoresItsChoiceAndTappingItAgainClearsIt) {
  auto v = page();
  const std::string dontShow = engine::clean("TEXT.EMOTICON_DONT_SHOW"), mute = engine::clean("TEXT.EMOTICON_MUTE");
  EXPECT_EQ(rows(*v), (std::vector<std::string>{"# header", dontShow, mute, "# header", dontShow, mute}));
  struct Step {
    std::size_t row;  // 1, 2: the stickers' rows; 4, 5: the bubbles'
    EmoticonMuteState gif, text;
  };
  // The steps build on each other, so their order matters. The two rows of a kind exclude each
  // other: with Mute on, tapping row 1 moves the stickers from muted to hidden. The last step
  // changes the bubbles and leaves the stickers as they were.
  const Step steps[] = {
      {2, EmoticonMuteState::muted, EmoticonMuteState::shown},  // Mute
      {2, EmoticonMuteState::shown, EmoticonMuteState::shown},  // Mute again: back to as usual
      {2, EmoticonMuteState::muted, EmoticonMuteState::shown},
      {1, EmoticonMuteState::hidden, EmoticonMuteState::shown},  // Don't show while Mute is on
      {4, EmoticonMuteState::hidden, EmoticonMuteState::hidden},
  };
  for (const auto& s : steps) {
    tap(*v, s.row);
    EXPECT_EQ(EmoticonSettingsView::state(EmoticonSettingsView::Kind::gif), s.gif) << s.row;
    EXPECT_EQ(EmoticonSettingsView::state(EmoticonSettingsView::Kind::text), s.text) << s.row;
  }
  EXPECT_EQ(rows(*v),
            (std::vector<std::string>{"# header", dontShow + " [on]", mute, "# header", dontShow + " [on]", mute}));
  // Stored for good: a new page reads them back.
  EXPECT_EQ(rows(*page()), rows(*v));
}

TEST_F(EmoticonSettingsTest, OnlyTheOfferedKindsHaveRows) {
  // The middle flag is the stickers', so only the bubbles are left. Their rows move up to
  // positions 0 to 2, with no empty header for the missing kind.
  setSession(true, false, true);
  auto v = page();
  const std::string dontShow = engine::clean("TEXT.EMOTICON_DONT_SHOW"), mute = engine::clean("TEXT.EMOTICON_MUTE");
  EXPECT_EQ(rows(*v), (std::vector<std::string>{"# header", dontShow, mute}));
  // Both kinds have the same two choices, so only the header's title can tell which one is left.
  auto* header = v->stackView->arrangedSubviews()[0]->subviews()[0].get();
  EXPECT_EQ(dynamic_cast<viewlayer::LabelText*>(header)->text(), engine::clean("TEXT.TEXT_BUBBLES"));
}

}  // namespace
}  // namespace chat
