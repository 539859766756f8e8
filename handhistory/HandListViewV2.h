#pragma once
// The hands of one session, or the player's latest hands, loaded once when the screen first
// appears and shown as cards (number, date, cards, result, main pot, winner); a tap reports the
// hand's id. A failed load shows its error in place of the list.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/declarative/Node.h"
#include "platform/declarative/Observation.h"
#include "platform/engine/HandHistoryRepository.h"
#include "platform/runloop/Published.h"

namespace handhistory {

using HandDTO = engine::HandHistoryRepository::HandResponseDTO::HandDTO;

struct HandListType {
  enum class Kind { session, limit };
  Kind kind = Kind::limit;
  std::string name;   // session: the table's name, the title
  int64_t value = 0;  // session: its id; limit: how many
  static HandListType session(std::string name, int64_t id) { return {Kind::session, std::move(name), id}; }
  static HandListType limit(int64_t n) { return {Kind::limit, {}, n}; }
  friend bool operator==(const HandListType&, const HandListType&) = default;
};

struct HandListRowView {
  HandDTO hand;
  std::function<void(int64_t)> onSelectHandId;
  static std::string formattedDate(const std::string& serverText);
  // An amount of the hand's currency as the player reads it.
  std::string amountText(int64_t amount) const;
  declarative::Node body() const;
};

class HandRows;

class HandListViewV2 : public declarative::ObservableObject, public std::enable_shared_from_this<HandListViewV2> {
 public:
  using OnSelectHandId = std::function<void(int64_t)>;
  static std::shared_ptr<HandListViewV2> make(std::shared_ptr<engine::HandHistoryRepository> repository,
                                              HandListType type, OnSelectHandId onSelectHandId);
  HandListViewV2(std::shared_ptr<engine::HandHistoryRepository> repository, HandListType type,
                 OnSelectHandId onSelectHandId);

  static constexpr double kRowHeight = 172;

  runloop::Published<std::vector<HandDTO>> hands{{}};
  runloop::Published<bool> loading{false};
  runloop::Published<std::optional<std::string>> error{std::nullopt};

  void appeared();
  void select(int64_t id) const;
  std::string title() const;
  const HandListType& type() const { return type_; }

  declarative::Node body();

 private:
  void loadHands();

  std::shared_ptr<engine::HandHistoryRepository> repository_;
  HandListType type_;
  OnSelectHandId onSelectHandId_;
  bool didLoad_ = false;
  // The rows' table: only the rows in view are built, so a session of thousands of hands costs
  // the cards on screen.
  std::shared_ptr<HandRows> rows_;
};

}  // namespace handhistory
