#pragma once
// Buying chips at the tables: one popup per table window, made on first use. The table's
// buy-chips button opens it within the table's limits (or says why not); the room's timed
// request for a buy (the user's status "no chips" with the seconds left) opens it with its
// countdown, as a rebuy when the user had chips at that table before.

#include <map>
#include <memory>
#include <set>

#include "cashier/shop/BuyChipsView.h"
#include "platform/engine/table/PokerGameHandleDelegate.h"

namespace app {

class BuyChipsCoordinator : public engine::PokerGameHandleDelegate,
                            public std::enable_shared_from_this<BuyChipsCoordinator> {
 public:
  // Installs the table button's handler and listens to the game events.
  static std::shared_ptr<BuyChipsCoordinator> install();

  // The table's buy-chips button.
  void buyChipsTapped(const std::shared_ptr<engine::CurrentTableProvider>& table,
                      const std::shared_ptr<ui::View>& root);
  // The popup of a table window; made on first use.
  std::shared_ptr<BuyChipsView> popup(const std::shared_ptr<engine::CurrentTableProvider>& table,
                                      const std::shared_ptr<ui::View>& root);

  // ---- engine::PokerGameHandleDelegate ----
  void buyChipsStatus(const foundation::Json& data) override;

 private:
  struct Entry {
    std::weak_ptr<ui::View> root;  // the table window's root view
    std::shared_ptr<BuyChipsView> popup;
  };
  // By table window (its provider); an entry goes with its window's root view.
  std::map<const engine::CurrentTableProvider*, Entry> popups_;
  std::set<int64_t> boughtAt_;  // tables where the user bought chips this session
};

}  // namespace app
