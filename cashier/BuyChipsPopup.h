#pragma once
// How a table window reaches the buy-chips popup: the table's buy-chips button hands its table
// provider and its root view to the handler the application installs (the cashier's popup
// behind it). Header only, so the table links nothing of the cashier.

#include <functional>
#include <memory>

#include "platform/engine/CurrentTableProvider.h"
#include "platform/ui/View.h"

namespace app {

using BuyChipsButtonHandler = std::function<void(const std::shared_ptr<engine::CurrentTableProvider>& table,
                                                 const std::shared_ptr<ui::View>& root)>;

// Empty until the application installs one: the button then does nothing.
inline BuyChipsButtonHandler& buyChipsButtonHandler() {
  static BuyChipsButtonHandler handler;
  return handler;
}

}  // namespace app
