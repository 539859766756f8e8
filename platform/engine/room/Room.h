#pragma once
// The local room: the server side the engine talks to through a Transport. It answers each
// request after a server-like delay on the run loop's clock (never inside the call), pushes
// live lobby changes, and can be told to misbehave (see Faults and the fault actions below).
// Nothing crosses but RoomRequest and RoomEvent values, so it can run in another process.
//
// Everything of the room runs on its run loop (loop()): its timers, its answers, its pushes.
// That loop is the main one for a room made in a test, or the loop of the room's own thread
// (see engine::LocalRoom). Room code schedules work only there: loop().asyncAfter(...),
// runloop::Timer::scheduledTimer(loop(), ...), and reads the time as loop().now(); a domain
// of the room gets the loop in its constructor. Every call into the room is made on that loop.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/engine/Transport.h"
#include "platform/engine/room/Accounts.h"
#include "platform/engine/room/Battleships.h"
#include "platform/engine/room/Cashier.h"
#include "platform/engine/room/Connection.h"
#include "platform/engine/room/Dealer.h"
#include "platform/engine/room/Faults.h"
#include "platform/engine/room/IdentityChecks.h"
#include "platform/engine/room/IssueReports.h"
#include "platform/engine/room/HandHistoryStore.h"
#include "platform/engine/room/Lobby.h"
#include "platform/engine/room/LobbyChat.h"
#include "platform/engine/room/Outbox.h"
#include "platform/engine/room/RoomConfig.h"
#include "platform/engine/room/ServerInfo.h"
#include "platform/engine/room/TournamentDirector.h"
#include "platform/runloop/RunLoop.h"

namespace engine::room {

class Room : public RoomEndpoint, public std::enable_shared_from_this<Room> {
  struct Passkey {};

 public:
  // Builds the lobby and starts its live updates on the run loop's clock.
  static std::shared_ptr<Room> create(RoomConfig config, runloop::RunLoop& loop = runloop::RunLoop::main());
  Room(Passkey, RoomConfig config, runloop::RunLoop& loop);
  ~Room() override;

  // RoomEndpoint.
  void connectionOpened(const std::shared_ptr<RoomConnection>& connection) override;
  void requestReceived(const std::shared_ptr<RoomConnection>& connection, RoomRequest request) override;
  void connectionClosed(const std::shared_ptr<RoomConnection>& connection) override;

  const RoomConfig& config() const { return config_; }
  runloop::RunLoop& loop() const { return loop_; }
  double now() const { return loop_.now(); }
  Accounts& accounts() { return accounts_; }
  Lobby& lobby() { return *lobby_; }
  Outbox& outbox() { return outbox_; }
  Faults& faults() { return faults_; }
  const ServerInfo& serverInfo() const { return serverInfo_; }
  Dealer& dealer() { return *dealer_; }
  TournamentDirector& tournaments() { return *tournaments_; }
  Cashier& cashier() { return *cashier_; }
  AccountsPurse& purse() { return purse_; }
  IssueReports& issueReports() { return reports_; }
  HandHistoryStore& history() { return *history_; }

  // Takes a cash table off the lobby at once, as the lobby's turnover does with quiet ones: a
  // session dealing there closes (its watchers hear "tableClosed") and the lobby's followers get
  // the row as removed. False for an id that is no cash table of the lobby.
  bool closeTable(std::int64_t tableId);

  // --- Fault actions ---
  // Closes every connection, as a network failure would. With `resumable`, the signed-in
  // sessions are kept for the resume window, so a reconnect within it is "reconnecting".
  void dropConnections(bool resumable = true);
  // Sends the event as is to every ready connection (any name, any payload, malformed too).
  void inject(RoomEvent event);
  // A message for the client's message displayer, to every ready connection.
  void postServerMessage(foundation::Json message);
  // Starts the table's battleships game (when none runs), sends its board and asks the player
  // for a shot, to every ready connection.
  void askBattleshipHit(std::int64_t playerId, std::int64_t tournamentId, std::int64_t tableId);

  std::size_t connectionCount() const { return connections_.size(); }
  // The state of the only (or the latest) connection; disconnected when none.
  Connection::State connectionState() const;
  // How many connections follow a table's live seats.
  std::size_t selectedSubscribers(std::int64_t tableId) const;

 private:
  Connection* find(const std::shared_ptr<RoomConnection>& link);
  void finishHandshake(const std::shared_ptr<RoomConnection>& link);
  void handle(const std::shared_ptr<RoomConnection>& link, RoomRequest request);
  RoomAnswer answer(Connection& c, const RoomRequest& request);
  RoomAnswer answerHttp(const foundation::Json& request) const;
  void reply(const std::shared_ptr<RoomConnection>& link, const RoomRequest& request, RoomAnswer answer, double delay);
  void broadcast(const RoomEvent& event);
  void liveChanges(const Lobby::Changes& changes);
  // The lobby's changes to every connection following the lobby list, as numbered deltas.
  void sendDeltas(const Lobby::Changes& changes, double now);
  void runTournaments();
  // A recorded hand as the frames the engine plays at the replayer's table.
  RoomAnswer replay(Connection& c, const foundation::Json& payload);
  // Pushes the account's balances to its connections.
  void balanceChanged(std::int64_t account);
  // The jackpots of the default currency (RoomJackpots.h).
  foundation::Json jackpots();
  // At most every kJackpotsCheckSeconds: the jackpots to the signed-in connections, when they
  // differ from the list sent last.
  void pushJackpotsIfChanged();
  static constexpr double kJackpotsCheckSeconds = 5;

  runloop::RunLoop& loop_;
  RoomConfig config_;
  Outbox outbox_;
  Accounts accounts_;
  ServerInfo serverInfo_;
  Faults faults_;
  Battleships battleships_;
  std::unique_ptr<Lobby> lobby_;
  std::unique_ptr<Dealer> dealer_;
  AccountsPurse purse_;
  std::unique_ptr<Cashier> cashier_;
  std::unique_ptr<HandHistoryStore> history_;
  std::int64_t nextTournamentBot_ = 8000001;
  std::unique_ptr<BotNames> tournamentNames_;
  std::unique_ptr<TournamentDirector> tournaments_;
  std::map<const RoomConnection*, std::unique_ptr<Connection>> connections_;
  std::vector<const RoomConnection*> order_;  // opening order
  double resumableUntil_ = -1;                // run loop time until which a dropped session may resume
  foundation::Json sentJackpots_;
  double jackpotsCheckedAt_ = -1e18;
  IssueReports reports_{config_.reportsDir, loop_};
  IdentityChecks identity_{accounts_, outbox_, loop_};
  // Last, so it goes first: its pushes reach the connections above.
  std::unique_ptr<LobbyChat> lobbyChat_;
};

}  // namespace engine::room
