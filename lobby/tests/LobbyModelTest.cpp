/*
 * Tests the lobby model without a screen, from the rows the engine holds to the list it shows, and
 * on to selection, live updates, banners and casino sessions. The fixture joins the shared socket
 * to a fake room and records what the model publishes. A typical test lands rows, changes a choice
 * on the model or in the shared filters, runs a pass with filterTables or applySearch, and
 * compares the shown ids. Until lobbyDidAppear has run the model does not follow the filters by
 * itself, so tests call the passes directly. Time is virtual, so delays pass only when a test
 * advances the clock.
 */
#include "lobby/LobbyModel.h"

#include <gtest/gtest.h>

#include <utility>

#include "platform/engine/BannerManager.h"
#include "platform/engine/ObservableClass.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/LobbyManager.h"
#include "platform/engine/LocalTransport.h"
#include "platform/engine/PokerFilters.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Skin.h"
#include "platform/engine/Socket.h"
#include "platform/engine/SoundManager.h"
#include "platform/engine/tests/support/FakeRoom.h"
#include "platform/runloop/testing/VirtualTimeTest.h"

namespace app {
namespace {

namespace p = engine::protocol;
namespace r = engine::protocol::row;
using engine::FilterType;
using engine::LimitType;
using engine::LobbyGameModel;
using engine::Variant2;
using foundation::Json;

// A cash row: id, name, room variant and limit numbers, big blind, seated players.
Json ring(int64_t id, std::string name, int variant = 1, int limit = 1, int64_t bigBlind = 2, int seated = 0) {
  // The defaults make a hold'em, no-limit table with nobody seated, so a test names just the
  // fields it is about. Game type 0 is a cash table.
  return Json{{r::kId, id},       {r::kName, std::move(name)}, {r::kGameType, 0},    {r::kVariant, variant},
              {r::kLimit, limit}, {r::kBigBlind, bigBlind},    {r::kSeated, seated}, {r::kSeats, 9}};
}

// Counts registered players where a cash row counts seated ones, and carries no blinds, so the
// stakes filter has nothing to judge it by.
Json tournament(int64_t id, std::string name, int registered = 0) {
  return Json{{r::kId, id},    {r::kName, std::move(name)}, {r::kGameType, 2}, {r::kVariant, 1}, {r::kLimit, 1},
              {r::kStatus, 2}, {r::kRegistered, registered}};
}

class LobbyModelTest : public runloop::testing::VirtualTimeTest {
 protected:
  // Connects first, then builds the model and hooks the recorders to it, so the lists hold what
  // happens from the model's start on.
  void SetUp() override {
    reset();
    room = std::make_shared<engine::testing::FakeRoom>();
    engine::Socket::shared().setTransport(std::make_shared<engine::LocalTransport>(room));
    engine::Socket::shared().connect();
    advance(1.0);
    model = std::make_shared<LobbyModel>();
    // A null row means that the preview is emptied and is recorded as -1, which no test uses as a
    // row id.
    model->updateSelectedTable = [this](const LobbyRow& row) { previews.push_back(row ? row->id : -1); };
    reloads = model->reloadTableSubject.publisher().sink([this] { ++reloadCount; });
    selections = model->tableSelectionSubject.publisher().sink(
        [this](const std::optional<int64_t>& id) { published.push_back(id.value_or(-1)); });
    cells = model->reloadCellSubject.publisher().sink([this](int i) { cellReloads.push_back(i); });
  }
  // The model goes first, so resetting the filters it may be following does not set off another
  // pass in it.
  void TearDown() override {
    model.reset();
    reset();
  }
  // Covers the skin and the banners too, because tests here change both; a null JSON value leaves
  // no banners.
  static void reset() {
    engine::Socket::shared().resetForTesting();
    engine::LobbyManager::shared().resetForTesting();
    engine::PokerFilters::shared().reset();
    engine::SessionManager::shared().resetForTesting();
    engine::BannerManager::shared().setBanners(Json());
    engine::Skin::shared().resetToDefault();
  }

