#pragma once
// The lobby chat between the client and the room.
//
//   "lobby.chat" {} -> {messages: [line]}: the latest lines, oldest first (protocol::kLobbyChat).
//   "lobby.chat.send" {text} -> {}: a signed-in player's line; every signed-in connection then
//       gets it as a kLobbyChatMessage push. Refused as a table's line would be: "chat_too_long",
//       "chat_too_fast", "bad_payload" (empty or not UTF-8), "not_logged_in".
//   push "lobbyChatMessage" line
// line: {name, text, playerID (0 for the room's bots), time (seconds since 1970)}

namespace engine::protocol::lobbychat {

inline constexpr const char* kSend = "lobby.chat.send";
inline constexpr const char* kMessage = "lobbyChatMessage";
inline constexpr const char* kMessages = "messages";
inline constexpr const char* kName = "name";
inline constexpr const char* kText = "text";
inline constexpr const char* kPlayerId = "playerID";
inline constexpr const char* kTime = "time";

}  // namespace engine::protocol::lobbychat
