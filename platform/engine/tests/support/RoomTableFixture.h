#pragma once
// The engine's shared socket against the local room on virtual time, signed in as the demo
// player, with a recorder of the game events: the fixture of the tests that play at the room's
// tables.

#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/ApiManager.h"
#include "platform/engine/LobbyManager.h"
#include "platform/engine/LocalRoom.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Socket.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/UIMessageDisplayer.h"
#include "platform/engine/room/TableSession.h"
#include "platform/engine/table/ActiveTableModel.h"
#include "platform/engine/table/PokerGameHandleDelegate.h"
#include "platform/engine/table/TableWire.h"
#include "platform/foundation/MemoryKeychain.h"
#include "platform/runloop/testing/VirtualTimeTest.h"

namespace engine::testing {

namespace p = engine::protocol;
using room::TableSession;

inline constexpr const char* kPassword = "felt-and-chips";

// What a client hears of a table, one line per event.
struct Heard {
  std::string event;
  int64_t player = 0;
  int64_t code = 0;
  int64_t value = 0;
  bool operator==(const Heard&) const = default;
};

class Recorder : public PokerGameHandleDelegate {
 public:
  std::vector<Heard> heard;
  std::function<void(const Heard&)> onEvent;
  // Every event ever added, cleared or not: lets a count go on from where it stopped.
  std::uint64_t added = 0;

  void add(std::string event, int64_t player = 0, int64_t code = 0, int64_t value = 0) {
    ++added;
    heard.push_back(Heard{std::move(event), player, code, value});
    if (onEvent) onEvent(heard.back());
  }
  static int64_t pid(const ServerMsg& m) { return m.playerID.value_or(0); }
  static int64_t pid(const foundation::Json& j) { return foundation::jsonInt(j, p::message::kPlayerID, 0); }

  void handReset(const ServerMsg&) override { add("handReset"); }
  void playerBid(const ServerMsg& m) override { add("playerBid", pid(m), m.code, m.value); }
  void playerCardsChanged(const foundation::Json& j) override { add("playerCardsChanged", pid(j)); }
  void turnStarted(const PlayerTurnChange& t) override {
    add("turnStarted", t.playerID(), 0, static_cast<int64_t>(t.totalTime()));
  }
  void turnTimerStarted(const ServerMsg& m) override { add("turnTimerStarted", pid(m), 0, m.value); }
  void bettingControlsChanged(int64_t) override { add("bettingControlsChanged"); }
  void playerChanged(const ServerMsg& m) override { add("playerChanged", pid(m)); }
  void betsCollected(const foundation::Json&, int64_t) override { add("betsCollected"); }
  void potsLayoutChangedForTable(int64_t) override { add("potsLayoutChangedForTable"); }
  void communityCardsChanged() override { add("communityCardsChanged"); }
  void potResults(const PotResult& r) override {
    add("potResults", r.winners.empty() ? 0 : r.winners[0].playerID, 0, r.potAmount);
  }
  void gameStatusChanged(const GameStatusChange& c) override {
    add("gameStatusChanged", 0, static_cast<int>(c.status));
  }
  void tableCleared(int64_t) override { add("tableCleared"); }
  void joinResult(bool accepted) override { add("joinResult", 0, accepted); }
  void tableDataLoaded() override { add("tableDataLoaded"); }
  void playerSeatUpdated(const ServerMsg& m) override { add("playerSeatUpdated", pid(m)); }
  void reconstructPlayersAndChips(const foundation::Json& j) override { add("reconstructPlayersAndChips", pid(j)); }
  void buyChipsStatus(const foundation::Json& j) override {
    const auto& data = foundation::jsonObject(j, "PlayerData");
    add("buyChipsStatus", foundation::jsonInt(data, "Id", 0), foundation::jsonInt(data, "Status", 0),
        foundation::jsonInt(j, "Value", 0));
  }
  void playerStatusChanged(const foundation::Json& j) override { add("playerStatusChanged", pid(j)); }
  void tableChanged() override { add("tableChanged"); }
  void chipsMovedToPlayer(const ServerMsg& m) override { add("chipsMovedToPlayer", pid(m), 0, m.value); }
  void rebuyNeeded(const ServerMsg& m) override {
    add("rebuyNeeded", m.numbers && !m.numbers->empty() ? static_cast<int64_t>(m.numbers->front()) : 0);
  }
  void dealerStatusChanged() override { add("dealerStatusChanged"); }
  void showCardsQuestion(const ServerMsg& m) override { add("showCardsQuestion", pid(m), 0, m.value); }
};

class RoomTableTest : public runloop::testing::VirtualTimeTest {
 protected:
  void SetUp() override { start(11); }
  void TearDown() override { stop(); }

