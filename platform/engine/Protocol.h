#pragma once
// The one vocabulary of the engine and the room: request and message names, refusal codes and
// the field names of their payloads. Both sides spell every name through here, so a rename is
// one edit and a typo does not compile. Payloads are JSON objects; amounts are in the
// currency's smallest unit, times in seconds.

#include <array>

namespace engine::protocol {

// --- Requests (engine -> room) ---
inline constexpr const char* kHello = "session.hello";                // {} -> {resumed}
inline constexpr const char* kGameSettings = "session.gameSettings";  // {} -> settings
inline constexpr const char* kVersionCheck = "session.versionCheck";  // {version, platform, skin}
inline constexpr const char* kRegister = "session.register";          // {username, password, email} -> {user}
inline constexpr const char* kLogin = "session.login";  // {username, password} | {email, code} -> login answer
inline constexpr const char* kLoginWithToken = "session.loginWithToken";  // {token} -> login answer
inline constexpr const char* kLogout = "session.logout";                  // {}
inline constexpr const char* kForgotPassword = "session.forgotPassword";  // {email} -> {sent}
inline constexpr const char* kResetPassword = "session.resetPassword";    // {password} -> {user}
// The whole list once: answers {tables: [row], seq}, and from then on the connection gets the
// changes of the kinds in the mask as kLobbyDelta pushes, numbered on from seq.
inline constexpr const char* kLobbyTables = "lobby.tables";  // {gameType: mask, filters} -> {tables: [row], seq}
inline constexpr const char* kLobbyTable = "lobby.table";    // {id} -> row
inline constexpr const char* kSubscribeSelected = "lobby.subscribeSelected";  // {tableId, value: 1|0}
inline constexpr const char* kMixedDetails = "lobby.mixedDetails";  // {tableId} -> {tableId, handsPerVariant, rotation}
inline constexpr const char* kLobbyChat = "lobby.chat";             // {}
inline constexpr const char* kAnswerQuestion = "question.answer";   // {messageID, answer}
inline constexpr const char* kRegisterViaAsk = "tournament.registerViaAsk";  // {tournamentId}
inline constexpr const char* kSubscribeTournament = "tournament.subscribe";  // {tournamentId, password|null, subscribe}
inline constexpr const char* kTournamentSummary = "tournament.summary";      // {tournamentId}
inline constexpr const char* kStopSpectating = "tournament.stopSpectating";  // {tournamentId}
// Tournaments (payloads: engine/tournament/TournamentWire.h).
inline constexpr const char* kTournamentRegister = "tournament.register";      // RegisterRequest -> RegistrationResult
inline constexpr const char* kTournamentUnregister = "tournament.unregister";  // {tournamentId} -> RegistrationResult
inline constexpr const char* kTournamentReEntry = "tournament.reEntry";        // RegisterRequest -> RegistrationResult
inline constexpr const char* kTournamentPlayers = "tournament.players";        // PageRequest -> PlayersPage
inline constexpr const char* kTournamentTables = "tournament.tables";          // PageRequest -> TablesPage
inline constexpr const char* kTournamentBlindSchedule = "tournament.blindSchedule";  // {tournamentId} -> BlindSchedule
inline constexpr const char* kTournamentPrizes = "tournament.prizes";        // {tournamentId} -> TournamentPrizes
inline constexpr const char* kTournamentOpenTable = "tournament.openTable";  // {tournamentId} -> OpenTournamentTable
inline constexpr const char* kTournamentRebuy = "tournament.rebuy";          // ChipsRequest -> ChipsResult
inline constexpr const char* kTournamentAddOn = "tournament.addOn";          // ChipsRequest -> ChipsResult
inline constexpr const char* kCasinoAuthToken = "casino.authToken";          // {liveOrRng|null}
inline constexpr const char* kCasinoInvalidateToken = "casino.invalidateToken";  // {}
inline constexpr const char* kBattleshipHit = "battleship.hit";                  // {tournamentId, tableId, location}
// Tables. Fire-and-forget: the outcome arrives as "table.event" messages.
inline constexpr const char* kJoinTable = "table.join";                     // {tableId, password?}
inline constexpr const char* kTableDetails = "table.details";               // {tableId}
inline constexpr const char* kTakeSeat = "table.takeSeat";                  // {tableId, seat}
inline constexpr const char* kBuyChips = "table.buyChips";                  // {tableId, amount, tournamentId?}
inline constexpr const char* kChangeTableStatus = "table.changeStatus";     // {tableId, status}
inline constexpr const char* kLeaveTable = "table.leave";                   // {tableId, reasonWasChips?}
inline constexpr const char* kTableAction = "table.action";                 // {tableId, action: BidType, amount}
inline constexpr const char* kWaitingList = "table.waitingList";            // {tableId, value: 1 join | 0 leave}
inline constexpr const char* kReturnCards = "table.returnCards";            // {tableId, handNumber, cards: [index]}
inline constexpr const char* kShowCards = "table.showCards";                // {tableId, show}
inline constexpr const char* kTableChat = "table.chat";                      // {tableId, text}
inline constexpr const char* kTableEmoticon = "table.emoticon";              // {tableId, emoticonId}
inline constexpr const char* kPostBigBlind = "table.postBigBlind";          // {tableId, handNumber}
inline constexpr const char* kAcceptCallTime = "table.acceptCallTime";      // {tableId}
inline constexpr const char* kAskRabbitHunting = "table.askRabbitHunting";  // {tableId, handNumber}
// The cashier. Amounts are whole smallest units of the currency (an id of the game settings'
// "currencies"). Accepted: {Value: 1, Text, transactionId?}; refused with one of the cashier's
// codes (room/Cashier.h) and the room's text as the message.
inline constexpr const char* kDeposit = "cashier.deposit";    // {amount, gateway, currency, promo}
inline constexpr const char* kWithdraw = "cashier.withdraw";  // {amount, gateway, currency, bankingInfo?}
inline constexpr const char* kCancelWithdrawal = "cashier.cancelWithdrawal";  // {currency}
inline constexpr const char* kSendMoney = "cashier.sendMoney";                // {amount, playerName, currency}
inline constexpr const char* kTransactionHistory = "cashier.history";  // {offset, limit} -> {transactions, total}
inline constexpr const char* kAllInOrFold = "table.allInOrFold";            // {tableId, value: the switch}
// An HTTP-shaped request {method, path, body} answered with {status, body}.
inline constexpr const char* kHttp = "http";

// Methods and paths of the HTTP-shaped requests.
inline constexpr const char* kGet = "GET";
inline constexpr const char* kPost = "POST";
namespace path {
inline constexpr const char* kGameSettings = "/game-settings";  // GET -> settings
inline constexpr const char* kVersion = "/version";             // GET {version, platform, skin} -> version check
inline constexpr const char* kLogin = "/login";                 // POST {username, password} -> {token, expiresIn}
}  // namespace path

// --- Messages the room pushes ---
inline constexpr const char* kConnectionState = "connection.state";           // {state, resumed}
inline constexpr const char* kLoggedOut = "session.loggedOut";                // {}
inline constexpr const char* kRingUpdated = "lobby.ringUpdated";              // {tables: [row]}
inline constexpr const char* kTournamentUpdated = "lobby.tournamentUpdated";  // {tournaments: [row]}
inline constexpr const char* kRingSelected = "lobby.ringSelected";            // {tableId, seats, seated}
// What changed in the subscribed list since the push numbered seq - 1 (or the answer carrying
// it): rows added at the end, rows changed, ids removed.
inline constexpr const char* kLobbyDelta = "lobby.delta";          // {seq, added: [row], changed: [row], removed: [id]}
inline constexpr const char* kServerMessage = "server.message";    // {title, text, actions, hasCancel, hideAfter?}
inline constexpr const char* kAskQuestion = "question.ask";        // {messageID, text}
inline constexpr const char* kTournamentInfo = "tournament.info";  // TournamentInfo
inline constexpr const char* kTournamentDetails = "tournament.details";  // TournamentDetails
inline constexpr const char* kTournamentState = "tournament.state";      // TournamentStateChange
// kTournamentBlindSchedule is also pushed when the structure changes.
inline constexpr const char* kTournamentPasswordRequired = "tournament.passwordRequired";    // PasswordRequired
inline constexpr const char* kTournamentLeaveAndOpenTable = "tournament.leaveAndOpenTable";  // OpenTournamentTable
inline constexpr const char* kTournamentEliminated = "tournament.eliminated";                // Elimination
inline constexpr const char* kTournamentFinished = "tournament.finished";                    // TournamentFinished
inline constexpr const char* kTournamentCleanup = "tournament.cleanup";                      // {tournamentId}
inline constexpr const char* kTournamentSpellEarned = "tournament.spellEarned";              // SpellEarned
inline constexpr const char* kTableMerged = "tournament.tableMerged";                        // {fromTableId, toTableId}
inline constexpr const char* kSpinDrawn = "tournament.spinDrawn";  // ServerMsg {tableID, value, numbers}
inline constexpr const char* kTableEvent = "table.event";    // {tableId, event, payload?, state?} (table/TableWire.h)
inline constexpr const char* kTableOpened = "table.opened";  // {tableId, state?}
inline constexpr const char* kTableClosed = "table.closed";  // {tableId}
inline constexpr const char* kBattleshipBoard = "battleship.board";    // {tournamentId, tableId, game|null}
inline constexpr const char* kBattleshipAskHit = "battleship.askHit";  // {playerId, tournamentId, tableId}
inline constexpr const char* kRobAPlayer = "spell.robAPlayer";         // RobAPlayerSpellUse
// The signed-in account's balances after a buy-in, a cash-out, a prize or a refund: every
// currency's, by code, in integer smallest units (as the login answer's "balances").
inline constexpr const char* kBalanceUpdated = "account.balance";  // {balances: {code: units}}

// The largest amount either side takes from the other (10^15 of the smallest unit): sums of a
// table's amounts stay far from overflowing 64 bits.
inline constexpr long long kMaxAmount = 1'000'000'000'000'000;

// --- Refusal codes ---
namespace error {
inline constexpr const char* kNotConnected = "not_connected";
inline constexpr const char* kTimeout = "timeout";
inline constexpr const char* kRefused = "refused";
inline constexpr const char* kUnknownRequest = "unknown_request";
inline constexpr const char* kBadPayload = "bad_payload";
inline constexpr const char* kNotLoggedIn = "not_logged_in";
inline constexpr const char* kNotFound = "not_found";
inline constexpr const char* kWrongPassword = "wrong_password";
// Table chat: a line longer than the room takes, lines too close together, a table without chat.
inline constexpr const char* kChatTooLong = "chat_too_long";
inline constexpr const char* kChatTooFast = "chat_too_fast";
inline constexpr const char* kChatNotAllowed = "chat_not_allowed";
inline constexpr const char* kNotVerified = "not_verified";
inline constexpr const char* kTokenExpired = "token_expired";
inline constexpr const char* kTokenInvalid = "token_invalid";
inline constexpr const char* kCodeInvalid = "code_invalid";
inline constexpr const char* kNameTaken = "name_taken";
inline constexpr const char* kEmailTaken = "email_taken";
inline constexpr const char* kWeakPassword = "weak_password";
}  // namespace error

// --- Field names ---
namespace field {
// Sign-in.
inline constexpr const char* kUsername = "username";
inline constexpr const char* kPassword = "password";
inline constexpr const char* kEmail = "email";
inline constexpr const char* kCode = "code";
inline constexpr const char* kToken = "token";
// Members of a request that hold a secret, at any depth: kept out of every log and history.
inline constexpr std::array<const char*, 3> kSecretFields = {kPassword, kCode, kToken};
inline constexpr const char* kExpiresIn = "expiresIn";
inline constexpr const char* kSent = "sent";
// Login answer: {user, token, expiresIn, balances, tickets, features, deposit}. Balances are
// {code: units}: whole numbers of the currency's smallest unit (cents of USD), never display
// units; the currency's divisor and decimal places (the game settings' "currencies") turn them
// into what is shown.
inline constexpr const char* kUser = "user";
inline constexpr const char* kBalances = "balances";
inline constexpr const char* kTickets = "tickets";
inline constexpr const char* kFeatures = "features";
inline constexpr const char* kDeposit = "deposit";            // the deposit gateways [gateway]
inline constexpr const char* kWithdrawGateways = "withdraw";  // the withdrawal gateways [gateway]
// Cashier requests and answers; a gateway is {identifier, currency, displayName: [{language,
// text}], hint: [...], settingsFilter, showsSubmit, externalURL, min, max, fields: [{key, label,
// inputType, isAmount, isMandatory, valueStrings}]}. A movement of the history is {id, kind,
// state, statusCode, currency, amount, date, gateway, counterpart}.
inline constexpr const char* kAmount = "amount";
inline constexpr const char* kGateway = "gateway";
inline constexpr const char* kPromo = "promo";
inline constexpr const char* kBankingInfo = "bankingInfo";
inline constexpr const char* kPlayerName = "playerName";
inline constexpr const char* kOffset = "offset";
inline constexpr const char* kLimit = "limit";
inline constexpr const char* kTransactions = "transactions";
inline constexpr const char* kTotal = "total";
inline constexpr const char* kTransactionId = "transactionId";
// The user record.
inline constexpr const char* kId = "id";
inline constexpr const char* kUserName = "userName";
inline constexpr const char* kAvatarUrl = "avatarUrl";
inline constexpr const char* kCurrency = "currency";
inline constexpr const char* kIsProfileComplete = "isProfileComplete";
inline constexpr const char* kIsVerified = "isVerified";
inline constexpr const char* kMustReset = "mustReset";
inline constexpr const char* kProfile = "profile";
// Handshake.
inline constexpr const char* kState = "state";
inline constexpr const char* kResumed = "resumed";
// Version check.
inline constexpr const char* kVersion = "version";
inline constexpr const char* kPlatform = "platform";
inline constexpr const char* kSkin = "skin";
inline constexpr const char* kUpdateRequired = "updateRequired";
inline constexpr const char* kUpdateAvailable = "updateAvailable";
inline constexpr const char* kCurrentVersion = "currentVersion";
inline constexpr const char* kMinimumVersion = "minimumVersion";
inline constexpr const char* kUrl = "url";
// HTTP-shaped requests.
inline constexpr const char* kMethod = "method";
inline constexpr const char* kPath = "path";
inline constexpr const char* kBody = "body";
inline constexpr const char* kStatus = "status";
// Server messages.
inline constexpr const char* kTitle = "title";
inline constexpr const char* kText = "text";
inline constexpr const char* kActions = "actions";
inline constexpr const char* kFlag = "flag";
inline constexpr const char* kHasCancel = "hasCancel";
inline constexpr const char* kHideAfter = "hideAfter";
// Requests about tables and tournaments.
inline constexpr const char* kTableId = "tableId";
inline constexpr const char* kTournamentId = "tournamentId";
inline constexpr const char* kValue = "value";
inline constexpr const char* kSubscribe = "subscribe";
inline constexpr const char* kSubscribed = "subscribed";
inline constexpr const char* kGameType = "gameType";
inline constexpr const char* kFilters = "filters";
inline constexpr const char* kMessageID = "messageID";
inline constexpr const char* kAnswer = "answer";
inline constexpr const char* kLiveOrRng = "liveOrRng";
inline constexpr const char* kLocation = "location";
inline constexpr const char* kTables = "tables";
inline constexpr const char* kTournaments = "tournaments";
inline constexpr const char* kSeq = "seq";
inline constexpr const char* kAdded = "added";
inline constexpr const char* kChanged = "changed";
inline constexpr const char* kRemoved = "removed";
inline constexpr const char* kFromTableId = "fromTableId";
inline constexpr const char* kToTableId = "toTableId";
inline constexpr const char* kPlayerId = "playerId";
inline constexpr const char* kGame = "game";
}  // namespace field

// The cashier's answers as the client's forms and its message listener read them: "Value" 1
// for accepted, "Text" the room's words; a refusal carries a numeric "ErrorCode" and "Reason"
// (the refusal code).
namespace cashier {
inline constexpr const char* kValue = "Value";
inline constexpr const char* kText = "Text";
inline constexpr const char* kErrorCode = "ErrorCode";
inline constexpr const char* kReason = "Reason";
}  // namespace cashier

// A battleships game: {columns, rows: [[{location, state}]], ships: [{size, sunk}], finished}.
// A cell's location is row * columns + column; the answer to a shot adds {location, result}.
namespace battleship {
inline constexpr const char* kColumns = "columns";
inline constexpr const char* kRows = "rows";
inline constexpr const char* kLocation = "location";
inline constexpr const char* kState = "state";  // 0 not shot, 1 miss, 2 hit, 3 sunk
inline constexpr const char* kShips = "ships";
inline constexpr const char* kSize = "size";
inline constexpr const char* kSunk = "sunk";
inline constexpr const char* kFinished = "finished";
inline constexpr const char* kResult = "result";
}  // namespace battleship

// Bounty spells: a player record {id, name, chips, avatarPath, immunity, involvement} and the
// rob-a-player use {caster, target, players, amount, tournamentId}.
namespace spell {
inline constexpr const char* kId = "id";
inline constexpr const char* kName = "name";
inline constexpr const char* kChips = "chips";
inline constexpr const char* kAvatarPath = "avatarPath";
inline constexpr const char* kImmunity = "immunity";
inline constexpr const char* kInvolvement = "involvement";
inline constexpr const char* kCaster = "caster";
inline constexpr const char* kTarget = "target";
inline constexpr const char* kPlayers = "players";
inline constexpr const char* kAmount = "amount";
inline constexpr const char* kTournamentId = "tournamentId";
}  // namespace spell

// The game settings.
namespace setting {
inline constexpr const char* kShowPopup = "showPopup";
inline constexpr const char* kPopupTitle = "popupTitle";
inline constexpr const char* kPopupImageUrl = "popupImageUrl";
inline constexpr const char* kPopupDescription = "popupDescription";
inline constexpr const char* kPopupTournamentId = "popupTournamentId";
inline constexpr const char* kLoginMessage = "loginMessage";
inline constexpr const char* kRingLobbyInfo = "ringLobbyInfo";  // {imageNames, description}
inline constexpr const char* kImageNames = "imageNames";
inline constexpr const char* kDescription = "description";
inline constexpr const char* kLobbyChatEnabled = "lobbyChatEnabled";
inline constexpr const char* kTextChatEnabled = "textChatEnabled";
inline constexpr const char* kGifEmoticonsEnabled = "gifEmoticonsEnabled";
inline constexpr const char* kTextBubbleEmoticonsEnabled = "textBubbleEmoticonsEnabled";
inline constexpr const char* kEmoticons = "emoticons";  // [{id, type "gif"|"text", text, status}]
inline constexpr const char* kCasinos = "casinos";  // [{id, name}]
inline constexpr const char* kSignUpUrl = "signUpUrl";
inline constexpr const char* kPasswordPattern = "passwordPattern";
inline constexpr const char* kPasswordRule = "passwordRule";
inline constexpr const char* kWelcomeText = "welcomeText";
inline constexpr const char* kSelfExclusionEnabled = "selfExclusionEnabled";
inline constexpr const char* kIncrementalAdjustment = "incrementalAdjustment";
inline constexpr const char* kCurrencies = "currencies";  // [{id, code, symbol, divisor}]
inline constexpr const char* kDefaultCurrencyId = "defaultCurrencyId";
inline constexpr const char* kLobbyUpdateInterval = "lobbyUpdateInterval";
inline constexpr const char* kServerVersion = "serverVersion";
// Where the room serves its pictures (avatars, emoticons, banners): an http address ending in "/".
inline constexpr const char* kResourceBaseURL = "resourceBaseURL";
// The room's terms page, an http address; absent when the room serves no pages.
inline constexpr const char* kTermsUrl = "termsUrl";
}  // namespace setting

// One lobby row (a cash table or a tournament of any kind).
namespace row {
inline constexpr const char* kId = "id";
inline constexpr const char* kName = "name";
inline constexpr const char* kGameType = "gameType";            // 0 cash, 1 sit-and-go, 2 tournament, 3 Spin&Go
inline constexpr const char* kSeatPositions = "seatPositions";  // [position per seat index]
inline constexpr const char* kAnonymous = "anonymous";
inline constexpr const char* kAllInOrFold = "allInOrFold";
inline constexpr const char* kRunItTwice = "runItTwice";
inline constexpr const char* kCap = "cap";
inline constexpr const char* kVariant = "variant";
inline constexpr const char* kLimit = "limit";
inline constexpr const char* kDoubleBoard = "doubleBoard";
inline constexpr const char* kCurrencyId = "currencyId";
inline constexpr const char* kSeats = "seats";
inline constexpr const char* kSeated = "seated";
inline constexpr const char* kLegend = "legend";
// Cash tables.
inline constexpr const char* kSmallBlind = "smallBlind";
inline constexpr const char* kBigBlind = "bigBlind";
inline constexpr const char* kAnte = "ante";
inline constexpr const char* kHasAnte = "hasAnte";
inline constexpr const char* kMinBuyIn = "minBuyIn";
inline constexpr const char* kMaxBuyIn = "maxBuyIn";
inline constexpr const char* kAveragePot = "averagePot";
inline constexpr const char* kHandsPerHour = "handsPerHour";
inline constexpr const char* kPlayersPerFlop = "playersPerFlop";
inline constexpr const char* kJoinBlocked = "joinBlocked";
inline constexpr const char* kWaitingList = "waitingList";
inline constexpr const char* kWaiting = "waiting";
inline constexpr const char* kWaitingNames = "waitingNames";
inline constexpr const char* kMixed = "mixed";  // {tableId, handsPerVariant, rotation}
inline constexpr const char* kHandsPerVariant = "handsPerVariant";
inline constexpr const char* kRotation = "rotation";
inline constexpr const char* kBringIn = "bringIn";
// Tournaments.
inline constexpr const char* kBuyIn = "buyIn";
inline constexpr const char* kFee = "fee";
inline constexpr const char* kPrizePool = "prizePool";
inline constexpr const char* kGuaranteed = "guaranteed";
inline constexpr const char* kStartingChips = "startingChips";
inline constexpr const char* kStatus = "status";
inline constexpr const char* kRegistered = "registered";
inline constexpr const char* kMinPlayers = "minPlayers";
inline constexpr const char* kMaxPlayers = "maxPlayers";
inline constexpr const char* kBlindMinutes = "blindMinutes";
inline constexpr const char* kBreakEvery = "breakEvery";
inline constexpr const char* kRebuy = "rebuy";
inline constexpr const char* kAddOn = "addOn";
inline constexpr const char* kReEntry = "reEntry";
inline constexpr const char* kBounty = "bounty";
inline constexpr const char* kDescription = "description";
inline constexpr const char* kLateRegistrationMinutes = "lateRegistrationMinutes";
inline constexpr const char* kScheduled = "scheduled";
inline constexpr const char* kStartTime = "startTime";
inline constexpr const char* kSecondsToStart = "secondsToStart";
inline constexpr const char* kRegistrationOpensTime = "registrationOpensTime";
inline constexpr const char* kSecondsToRegistration = "secondsToRegistration";
inline constexpr const char* kSecondsToLateRegistrationEnd = "secondsToLateRegistrationEnd";
inline constexpr const char* kMultipliers = "multipliers";  // [{multiplier, probability}]
inline constexpr const char* kMultiplier = "multiplier";
inline constexpr const char* kProbability = "probability";
inline constexpr const char* kDrawnMultiplier = "drawnMultiplier";
inline constexpr const char* kTopPrize = "topPrize";
inline constexpr const char* kPasswordProtected = "passwordProtected";
inline constexpr const char* kUserRegistered = "userRegistered";
// A seat of the selected-table live view: {seat, occupied, name, chips}.
inline constexpr const char* kSeat = "seat";
inline constexpr const char* kOccupied = "occupied";
inline constexpr const char* kChips = "chips";
}  // namespace row

// A tournament's standings (TournamentInfo).
namespace tournament {
inline constexpr const char* kId = "id";
inline constexpr const char* kRegistered = "registered";
inline constexpr const char* kPlayers =
    "players";  // [{id, name, tableId, chips, position, rank, bounty, bountyWon, rebuysUsed, celebrity}]
inline constexpr const char* kPrizes = "prizes";  // [{place, amount, percentage, points, ticketName, ticketCount}]
inline constexpr const char* kHasExtraPrizes = "hasExtraPrizes";
inline constexpr const char* kName = "name";
inline constexpr const char* kTableId = "tableId";
inline constexpr const char* kChips = "chips";
inline constexpr const char* kPosition = "position";
inline constexpr const char* kRank = "rank";
inline constexpr const char* kBounty = "bounty";
inline constexpr const char* kBountyWon = "bountyWon";
inline constexpr const char* kRebuysUsed = "rebuysUsed";
inline constexpr const char* kCelebrity = "celebrity";
inline constexpr const char* kPlace = "place";
inline constexpr const char* kAmount = "amount";
inline constexpr const char* kPercentage = "percentage";
inline constexpr const char* kPoints = "points";
inline constexpr const char* kTicketName = "ticketName";
inline constexpr const char* kTicketCount = "ticketCount";
}  // namespace tournament

// Table requests and the "table.event" envelope.
namespace table {
inline constexpr const char* kTableId = "tableId";
inline constexpr const char* kPassword = "password";
inline constexpr const char* kSeat = "seat";
inline constexpr const char* kAmount = "amount";
inline constexpr const char* kTournamentId = "tournamentId";
inline constexpr const char* kStatus = "status";
inline constexpr const char* kReasonWasChips = "reasonWasChips";
inline constexpr const char* kAction = "action";
inline constexpr const char* kValue = "value";
inline constexpr const char* kHandNumber = "handNumber";
inline constexpr const char* kCards = "cards";
inline constexpr const char* kShow = "show";
inline constexpr const char* kEvent = "event";
inline constexpr const char* kPayload = "payload";
inline constexpr const char* kState = "state";
}  // namespace table

// A game event's message (ServerMsg).
namespace message {
inline constexpr const char* kTableID = "tableID";
inline constexpr const char* kPlayerID = "playerID";
inline constexpr const char* kCode = "code";
inline constexpr const char* kValue = "value";
inline constexpr const char* kText = "text";
inline constexpr const char* kNumbers = "numbers";
inline constexpr const char* kMessageID = "messageID";
inline constexpr const char* kTournamentID = "tournamentID";
inline constexpr const char* kID = "id";
inline constexpr const char* kEntryFee = "entryFee";
}  // namespace message

}  // namespace engine::protocol