  // The room's answer to a lobby request, landed as the engine's list.
  void land(Json rows, uint64_t seq = 0) {
    auto& lobby = engine::LobbyManager::shared();
    auto generation = lobby.requestSent();
    lobby.tablesReceived(Json{{p::field::kTables, std::move(rows)}, {p::field::kSeq, seq}}, generation);
    // The virtual clock does not drive the engine's workers, so they are joined first, and the
    // loop then delivers what they left for it.
    lobby.joinWorkersForTesting();
    runUntilIdle();
  }
  // Added and changed take whole rows, removed takes ids. The tests number their deltas 1, 2 and
  // so on after a list landed with 0.
  void delta(uint64_t seq, Json added, Json changed, Json removed) {
    engine::LobbyManager::shared().deltaReceived(Json{{p::field::kSeq, seq},
                                                      {p::field::kAdded, std::move(added)},
                                                      {p::field::kChanged, std::move(changed)},
                                                      {p::field::kRemoved, std::move(removed)}});
  }
  std::vector<int64_t> shown() const {
    std::vector<int64_t> ids;
    for (const auto& row : model->dataSourceToShow()) ids.push_back(row->id);
    return ids;
  }
  // The live-lobby subscriptions sent, as (table id, value).
  std::vector<std::pair<int64_t, int>> liveSubscriptions() {
    // Requests travel through the loop, so it has to run before the room's record is read. The
    // result is the whole history in sending order, with 1 for subscribe and 0 for unsubscribe.
    runUntilIdle();
    std::vector<std::pair<int64_t, int>> out;
    for (const auto& req : room->sent(p::kSubscribeSelected))
      out.emplace_back(req.payload.at(p::field::kTableId).get<int64_t>(), req.payload.at(p::field::kValue).get<int>());
    return out;
  }

