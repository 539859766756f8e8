#pragma once
// The game events of the open tables. Every registered delegate hears every event of every
// table, on the main thread, and keeps those of its own table. Each requirement has an empty
// default, so a delegate implements only what it reacts to. When an event reaches the
// delegates the table's model (TableManager::table(forID:)) already holds the new state.
//
// ServerMessageHandler::shared() keeps the delegates, weakly: a delegate that is released drops
// out by itself. A delegate may remove itself or another one while an event is dispatched;
// a removed delegate is not called again, not even for the rest of that event.
//
// Every requirement has a name of its own (5 potsLayoutChanged, 36 potsLayoutChangedForTable):
// an override of one overload would hide the other in the subclass, so there are none.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/ServerMsg.h"
#include <optional>

#include "platform/engine/table/PlayerTurn.h"
#include "platform/engine/table/TableTypes.h"
#include "platform/foundation/Json.h"

namespace engine {

class PokerGameHandleDelegate {
 public:
  virtual ~PokerGameHandleDelegate() = default;

  // The table this delegate shows, if it shows one. The events that name no table in their
  // arguments (the HUD, the board, the table's data, the join's result…) reach only the
  // delegates of the table they came from, and those that show none.
  virtual std::optional<int64_t> delegateTableID() const { return std::nullopt; }

  virtual void updateHUD() {}                                                               // 1
  virtual void jackpotWon(const JackpotWinInfo& info) {}                                    // 2
  virtual void rabbitHuntingRequested(const ServerMsg& msg) {}                              // 3
  virtual void communityCardsChanged() {}                                                   // 4
  virtual void potsLayoutChanged() {}                                                       // 5
  virtual void chipsMovedToPlayer(const ServerMsg& msg) {}                                  // 6
  virtual void chipsMovedToPot(const ServerMsg& msg) {}                                     // 7
  virtual void playerChanged(const ServerMsg& msg) {}                                       // 8
  virtual void tableChanged() {}                                                            // 9
  virtual void dealerStatusChanged() {}                                                     // 10
  virtual void tableDataLoaded() {}                                                         // 11
  virtual void turnStarted(const PlayerTurnChange& turn) {}                                 // 12
  virtual void playerBid(const ServerMsg& msg) {}                                           // 13
  virtual void playerUpdated(const ServerMsg& msg) {}                                       // 14
  virtual void handReset(const ServerMsg& msg) {}                                           // 15
  virtual void betsCollected(const foundation::Json& details, int64_t tableID) {}           // 16
  virtual void rebuyNeeded(const ServerMsg& msg) {}                                         // 17
  virtual void addonOffered(const ServerMsg& msg) {}                                        // 18
  virtual void reEntryOffered(const ServerMsg& msg) {}                                      // 19
  virtual void playerStatusChanged(const foundation::Json& data) {}                         // 20
  virtual void reconstructPlayersAndChips(const foundation::Json& data) {}                  // 21
  virtual void playerCardsChanged(const foundation::Json& data) {}                          // 22
  virtual void playerSeatUpdated(const ServerMsg& msg) {}                                   // 23
  virtual void playerDataChanged(const foundation::Json& data) {}                           // 24
  virtual void playerDataUpdated(const foundation::Json& data) {}                           // 25
  virtual void potResults(const PotResult& result) {}                                       // 26
  virtual void tableCleared(int64_t tableID) {}                                             // 27
  virtual void tournamentEnded(int64_t tournamentID) {}                                     // 28
  virtual void showCardsQuestion(const ServerMsg& msg) {}                                   // 29
  virtual void turnTimerStarted(const ServerMsg& msg) {}                                    // 30
  virtual void playerValueChanged(const ServerMsg& msg) {}                                  // 31
  virtual void gameStatusChanged(const GameStatusChange& change) {}                         // 32
  virtual void buyChipsStatus(const foundation::Json& data) {}                              // 33
  virtual void reservedEvent34() {}                                                         // 34
  virtual void joinResult(bool accepted) {}                                                 // 35
  virtual void potsLayoutChangedForTable(int64_t tableID) {}                                // 36
  virtual void reservedEvent37() {}                                                         // 37
  virtual void bettingControlsChanged(int64_t tableID) {}                                   // 38
  virtual void rabbitHuntingPriceChanged(int64_t tableID) {}                                // 39
  virtual void rabbitHuntingAvailabilityChanged(int64_t tableID) {}                         // 40
  virtual void breakStateChanged() {}                                                       // 41
  virtual void chatMessageReceived(const ServerMsg& msg) {}                                 // 42
  virtual void tournamentFinishedForPlayer(const TournamentFinishInfo& info) {}             // 43
  virtual void cardsReturnTurnStarted(const PlayerTurnCardsReturnChange& turn) {}           // 44
  virtual void mixedVariantChanged(const ServerMsg& msg) {}                                 // 45
  virtual void seventyTwoWon(int64_t tableID, const std::vector<SeventyTwoInfo>& infos) {}  // 46
  virtual void battleshipBoardChanged(int64_t tournamentID) {}                              // 47
};

class ServerMessageHandler {
 public:
  using Call = std::function<void(PokerGameHandleDelegate&)>;

  static ServerMessageHandler& shared();

  // Main thread. Adding a delegate twice keeps one registration.
  void addDelegate(const std::shared_ptr<PokerGameHandleDelegate>& delegate);
  void removeDelegate(const PokerGameHandleDelegate* delegate);
  std::size_t delegateCount() const;

  // Calls `call` on every live delegate, in the order added, on the main thread: at once from
  // the main thread, else posted to the main queue. With `tableID`, a delegate showing another
  // table is left out.
  void dispatch(Call call, std::optional<int64_t> tableID = std::nullopt);

  void removeAllForTesting();

 private:
  ServerMessageHandler() = default;
  void dispatchOnMain(const Call& call, std::optional<int64_t> tableID);

  struct Entry {
    std::weak_ptr<PokerGameHandleDelegate> delegate;
    const PokerGameHandleDelegate* address = nullptr;
    bool removed = false;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace engine
