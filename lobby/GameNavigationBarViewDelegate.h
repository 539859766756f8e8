#pragma once
// What the lobby title bar's buttons ask of their owner, in the order the bar declares them.

#include "platform/engine/Variant2.h"

namespace app {

class GameNavigationBarViewDelegate {
 public:
  virtual ~GameNavigationBarViewDelegate() = default;
  virtual void variantSelected(engine::Variant2 variant) = 0;
  virtual void menuTapped() = 0;
  virtual void filterTapped() = 0;
  virtual void currencyTapped() = 0;
  virtual void openActiveCasinoTapped() = 0;
  virtual void featureInfoTapped() = 0;
};

}  // namespace app
