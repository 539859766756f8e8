#pragma once
// The engine's connection to the room: requests go out through a Transport, answers and the
// room's own messages come back on the main queue and become session state, lobby entries and
// notifications. Names and payloads are those of engine/Protocol.h.
//
// Every request is answered: by the room, or, when the room stays silent for requestTimeout
// seconds or the connection closes, by a failure ("timeout", "not_connected") the caller sees.
// A connection that answers posts connectResponse. A session outlives its connection: when a
// connection logged in is lost, or reopened on purpose by reconnect(), the new one logs the
// session in again, with its token or else the stored credentials. When neither is taken, or
// the connection cannot be reopened, the session ends: resetAppState takes the client back to
// its login screen and a message says why.

#include <any>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/ConnectionStatus.h"
#include "platform/engine/EnginePreferences.h"
#include "platform/engine/Transport.h"
#include "platform/runloop/Cancellable.h"

namespace engine {

struct PlayersPage;
struct TablesPage;

class Socket : public DialogFactoryDelegate, public std::enable_shared_from_this<Socket> {
 public:
  // Takes the reply by rvalue so that a big answer can be moved on (lobby rows).
  using Completion = std::function<void(RoomEvent&& reply)>;
  using MessageHandler = std::function<void(const Json& payload)>;

  static Socket& shared();
  static std::shared_ptr<Socket> sharedPointer();

  // Replaces the transport (the app installs the room's; tests their own). The old one closes.
  void setTransport(std::shared_ptr<Transport> transport);
  const std::shared_ptr<Transport>& transport() const { return transport_; }

  void connect();
  // Drops the connection and opens a new one at once.
  void reconnect();
  // Closes on purpose: no reconnection follows.
  void disconnect();

