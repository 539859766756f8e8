#include "platform/engine/CurrencyManager.h"

namespace engine {

CurrencyManager& CurrencyManager::manager() {
  static CurrencyManager m;
  return m;
}

std::string CurrencyManager::format(int64_t amount, const Currency& currency) const {
  return format(amount, currency, CurrencyDisplayer::configuration(currency));
}

std::string CurrencyManager::format(int64_t amount, const Currency& currency,
                                    const CurrencyDisplayer::Configuration& configuration) const {
  return CurrencyDisplayer::display(currency.display(static_cast<double>(amount)), configuration);
}

}  // namespace engine
