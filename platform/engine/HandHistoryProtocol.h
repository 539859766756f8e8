#pragma once
// The hand-history requests between the engine and the room, and their payloads' field names.
// Dates on the wire are texts in kServerDatePattern (UTC); range bounds in requests are seconds
// since 1970. Amounts are in the currency's smallest unit.
//
//   "history.sessions" {kind: 0 cash | 1 tournament, from?, to?, offset?, limit?}
//                      -> {sessions: [{id, startTime, tableName, handCount, startAmount,
//                          endAmount?, variant, limit, smallBlind, currencyId, kind}], total}
//                      a range whose from is not before its to is refused (bad_payload)
//   "history.hands"    {sessionId} | {limit}, offset?  -> {hands: [{id, cards, date, result,
//                          currencyId, mainPot, winner, variant, sessionId}], total?}, newest first
//   "history.recent"   {}  -> {hands: [{id, cards, variant, date}]}, the latest ten
//   "history.replay"   {handId}  -> {handId, frames: [{delay, name, payload}]}: the hand as
//                      the messages of table -11 ("table.opened", then "table.event"s), each
//                      `delay` seconds after the one before; the engine plays them
//                      (HandReplayPlayer). An unknown id is refused (not_found), a missing or
//                      non-numeric one too (bad_payload)

#include <cstddef>

namespace engine::protocol::history {

inline constexpr const char* kSessions = "history.sessions";
inline constexpr const char* kHands = "history.hands";
inline constexpr const char* kRecent = "history.recent";
inline constexpr const char* kReplay = "history.replay";

inline constexpr const char* kServerDatePattern = "yyyy-MM-dd HH:mm:ss";
inline constexpr std::size_t kRecentCount = 10;

// Request fields.
inline constexpr const char* kKind = "kind";
inline constexpr const char* kFrom = "from";
inline constexpr const char* kTo = "to";
inline constexpr const char* kOffset = "offset";
inline constexpr const char* kLimitField = "limit";
inline constexpr const char* kSessionId = "sessionId";
inline constexpr const char* kHandId = "handId";

// Answer fields.
inline constexpr const char* kSessionsList = "sessions";
inline constexpr const char* kHandsList = "hands";
inline constexpr const char* kTotal = "total";
inline constexpr const char* kId = "id";
inline constexpr const char* kStartTime = "startTime";
inline constexpr const char* kTableName = "tableName";
inline constexpr const char* kHandCount = "handCount";
inline constexpr const char* kStartAmount = "startAmount";
inline constexpr const char* kEndAmount = "endAmount";
inline constexpr const char* kVariant = "variant";
inline constexpr const char* kLimit = "gameLimit";
inline constexpr const char* kSmallBlind = "smallBlind";
inline constexpr const char* kCurrencyId = "currencyId";
inline constexpr const char* kCards = "cards";
inline constexpr const char* kDate = "date";
inline constexpr const char* kResult = "result";
inline constexpr const char* kMainPot = "mainPot";
inline constexpr const char* kWinner = "winner";
inline constexpr const char* kFrames = "frames";
inline constexpr const char* kDelay = "delay";
inline constexpr const char* kFrameName = "name";
inline constexpr const char* kFramePayload = "payload";

}  // namespace engine::protocol::history