  ConnectionStatus status() const { return status_; }
  void setConnectionStatusDelegate(std::weak_ptr<ConnectionStatusDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  std::shared_ptr<ConnectionStatusDelegate> connectionStatusDelegate() const { return delegate_.lock(); }

  // Reconnection after a connection lost unexpectedly: this many attempts, this far apart.
  int maxReconnectAttempts = 3;
  double reconnectDelay = 2.0;
  // Seconds a request may go unanswered before it fails with "timeout".
  double requestTimeout = 15.0;

  // Where a successful password login stores the credentials when remember-me is on, where a
  // lost session finds them again, and where the logged-in application state is kept (true from
  // a login to a logout); without one nothing is stored.
  void setPreferences(std::optional<EnginePreferences> preferences);

  // Any request; the completion runs on the main queue with the reply.
  RequestId request(const std::string& name, Json payload = Json::object(), Completion completion = {});
  // Handlers for a message name run in the order added; the subscription ends the handler.
  [[nodiscard]] runloop::AnyCancellable addMessageHandler(const std::string& name, MessageHandler handler);

  // Every request sent, oldest first (the last kSentHistory), for diagnostics and tests. The
  // history keeps no secret: a password, one-time code or token reads kWithheld there.
  static constexpr std::size_t kSentHistory = 500;
  static constexpr const char* kWithheld = "(withheld)";
  const std::deque<RoomRequest>& sentRequests() const { return sent_; }
  void clearSentRequests() { sent_.clear(); }

  // --- Named requests ---
  void loginWithCredentials(const Credentials& credentials, bool usePassword);
  void loginWithAuthToken(const std::string& token);
  void logout();
  // The room mails a one-time code to the address (to its outbox); forgotPasswordCodeReceived
  // follows. The code then logs in through loginWithCredentials({email, code}, false).
  void forgotPasswordForEmail(const std::string& email);
  // A new password for the signed-in account; profileUpdated follows when the room took it.
  void resetPasswordTo(const std::string& password);
  void answerQuestion(int64_t messageID, const std::string& answer);
  void registerTournamentViaAsk(int64_t tournamentId);
  void subscribeToTournament(int64_t tournamentID, std::optional<std::string> password, bool subscribe);
  void getTournamentSummaryForID(int64_t tournamentId);
  void getCasinoAuthToken(std::optional<std::string> liveOrRng);
  void invalidateCasinoAuthToken();
  void hitBattleship(int64_t tournamentId, int64_t tableId, int64_t location);
  // The answer lands in LobbyManager, which posts lobbyTablesChanged.
  void getLobbyTables(const Json& filters, int gameType);
  // Answered by mixInfoReceived with a MixTablesDetails.
  void getMixedDetailsForTableWithID(int64_t tableID);
  // Answered by gameSettingsReceived once the session's settings are replaced.
  void getGameSettings();
  void subscribeToLiveLobbySelected(int64_t tableID, int value);
  void getChatLobby();
  void leaveTable(int64_t tableId, bool reasonWasChips = false);
  // A chat line or an emoticon for the table. The line comes back only through the table's chat
  // history; a refusal (too long, too fast, no chat at this table) is shown in a popup.
  void sendChatMessage(const std::string& text, int64_t tableID);
  void sendChatEmoticon(int emoticonID, int64_t tableID);

  // --- Tables (fire-and-forget; the outcome arrives as table events, a refusal is logged) ---
  // Opens the table in the TableManager and asks to join; joinResult answers. A refusal for a
  // wrong password is reported as joinResult(false).
  void joinTable(int64_t tableID, std::optional<std::string> password = std::nullopt);
  void getTableDetails(int64_t tableID);
  void takeSeat(int64_t tableID, int seatIndex);
  // status: a PlayerStatus code (1 back, 4 sit out next hand, 7 leave the seat, 8 sit out next BB).
  void changeTableStatus(int status, int64_t tableID);
  // amount: whole smallest units of the table's currency.
  void buyChips(int64_t tableID, int64_t amount, std::optional<int64_t> tournamentID = std::nullopt);
  // action: a BidType code; amount in the currency's smallest unit.
  void sendTableAction(int64_t tableID, int action, int64_t amount);
  void sendReturnCards(int64_t tableID, int64_t handNumber, const std::vector<int>& cardsIndexes);
  void sendShowCards(int64_t tableID, bool show);
  void acceptCallTime(int64_t tableID);
  void postBigBlind(int64_t tableID, int64_t handNumber);
  void askRabbitHunting(int64_t tableID, int64_t handNumber);
  void joinWaitingList(int64_t tableID, int value);
  // The all-in-or-fold switch of the table; the engine's cache (AOFCache) keeps what was sent.
  void sendAOFValue(bool on, int64_t tableID);
  void stopSpectating(int64_t tournamentId);

  // --- Cashier (amounts in whole smallest units of the currency id given) ---
  // Answered by depositResponse / withdrawResponse with a Json: {"Value": 1, "Text"} when the
  // room took it, {"ErrorCode": n, "Reason", "Text"} when it refused (or the request failed);
  // the cashier listener (CashierModels.h) is shown the same as a server message.
  void deposit(int64_t amount, const std::string& gateWay, const std::string& promo, int currencyId);
  void withdraw(int64_t amount, const std::optional<std::map<std::string, std::string>>& bankingInfo,
                const std::string& gateway, int currencyId);
  // The room's answer goes to the cashier listener only.
  void sendMoney(int64_t amount, const std::string& playerName, int currencyId);
  // Answered by transactionHistoryUpdated with a std::vector<Transaction>, newest first.
  void getTransactionHistory(int offset = 0, int limit = 50);
  // Every pending withdrawal of the currency; the history is asked for again after the answer.
  void cancelWithdrawal(int currencyId);

  // --- Tournaments (payloads in engine/tournament/TournamentWire.h; answers land in the
  // TournamentManager, which posts the notifications; a refusal is logged, and for a
  // registration also shown) ---
  // Answered by blindScheduleReceived.
  void getBlindSchedule(int64_t tournamentID);
  // newValue true: register for this share of the buy-in (100, 75, 50, 25), with the user's
  // ticket for it and the accepted password where there are; false: unregister.
  void toggleRegistrationForTournamentID(int64_t tournamentID, bool newValue, int percentAmount = 100);
  void reEnterTournament(int64_t tournamentID, int percentAmount = 100);
  // One page of the players or tables; the completion gets nullptr when refused or malformed.
  void getTournamentPlayers(int64_t tournamentID, int page, int pageSize,
                            std::function<void(const PlayersPage*)> completion);
  void getTournamentTables(int64_t tournamentID, int page, int pageSize,
                           std::function<void(const TablesPage*)> completion);
  // The prizes update the standings (tournamentInfoUpdated) when they are known.
  void getTournamentPrizes(int64_t tournamentID);
  // Asks for the user's own table; the seat arrives as "table.opened".
  void openTournamentTable(int64_t tournamentID);
  void tournamentRebuy(int64_t tournamentID, int64_t tableID, bool isDouble);
  void tournamentAddOn(int64_t tournamentID, int64_t tableID);

  // --- Hand history (engine/HandHistoryProtocol.h; the lists: HandHistoryRepository) ---
  // Answered by handHistoryReceived with a std::vector<Json>: the latest hands, newest first.
  void getHandHistory();
  // The room plays the hand at the replayer's table (-11); a hand it does not know is told to
  // the player, as is an id that is no number.
  void getReplayerForHand(int64_t handId);

  // Back to a fresh socket: no transport, no handlers, nothing pending (tests).
  void resetForTesting();

  // What the socket has its transport decode ahead, off the main thread (Transport::decode).
  static std::any decodeAhead(const RoomEvent& event);

 private:
  Socket() = default;
  void setStatus(ConnectionStatus status);
  void transportStateChanged(TransportState state);
  void received(RoomEvent&& event);
  void handleLoginReply(const RoomEvent& reply, std::optional<Credentials> credentials);
  void handshakeDone(const RoomEvent& reply);
  void timedOut(RequestId id);
  void failPending(const char* code, const char* message);
  bool handleBuiltIn(const RoomEvent& event);
  void scheduleReconnect();
  // Logs a session in again on a new connection: with its token unless that was tried, then
  // with the stored credentials; without either the session is over.
  void resumeSession(std::string token, bool tokenTried);
  void resumeAnswered(const RoomEvent& reply, const std::string& token, bool withToken,
                      std::optional<Credentials> credentials);
  void endLostSession();
  void setAppStateLoggedIn(bool on);

  std::shared_ptr<Transport> transport_;
  ConnectionStatus status_ = ConnectionStatus::notConnected;
  std::weak_ptr<ConnectionStatusDelegate> delegate_;
  struct Pending {
    std::string name;
    Completion completion;
    runloop::Cancellable timeout;
  };
  std::map<RequestId, Pending> pending_;
  std::optional<EnginePreferences> preferences_;
  // The next handshake logs the session in again (with resumeToken_ when it is not empty).
  bool resumePending_ = false;
  std::string resumeToken_;
  std::map<std::string, std::vector<std::pair<uint64_t, MessageHandler>>> handlers_;
  uint64_t nextHandlerId_ = 1;
  std::deque<RoomRequest> sent_;
  bool wasOpen_ = false;
  bool closingOnPurpose_ = false;
  int reconnectAttempts_ = 0;
  runloop::Cancellable reconnectTimer_;
};

// A JSON value as a notification payload: null is none, integers int64_t (all their bits: table
// ids are that wide), bools bool, texts std::string, anything else the Json itself.
std::any payloadFromJson(const Json& value);

}  // namespace engine