  std::shared_ptr<engine::testing::FakeRoom> room;
  std::shared_ptr<LobbyModel> model;
  std::vector<int64_t> previews, published;
  std::vector<int> cellReloads;
  int reloadCount = 0;
  runloop::AnyCancellable reloads, selections, cells;
};

// --- Variant, limit and sort ---

TEST_F(LobbyModelTest, VariantAndLimitKeepTheRowsOfTheChoiceInTheRoomsOrder) {
  // Room numbers: 1 hold'em, 2 short deck, 10 Omaha, 12 Omaha5, 15 stud, 100 mixed; limits 1 NL, 2 PL, 4 FL.
  land(Json::array({ring(1, "a", 1, 1), ring(2, "b", 10, 2), ring(3, "c", 2, 4), ring(4, "d", 100, 1),
                    ring(5, "e", 12, 2), ring(6, "f", 15, 4), ring(7, "g", 1, 4)}));
  struct Case {
    Variant2 variant;
    LimitType limit;
    std::vector<int64_t> ids;
  };
  // A group takes in several room numbers: holdemGames covers 1 and 2, so it shows rows 1, 3 and
  // 7, and a fixed limit then leaves 3 and 7. Badugi matches no row and gives an empty list.
  const Case cases[] = {
      {Variant2::allGames, LimitType::all, {1, 2, 3, 4, 5, 6, 7}},
      {Variant2::holdem, LimitType::all, {1, 7}},
      {Variant2::holdemGames, LimitType::all, {1, 3, 7}},
      {Variant2::omahaGames, LimitType::all, {2, 5}},
      {Variant2::omaha, LimitType::all, {2}},
      {Variant2::mixedGames, LimitType::all, {4}},
      {Variant2::studGames, LimitType::all, {6}},
      {Variant2::holdemGames, LimitType::fixedLimit, {3, 7}},
      {Variant2::allGames, LimitType::potLimit, {2, 5}},
      {Variant2::allGames, LimitType::noLimit, {1, 4}},
      {Variant2::badugi, LimitType::all, {}},
  };
  for (const auto& c : cases) {
    // The variant has to come before the limit, because selectVariant puts the limit back to all.
    model->selectVariant(c.variant);
    model->selectedLimitType = c.limit;
    model->filterTables();
    EXPECT_EQ(shown(), c.ids) << "variant " << position(c.variant) << " limit " << static_cast<int>(c.limit);
  }
}

TEST_F(LobbyModelTest, ChoosingAVariantResetsTheLimitFirstAndANonDefaultSortAfterwards) {
  land(Json::array({ring(1, "b", 1, 4, 50), ring(2, "a", 10, 2, 10), ring(3, "c", 1, 1, 20)}));
  std::vector<Variant2> told;
  model->onViewUpdate = [&](const LobbyModel::ViewUpdate& u) { told.push_back(u.variant); };
  // Row 1 is the one fixed-limit table. If the limit were kept, row 3 would be missing from the
  // hold'em list below.
  model->selectedLimitType = LimitType::fixedLimit;
  model->sortedBy = FilterType::nameAscending;
  // Drops the passes made so far, so the next check counts those of selectVariant alone.
  reloadCount = 0;
  model->selectVariant(Variant2::holdem);
  EXPECT_EQ(told, std::vector<Variant2>{Variant2::holdem});
  EXPECT_EQ(model->selectedLimitType, LimitType::all);
  EXPECT_EQ(model->sortedBy, FilterType::byDefault);
  EXPECT_EQ(shown(), (std::vector<int64_t>{1, 3}));  // both limits, the room's order
  EXPECT_EQ(reloadCount, 2);                         // filtered, then filtered again after the sort reset
  reloadCount = 0;
  model->selectVariant(Variant2::allGames);
  EXPECT_EQ(reloadCount, 1);  // the default sort needs no second pass
}

TEST_F(LobbyModelTest, SortOrdersAreStableAndEachHasItsReverse) {
  // Big blinds 20, 10, 20, 5; seated 3, 3, 9, 0; names out of order.
  land(Json::array({ring(1, "Delta", 1, 1, 20, 3), ring(2, "alpha", 10, 1, 10, 3), ring(3, "Charlie", 1, 2, 20, 9),
                    ring(4, "Bravo", 1, 1, 5, 0)}));
  // A reversed order is not the list read backwards: ascending stakes end with 1, 3 and descending
  // ones begin with 1, 3, both at 20. Only the default order has no direction.
  const std::pair<FilterType, std::vector<int64_t>> cases[] = {
      {FilterType::byDefault, {1, 2, 3, 4}},         {FilterType::stakesAscending, {4, 2, 1, 3}},
      {FilterType::stakesDescending, {1, 3, 2, 4}},  // equal stakes keep the room's order
      {FilterType::playersDescending, {3, 1, 2, 4}}, {FilterType::playersAscending, {4, 1, 2, 3}},
      {FilterType::nameAscending, {4, 3, 1, 2}},  // byte order: capitals before "alpha"
      {FilterType::gameAscending, {1, 4, 3, 2}},  // hold'em before Omaha, then by limit
  };
  for (const auto& [order, ids] : cases) {
    model->sortedBy = order;
    model->filterTables();
    EXPECT_EQ(shown(), ids) << "order " << static_cast<int>(order);
  }
  // Goes through the orders by number. Reversing twice must lead back, and reversing once must
  // change the order, except for 0, the default, which is its own reverse.
  for (int v = 0; v < engine::kFilterTypeCount; ++v) {
    auto order = static_cast<FilterType>(v);
    EXPECT_EQ(reversed(reversed(order)), order);
    if (v > 0) {
      EXPECT_NE(reversed(order), order) << v;
    }
  }
  EXPECT_EQ(reversed(FilterType::byDefault), FilterType::byDefault);
  EXPECT_EQ(reversed(FilterType::stakesAscending), FilterType::stakesDescending);
  // The filter panel's high-to-low switch turns the default order into the highest stakes first.
  model->sortedBy = FilterType::byDefault;
  // The model's own sort stays at the default; the switch in the shared filters gives it a
  // direction. The expected list is the one stakesDescending gave above.
  engine::PokerFilters::shared().sortHighToLowOverride = true;
  model->filterTables();
  EXPECT_EQ(shown(), (std::vector<int64_t>{1, 3, 2, 4}));
}

TEST_F(LobbyModelTest, AppearingAgainResetsANonDefaultSort) {
  land(Json::array({ring(1, "b", 1, 1, 5), ring(2, "a", 1, 1, 10)}));
  model->sortedBy = FilterType::stakesDescending;
  model->filterTables();
  ASSERT_EQ(shown(), (std::vector<int64_t>{2, 1}));
  // Filters by itself: the list below is back in the room's order without a call to filterTables.
  model->lobbyWillAppear();
  EXPECT_EQ(model->sortedBy, FilterType::byDefault);
  EXPECT_EQ(shown(), (std::vector<int64_t>{1, 2}));
}

// --- Search ---

TEST_F(LobbyModelTest, SearchNarrowsTheSortedRowsByTheCaseFoldedName) {
  // The literal of row 5 is split before its last letter, because an "e" straight after the hex
  // escape would be read as one more hex digit. Rows 5 and 6 differ in case and in how the double
  // s is written.
  land(Json::array({ring(1, "Berlin High"), ring(2, "Paris"), ring(3, "BERLIN low"), ring(4, "Rome"),
                    ring(5,
                         "\xc3\x89toile Stra\xc3\x9f"
                         "e"),
                    ring(6, "\xc3\xa9TOILE STRASSE")}));
  // Descending by bytes: the two accented names come first, then Rome and Paris, then "Berlin"
  // before "BERLIN", since small letters have the higher values.
  model->sortedBy = FilterType::nameDescending;
  model->filterTables();
  // A reference to the shared text, so the assignment in the loop changes the filter itself. The
  // model has not appeared and learns of it through applySearch.
  auto& search = engine::PokerFilters::shared().tableSearchText;
  // The cases run in order on one model, so the list must also grow again: "low" leaves one row,
  // and the next text has to find two that it had dropped.
  const std::pair<std::string, std::vector<int64_t>> cases[] = {
      {"", {6, 5, 4, 2, 1, 3}},  // every loaded row, in the sorted order
      {"berlin", {1, 3}},        // capitals in the name are found by the lower-case text
      {"Berlin", {1, 3}},        // and capitals in the text (the tabbed panel stores it as typed)
      {"r", {6, 5, 4, 2, 1, 3}},
      {"low", {3}},
      {"\xc3\xa9toile", {6, 5}},     // beyond ASCII: É and é
      {"e\xcc\x81toile s", {6, 5}},  // the accent typed apart from its letter
      {"strasse", {6, 5}},           // ß folds to ss
      {"\xc3\x89TOILE STRA\xc3\x9f", {6, 5}},
      {"etoile", {}},  // an accented letter is not the plain one
      {"zzz", {}},
  };
  for (const auto& [text, ids] : cases) {
    search = text;
    model->applySearch();
    EXPECT_EQ(shown(), ids) << '"' << text << '"';
  }
  EXPECT_EQ(model->loadedDataSource().size(), 6u);  // the search never narrows the loaded rows
}

TEST_F(LobbyModelTest, AfterAppearingTheModelFollowsTheFilterPanel) {
  land(Json::array({ring(1, "Berlin", 1, 1, 2, 0), ring(2, "Paris", 1, 1, 2000, 9), tournament(3, "Cup")}));
  // From here on a change to the filters runs a pass at once, which is why no filterTables or
  // applySearch follows.
  model->lobbyDidAppear();
  auto& filters = engine::PokerFilters::shared();
  filters.tableSearchText = std::string("par");
  EXPECT_EQ(shown(), std::vector<int64_t>{2});
  filters.tableSearchText = std::string();
  // Micro keeps the table with a big blind of 2 and drops the one with 2000.
  filters.selectedStakes = std::vector<engine::StakeLevel>{engine::StakeLevel::micro};
  EXPECT_EQ(shown(), (std::vector<int64_t>{1, 3}));  // the stakes choice narrows cash tables only
  // An empty choice of stakes means no stakes filter, not an empty list.
  filters.selectedStakes = std::vector<engine::StakeLevel>{};
  // The user is not in the Cup, so it goes; the cash tables are not touched by this switch.
  filters.showOnlyMyTournaments = true;
  EXPECT_EQ(shown(), (std::vector<int64_t>{1, 2}));
  // Appearing again replaces the subscriptions: one change filters once.
  model->lobbyDidAppear();
  // The pass that appearing schedules for later does not disturb the count, since the clock stands
  // still here. Subscriptions kept from the first appearance would make it 2.
  reloadCount = 0;
  filters.showOnlyMyTournaments = false;
  EXPECT_EQ(reloadCount, 1);
  // A released model is no longer told.
  model.reset();
  // A subscription that outlived the model would call into freed memory here.
  filters.showOnlyMyTournaments = true;
}

// --- Selection and the live seats ---

TEST_F(LobbyModelTest, SelectingRingRowsSubscribesEachAndReselectingSendsNothing) {
  land(Json::array({ring(1, "a"), ring(2, "b")}));
  // Selecting looks the id up among the shown rows, so there must be a pass first.
  model->filterTables();
  model->setSelectedLobbyID(1);
  model->setSelectedLobbyID(1);  // the same row clicked again
  model->setSelectedLobbyID(2);
  // The id is published on every call, even for the same row; the preview and the request to the
  // room follow only when the selection changes.
  EXPECT_EQ(published, (std::vector<int64_t>{1, 1, 2}));
  EXPECT_EQ(previews, (std::vector<int64_t>{1, 2}));
  // Moving from 1 to 2 sends no unsubscribe for 1.
  EXPECT_EQ(liveSubscriptions(), (std::vector<std::pair<int64_t, int>>{{1, 1}, {2, 1}}));
  EXPECT_TRUE(model->shouldDeselectOldValue);
}

TEST_F(LobbyModelTest, AnIdNoShownRowHasClearsTheSelection) {
  land(Json::array({ring(1, "a"), ring(2, "b")}));
  model->filterTables();
  model->setSelectedLobbyID(1);
  model->setSelectedLobbyID(99);
  EXPECT_EQ(model->selectedLobbyID(), std::nullopt);
  // 99 is published as asked for, and -1 follows once no shown row has it.
  EXPECT_EQ(published, (std::vector<int64_t>{1, 99, -1}));
  EXPECT_EQ(previews, (std::vector<int64_t>{1, -1}));
  // The unsubscribe for 99 goes out before the one for the row that was selected.
  EXPECT_EQ(liveSubscriptions(), (std::vector<std::pair<int64_t, int>>{{1, 1}, {99, 0}, {1, 0}}));
}

TEST_F(LobbyModelTest, ANewRequestLetsTheSelectedRowGoAndAsksForTheModesKinds) {
  land(Json::array({ring(1, "a"), ring(2, "b")}));
  model->filterTables();
  model->setSelectedLobbyID(2);
  // Clears the records of the selection above. The room's record is not cleared, so the
  // subscriptions below still begin with {2, 1}.
  published.clear();
  previews.clear();
  model->requestLobbyTables();
  EXPECT_EQ(published, std::vector<int64_t>{-1});
  EXPECT_EQ(previews, std::vector<int64_t>{-1});
  // The lists are emptied with the request itself, before the room has answered.
  EXPECT_TRUE(model->dataSourceToShow().empty());
  EXPECT_TRUE(engine::TableManager::shared().lobbyTables().empty());
  EXPECT_EQ(liveSubscriptions(), (std::vector<std::pair<int64_t, int>>{{2, 1}, {2, 0}}));

  // These numbers are not the game types found in rows: a cash table carries 0 but is asked for
  // with 1, and a tournament carries 2 but is asked for with 4.
  const std::pair<LobbyGameModel, int> kinds[] = {{LobbyGameModel::ring, 1},
                                                  {LobbyGameModel::sitAndGo, 2},
                                                  {LobbyGameModel::tournament, 4},
                                                  {LobbyGameModel::spinAndGo, 16}};
  for (const auto& [mode, gameType] : kinds) {
    // Leaves one request to find in each round, whatever the earlier ones sent.
    room->requests.clear();
    engine::PokerFilters::shared().gameModel = mode;
    model->requestLobbyTables();
    runUntilIdle();
    auto sent = room->sent(p::kLobbyTables);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload.at(p::field::kGameType), gameType);
  }
}

TEST_F(LobbyModelTest, TheFirstSelectionInAnotherModeEndsTheRingSubscriptionOnce) {
  land(Json::array({ring(1, "a"), tournament(5, "Cup"), tournament(6, "Bowl")}));
  model->filterTables();
  model->setSelectedLobbyID(1);
  // The mode changes in the shared filters only; the model acts on it at the next selection.
  engine::PokerFilters::shared().gameModel = LobbyGameModel::tournament;
  model->setSelectedLobbyID(5);
  model->setSelectedLobbyID(6);
  EXPECT_FALSE(model->shouldDeselectOldValue);
  // Selecting 5 ends the live seats of table 1, selecting 6 finds nothing left to end, and the
  // tournaments get no subscription of their own.
  EXPECT_EQ(liveSubscriptions(), (std::vector<std::pair<int64_t, int>>{{1, 1}, {1, 0}}));
  EXPECT_EQ(previews, (std::vector<int64_t>{1, 5, 6}));
}

TEST_F(LobbyModelTest, LiveRowsComeAndGoWhileTheSelectionStays) {
  land(Json::array({ring(1, "a"), ring(2, "b", 1, 1, 2, 1), ring(3, "c")}), 0);
  model->filterTables();
  model->setSelectedLobbyID(2);
  // The delta changes the engine's list; this pass brings the change to the shown one.
  auto refilter = [this] { model->filterTables(); };

  // Row 1 goes, row 2 is changed in its place and row 4 joins at the end.
  delta(1, Json::array({ring(4, "d")}), Json::array({ring(2, "b", 1, 1, 2, 5)}), Json::array({1}));
  refilter();
  EXPECT_EQ(shown(), (std::vector<int64_t>{2, 3, 4}));
  EXPECT_EQ(model->selectedLobbyID(), 2);
  EXPECT_EQ(model->dataSourceToShow()[0]->seatedPlayers, 5);  // the changed row, not the old one

  // A row hidden by the search stays selected.
  engine::PokerFilters::shared().tableSearchText = std::string("c");
  // The search leaves just row 3. The selection holds because row 2 is still loaded, though
  // hidden.
  model->applySearch();
  EXPECT_EQ(model->selectedLobbyID(), 2);
  engine::PokerFilters::shared().tableSearchText = std::string();

  // The selected row taken away: the selection and the preview go, and its live seats too.
  previews.clear();
  delta(2, Json::array(), Json::array(), Json::array({2}));
  // This pass finds the selected row gone and lets go of it, unlike the search above, which merely
  // hid it.
  refilter();
  EXPECT_EQ(shown(), (std::vector<int64_t>{3, 4}));
  EXPECT_EQ(model->selectedLobbyID(), std::nullopt);
  EXPECT_EQ(previews, std::vector<int64_t>{-1});
  EXPECT_EQ(liveSubscriptions().back(), (std::pair<int64_t, int>{2, 0}));
}

TEST_F(LobbyModelTest, LiveUpdatesActOnlyInTheirMode) {
  land(Json::array({ring(1, "a"), tournament(5, "Cup"), tournament(6, "Bowl")}));
  model->filterTables();
  engine::LiveLobbyRingSelected seats;
  seats.tableID = 1;
  engine::LiveLobbyTournament cup{6, engine::TournamentStatus::registering, 3};

  model->updateTournamentRow(cup);  // ring games: ignored
  EXPECT_TRUE(cellReloads.empty());
  // No row has been selected, yet the update refreshes the preview of its own table.
  model->updateSelectedRing(seats);
  EXPECT_EQ(previews, std::vector<int64_t>{1});

  engine::PokerFilters::shared().gameModel = LobbyGameModel::tournament;
  previews.clear();
  model->updateSelectedRing(seats);  // not ring games: ignored
  EXPECT_TRUE(previews.empty());
  model->updateTournamentRow(cup);
  EXPECT_EQ(cellReloads, std::vector<int>{2});  // row 6 is shown third
  // Row 42 is not in the list, so there is no index to publish.
  model->updateTournamentRow({42, engine::TournamentStatus::running, 0});
  EXPECT_EQ(cellReloads, std::vector<int>{2});  // not shown: nothing to redraw
}

TEST_F(LobbyModelTest, TheEnginePostsOneLiveUpdatePerRowThatTheModelFollows) {
  land(Json::array({ring(1, "a"), ring(2, "b"), tournament(5, "Cup")}), 0);
  std::vector<int64_t> rings, tournaments;
  engine::ObservableClass listener;
  listener.addListener<engine::LiveLobbyRing>(engine::NotificationNames::liveLobbyRingUpdated,
                                              [&](const engine::LiveLobbyRing& u) { rings.push_back(u.tableID); });
  listener.addListener<engine::LiveLobbyTournament>(
      engine::NotificationNames::liveLobbyTournamentUpdated,
      [&](const engine::LiveLobbyTournament& u) { tournaments.push_back(u.registeredPlayersCount); });
  // Holding the row keeps the old object for the comparison after the delta.
  const LobbyRow before = engine::LobbyManager::shared().row(2);
  // Row 2 is listed before row 1 on purpose: the updates are posted in the order of the delta, not
  // of the lobby. The tournament goes out under its own notification.
  delta(1, Json::array(), Json::array({ring(2, "b", 1, 1, 2, 4), ring(1, "a", 1, 1, 2, 1), tournament(5, "Cup", 7)}),
        Json::array());
  EXPECT_EQ(rings, (std::vector<int64_t>{2, 1}));
  EXPECT_EQ(tournaments, std::vector<int64_t>{7});
  // A row handed out before stays as it was; the engine's list holds the new one.
  EXPECT_EQ(before->seatedPlayers, 0);
  EXPECT_EQ(engine::LobbyManager::shared().row(2)->seatedPlayers, 4);
}

// --- Appearing, banners, casino ---

TEST_F(LobbyModelTest, TheFirstAppearanceAppliesTheSkinsStartingModeOnce) {
  struct Case {
    int skinMode;
    bool tabbed;
    LobbyGameModel expected;
  };
  // A skin's number picks the mode, and sitAndGo in the last column means that it was left alone.
  const Case cases[] = {{2, false, LobbyGameModel::tournament},
                        {3, false, LobbyGameModel::spinAndGo},
                        {2, true, LobbyGameModel::sitAndGo},   // the tabbed layout keeps the engine's mode
                        {4, false, LobbyGameModel::sitAndGo},  // out of range: not applied
                        {-1, false, LobbyGameModel::sitAndGo}};
  for (const auto& c : cases) {
    // The starting mode is applied once per model, so each case needs a model that has not
    // appeared yet.
    auto fresh = std::make_shared<LobbyModel>();
    // No skin number used here leads to sitAndGo, so a mode that was applied can be told from one
    // that was not.
    engine::PokerFilters::shared().gameModel = LobbyGameModel::sitAndGo;
    engine::Skin::shared().startingLobbyGameMode = c.skinMode;
    engine::Skin::shared().useTabbedLayout = c.tabbed;
    fresh->lobbyWillAppear();
    EXPECT_EQ(engine::PokerFilters::shared().gameModel, c.expected) << c.skinMode << " " << c.tabbed;
    EXPECT_TRUE(fresh->didLoadLobby);
    // Puts the mode back, so a second use of the skin's number would show.
    engine::PokerFilters::shared().gameModel = LobbyGameModel::sitAndGo;
    fresh->lobbyWillAppear();  // later appearances leave the mode alone
    EXPECT_EQ(engine::PokerFilters::shared().gameModel, LobbyGameModel::sitAndGo);
  }
}

TEST_F(LobbyModelTest, AppearingPlaysTheLobbyMusicAndFiltersAgainAfterAFifthOfASecond) {
  land(Json::array({ring(1, "a")}));
  // Forgets earlier sounds, so the music found below was started by this appearance.
  engine::SoundManager::shared().clearRecord();
  model->lobbyDidAppear();
  EXPECT_TRUE(model->viewIsShown);
  EXPECT_TRUE(engine::SoundManager::shared().looping().count("sound12"));
  // Ignores passes made during the appearance itself; what is counted next is the delayed one.
  reloadCount = 0;
  // Stops 0.01 seconds before the delay and then goes 0.01 past it, so the pass is placed in
  // between.
  advance(LobbyModel::kRefilterDelay - 0.01);
  EXPECT_EQ(reloadCount, 0);
  advance(0.02);
  EXPECT_EQ(reloadCount, 1);
  EXPECT_EQ(shown(), std::vector<int64_t>{1});
  // No lobby chat without the settings asking for it.
  EXPECT_TRUE(room->sent(p::kLobbyChat).empty());
}

TEST_F(LobbyModelTest, OnlyBannersPlacedInTheLobbyAreShownAndNeverAsRows) {
  // Placement 4 is the lobby's, so banners 1 and 4 remain. Other numbers are left out, and so is
  // banner 6, which has no placement.
  engine::BannerManager::shared().setBanners(Json::array(
      {Json{{"id", 1}, {"placement", 4}}, Json{{"id", 2}, {"placement", 5}}, Json{{"id", 3}, {"placement", 1}},
       Json{{"id", 4}, {"placement", 4}}, Json{{"id", 5}, {"placement", 9}}, Json{{"id", 6}}}));
  std::vector<int64_t> ids;
  for (const auto& b : model->lobbyBanners()) ids.push_back(b.id);
  EXPECT_EQ(ids, (std::vector<int64_t>{1, 4}));
  EXPECT_FALSE(model->showsAdRows());
  engine::BannerManager::shared().setBanners(Json());
  EXPECT_TRUE(model->lobbyBanners().empty());
}

TEST_F(LobbyModelTest, ACasinoGameReportsItsOpeningAndItsClosing) {
  std::vector<bool> told;
  model->onActiveCasinoUrlChanged = [&](bool on) { told.push_back(on); };
  auto url = foundation::URL::parse("https://casino.example/game/7");
  ASSERT_TRUE(url);
  model->openCasinoSession(*url);
  EXPECT_EQ(model->casinoSessionModel->url(), url);
  model->casinoSessionModel->closeSession();
  // Opening reports true and closing reports false, though it was the session model that was
  // closed and not the lobby model.
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
  // The session outlives a released model without calling into it.
  auto session = model->casinoSessionModel;
  model->openCasinoSession(*url);
  model.reset();
  // The third entry came from opening again. With the lobby model gone, this closing must add no
  // fourth.
  session->closeSession();
  EXPECT_EQ(told, (std::vector<bool>{true, false, true}));
}

// --- A big lobby ---

TEST_F(LobbyModelTest, FiftyThousandRowsGoThroughTheModel) {
  // Large enough to show the filter, sort, search and delta working together on one list.
  constexpr int kRows = 50000;
  Json rows = Json::array();
  for (int i = 0; i < kRows; ++i) {
    const int variant = (i % 3 == 0) ? 10 : 1;  // every third an Omaha table
    // Limits alternate between 1 and 2, and the blinds run from 2 to 98, so many rows tie on
    // stakes.
    rows.push_back(ring(i + 1, "Table " + std::to_string(i), variant, i % 2 == 0 ? 1 : 2, 2 + (i % 97), i % 10));
  }
  land(std::move(rows), 0);
  ASSERT_EQ(engine::LobbyManager::shared().size(), static_cast<std::size_t>(kRows));
  model->selectVariant(Variant2::omahaGames);
  model->selectedLimitType = LimitType::noLimit;
  model->sortedBy = FilterType::stakesDescending;
  // Leaves 8334 rows: i goes from 0 to 49998 in steps of six, and the added 5 makes the integer
  // division round up.
  model->filterTables();
  // Omaha (i % 3 == 0) and no limit (i even): i % 6 == 0.
  ASSERT_EQ(model->dataSourceToShow().size(), static_cast<std::size_t>((kRows + 5) / 6));
  const auto& shownRows = model->dataSourceToShow();
  // Compares neighbours: stakes may not rise, and at equal stakes the ids must, because rows were
  // landed in id order and the sort is stable.
  for (std::size_t i = 1; i < shownRows.size(); ++i) {
    ASSERT_GE(shownRows[i - 1]->bigBlind, shownRows[i]->bigBlind);
    if (shownRows[i - 1]->bigBlind == shownRows[i]->bigBlind) {
      ASSERT_LT(shownRows[i - 1]->id, shownRows[i]->id);
    }
  }
  // Lower-case text against names that begin with a capital, so this search relies on case folding
  // too.
  engine::PokerFilters::shared().tableSearchText = std::string("table 4999");
  model->applySearch();
  // Of 4999 and 49990..49999 only those with i % 6 == 0: 49992 and 49998.
  std::vector<int64_t> found = shown();
  // Shown by stakes, 49999 (big blind 45) stands before 49993 (big blind 39). Sorting makes the
  // comparison independent of that. An id is its table's number plus one.
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<int64_t>{49993, 49999}));
  // Selected, then the row removed among many changes.
  model->setSelectedLobbyID(49999);
  // The changed row 7 does not match the search, which is still set, so the final list is what the
  // removal leaves.
  delta(1, Json::array(), Json::array({ring(7, "Table 6", 10, 1, 2, 3)}), Json::array({49999}));
  model->filterTables();
  EXPECT_EQ(model->selectedLobbyID(), std::nullopt);
  EXPECT_EQ(shown(), std::vector<int64_t>{49993});
}

}  // namespace
}  // namespace app
