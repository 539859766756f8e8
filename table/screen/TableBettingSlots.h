#pragma once
// The places of the betting bar and of its pre-action row in the table screen. The betting
// subsystem's views (betting/TableBettingControls.h) are installed into them and fill them; the
// table calls the slots, which pass the calls on and do nothing while empty.

#include <memory>

#include "betting/TableBettingControls.h"
#include "platform/viewlayer/BaseView.h"

namespace app {

class BottomBettingBarSlot : public viewlayer::BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "BottomBettingBarSlot"; }

  // The bar's view fills the slot; another bar replaces it.
  void install(std::shared_ptr<betting::BottomBettingBar> bar);
  const std::shared_ptr<betting::BottomBettingBar>& bar() const { return bar_; }

  void refresh();
  bool active() const;
  void setActive(bool active);
  void updateActiveState();

 private:
  std::shared_ptr<betting::BottomBettingBar> bar_;
};

class PreBettingSlot : public viewlayer::BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "PreBettingSlot"; }

  void install(std::shared_ptr<betting::PreBetting> row);
  const std::shared_ptr<betting::PreBetting>& row() const { return row_; }

  void update(const engine::PlayerTurnChange& turn, const engine::Player& player);

 private:
  std::shared_ptr<betting::PreBetting> row_;
};

}  // namespace app
