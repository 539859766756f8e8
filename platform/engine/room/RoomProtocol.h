#pragma once
// Names of the requests the room answers and of the messages it pushes. Payloads are JSON
// objects; amounts are in the currency's smallest unit, times in seconds.

namespace engine::room::protocol {

// Requests.
inline constexpr const char* kGameSettings = "session.gameSettings";      // {} -> settings
inline constexpr const char* kVersionCheck = "session.versionCheck";      // {version, platform, skin}
inline constexpr const char* kRegister = "session.register";              // {username, password, email}
inline constexpr const char* kLogin = "session.login";                    // {username, password} | {email, code}
inline constexpr const char* kLoginWithToken = "session.loginWithToken";  // {token}
inline constexpr const char* kLogout = "session.logout";                  // {}
inline constexpr const char* kForgotPassword = "session.forgotPassword";  // {email}
inline constexpr const char* kResetPassword = "session.resetPassword";    // {password}
inline constexpr const char* kLobbyTables = "lobby.tables";               // {gameType: mask} -> {tables}
inline constexpr const char* kLobbyTable = "lobby.table";                 // {id} -> row
inline constexpr const char* kSubscribeSelected = "lobby.subscribeSelected";  // {tableId, value: 1|0}
inline constexpr const char* kMixedDetails = "lobby.mixedDetails";        // {tableId} -> {tableId, handsPerVariant, rotation}

// Pushed messages.
inline constexpr const char* kConnectionState = "connection.state";       // {state, resumed}
inline constexpr const char* kRingUpdated = "lobby.ringUpdated";          // {tables: [row]}
inline constexpr const char* kTournamentUpdated = "lobby.tournamentUpdated";  // {tournaments: [row]}
inline constexpr const char* kRingSelected = "lobby.ringSelected";        // {tableId, seats, seated}
inline constexpr const char* kServerMessage = "server.message";           // {title, text, actions, hasCancel, hideAfter?}

// Error codes beyond the domains' own.
inline constexpr const char* kUnknownRequest = "unknown_request";
inline constexpr const char* kBadPayload = "bad_payload";
inline constexpr const char* kNotLoggedIn = "not_logged_in";
inline constexpr const char* kNotFound = "not_found";

}  // namespace engine::room::protocol