  void start(int seed) {
    ::unsetenv("ZARVO_DEMO_PASSWORD");
    ::unsetenv("ZARVO_ROOM_OUTBOX");
    resetEngine();
    dir_ = std::filesystem::temp_directory_path() /
           ("dealer-table-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    settings_ = std::make_unique<foundation::Preferences>(dir_.string());
    settings_->set("room.demo_password", std::string(kPassword));
    settings_->set("room.seed", seed);
    local_ = LocalRoom::start(settings_.get(), EnginePreferences(*settings_, keychain_));
    recorder = std::make_shared<Recorder>();
    ServerMessageHandler::shared().addDelegate(recorder);
    Socket::shared().connect();
    advance(1.0);
    Socket::shared().loginWithCredentials({"demo", kPassword}, true);
    advance(1.0);
    ASSERT_TRUE(SessionManager::shared().isLoggedIn());
    me = room().accounts().accountNamed("demo")->id;
  }

  void stop() {
    local_.reset();
    resetEngine();
    recorder.reset();
    std::filesystem::remove_all(dir_);
  }

  static void resetEngine() {
    Socket::shared().resetForTesting();
    ApiManager::shared().resetForTesting();
    SessionManager::shared().resetForTesting();
    LobbyManager::shared().resetForTesting();
    TableManager::shared().clear();
    ServerMessageHandler::shared().removeAllForTesting();
  }

  room::Room& room() { return *local_->room(); }
  room::Dealer& dealer() { return room().dealer(); }
  TableSession* session() { return dealer().session(tableId); }
  const TableSession::Seat& mySeat() { return session()->seats()[static_cast<std::size_t>(seat)]; }

  // A hold'em table with at least `free` free seats and at most `seated` players.
  int64_t pickTable(int free = 1, int atLeastSeated = 2) {
    for (const auto& e : room().lobby().entries()) {
      if (e.kind != room::GameKind::cash || e.variant != room::variant::holdem || e.limit != room::limit::noLimit)
        continue;
      if (!e.password.empty() || e.ante > 0 || e.seats < 6) continue;
      if (e.seats - e.seated() >= free && e.seated() >= atLeastSeated) return e.id;
    }
    ADD_FAILURE() << "no table to play at";
    return 0;
  }

  // Replies of requests sent through the socket, by name.
  std::vector<std::string> replies;
  void send(const char* name, foundation::Json payload) {
    payload[p::table::kTableId] = tableId;
    Socket::shared().request(name, std::move(payload),
                             [this](RoomEvent&& r) { replies.push_back(r.ok() ? "ok" : r.error->code); });
  }

  // At the given table, else at one pickTable() chooses.
  void joinAndSit(int64_t amount = 0, int64_t table = 0) {
    tableId = table ? table : pickTable();
    Socket::shared().joinTable(tableId);
    advance(0.5);
    Socket::shared().getTableDetails(tableId);
    advance(0.5);
    const auto& seats = session()->seats();
    seat = static_cast<int>(std::find_if(seats.begin(), seats.end(), [](const auto& s) { return s.free(); }) -
                            seats.begin());
    Socket::shared().takeSeat(tableId, seat);
    advance(0.5);
    Socket::shared().buyChips(tableId, static_cast<double>(amount ? amount : session()->entry().maxBuyIn));
    advance(0.1);
  }

  // Moves the clock in small steps until the condition holds or `limit` seconds have passed.
  bool runUntil(const std::function<bool()>& done, double limit = 600) {
    for (double t = 0; t < limit; t += 0.25) {
      if (done()) return true;
      advance(0.25);
    }
    return done();
  }
  bool dealtIn() {
    const auto* h = session()->hand();
    return h && h->seat(seat) && h->seat(seat)->dealtIn;
  }
  bool myTurn() { return session()->turnOpen() && session()->hand()->actor() == seat; }
  // Counted on from where the last count of the same event stopped: a long run asks every
  // quarter second while the list grows by each of the table's events. A list cleared since
  // (its size no longer follows the adds) is counted again from its start.
  std::size_t count(const std::string& event, int64_t player = -1) const {
    const auto& heard = recorder->heard;
    Count& c = counts_[{event, player}];
    if (c.recorder != recorder.get() || heard.size() != c.scanned + (recorder->added - c.addedAtScan))
      c = Count{recorder.get(), 0, 0, recorder->added - heard.size()};
    for (std::size_t i = c.scanned; i < heard.size(); ++i)
      if (heard[i].event == event && (player < 0 || heard[i].player == player)) ++c.found;
    c.scanned = heard.size();
    c.addedAtScan = recorder->added;
    return c.found;
  }
  std::ptrdiff_t indexOf(const std::string& event, std::size_t from = 0, int64_t player = -1) const {
    for (std::size_t i = from; i < recorder->heard.size(); ++i)
      if (recorder->heard[i].event == event && (player < 0 || recorder->heard[i].player == player))
        return static_cast<std::ptrdiff_t>(i);
    return -1;
  }

  struct Count {
    const Recorder* recorder = nullptr;
    std::size_t scanned = 0;
    std::size_t found = 0;
    std::uint64_t addedAtScan = 0;
  };
  mutable std::map<std::pair<std::string, int64_t>, Count> counts_;

  std::filesystem::path dir_;
  std::unique_ptr<foundation::Preferences> settings_;
  foundation::MemoryKeychain keychain_;
  std::shared_ptr<LocalRoom> local_;
  std::shared_ptr<Recorder> recorder;
  int64_t me = 0;
  int64_t tableId = 0;
  int seat = -1;
};

}  // namespace engine::testing
