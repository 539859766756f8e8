/*
 * Keeps the bet amount the user is choosing and turns the controls' input into actions sent to the
 * room. The table is looked up afresh from the provider's current ID, while turn_ and amount_
 * cache the user's own turn and the choice made in it; syncTurn() must refresh them before they
 * are used. Sliders, steps, presets and typed amounts mostly meet in change(), which clamps and
 * then reports. Fold, call and bet leave through send(), which marks the turn acted and so closes
 * it to further input. PreCheckDrawManager separately decides whether a draw chosen ahead may be
 * played.
 */
#include "platform/engine/table/BetManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/ChipMoneyDisplayer.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/Notification.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Socket.h"
#include "platform/engine/TableManager.h"
#include "platform/foundation/Preferences.h"

namespace engine {

std::string rawValue(BetAdjustmentType type) {
  return type == BetAdjustmentType::smallBlind ? "smallBlind" : "bigBlind";
}

// A missing or unrecognised preference counts as the big blind.
BetAdjustmentType currentBetAdjustment() {
  auto stored = foundation::Preferences::standard().string("incremental_adjustment");
  return stored && *stored == "smallBlind" ? BetAdjustmentType::smallBlind : BetAdjustmentType::bigBlind;
}

// --- Looking up ---

std::shared_ptr<ActiveTableModel> BetManager::table() const {
  if (!provider_) return nullptr;
  return TableManager::shared().table(provider_->currentValue());
}

std::optional<PlayerTurnChangeModel> BetManager::turnModel() const {
  auto t = table();
  if (!t) return std::nullopt;
  return t->turnModel();
}

// The gate for the betting actions: empty in a replay, on another player's turn, and once the turn
// has been acted on, so a second tap on a button sends nothing.
std::optional<PlayerTurnChangeModel> BetManager::ownTurn() const {
  auto t = table();
  if (!t || t->isReplay || !t->turn() || t->turn()->hasActed()) return std::nullopt;
  auto m = t->turnModel();
  if (!m || !m->isMine()) return std::nullopt;
  return m;
}

// The turn is compared by value: while its figures stay the same the chosen amount survives, and
// any change in them puts it back to the lowest bet, or to 0 when no bet is possible. Const
// because the reads call it too.
void BetManager::syncTurn() const {
  auto m = ownTurn();
  if (m == turn_) return;
  turn_ = m;
  amount_ = m && m->canBetOrRaise() ? m->lowest() : 0;
}

int64_t BetManager::amount() const {
  syncTurn();
  return amount_;
}

int64_t BetManager::minimum() const {
  syncTurn();
  return turn_ && turn_->canBetOrRaise() ? turn_->lowest() : 0;
}

int64_t BetManager::maximum() const {
  syncTurn();
  return turn_ ? turn_->maxRaise : 0;
}

int64_t BetManager::step() const {
  syncTurn();
  if (!turn_) return 1;
  int64_t s = currentBetAdjustment() == BetAdjustmentType::smallBlind ? turn_->smallBlind : turn_->bigBlind;
  // At least 1, because setAmount(double) divides by the step.
  return std::max<int64_t>(1, s);
}

// Works on the cached turn without refreshing it, so callers run syncTurn() first.
int64_t BetManager::clampToRange(int64_t amount) const {
  if (!turn_ || !turn_->canBetOrRaise()) return 0;
  return std::clamp(amount, turn_->lowest(), turn_->maxRaise);
}

// --- Actions ---

void BetManager::confirmFold() {
  if (!provider_) return;
  auto table = TableManager::shared().table(provider_->currentValue());
  if (!table || table->isReplay) return;
  foldConfirmed_ = true;
  Socket::shared().sendTableAction(table->tableID, static_cast<int>(BidType::fold), 0);
}

void BetManager::send(int bidType, int64_t amount) {
  auto t = table();
  if (!t || !t->turn()) return;
  // Marked before sending, so ownTurn() is already empty when the action goes out.
  t->turn()->markActed();
  Socket::shared().sendTableAction(t->tableID, bidType, amount);
}

void BetManager::fold() {
  if (!ownTurn()) return;
  send(static_cast<int>(BidType::fold), 0);
}

void BetManager::call() {
  auto m = ownTurn();
  if (!m) return;
  // A bring-in comes before check or call and carries its amount; those two go out with 0.
  if (m->bringIn > 0) return send(static_cast<int>(BidType::bringIn), m->bringIn);
  send(static_cast<int>(m->callAmount == 0 ? BidType::check : BidType::call), 0);
}

void BetManager::bet() {
  auto m = ownTurn();
  if (!m) return;
  syncTurn();
  // An amount equal to the double bet is sent unclamped, and even when canBetOrRaise() says no;
  // any other amount is held to the turn's range.
  bool doubleBet = m->doubleBet > 0 && amount_ == m->doubleBet;
  if (!doubleBet && !m->canBetOrRaise()) return;
  int64_t to = doubleBet ? amount_ : clampToRange(amount_);
  send(static_cast<int>(m->raises ? BidType::raise : BidType::bet), to);
}

// --- The amount ---

void BetManager::report(bool fromEntry) {
  auto t = table();
  postNotification(NotificationNames::betValueChanged, t ? t->tableID : int64_t{0});
  // A copy: the callback may set another one.
  if (auto callback = onValueChanged) callback(fromEntry);
}

// Reports even when nothing could be changed, so listeners are told after every attempt. fromEntry
// is true only for a typed amount.
void BetManager::change(int64_t amount, bool fromEntry) {
  syncTurn();
  if (turn_ && turn_->canBetOrRaise()) amount_ = clampToRange(amount);
  report(fromEntry);
}

void BetManager::setMinimum() {
  syncTurn();
  change(minimum(), false);
}

void BetManager::setMaximum() {
  syncTurn();
  if (turn_ && turn_->doubleBet > 0) {
    // Set directly, since change() would clamp the double bet to the ordinary range.
    amount_ = turn_->doubleBet;
    report(false);
    return;
  }
  change(maximum(), false);
}

void BetManager::stepUp() {
  syncTurn();
  change(amount_ + step(), false);
}

void BetManager::stepDown() {
  syncTurn();
  change(amount_ - step(), false);
}

// Only the lower end is checked, as change() cuts the upper one: with a range of 200 to 5000, a
// preset of 150 is refused and one of 6000 becomes 5000.
bool BetManager::canPreset(int64_t presetAmount) const {
  syncTurn();
  return turn_ && turn_->minRaise > 0 && turn_->maxRaise > turn_->minRaise && presetAmount >= turn_->minRaise;
}

int64_t BetManager::bigBlinds(int64_t n) const {
  syncTurn();
  // Without an own turn the running turn supplies the figures, so preset amounts can be worked out
  // while another player acts; canPreset() still refuses them then.
  auto m = turn_ ? turn_ : turnModel();
  return m ? n * m->bigBlind : 0;
}

int64_t BetManager::potPart(int64_t num, int64_t den) const {
  syncTurn();
  auto m = turn_ ? turn_ : turnModel();
  if (!m) return 0;
  // Call first, then the part of the pot as it would stand.
  int64_t toCall = std::max<int64_t>(0, m->betToMatch - m->roundBet);
  // The result is the total to bet to, not the amount added. With a pot of 300, 100 to match and
  // nothing bet yet, half pot is 100 + (300 + 100) / 2 = 300 and full pot is 500. Division drops
  // any remainder.
  return m->betToMatch + (m->pot + toCall) * num / den;
}

int64_t BetManager::percentAmount(int64_t percent) const {
  syncTurn();
  auto m = turn_ ? turn_ : turnModel();
  if (!m) return 0;
  int64_t toCall = std::max<int64_t>(0, m->betToMatch - m->roundBet);
  // Percentages come from the player's presets; keep the product far from overflowing.
  percent = std::clamp<int64_t>(percent, -100000, 100000);
  return m->betToMatch + (m->pot + toCall) * percent / 100;
}

void BetManager::preset(int64_t presetAmount) {
  // A preset that is off leaves the amount as it is; one above the maximum goes all in.
  if (canPreset(presetAmount)) return change(presetAmount, false);
  report(false);
}

void BetManager::setTwoBigBlinds() { preset(twoBigBlindsAmount()); }
void BetManager::setThreeBigBlinds() { preset(threeBigBlindsAmount()); }
void BetManager::setHalfPot() { preset(halfPotAmount()); }
void BetManager::setThreeQuartersPot() { preset(threeQuartersPotAmount()); }
void BetManager::setPot() { preset(potAmount()); }

// A double is a position on the slider, while the int64_t overload takes an amount in smallest
// units, so the argument's type decides the meaning.
void BetManager::setAmount(double percent) {
  syncTurn();
  if (!turn_ || !turn_->canBetOrRaise()) return report(false);
  if (!(percent >= 0)) percent = 0;  // NaN too
  percent = std::min(percent, 100.0);
  int64_t lo = turn_->lowest(), hi = turn_->maxRaise;
  // The ends skip the snapping below, so the exact minimum and maximum stay reachable even when
  // they are no multiple of the step.
  if (percent >= 100) return change(hi, false);
  if (percent <= 0) return change(lo, false);
  double raw = static_cast<double>(lo) + static_cast<double>(hi - lo) * percent / 100.0;
  int64_t s = step();
  // Rounds to the nearest multiple of the step: from 200 to 1050 with a step of 100, 50 percent is
  // 625 and becomes 600. change() pulls back a multiple that falls outside the range.
  auto snapped = static_cast<int64_t>(std::llround(raw / static_cast<double>(s))) * s;
  change(snapped, false);
}

void BetManager::setAmount(int64_t amount) {
  syncTurn();
  // Zero or less leaves the standing amount alone instead of clamping it up to the minimum.
  if (amount <= 0) return report(false);
  change(amount, false);
}

void BetManager::takeEnteredAmount(int64_t amount) { change(amount, true); }

// --- Reads ---

double BetManager::sliderPercent() const {
  syncTurn();
  if (!turn_ || !turn_->canBetOrRaise()) return 0;
  int64_t lo = turn_->lowest(), hi = turn_->maxRaise;
  // A range of a single amount shows as full, which also avoids dividing by zero.
  if (hi <= lo) return 100;
  return std::clamp(static_cast<double>(amount_ - lo) * 100.0 / static_cast<double>(hi - lo), 0.0, 100.0);
}

namespace {

std::string money(const ActiveTableModel& t, int64_t amount) {
  return ChipMoneyDisplayer::showMoney(static_cast<double>(amount), t.currency, t.chipDisplayType());
}

}  // namespace

std::string BetManager::callText() const {
  auto t = table();
  auto m = turnModel();
  if (!t || !m || m->callAmount == 0) return clean("BUTTON.CHECK");
  return clean("BUTTON.CALL") + "\n" + money(*t, m->callAmount);
}

std::string BetManager::betAmountText() const {
  auto t = table();
  return t ? money(*t, amount()) : std::string();
}

// Uses the same divisor and number of decimals as BetAmountEntryValidator, so the field shows
// amounts in the form the validator reads: 1250 with a divisor of 100 gives "12.5". Zeros are
// trimmed only after a decimal point, otherwise a whole "300" would shrink to "3".
std::string BetManager::entryText() const {
  auto t = table();
  if (!t) return "";
  int64_t a = amount();
  auto display = t->chipDisplayType();
  double unit = display && display->carriesUnit() ? display->unit : t->currency.effectiveDivider();
  int decimals = display && display->carriesUnit() ? 2 : std::max(0, t->currency.decimalPlaces);
  double value = static_cast<double>(a) / unit;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  std::string text = buf;
  // "12.50" reads "12.5", "300.00" reads "300".
  if (text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  return text;
}

std::string BetManager::doubleBetText() const {
  auto t = table();
  auto m = turnModel();
  return t && m ? money(*t, m->doubleBet) : std::string();
}

std::string BetManager::bringInText() const {
  auto t = table();
  auto m = turnModel();
  return t && m ? clean("BUTTON.BRINGIN") + "\n" + money(*t, m->bringIn) : std::string();
}

std::string BetManager::completeText() const {
  auto t = table();
  auto m = turnModel();
  return t && m ? clean("BUTTON.COMPLETE") + "\n" + money(*t, m->lowest()) : std::string();
}

// --- Draw pre-check ---

void PreCheckDrawManager::setToggle(bool on) {
  // Setting the same value again does not call the callback.
  if (toggled_ == on) return;
  toggled_ = on;
  if (onToggleChanged) onToggleChanged(on);
}

// Needs the toggle on, a running cards-return turn that belongs to the logged-in user, and a
// choice still standing; none and cleared both count as no choice.
bool PreCheckDrawManager::shouldAutoDiscard() const {
  if (!toggled_ || !provider_) return false;
  auto table = TableManager::shared().table(provider_->currentValue());
  if (!table || !table->currentCardsReturnTurn()) return false;
  const auto& user = SessionManager::shared().currentUser();
  return user && table->currentCardsReturnTurn()->playerID() == user->id &&
         table->drawUIState.preCheck != DrawUIState::PreCheck::none &&
         table->drawUIState.preCheck != DrawUIState::PreCheck::cleared;
}

}  // namespace engine
