#pragma once
// The limits of one buy of chips at a cash table, in whole smallest units of the table's
// currency, and whether a typed amount may be bought. The room takes a first buy between the
// table's minimum and maximum, and a later one as long as the stack stays within the maximum;
// the helper also weighs the buy against the balance, so the popup never offers what the room
// would refuse.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "platform/engine/MoneyAmount.h"
#include "platform/engine/table/TableTypes.h"

namespace engine {

class ActiveTableModel;

// The table's three amounts of a buy: the least a first buy takes, the most a stack may hold,
// and the buy the popup suggests.
struct ChipsScreenModel {
  int64_t minimum = 0;
  int64_t maximum = 0;
  int64_t suggested = 0;

  // From the table's limits: the suggestion is a hundred big blinds, kept within them.
  static ChipsScreenModel of(const ActiveTableModel& table);
};

// The limit a readable amount passes when it cannot be bought.
enum class BuyLimit { belowMinimum, aboveMaximum, aboveBalance };

// Why the typed text cannot be bought: nothing (it can), why it is no amount, or the limit it
// passes.
using BuyRefusal = std::variant<std::monostate, AmountError, BuyLimit>;

class BuyChipsHelper {
 public:
  // blindAmount: the big blind; myMoney: the chips at the table; available: the balance, all
  // in units of tableCurrency.
  BuyChipsHelper(int64_t blindAmount, ChipsScreenModel chipModel, int64_t myMoney, Currency tableCurrency,
                 int64_t available);

  int64_t min() const { return min_; }
  int64_t max() const { return max_; }
  // Tag 0 the minimum, 1 the maximum.
  int64_t amountForTag(int tag) const { return tag == 1 ? max_ : min_; }
  // The typed text; the verdict follows it.
  void setText(const std::string& text);
  bool canBuy() const { return std::holds_alternative<std::monostate>(refusal_); }
  // Why the text last taken cannot be bought; before any text, an empty one.
  const BuyRefusal& refusal() const { return refusal_; }
  // The amount a limit stands at: the minimum, the maximum or the balance the buy is weighed
  // against.
  int64_t limitAmount(BuyLimit limit) const;
  // The units of the text last taken, when it is an amount at all.
  const std::optional<int64_t>& typedUnits() const { return typed_; }
  // The stack is as high as the table lets it grow: nothing more can be added.
  bool barMax() const { return max_ <= 0 || min_ > max_; }
  const Currency& currency() const { return currency_; }

 private:
  int64_t min_ = 0, max_ = 0, available_ = 0;
  Currency currency_;
  std::optional<int64_t> typed_;
  BuyRefusal refusal_ = AmountError::empty;
};

// Units as a plain decimal text of the currency ("1234.50"), which parseTypedAmount reads back.
std::string plainAmountText(int64_t units, const Currency& currency);

}  // namespace engine
