#pragma once
// The first screen of the quick hand replay: straight to a hand (its id, or the last ten), or
// the sessions to list (cash games or tournaments, the latest few or a date range). It loads
// nothing: every decision leaves as one ViewAction through onAction.
//
// Two refusals are told on the screen, under the part they concern, and send nothing: a hand id
// that is no whole number, and a date range that is reversed or empty.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/declarative/Node.h"
#include "platform/declarative/Observation.h"
#include "platform/engine/HandHistoryRepository.h"
#include "platform/foundation/Date.h"
#include "platform/runloop/Published.h"

namespace handhistory {

struct ShowGames {
  engine::HandHistorySessionViewType type = engine::HandHistorySessionViewType::ring;
  engine::HandHistoryFilterType filter;
  friend bool operator==(const ShowGames&, const ShowGames&) = default;
};

struct ViewAction {
  enum class Kind { showGames, handId, last10Hands, close };
  Kind kind = Kind::close;
  ShowGames games;     // showGames
  int64_t handId = 0;  // handId
  friend bool operator==(const ViewAction&, const ViewAction&) = default;
};

// The strict whole-number reading of a typed hand id: an optional sign, then digits only,
// within 64 bits.
std::optional<int64_t> parseHandId(const std::string& text);

class HandReplayRootView : public declarative::ObservableObject,
                           public std::enable_shared_from_this<HandReplayRootView> {
 public:
  using OnAction = std::function<void(const ViewAction&)>;
  static constexpr int kSessionCounts[] = {5, 10, 20, 50};

  static std::shared_ptr<HandReplayRootView> make(OnAction onAction);
  explicit HandReplayRootView(OnAction onAction);

  runloop::Published<engine::HandHistorySessionViewType> sessionViewType{engine::HandHistorySessionViewType::ring};
  runloop::Published<engine::HandHistoryFilterType> filterType{engine::HandHistoryFilterType::lastSessions(5)};
  runloop::Published<std::string> handId{""};
  runloop::Published<int> sessions{5};
  // The pickers' days: the start's first moment and the end's last (local time).
  runloop::Published<std::optional<foundation::Date>> startDate{std::nullopt};
  runloop::Published<std::optional<foundation::Date>> endDate{std::nullopt};
  // What the screen says under the hand-id field and under the date range.
  runloop::Published<std::optional<std::string>> handIdError{std::nullopt};
  runloop::Published<std::optional<std::string>> rangeError{std::nullopt};

  // Actions of the controls.
  void closeTapped();
  void last10HandsTapped();
  void playTapped();
  void selectSessionType(engine::HandHistorySessionViewType type);
  void selectLastSessions();
  void selectDateRange();
  void chooseSessionCount(int count);
  void showGamesTapped();
  // The pickers: a day before (-1) or after (+1) the one shown.
  void stepStartDay(int days);
  void stepEndDay(int days);

  // "Last 5 sessions", "20 tournaments".
  std::string countText(int count, bool withLast) const;

  declarative::Node body();

  // The current moment the pickers start from (tests fix it).
  static std::function<foundation::Date()> now;

 private:
  foundation::Date startOrToday() const;
  foundation::Date endOrToday() const;
  void send(const ViewAction& action) const;

  OnAction onAction_;
};

}  // namespace handhistory
