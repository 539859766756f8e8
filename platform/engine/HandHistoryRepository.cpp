/*
 * Asks the room for sessions or hands through the shared socket and turns each reply into either a
 * list or a displayable error. The caller's completion travels inside the reply callback, and
 * decoding is static, so a request keeps no state in the repository. Entries without an id are
 * skipped one by one instead of failing the whole answer. The legacy hand entry is decoded
 * separately, with the card parser and the shared date formatters.
 */
#include "platform/engine/HandHistoryRepository.h"

#include <cctype>

#include "platform/engine/HandHistoryProtocol.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/Socket.h"
#include "platform/foundation/Log.h"

namespace engine {

using foundation::Json;
namespace hp = protocol::history;

// Both bounds are compared as instants: 100 to 90 is reversed, 100 to 100 is empty, and 100 to 101
// passes.
std::optional<std::string> dateRangeProblem(foundation::Date from, foundation::Date to) {
  if (to < from) return clean("TEXT.HISTORY_RANGE_REVERSED");
  if (to == from) return clean("TEXT.HISTORY_RANGE_EMPTY");
  return std::nullopt;
}

namespace {

// The room's own message wins when it has one; a missing or empty message is replaced by the
// localised general text.
HandHistoryRepository::Error errorOf(const RoomEvent& r) {
  std::string text = r.error && !r.error->message.empty() ? r.error->message : clean("TEXT.HISTORY_UNAVAILABLE");
  return HandHistoryRepository::Error{text};
}

}  // namespace

std::optional<HandHistoryRepository::SessionResponseDTO::Session>
HandHistoryRepository::SessionResponseDTO::Session::fromJson(const Json& j) {
  auto id = foundation::jsonOptionalInt(j, hp::kId);
  if (!j.is_object() || !id) return std::nullopt;
  Session s;
  s.id = *id;
  s.startTime = foundation::jsonString(j, hp::kStartTime);
  s.tableName = foundation::jsonString(j, hp::kTableName);
  s.handCount = foundation::jsonOptionalInt(j, hp::kHandCount);
  s.startAmount = foundation::jsonInt(j, hp::kStartAmount);
  // Kept optional so that a session without an end amount can be told apart from one that ended at
  // zero.
  s.endAmount = foundation::jsonOptionalInt(j, hp::kEndAmount);
  s.variant = static_cast<int>(foundation::jsonInt(j, hp::kVariant));
  s.limit = static_cast<int>(foundation::jsonInt(j, hp::kLimit));
  s.smallBlind = foundation::jsonInt(j, hp::kSmallBlind);
  s.currencyId = static_cast<int>(foundation::jsonInt(j, hp::kCurrencyId));
  return s;
}

std::optional<HandHistoryRepository::HandResponseDTO::HandDTO>
HandHistoryRepository::HandResponseDTO::HandDTO::fromJson(const Json& j) {
  auto id = foundation::jsonOptionalInt(j, hp::kId);
  if (!j.is_object() || !id) return std::nullopt;
  HandDTO h;
  h.id = *id;
  h.cards = foundation::jsonString(j, hp::kCards);
  h.date = foundation::jsonString(j, hp::kDate);
  h.result = foundation::jsonInt(j, hp::kResult);
  h.currencyId = static_cast<int>(foundation::jsonInt(j, hp::kCurrencyId));
  h.mainPot = foundation::jsonInt(j, hp::kMainPot);
  h.winner = foundation::jsonString(j, hp::kWinner);
  return h;
}

HandHistoryRepository::Sessions HandHistoryRepository::sessionsFrom(const Json& answer) {
  std::vector<SessionResponseDTO::Session> list;
  for (const auto& j : foundation::jsonArray(answer, hp::kSessionsList)) {
    // A bad entry costs only itself. The log gets at most the first 200 bytes of its dump, which
    // bounds the line however large the entry is.
    if (auto s = SessionResponseDTO::Session::fromJson(j))
      list.push_back(std::move(*s));
    else
      foundation::logWarning("history", "a malformed session is left out: {}", j.dump().substr(0, 200));
  }
  return list;
}

HandHistoryRepository::Hands HandHistoryRepository::handsFrom(const Json& answer) {
  std::vector<HandResponseDTO::HandDTO> list;
  const Json* hands = foundation::jsonMember(answer, hp::kHandsList);
  // The pointer is tested before use, and size() is asked of an array only, since on an object it
  // would count members instead.
  if (hands && hands->is_array()) list.reserve(hands->size());
  for (const auto& j : foundation::jsonArray(answer, hp::kHandsList)) {
    if (auto h = HandResponseDTO::HandDTO::fromJson(j))
      list.push_back(std::move(*h));
    else
      foundation::logWarning("history", "a malformed hand is left out: {}", j.dump().substr(0, 200));
  }
  return list;
}

void HandHistoryRepository::getSessions(HandHistorySessionViewType type, std::optional<foundation::Date> from,
                                        std::optional<foundation::Date> to, std::optional<int> offset,
                                        std::optional<int> limit, std::function<void(Sessions)> completion) {
  // The range is checked when both bounds are given; a single bound goes out as an open-ended
  // range.
  if (from && to) {
    // Refused here already: no request goes out for a range that holds nothing.
    if (auto problem = dateRangeProblem(*from, *to)) {
      // Here completion runs inside this call, before getSessions returns, so the caller must be
      // ready for it by then.
      if (completion) completion(Error{*problem});
      return;
    }
  }
  Json payload{{hp::kKind, type == HandHistorySessionViewType::tournament ? 1 : 0}};
  if (from) payload[hp::kFrom] = from->secondsSince1970;
  if (to) payload[hp::kTo] = to->secondsSince1970;
  // Options that are not set are left out of the payload, not sent as null.
  if (offset) payload[hp::kOffset] = *offset;
  if (limit) payload[hp::kLimitField] = *limit;
  // The callback holds its own copy of completion and does not capture this, so the repository
  // need not outlive the request.
  Socket::shared().request(hp::kSessions, std::move(payload), [completion](RoomEvent&& r) {
    if (!completion) return;
    completion(r.ok() ? sessionsFrom(r.payload) : Sessions{errorOf(r)});
  });
}

void HandHistoryRepository::getSessionHands(HandSessionRequestType request, std::function<void(Hands)> completion) {
  // The same number is sent under a different field depending on kind: as a session's id, or as
  // how many of the latest hands to fetch.
  Json payload = request.kind == HandSessionRequestType::Kind::session ? Json{{hp::kSessionId, request.value}}
                                                                       : Json{{hp::kLimitField, request.value}};
  Socket::shared().request(hp::kHands, std::move(payload), [completion](RoomEvent&& r) {
    if (!completion) return;
    completion(r.ok() ? handsFrom(r.payload) : Hands{errorOf(r)});
  });
}

// The reference is mutable: replacing handHistoryRepository through it changes what later callers
// of live() get.
AppEnvironment& AppEnvironment::live() {
  static AppEnvironment environment;
  return environment;
}

// Cuts the text into two-character tokens, with or without spaces: "Th9c Kd" gives "Th", "9c" and
// "Kd". A lone character before a space or at the end is dropped, so "10h" splits into "10" and a
// discarded "h".
std::vector<Card> CardParser::parseCards(const std::string& from) {
  std::vector<Card> cards;
  std::string token;
  auto flush = [&] {
    if (token.size() == 2) {
      // Both characters are raised to upper case before the lookup, so "as" and "As" read alike.
      // The unsigned char cast is needed because toupper is undefined for negative values other
      // than EOF.
      std::string t{static_cast<char>(std::toupper(static_cast<unsigned char>(token[0]))),
                    static_cast<char>(std::toupper(static_cast<unsigned char>(token[1])))};
      if (auto c = Card::fromString(t)) cards.push_back(*c);
    }
    token.clear();
  };
  for (char ch : from) {
    if (std::isspace(static_cast<unsigned char>(ch))) {
      flush();
      continue;
    }
    token.push_back(ch);
    if (token.size() == 2) flush();
  }
  flush();
  return cards;
}

std::optional<HandHistory> HandHistory::fromJson(const Json& json) {
  auto id = foundation::jsonOptionalInt(json, hp::kId);
  if (!json.is_object() || !id) return std::nullopt;
  HandHistory h;
  h.id = *id;
  h.cards = CardParser::parseCards(foundation::jsonString(json, hp::kCards));
  // A number that maps to no known variant is shown as hold'em instead of losing the hand.
  h.variant =
      variant2FromServerNumber(static_cast<int>(foundation::jsonInt(json, hp::kVariant))).value_or(Variant2::holdem);
  std::string date = foundation::jsonString(json, hp::kDate);
  auto parsed = HandHistoryDates::serverLongStringFormatter().date(date);
  // Turns the room's UTC text into local time without seconds: "2024-03-05 14:07:09" reads
  // "05.03.2024 16:07" in a zone two hours ahead. A date that does not parse is shown as received.
  h.dateToShow = parsed ? HandHistoryDates::localFormatter3().string(*parsed) : date;
  return h;
}

// Each formatter is built on its first call and kept for the program's life, so the returned
// references stay valid.
const foundation::DateFormatter& HandHistoryDates::serverLongStringFormatter() {
  static const foundation::DateFormatter f(hp::kServerDatePattern, foundation::TimeZone::utc());
  return f;
}
const foundation::DateFormatter& HandHistoryDates::localFormatter1() {
  static const foundation::DateFormatter f("dd MMM yyyy, HH:mm", foundation::TimeZone::local());
  return f;
}
const foundation::DateFormatter& HandHistoryDates::localFormatter3() {
  static const foundation::DateFormatter f("dd.MM.yyyy HH:mm", foundation::TimeZone::local());
  return f;
}

}  // namespace engine
