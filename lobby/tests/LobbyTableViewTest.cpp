/*
 * Drives the lobby's table view with real clicks and engine rows to check opening, sorting, corner
 * rounding and stable scrolling. Rows go through the fixture's land or delta into the lobby store,
 * filterTables brings them into the model, and the model's reload signal makes the list reload.
 * Clicks go the other way: they set the model's selection and may produce a UI event, which the
 * fixture collects. After a change of rows a test therefore needs filterTables and a layout pass
 * before it looks at cells.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "lobby/LobbyTableCell.h"
#include "lobby/LobbyTableView.h"
#include "lobby/tests/support/LobbyRowsFixture.h"

namespace app {
namespace {

using Kind = LobbyTableView::LobbyTableUiEvent::Kind;

class LobbyTableViewTest : public testing::LobbyRowsFixture {
 protected:
  // The order matters: the mode comes first because the row builder reads it, and the subscription
  // is in place before filterTables so that its reload signal reaches the list. Each call makes a
  // new list over the same model.
  void show(int rows, engine::LobbyGameModel mode = engine::LobbyGameModel::ring) {
    setMode(mode);
    land(cashRows(rows));
    list = ui::View::make<LobbyTableView>(model);
    list->onUiEvent = [this](const LobbyTableView::LobbyTableUiEvent& e) { events.push_back(e); };
    // Assigning over the old subscription cancels it, so a list from an earlier call to show is no
    // longer reloaded.
    subscription = model->reloadTableSubject.sink([this](runloop::Unit) { list->reloadData(); });
    place(list, {0, 0, 800, 600});
    model->filterTables();
    window->layoutIfNeeded();
  }
  // The centre of a row on screen, in window points.
  ui::Point rowPoint(int row) {
    // Row rects are only current after layout, and a click at a stale point would hit the wrong
    // row.
    window->layoutIfNeeded();
    // Row rects are in the list's content space, which is its bounds' space.
    ui::Rect w = list->tableView->convertRectTo(list->tableView->rectForRow({0, row}), nullptr);
    return {w.midX(), w.midY()};
  }
  // Reads the model's filtered and sorted order, which is what the list shows. The row must exist;
  // there is no range check.
  int64_t idAt(int row) { return model->dataSourceToShow()[static_cast<std::size_t>(row)]->id; }
  std::vector<Kind> kinds() const {
    std::vector<Kind> out;
    for (const auto& e : events) out.push_back(e.kind);
    return out;
  }
  // Asked of the table on each call, so a test does not go on reading a header from before a
  // reload. Null if the header is of another type.
  std::shared_ptr<LobbyCellContentView> header() {
    return std::dynamic_pointer_cast<LobbyCellContentView>(list->tableView->headerView(0));
  }

  std::shared_ptr<LobbyTableView> list;
  std::vector<LobbyTableView::LobbyTableUiEvent> events;
  runloop::AnyCancellable subscription;
};

TEST_F(LobbyTableViewTest, ASecondClickOpensOnlyWithinThreeTenthsOfASecondOnTheSameRow) {
  struct Case {
    const char* name;
    engine::LobbyGameModel mode;
    double gap;
    int secondRow;
    std::vector<Kind> opened;
  };
  const Case cases[] = {
      {"0.29 s, same row, cash games", engine::LobbyGameModel::ring, 0.29, 2, {Kind::onOpenTable}},
      {"0.31 s, same row", engine::LobbyGameModel::ring, 0.31, 2, {}},
      {"0.29 s, another row", engine::LobbyGameModel::ring, 0.29, 3, {}},
      {"0.29 s, same row, tournaments", engine::LobbyGameModel::tournament, 0.29, 2, {Kind::onOpenTournament}},
      {"0.29 s, same row, sit-and-go", engine::LobbyGameModel::sitAndGo, 0.29, 2, {Kind::onOpenTournament}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    show(12, c.mode);
    gen->click(rowPoint(2));
    // One click selects at once and sends no event.
    EXPECT_EQ(model->selectedLobbyID(), idAt(2));
    EXPECT_TRUE(events.empty());
    advance(c.gap);
    gen->click(rowPoint(c.secondRow));
    EXPECT_EQ(kinds(), c.opened);
    // Every click selects, an opening one too.
    EXPECT_EQ(model->selectedLobbyID(), idAt(c.secondRow));
    // Cases that open nothing leave the list empty, and back() on an empty vector is undefined.
    if (!events.empty()) {
      EXPECT_EQ(events.back().table->id, idAt(2));
    }
    // Takes this case's list out of the window before the next one is placed there, and clears its
    // events so that they are not counted again.
    list->removeFromSuperview();
    events.clear();
  }
}

TEST_F(LobbyTableViewTest, AThirdQuickClickOpensAgainAndAnEventWithoutListenerIsDropped) {
  show(5);
  // The clicks fall at 0, 0.2 and 0.4 s. The third is too late for the first but within 0.3 s of
  // the second, so each click is measured against the one just before it and two events come out.
  gen->click(rowPoint(1));
  advance(0.2);
  gen->click(rowPoint(1));
  advance(0.2);
  gen->click(rowPoint(1));
  EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::onOpenTable, Kind::onOpenTable}));
  list->onUiEvent = nullptr;
  advance(0.1);
  gen->click(rowPoint(1));  // opens to nobody: nothing happens, the row stays selected
  EXPECT_EQ(model->selectedLobbyID(), idAt(1));
}

TEST_F(LobbyTableViewTest, HeaderTitlesSortAndTheActiveOneFlipsTheDirection) {
  show(30);
  auto stakesOf = [&] {
    std::vector<int64_t> out;
    for (const auto& r : model->dataSourceToShow()) out.push_back(r->bigBlind);
    return out;
  };
  auto tap = [&](engine::FilterType t) {
    // A failed ASSERT inside a lambda leaves only the lambda, so the test goes on to the checks
    // after the tap. The header label's id ends in the number of its filter type.
    ASSERT_TRUE(gen->tapById("lobby.header." + std::to_string(static_cast<int>(t))));
    window->layoutIfNeeded();
  };
  tap(engine::FilterType::stakesAscending);
  EXPECT_EQ(model->sortedBy, engine::FilterType::stakesAscending);
  auto asc = stakesOf();
  EXPECT_TRUE(std::is_sorted(asc.begin(), asc.end()));
  EXPECT_EQ(list->activeLabelTag, static_cast<int>(engine::FilterType::stakesAscending));
  tap(engine::FilterType::stakesAscending);
  EXPECT_EQ(model->sortedBy, engine::FilterType::stakesDescending);
  auto desc = stakesOf();
  // Walking the list backwards must give ascending stakes, which means it descends from the front.
  EXPECT_TRUE(std::is_sorted(desc.rbegin(), desc.rend()));
  // Equal stakes throughout would pass both sort checks. The 30 rows are sent with big blinds from
  // 10 to 70, so the two orders have to differ.
  EXPECT_NE(asc, desc);
  // The new header shows the column as active, pointing down.
  auto h = header();
  ASSERT_NE(h, nullptr);
  // The tag names the column, not the direction: it stays the ascending one although the sort is
  // now descending, and only the arrow tells them apart.
  EXPECT_EQ(h->activeLabelTag(), static_cast<int>(engine::FilterType::stakesAscending));
  bool marked = false;
  for (const auto& l : h->labels())
    if (l->tag() == static_cast<int>(engine::FilterType::stakesAscending))
      marked = l->text().find("\u25BC") != std::string::npos;
  EXPECT_TRUE(marked);
  // Another column starts in its own first direction.
  tap(engine::FilterType::playersAscending);
  EXPECT_EQ(model->sortedBy, engine::FilterType::playersAscending);
  // A tag that is no sort order changes nothing.
  list->nameFilterSelected(99);
  EXPECT_EQ(model->sortedBy, engine::FilterType::playersAscending);
}

TEST_F(LobbyTableViewTest, OnlyTheLastRowRoundsItsBottomAndAnEmptyListRoundsTheHeader) {
  show(3);
  for (int row = 0; row < 3; ++row) {
    auto cell = list->tableView->cellForRow({0, row});
    ASSERT_NE(cell, nullptr);
    const auto& layer = cell->contentView()->layer();
    if (row == 2) {
      EXPECT_EQ(layer.cornerRadius, 12);
      EXPECT_EQ(layer.maskedCorners, ui::CornerMask::bottom());
    } else {
      EXPECT_EQ(layer.cornerRadius, 0) << row;
    }
  }
  // With rows beneath it the header keeps square corners; it takes over the rounding only when no
  // last row exists to carry it.
  EXPECT_EQ(header()->layer().cornerRadius, 0);
  EXPECT_TRUE(list->emptyView->isHidden());
  // An empty whole list replaces the three rows, and filterTables then passes that on to the
  // table.
  land({});
  model->filterTables();
  window->layoutIfNeeded();
  EXPECT_EQ(list->tableView->numberOfRows(0), 0);
  EXPECT_EQ(header()->layer().cornerRadius, 12);
  EXPECT_TRUE(header()->clipsToBounds());
}

TEST_F(LobbyTableViewTest, LiveChangesKeepTheSelectionAndTheRowsInView) {
  show(200);
  auto& table = *list->tableView;
  // Puts the top of row 60 ten points below the top edge of the view, far enough down that the
  // rows removed later, 5 to 7, lie above everything visible.
  table.setContentOffset({0, table.rectForRow({0, 60}).minY() - 10});
  window->layoutIfNeeded();
  gen->click(rowPoint(63));
  const int64_t selected = idAt(63);
  // The first row in view below the header, and how far down it starts.
  auto firstVisible = [&] {
    // The header covers the top kHeaderHeight points, so a row counts only if its lower edge
    // reaches below that. A partly covered row still counts; -1 means none does.
    for (const auto& p : table.indexPathsForVisibleRows())
      if (table.rectForRow(p).maxY() > table.contentOffset().y + LobbyTableView::kHeaderHeight) return p.row;
    return -1;
  };
  const int before = firstVisible();
  // Makes sure the scroll took effect; near the top there would be no removed rows above the
  // anchor to compensate for.
  ASSERT_GT(before, 50);
  const int64_t anchor = idAt(before);
  // Distance from the view's top edge to the top of the anchor row, which must be the same after
  // the update.
  const double shift = table.rectForRow({0, before}).minY() - table.contentOffset().y;

  // Rows above it go, new rows come at the end, the selected row changes.
  auto changed = rowJson(selected);
  changed["seated"] = 1;
  delta({rowJson(900001), rowJson(900002)}, {changed}, {idAt(5), idAt(6), idAt(7)});
  model->filterTables();
  window->layoutIfNeeded();

  // 200 rows, less 3 removed, plus 2 added.
  ASSERT_EQ(model->dataSourceToShow().size(), 199u);
  EXPECT_EQ(model->selectedLobbyID(), selected);
  int after = firstVisible();
  ASSERT_GE(after, 0);
  EXPECT_EQ(idAt(after), anchor);
  EXPECT_EQ(after, before - 3);
  // The anchor is now three places higher in the content, so the offset must have shrunk by three
  // row heights for this distance to hold.
  EXPECT_DOUBLE_EQ(table.rectForRow({0, after}).minY() - table.contentOffset().y, shift);
  // The selected row is still marked, at its new place, and shows its change.
  int marked = 0;
  for (const auto& c : table.visibleCells()) {
    auto* cell = dynamic_cast<LobbyTableCell*>(c.get());
    ASSERT_NE(cell, nullptr);
    if (!cell->container->isRowSelected()) continue;
    ++marked;
    EXPECT_EQ(cell->data->id, selected);
    EXPECT_EQ(cell->data->seatedPlayers, 1);
    EXPECT_EQ(cell->container->labels()[3]->text(), "1/9");
  }
  // The checks in the loop run only for marked cells, so without this count they would pass if the
  // mark had been lost.
  EXPECT_EQ(marked, 1);
  // The list did not build a cell per row: only those in view and the margin.
  EXPECT_LT(table.cellsCreated(), 40u);
}

TEST_F(LobbyTableViewTest, RefreshAndRebindAskForRowsInViewOnly) {
  show(100, engine::LobbyGameModel::tournament);
  list->updateTimeString({0, 500});  // out of range: nothing
  list->reloadCell({0, 500});
  list->updateTimeString({0, 90});  // not in view: nothing
  list->reloadCell({0, 90});
  // Kept so that the last check reads this same cell object: reloadCell must rebind it in place,
  // not put another in its position.
  auto cell = std::dynamic_pointer_cast<LobbyTableCell>(list->tableView->cellForRow({0, 1}));
  ASSERT_NE(cell, nullptr);
  // filterTables still updates the model after this, but no reloadData follows, so the new name
  // can reach the cell only through reloadCell.
  subscription = {};  // the row alone is rebound, not the list reloaded
  auto changed = rowJson(idAt(1));
  changed["name"] = "Renamed";
  delta({}, {changed}, {});
  model->filterTables();
  list->reloadCell({0, 1});
  EXPECT_EQ(cell->data->name, "Renamed");
}

}  // namespace
}  // namespace app
