#include "platform/engine/table/BuyChipsHelper.h"

#include <algorithm>

#include "platform/engine/MoneyAmount.h"
#include "platform/engine/table/ActiveTableModel.h"

namespace engine {

ChipsScreenModel ChipsScreenModel::of(const ActiveTableModel& table) {
  ChipsScreenModel m;
  m.minimum = static_cast<int64_t>(std::max(0.0, table.minimumBuyIn));
  m.maximum = static_cast<int64_t>(std::max(0.0, table.maximumBuyIn));
  int64_t hundredBlinds = table.summary.bigBlind > 0 ? table.summary.bigBlind * 100 : m.maximum;
  m.suggested = std::clamp(hundredBlinds, m.minimum, std::max(m.minimum, m.maximum));
  return m;
}

BuyChipsHelper::BuyChipsHelper(int64_t, ChipsScreenModel chipModel, int64_t myMoney, Currency tableCurrency,
                               int64_t available)
    : available_(available), currency_(std::move(tableCurrency)) {
  myMoney = std::max<int64_t>(0, myMoney);
  // A first buy takes the table's minimum; with chips on the table any amount tops them up.
  min_ = myMoney == 0 ? chipModel.minimum : std::min<int64_t>(1, chipModel.maximum - myMoney);
  max_ = std::max<int64_t>(0, chipModel.maximum - myMoney);
  if (min_ < 0) min_ = 0;
}

void BuyChipsHelper::setText(const std::string& text) {
  auto parsed = parseTypedAmount(text, currency_);
  const auto* units = std::get_if<int64_t>(&parsed);
  typed_ = units ? std::optional<int64_t>(*units) : std::nullopt;
  if (!units)
    refusal_ = std::get<AmountError>(parsed);
  else if (*units < std::max<int64_t>(1, min_))
    refusal_ = BuyLimit::belowMinimum;
  else if (*units > max_)
    refusal_ = BuyLimit::aboveMaximum;
  else if (*units > available_)
    refusal_ = BuyLimit::aboveBalance;
  else
    refusal_ = std::monostate{};
}

int64_t BuyChipsHelper::limitAmount(BuyLimit limit) const {
  switch (limit) {
    case BuyLimit::belowMinimum:
      return min_;
    case BuyLimit::aboveMaximum:
      return max_;
    case BuyLimit::aboveBalance:
      return available_;
  }
  return 0;
}

std::string plainAmountText(int64_t units, const Currency& currency) {
  int64_t perUnit = unitsPerTypedUnit(currency);
  std::string text = std::to_string(units / perUnit);
  int64_t rest = units % perUnit;
  if (rest == 0 || currency.decimalPlaces <= 0) return text;
  int digits = std::min(currency.decimalPlaces, 15);
  __int128 scale = 1;
  for (int i = 0; i < digits; ++i) scale *= 10;
  auto fraction = static_cast<int64_t>(static_cast<__int128>(rest) * scale / perUnit);
  std::string f = std::to_string(fraction);
  f.insert(0, static_cast<std::size_t>(digits) - std::min<std::size_t>(f.size(), digits), '0');
  return text + "." + f;
}

}  // namespace engine
