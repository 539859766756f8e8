#pragma once
// One bet-button preset: a number of big blinds, a fraction of the pot, all-in, a percentage
// chosen by the player, or nothing (the button is off).

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Json.h"

namespace engine {
class BetManager;
}

namespace betting {

class BetValueType {
 public:
  // The named cases, in their order; `percentage` carries a number instead.
  enum class Case {
    percentage,
    disabled,
    twoBB,
    threeBB,
    fourBB,
    fiveBB,
    tenBB,
    allIn,
    oneQuarterPot,
    oneThirdPot,
    halfPot,
    twoThirdsPot,
    threeQuartersPot,
    pot,
  };

  // The values of "type" in the stored form.
  enum class ValueType { named, percentage };

  constexpr BetValueType(Case c = Case::disabled) : case_(c == Case::percentage ? Case::disabled : c) {}
  static constexpr BetValueType percentage(int64_t percent) { return BetValueType(percent); }

  Case kind() const { return case_; }
  bool isPercentage() const { return case_ == Case::percentage; }
  // The percent of a `percentage`; 0 for the named cases.
  int64_t percent() const { return percent_; }

  // What the button shows: "2BB", "1/2 Pot", "33%", "Enter %" for a percentage below 1.
  std::string title() const;

  // Stored form: {"type": "named", "value": <title>} or {"type": "percentage", "value": n}.
  foundation::Json toJson() const;
  // Nothing when a key is missing, a value has the wrong JSON type or "type" is unknown. A
  // percentage outside 10...90 reads as 50; an unknown name reads as `disabled` (logged).
  static std::optional<BetValueType> fromJson(const foundation::Json& j);

  // The amount the preset stands for at the table's running turn, in the bet manager's units:
  // 0 without a turn, -1 for `disabled`; all-in and pot from the turn (pot capped at the
  // maximum, unless the stack cannot cover the pot: then all in), the rest as the bet manager
  // gives them, unclamped.
  int64_t amount(const engine::BetManager& manager) const;

  bool operator==(const BetValueType& o) const {
    return case_ == o.case_ && (case_ != Case::percentage || percent_ == o.percent_);
  }

 private:
  constexpr explicit BetValueType(int64_t percent) : case_(Case::percentage), percent_(percent) {}
  Case case_;
  int64_t percent_ = 0;
};

}  // namespace betting
