#pragma once
// The player's hand history as the quick-replay screens load it: sessions and the hands of a
// session (or the latest hands), asked of the room through the socket. Each answer comes back
// once, on the main queue, with the list or with an error whose text can be shown. The
// legacy list of recent hands (HandHistory) comes by notification instead (Socket::getHandHistory).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/Variant2.h"
#include "platform/engine/table/TableTypes.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Json.h"

namespace engine {

enum class HandHistorySessionViewType { ring, tournament };

// Which sessions to list: the latest `count`, or those started between two dates.
struct HandHistoryFilterType {
  enum class Kind { lastSessions, dateRange };
  Kind kind = Kind::lastSessions;
  int count = 5;
  foundation::Date from, to;

  static HandHistoryFilterType lastSessions(int n) { return {Kind::lastSessions, n, {}, {}}; }
  static HandHistoryFilterType dateRange(foundation::Date from, foundation::Date to) {
    return {Kind::dateRange, 0, from, to};
  }
  friend bool operator==(const HandHistoryFilterType&, const HandHistoryFilterType&) = default;
};

// Why a date range cannot be asked for (it is reversed, or holds no time at all); nothing when
// it can. The text is the user's.
std::optional<std::string> dateRangeProblem(foundation::Date from, foundation::Date to);

class HandHistoryRepository {
 public:
  struct Error {
    std::string localizedDescription;
  };

  struct SessionResponseDTO {
    struct Session {
      int64_t id = 0;
      std::string startTime;  // serverLongStringFormatter's form
      std::string tableName;
      std::optional<int64_t> handCount;
      int64_t startAmount = 0;
      std::optional<int64_t> endAmount;
      int variant = 0;
      int limit = 0;
      int64_t smallBlind = 0;
      int currencyId = 0;
      static std::optional<Session> fromJson(const foundation::Json& j);
      bool operator==(const Session&) const = default;
    };
  };
  struct HandResponseDTO {
    struct HandDTO {
      int64_t id = 0;
      std::string cards;  // "As Kd"
      std::string date;   // serverLongStringFormatter's form
      int64_t result = 0;
      int currencyId = 0;
      int64_t mainPot = 0;
      std::string winner;
      static std::optional<HandDTO> fromJson(const foundation::Json& j);
      bool operator==(const HandDTO&) const = default;
    };
  };
  // The hands of one session, or the latest `count` hands.
  struct HandSessionRequestType {
    enum class Kind { session, latest };
    Kind kind = Kind::session;
    int64_t value = 0;
    static HandSessionRequestType session(int64_t id) { return {Kind::session, id}; }
    static HandSessionRequestType latest(int64_t count) { return {Kind::latest, count}; }
    friend bool operator==(const HandSessionRequestType&, const HandSessionRequestType&) = default;
  };

  using Sessions = std::variant<std::vector<SessionResponseDTO::Session>, Error>;
  using Hands = std::variant<std::vector<HandResponseDTO::HandDTO>, Error>;

  virtual ~HandHistoryRepository() = default;
  virtual void getSessions(HandHistorySessionViewType type, std::optional<foundation::Date> from,
                           std::optional<foundation::Date> to, std::optional<int> offset, std::optional<int> limit,
                           std::function<void(Sessions)> completion);
  virtual void getSessionHands(HandSessionRequestType request, std::function<void(Hands)> completion);

  // Decoding of the room's answers (a malformed entry is logged and left out).
  static Sessions sessionsFrom(const foundation::Json& answer);
  static Hands handsFrom(const foundation::Json& answer);
};

// The engine's services the screens take from one place.
struct AppEnvironment {
  std::shared_ptr<HandHistoryRepository> handHistoryRepository = std::make_shared<HandHistoryRepository>();
  static AppEnvironment& live();
};

// One of the player's recent hands, as the legacy list shows it.
struct HandHistory {
  int64_t id = 0;
  std::vector<Card> cards;
  Variant2 variant{};
  std::string dateToShow;
  // Nothing for a dictionary without a numeric id.
  static std::optional<HandHistory> fromJson(const foundation::Json& json);
};

// Cards as the room writes them ("As Kd", "Th9c"); what does not read as a card is left out.
struct CardParser {
  static std::vector<Card> parseCards(const std::string& from);
};

// The shared date formats of the history: the room's, and the two the lists show.
struct HandHistoryDates {
  static const foundation::DateFormatter& serverLongStringFormatter();  // "2024-03-05 14:07:09", UTC
  static const foundation::DateFormatter& localFormatter1();            // "05 Mar 2024, 14:07", local
  static const foundation::DateFormatter& localFormatter3();            // "05.03.2024 14:07", local
};

}  // namespace engine
