/*
 * Checks the strip of open tables against the engine's shared table list. A typical test opens
 * tables, changes the list or the current id, has the strip refresh, and then reads names,
 * backgrounds and turn marks back from the laid-out cells. Taps are observed through a recording
 * delegate, and one test also reads rendered pixels. The last test drives the row of cards alone,
 * without the strip.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <cairo.h>

#include "platform/design/Fonts.h"
#include "platform/engine/Notification.h"
#include "platform/render/Backbuffer.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Image.h"
#include "table/ActiveTableCell.h"
#include "table/ActiveTableCollectionView.h"
#include "table/CardsHorizontalStackView.h"
#include "table/tests/support/OpenTables.h"
#include "ui/HorizontalFlowLayout.h"

namespace app {
namespace {

class RecordingSelection : public ActiveTablesSelectionDelegate {
 public:
  void didSelect(const engine::ActiveTableModel& activeTable) override { selected.push_back(activeTable.tableID); }
  std::vector<int64_t> selected;
};

class ActiveTableCollectionViewTest : public testing::OpenTablesTest {
 protected:
  // Member initialisers run before this body, so the recorder already exists here. The fixture
  // keeps its own reference to it, which lets a test read the record after the strip's delegate
  // has been reset.
  ActiveTableCollectionViewTest() {
    strip = ui::View::make<ActiveTableCollectionView>(ui::Rect{}, std::make_shared<HorizontalFlowLayout>());
    place(strip, {0, 0, 700, ActiveTableCollectionView::itemHeight});
    strip->activeDelegate = selection;
  }

  struct Item {
    int64_t id;
    std::string name;
    bool active;
    bool turnMark;
    friend bool operator==(const Item&, const Item&) = default;
  };
  // Makes a failed comparison readable, for example "{20 Borealis turn}" for a table that waits
  // for the user.
  friend std::ostream& operator<<(std::ostream& os, const Item& i) {
    return os << "{" << i.id << " " << i.name << (i.active ? " active" : "") << (i.turnMark ? " turn" : "") << "}";
  }
  // What each item shows, left to right, after a reload and a layout pass.
  std::vector<Item> items() {
    // Layout must run first so that the cells exist and are up to date. The id comes from the
    // engine's list by position, so index i has to mean the same table there and in the strip.
    window->layoutIfNeeded();
    std::vector<Item> out;
    const auto tables = engine::TableManager::shared().activeTables();
    for (int i = 0; i < strip->numberOfItems(0); ++i) {
      auto cell = std::dynamic_pointer_cast<ActiveTableCell>(strip->cellForItem(ui::IndexPath::forItem(i, 0)));
      EXPECT_TRUE(cell) << "item " << i;
      if (!cell) continue;
      const bool active = cell->bgIv->image() == ActiveTableCell::background(true);
      // Exactly one of the two backgrounds must match; an item with neither image, or with both
      // equal, fails here instead of passing as inactive.
      EXPECT_NE(active, cell->bgIv->image() == ActiveTableCell::background(false));
      out.push_back({tables[i]->tableID, cell->nameLabel->text(), active, !cell->turnMark->isHidden()});
    }
    return out;
  }

  std::shared_ptr<RecordingSelection> selection = std::make_shared<RecordingSelection>();
  std::shared_ptr<ActiveTableCollectionView> strip;
};

TEST_F(ActiveTableCollectionViewTest, ItemsFollowTheEnginesOrderAndOnlyTheCurrentTableIsActive) {
  EXPECT_EQ(strip->numberOfItems(0), 0);

  // The opening order 30, 10, 20 differs from sorting by id and from sorting by name, which both
  // give 10, 20, 30, so a strip that sorted its items would fail.
  openTable(30, "Carina");
  openTable(10, "Aurora");
  openTable(20, "Borealis");
  startUserTurn(*engine::TableManager::shared().table(20));
  engine::postNotification(NotificationNames::activeTablesChanged);
  EXPECT_EQ(items(), (std::vector<Item>{
                         {30, "Carina", false, false}, {10, "Aurora", false, false}, {20, "Borealis", false, true}}));

  strip->currentTableId = 20;
  strip->setCurrentTableID();
  // The shown table wears the active background and no turn mark, though the user acts there.
  EXPECT_EQ(items(), (std::vector<Item>{
                         {30, "Carina", false, false}, {10, "Aurora", false, false}, {20, "Borealis", true, false}}));

  // A closed table leaves the strip on the engine's notice; the others keep their order.
  engine::TableManager::shared().removeTable(30);
  engine::postNotification(NotificationNames::activeTablesChanged);
  EXPECT_EQ(items(), (std::vector<Item>{{10, "Aurora", false, false}, {20, "Borealis", true, false}}));
  // The closed table's cell must be gone from the view as well, not just from the item count.
  EXPECT_EQ(strip->visibleCells().size(), 2u);

  strip->currentTableId.reset();
  strip->setCurrentTableID();
  for (const auto& item : items()) EXPECT_FALSE(item.active) << item;
}

TEST_F(ActiveTableCollectionViewTest, ATapReportsTheTableAtThatPositionAndMovesNoMark) {
  openTable(10, "Aurora");
  openTable(20, "Borealis");
  strip->currentTableId = 10;
  strip->reloadData();
  window->layoutIfNeeded();

  auto second = strip->cellForItem(ui::IndexPath::forItem(1, 0));
  ASSERT_TRUE(second);
  EXPECT_TRUE(gen->click(*second));
  EXPECT_EQ(selection->selected, (std::vector<int64_t>{20}));
  // The owner moves the mark, not the strip.
  EXPECT_EQ(strip->currentTableId, 10);

  // The list shrank since the strip was drawn: a tap past its end reports nothing.
  engine::TableManager::shared().removeTable(20);
  // Called directly because no notice of the removal was posted and a drawn second item cannot be
  // relied on. Index 1 is now past a list of one, and the record must keep its single earlier
  // entry.
  strip->didSelectItem(*strip, ui::IndexPath::forItem(1, 0));
  EXPECT_EQ(selection->selected, (std::vector<int64_t>{20}));

  // Without a delegate a tap does nothing.
  strip->activeDelegate.reset();
  // Index 0 is still a valid table, so only the missing delegate can keep this from being
  // recorded.
  strip->didSelectItem(*strip, ui::IndexPath::forItem(0, 0));
  EXPECT_EQ(selection->selected, (std::vector<int64_t>{20}));
}

TEST_F(ActiveTableCollectionViewTest, ItemWidthsComeFromTheCardsTheReplayOrTheName) {
  struct Case {
    const char* name;
    std::vector<std::string> cards;
    bool replay;
    double width;  // < 0: the name's width plus 30
  };
  // The four and five card widths fit 14 per card plus 12: 4 * 14 + 12 = 68 and 5 * 14 + 12 = 82.
  // Two cards would give 40 and are raised to 50. The replay case has the same four cards but
  // expects 90, not 68.
  const std::vector<Case> cases = {
      {"no cards dealt", {}, false, -1},
      {"two cards, raised to the least width", {"AS", "KD"}, false, 50},
      {"four cards", {"AS", "KD", "QH", "JC"}, false, 68},
      {"five cards", {"AS", "KD", "QH", "JC", "TS"}, false, 82},
      {"the replayer's table, whatever its cards", {"AS", "KD", "QH", "JC"}, true, 90},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    auto table = openTable(10, "Aurora 2/4");
    if (!c.cards.empty()) seatUser(*table, c.cards);
    table->isReplay = c.replay;
    const auto size = strip->itemSize(0);
    EXPECT_EQ(size.height, ActiveTableCollectionView::itemHeight);
    if (c.width >= 0) {
      EXPECT_EQ(size.width, c.width);
    } else {
      ui::TextStyle style;
      style.font = design::customFont(13);
      EXPECT_EQ(size.width, ui::measureText(ui::AttributedString("Aurora 2/4"), style, 400).width + 30);
      // Guards the comparison above: if text measured as zero wide, both sides could agree on 30
      // and prove nothing.
      EXPECT_GT(size.width, 60);
    }
  }
  // Past the end of the list.
  EXPECT_EQ(strip->itemSize(1), (ui::Size{0, 0}));
  EXPECT_EQ(strip->itemSize(-1), (ui::Size{0, 0}));
}

TEST_F(ActiveTableCollectionViewTest, AnItemShowsTheUsersCardsInPlaceOfTheName) {
  auto table = openTable(10, "Aurora");
  // The middle card is unknown, so three dealt cards must yield two views. The card row itself
  // makes a view even for an empty element, so the unknown card has to be dropped before the row
  // gets its list.
  seatUser(*table, {"AS", "", "KD"});
  strip->reloadData();
  window->layoutIfNeeded();
  auto cell = std::dynamic_pointer_cast<ActiveTableCell>(strip->cellForItem(ui::IndexPath::forItem(0, 0)));
  ASSERT_TRUE(cell);
  EXPECT_TRUE(cell->nameLabel->isHidden());
  EXPECT_FALSE(cell->cardsStackView->isHidden());
  // Only known cards are the user's to show.
  ASSERT_EQ(cell->cardsStackView->arrangedSubviews().size(), 2u);
}

// What a player sees of the strip: the items side by side in the engine's order, each holding
// its name (two lines at most) or its cards within its own background, the turn mark on the
// middle of its bottom edge.
TEST_F(ActiveTableCollectionViewTest, ItemsLieSideBySideEachHoldingItsNameOrCardsAndItsTurnMark) {
  const std::string longName = "Borealis 1/2 Deep Stack Six Max Turbo Marathon of the Northern Lights Series";
  openTable(10, "Aurora");
  openTable(11, longName);
  auto cards = openTable(12, "Cygnus");
  seatUser(*cards, {"AS", "KD", "QH", "JC", "TS", "9H"});
  auto turn = openTable(13, "Carina 5/10");
  startUserTurn(*turn);
  // Wider than the fixture's 700 to give the long name and its three neighbours room side by side.
  strip->setFrame({0, 0, 1200, ActiveTableCollectionView::itemHeight});
  strip->currentTableId = 10;
  strip->setCurrentTableID();
  // Red serves as the probe colour: where it shows through in the rendered pixels, no item
  // background was drawn.
  window->setBackgroundColor(ui::Color::rgb(255, 0, 0));
  window->layoutIfNeeded();

  std::vector<std::shared_ptr<ActiveTableCell>> cells;
  for (int i = 0; i < 4; ++i)
    cells.push_back(std::dynamic_pointer_cast<ActiveTableCell>(strip->cellForItem(ui::IndexPath::forItem(i, 0))));
  // Right edge of the previous item. Each item must start there, so a gap or an overlap fails at
  // the first item it touches.
  double right = 0;
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("item " + std::to_string(i));
    ASSERT_TRUE(cells[i]);
    const auto& cell = *cells[i];
    const ui::Rect item = frameInWindow(cell);
    EXPECT_NEAR(item.minX(), right, 0.01) << "the items follow one another from the strip's start";
    EXPECT_EQ(item.size, strip->itemSize(i));
    right = item.maxX();
    EXPECT_EQ(frameInWindow(*cell.bgIv), item);
    if (!cell.nameLabel->isHidden()) {
      const ui::Rect name = frameInWindow(*cell.nameLabel);
      // The far corner is taken 0.01 inside the label, since a point exactly on a far edge may
      // count as outside.
      EXPECT_TRUE(item.contains({name.minX(), name.minY()}) && item.contains({name.maxX() - 0.01, name.maxY() - 0.01}));
      ui::TextStyle style;
      style.font = cell.nameLabel->font();
      // Measured at the label's own width, so the text wraps as it must in the label and the
      // height covers the wrapped lines.
      const auto text = ui::measureText(ui::AttributedString(cell.nameLabel->text()), style, name.width());
      EXPECT_LE(text.width, name.width() + 0.01);
      EXPECT_LE(text.height, name.height() + 0.01) << "the name fits its item in two lines";
    } else {
      const ui::Rect row = frameInWindow(*cell.cardsStackView);
      EXPECT_GE(row.minX(), item.minX() - 0.01);
      EXPECT_LE(row.maxX(), item.maxX() + 0.01);
    }
    const ui::Rect mark = frameInWindow(*cell.turnMark);
    EXPECT_NEAR(mark.midX(), item.midX(), 0.01);
    EXPECT_NEAR(mark.midY(), item.maxY(), 0.01);
    EXPECT_EQ(mark.width(), ActiveTableCell::kTurnMarkSize);
    EXPECT_EQ(!cell.turnMark->isHidden(), i == 3);
  }
  EXPECT_EQ(cells[1]->nameLabel->numberOfLines(), ActiveTableCell::kNameLines);
  EXPECT_TRUE(cells[2]->nameLabel->isHidden());

  // The background covers the whole item, its corners at their own size: 4 points in from
  // either end of the long item it shows, not the window behind.
  render::Backbuffer buffer(*window);
  buffer.update();
  cairo_surface_t* s = buffer.surface();
  // Cairo may still hold pending drawing; it must be flushed before the pixel memory is read
  // directly.
  cairo_surface_flush(s);
  const ui::Rect wide = frameInWindow(*cells[1]);
  // Converts points to pixels, so at scale 2 the point 10 reads pixel 20. The stride counts bytes,
  // hence the step to the row before the cast to 32-bit pixels. Red sits in bits 16 to 23 and
  // green in 8 to 15: 0xFFFF0000 gives 255 and 0 and counts as red.
  auto red = [&](double x, double y) {
    const double k = buffer.scale();
    const auto* row = cairo_image_surface_get_data(s) + int(y * k) * cairo_image_surface_get_stride(s);
    const uint32_t v = reinterpret_cast<const uint32_t*>(row)[int(x * k)];
    return (v >> 16 & 0xff) > 200 && (v >> 8 & 0xff) < 50;
  };
  // The control for the two checks below, which would also pass on a buffer that was never drawn.
  EXPECT_TRUE(red(wide.midX(), wide.maxY() + 20)) << "the window shows under the strip";
  EXPECT_FALSE(red(wide.minX() + 4, wide.midY()));
  EXPECT_FALSE(red(wide.maxX() - 4, wide.midY()));
}

TEST_F(ActiveTableCollectionViewTest, CardRowHasOneViewPerElementAndAnEmptyElementShowsNoFace) {
  auto row = ui::View::make<CardsHorizontalStackView>();
  place(row, {0, 0, 200, 40});
  row->cards = {engine::Card::fromString("AS"), std::nullopt, engine::Card::fromString("TD")};
  row->reloadCards();
  window->layoutIfNeeded();
  const auto& views = row->arrangedSubviews();
  ASSERT_EQ(views.size(), 3u);
  auto face = [&](std::size_t i) { return std::dynamic_pointer_cast<ui::ImageView>(views[i])->image(); };
  EXPECT_EQ(face(0), ui::Image::named("cards/AS"));
  EXPECT_EQ(face(1), nullptr);
  EXPECT_EQ(face(2), ui::Image::named("cards/TD"));
  // The row is 40 high, yet the cards stay 25: they are not stretched to fill it.
  for (const auto& v : views) EXPECT_EQ(v->frame().size, (ui::Size{14, 25}));

  row->cards.clear();
  row->reloadCards();
  EXPECT_TRUE(row->arrangedSubviews().empty());
  // Checked separately because a view can leave the arrangement and still be a subview that gets
  // drawn.
  EXPECT_TRUE(row->subviews().empty());
}

}  // namespace
}  // namespace app
