#pragma once
// The betting controls' link to the engine for one game window: every action and every change
// of the amount to bet goes through it, and every amount and amount text the controls show
// comes from it. It reads the window's table through the provider at the moment it acts and
// keeps only the amount chosen for the running turn (a new turn starts at its minimum).
//
// Contract: after every call that sets the amount (an action does not) it posts
// betValueChanged (with the table id) and then calls onValueChanged, at once, also when the
// amount stayed the same: a control that marked a typed amount invalid turns valid again only
// through that call. fromEntry is true for takeEnteredAmount.
//
// Amounts are "to" amounts in the table's smallest units: the user's whole street bet after the
// bet or raise. The step of stepUp/stepDown is the big or the small blind, as the
// "incremental_adjustment" preference says (BetAdjustmentType).
//
// A press after the turn passed to somebody else, a second press on a turn already acted on, a
// press while the table is gone or shows a replay: nothing is sent.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/CurrentTableProvider.h"
#include "platform/engine/table/PlayerTurnChangeModel.h"

namespace engine {

class ActiveTableModel;

// The step of the amount's plus and minus.
enum class BetAdjustmentType { bigBlind, smallBlind };
std::string rawValue(BetAdjustmentType type);  // "bigBlind", "smallBlind"
// The stored preference "incremental_adjustment"; the big blind when nothing readable is stored.
BetAdjustmentType currentBetAdjustment();

class BetManager {
 public:
  explicit BetManager(std::shared_ptr<CurrentTableProvider> tableIDProvider) : provider_(std::move(tableIDProvider)) {}

  // Forgets the pre-chosen action (a new hand, another table).
  void reset() { foldConfirmed_ = false; }
  // The user confirmed folding: sends the fold for the current table.
  void confirmFold();
  bool foldConfirmed() const { return foldConfirmed_; }

  // --- Actions (the user's own turn only) ---
  void fold();
  // Checks when there is nothing to call. Stud, at the bring-in's own choice
  // (turnModel()->bringIn): brings in, and bet() completes.
  void call();
  // Bets or raises to the current amount.
  void bet();

  // --- The amount ---
  void setMinimum();
  // The largest amount; in fixed limit with a stud double bet offered, the double bet.
  void setMaximum();
  void stepUp();
  void stepDown();
  void setTwoBigBlinds();
  void setThreeBigBlinds();
  void setHalfPot();
  void setThreeQuartersPot();
  void setPot();
  // A slider position, 0 to 100 (outside, or not a number, counts as the nearer end).
  void setAmount(double percent);
  // An amount, kept within the turn's range; 0 or less changes nothing (still reported).
  void setAmount(int64_t amount);
  // An amount the entry validator accepted or clamped.
  void takeEnteredAmount(int64_t amount);

  std::function<void(bool fromEntry)> onValueChanged;

  // --- Reads ---
  std::optional<PlayerTurnChangeModel> turnModel() const;
  // The amount chosen for the running turn; 0 without a turn of the user's to bet on.
  int64_t amount() const;
  int64_t minimum() const;
  int64_t maximum() const;
  int64_t step() const;
  double sliderPercent() const;
  std::string callText() const;       // "Check", or "Call" and the amount on a second line
  std::string betAmountText() const;  // the amount as money (or units)
  std::string entryText() const;      // the amount as the entry field shows it: "12.5", "300"
  std::string doubleBetText() const;
  // The bring-in's two choices: "Bring In" and "Complete", each with its amount on a second line.
  std::string bringInText() const;
  std::string completeText() const;

  // Presets: allowed while a full bet or raise is open and the preset reaches the minimum (one
  // above the maximum is allowed: it goes all in).
  bool canTwoBigBlinds() const { return canPreset(twoBigBlindsAmount()); }
  bool canThreeBigBlinds() const { return canPreset(threeBigBlindsAmount()); }
  bool canHalfPot() const { return canPreset(halfPotAmount()); }
  bool canThreeQuartersPot() const { return canPreset(threeQuartersPotAmount()); }
  bool canPot() const { return canPreset(potAmount()); }

  // Preset amounts as they stand, not kept within the range (0 without a turn).
  int64_t percentAmount(int64_t percent) const;
  int64_t twoBigBlindsAmount() const { return bigBlinds(2); }
  int64_t threeBigBlindsAmount() const { return bigBlinds(3); }
  int64_t fourBigBlindsAmount() const { return bigBlinds(4); }
  int64_t fiveBigBlindsAmount() const { return bigBlinds(5); }
  int64_t tenBigBlindsAmount() const { return bigBlinds(10); }
  int64_t quarterPotAmount() const { return potPart(1, 4); }
  int64_t thirdPotAmount() const { return potPart(1, 3); }
  int64_t halfPotAmount() const { return potPart(1, 2); }
  int64_t twoThirdsPotAmount() const { return potPart(2, 3); }
  int64_t threeQuartersPotAmount() const { return potPart(3, 4); }
  int64_t potAmount() const { return potPart(1, 1); }

 private:
  std::shared_ptr<ActiveTableModel> table() const;
  // The user's own turn at the table, not acted on yet; the amount follows it.
  std::optional<PlayerTurnChangeModel> ownTurn() const;
  void syncTurn() const;
  void change(int64_t amount, bool fromEntry);
  void report(bool fromEntry);
  void send(int bidType, int64_t amount);
  int64_t clampToRange(int64_t amount) const;
  bool canPreset(int64_t presetAmount) const;
  void preset(int64_t presetAmount);
  int64_t bigBlinds(int64_t n) const;
  int64_t potPart(int64_t num, int64_t den) const;

  std::shared_ptr<CurrentTableProvider> provider_;
  bool foldConfirmed_ = false;
  mutable std::optional<PlayerTurnChangeModel> turn_;  // the turn the amount belongs to
  mutable int64_t amount_ = 0;
};

// The draw chooser's pre-check (the cards to discard chosen before the turn) for one window.
class PreCheckDrawManager {
 public:
  explicit PreCheckDrawManager(std::shared_ptr<CurrentTableProvider> tableIdProvider)
      : provider_(std::move(tableIdProvider)) {}

  // Told when the pre-check selection changes (first) and when the toggle flips (second).
  std::function<void()> onSelectionChanged;
  std::function<void(bool)> onToggleChanged;

  void setToggle(bool on);
  bool isToggled() const { return toggled_; }
  // The pre-check is on and a draw turn of the user runs: the chosen cards go without asking.
  bool shouldAutoDiscard() const;

 private:
  std::shared_ptr<CurrentTableProvider> provider_;
  bool toggled_ = false;
};

}  // namespace engine
