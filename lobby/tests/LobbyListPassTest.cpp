// The shown list against a plain full pass (filter, sort, search, each from the whole list) on
// random lobbies: whatever the model keeps between passes (earlier searches, the coalescing of
// the engine's per-row updates), the list is what the plain pass gives. And a live change of
// many rows filters the lobby screen's list once.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "lobby/LobbyViewController.h"
#include "lobby/tests/support/LobbyRowsFixture.h"
#include "platform/engine/LiveLobbyUpdates.h"
#include "platform/engine/ObservableClass.h"
#include "platform/ui/Window.h"

namespace app {
namespace {

namespace r = engine::protocol::row;
using engine::FilterType;
using engine::LimitType;
using engine::Variant2;
using foundation::Json;

// The plain pass, written out on its own.
std::vector<int64_t> plainPass(Variant2 variant, LimitType limit, FilterType order, const std::string& search) {
  std::vector<engine::LobbyRow> rows;
  // Empty when the choice stands for no single limit, and then the limit test below lets every row
  // through.
  const auto limitNumber = engine::serverNumber(limit);
  // Walks the engine's list in the room's order, which is the order that ties fall back to after
  // the sort.
  for (const auto& row : engine::LobbyManager::shared().rows())
    if ((variant == Variant2::allGames || engine::includes(variant, row->variant)) &&
        (!limitNumber || row->limit == *limitNumber))
      rows.push_back(row);
  // Descending swaps the two sides of the comparison instead of reversing the result, so equal
  // rows keep the room's order both ways: blinds 20, 10, 20 give first, third, second.
  auto by = [&](auto key, bool down) {
    std::stable_sort(rows.begin(), rows.end(), [&](const engine::LobbyRow& a, const engine::LobbyRow& b) {
      return down ? key(*b) < key(*a) : key(*a) < key(*b);
    });
  };
  // An order added to the test's draw needs its case here too, or this pass would leave the rows
  // unsorted.
  switch (order) {
    case FilterType::nameAscending:
    case FilterType::nameDescending:
      by([](const engine::LobbyTable& t) { return t.name; }, order == FilterType::nameDescending);
      break;
    case FilterType::stakesAscending:
    case FilterType::stakesDescending:
      by([](const engine::LobbyTable& t) { return t.bigBlind; }, order == FilterType::stakesDescending);
      break;
    case FilterType::playersAscending:
    case FilterType::playersDescending:
      by([](const engine::LobbyTable& t) { return t.seatedPlayers; }, order == FilterType::playersDescending);
      break;
    case FilterType::averagePotAscending:
    case FilterType::averagePotDescending:
      by([](const engine::LobbyTable& t) { return t.averagePot; }, order == FilterType::averagePotDescending);
      break;
    default:
      break;  // the room's order
  }
  // The search comes last and expects lower-case text, as the test's words are. An empty search is
  // found at position 0 of any name, so it keeps all rows.
  std::vector<int64_t> ids;
  for (const auto& row : rows) {
    std::string name = row->name;
    // Folding byte by byte is enough for the plain ASCII names made below. The cast is needed
    // because tolower is undefined for negative char values.
    for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name.find(search) != std::string::npos) ids.push_back(row->id);
  }
  return ids;
}

// Makes the random lobbies. The draws share one seeded generator, so an extra pick() anywhere
// shifts all that follow it.
class LobbyListPassTest : public testing::LobbyRowsFixture {
 protected:
  // A cash row with a name of a few syllables and numbers that repeat (so sorts meet ties).
  Json randomRow(int64_t id) {
    // The pieces can spell the searched words: "Si", "ri", "us", " " and "1" make "Sirius 1".
    // Nothing here spells "zz", which gives the empty result.
    static const char* syllables[] = {"Si", "ri", "us", "Ve", "ga", "An", "ta", "res", " ", "1", "2"};
    std::string name;
    for (int i = 0, n = pick(2, 6); i < n; ++i) name += syllables[pick(0, 10)];
    const int variants[] = {1, 2, 10, 11, 100};
    const int limits[] = {1, 2, 4};
    Json j = rowJson(id);
    j[r::kName] = name;
    j[r::kVariant] = variants[pick(0, 4)];
    j[r::kLimit] = limits[pick(0, 2)];
    // Six possible blinds from 10 to 60, so a lobby of more than six rows is bound to have ties.
    j[r::kBigBlind] = pick(1, 6) * 10;
    j[r::kSeated] = pick(0, 9);
    j[r::kAveragePot] = pick(0, 5) * 100;
    return j;
  }
  // Both ends are included, so the upper bound for an index is the array's size less one.
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

  std::vector<int64_t> shownIds() const {
    std::vector<int64_t> ids;
    for (const auto& row : model->dataSourceToShow()) ids.push_back(row->id);
    return ids;
  }

  std::mt19937 rng{2024};
};

// Twelve lobbies of sixty steps each. After a step the model's list, built on whatever it kept
// from earlier steps, must equal a pass made from nothing.
TEST_F(LobbyListPassTest, FilterSortAndSearchGiveThePlainPassOnRandomLobbies) {
  const Variant2 variants[] = {Variant2::allGames, Variant2::holdem, Variant2::omahaGames, Variant2::mixedGames};
  const LimitType limits[] = {LimitType::all, LimitType::noLimit, LimitType::potLimit, LimitType::fixedLimit};
  const FilterType orders[] = {FilterType::byDefault,         FilterType::nameAscending,
                               FilterType::nameDescending,    FilterType::stakesAscending,
                               FilterType::stakesDescending,  FilterType::playersAscending,
                               FilterType::playersDescending, FilterType::averagePotAscending};
  const std::string words[] = {"sirius 1", "vega", "an", "res 2", "zz"};
  engine::ObservableClass screen;  // hands the engine's row updates to the model, as the screen does
  screen.addListener<engine::LiveLobbyRing>(engine::NotificationNames::liveLobbyRingUpdated,
                                            [&](const engine::LiveLobbyRing& u) { model->updateRingRow(u); });
  for (int lobby = 0; lobby < 12; ++lobby) {
    std::vector<Json> rows;
    int64_t nextId = 1;
    // The size is drawn once, in the loop's first clause, and may be 0, so empty lobbies are
    // covered too.
    for (int i = 0, n = pick(0, 300); i < n; ++i) rows.push_back(randomRow(nextId++));
    land(rows);
    // The search is emptied before the first pass over the new rows, to agree with the empty typed
    // text below.
    engine::PokerFilters::shared().tableSearchText = std::string();
    model->selectVariant(Variant2::allGames);
    std::string word = words[pick(0, 4)];
    std::string typed;
    for (int step = 0; step < 60; ++step) {
      std::string what;
      // 4 and 5 both fall to the default branch, so about a third of the steps are changes from
      // the room.
      switch (pick(0, 5)) {
        case 0:
          what = "variant";
          model->selectedLimitType = LimitType::all;
          model->selectVariant(variants[pick(0, 3)]);
          break;
        case 1:
          what = "limit";
          model->selectedLimitType = limits[pick(0, 3)];
          model->filterTables();
          break;
        case 2:
          what = "sort";
          model->sortedBy = orders[pick(0, 7)];
          model->filterTables();
          break;
        case 3:
          // A keystroke: the next letter of the word, or one deleted, or a new word.
          what = "search";
          // Two times in three a letter is added, while there is one left to add. Otherwise a
          // letter is deleted or another word begun with 0 to 2 letters. The typed text stays a
          // prefix of the word throughout, so the search both narrows ("ve" to "veg") and widens
          // again.
          if (pick(0, 2) > 0 && typed.size() < word.size())
            typed = word.substr(0, typed.size() + 1);
          else if (!typed.empty() && pick(0, 1))
            typed.pop_back();
          else
            word = words[pick(0, 4)], typed = word.substr(0, static_cast<std::size_t>(pick(0, 2)));
          engine::PokerFilters::shared().tableSearchText = typed;
          model->applySearch();  // as the model's subscription does once the lobby has appeared
          break;
        default: {
          // The room: rows change, come and go.
          what = "delta";
          std::vector<Json> added, changed;
          std::vector<int64_t> removed;
          // Of the twenty rolls, 0 removes the row and 1 to 3 change it, so a row is in at most
          // one of the two lists. The engine's list is left alone until the loop is over.
          for (const auto& row : engine::LobbyManager::shared().rows()) {
            const int roll = pick(0, 19);
            if (roll == 0)
              removed.push_back(row->id);
            else if (roll < 4)
              changed.push_back(randomRow(row->id));
          }
          for (int i = 0, n = pick(0, 5); i < n; ++i) added.push_back(randomRow(nextId++));
          delta(added, changed, removed);
          // Changes alone need no call here: they reach the model row by row through the listener
          // above.
          if (!added.empty() || !removed.empty()) model->refilterForStoreChange();  // the screen's list change
          break;
        }
      }
      // The expected list uses the model's variant, limit and sort as they stand after the step,
      // since choosing a variant may reset the others. The search text is the test's own.
      ASSERT_EQ(shownIds(), plainPass(model->selectedVariant, model->selectedLimitType, model->sortedBy, typed))
          << "lobby " << lobby << " step " << step << " after " << what << " (search \"" << typed << "\")";
    }
  }
}

class LobbyScreenPassesTest : public testing::LobbyRowsFixture {
 protected:
  void TearDown() override { engine::SessionManager::shared().resetForTesting(); }
  std::shared_ptr<ui::Window> screenWindow = ui::View::make<ui::Window>(ui::Size{1280, 800});
};

// The engine posts an update per changed row, so without coalescing the first case would filter
// 100 times.
TEST_F(LobbyScreenPassesTest, ALiveChangeOfManyRowsFiltersTheShownListOnce) {
  land(cashRows(400));
  auto screen = std::make_shared<LobbyViewController>(model);
  screenWindow->setRootViewController(screen);
  screenWindow->makeKeyAndVisible();
  runUntilIdle();
  screenWindow->layoutPass();
  land(cashRows(400));  // the screen's own request emptied the list: the room answers it
  int reloads = 0;
  auto counted = model->reloadTableSubject.sink([&](runloop::Unit) { ++reloads; });
  struct Case {
    const char* name;
    int changed, added, removed;
  };
  const Case cases[] = {
      {"100 rows changed", 100, 0, 0}, {"changed, added and removed", 60, 5, 3}, {"one row", 1, 0, 0}};
  // Runs on across the cases, so an id added in one is not used again in the next.
  int64_t nextId = 5000;
  for (const auto& c : cases) {
    std::vector<Json> changed, added;
    std::vector<int64_t> removed;
    const auto& rows = engine::LobbyManager::shared().rows();
    // Changes take every third row from the front, up to index 297, and removals take the last
    // rows, so no row is both changed and removed. The ids are read before the delta alters the
    // list.
    for (int i = 0; i < c.changed; ++i) {
      Json row = rowJson(rows[static_cast<std::size_t>(i * 3)]->id);
      row[r::kAveragePot] = 99999;
      changed.push_back(row);
    }
    for (int i = 0; i < c.added; ++i) added.push_back(rowJson(nextId++));
    for (int i = 0; i < c.removed; ++i) removed.push_back(rows[rows.size() - 1 - static_cast<std::size_t>(i)]->id);
    // The model's count keeps running, so the difference is what this delta cost.
    const auto passes = model->filterPasses();
    reloads = 0;
    delta(added, changed, removed);
    EXPECT_EQ(model->filterPasses() - passes, 1u) << c.name;
    EXPECT_EQ(reloads, 1) << c.name;
    // No filter is set, so the shown list is as long as the engine's: 400, then 402 after five
    // added and three removed, then 402 again.
    EXPECT_EQ(model->dataSourceToShow().size(), engine::LobbyManager::shared().size()) << c.name;
  }
}

}  // namespace
}  // namespace app
