#pragma once
// The betting subsystem's side of the table window's betting controls: the bottom betting bar,
// the pre-action toggles and their manager behind the table's interface (betting/TableBettingControls.h).
// The composition root installs the maker once at start-up (installBettingControls()).

#include <memory>

#include "betting/BottomBettingBarView.h"
#include "betting/PreBettingManager.h"
#include "betting/PreBettingView.h"
#include "betting/TableBettingControls.h"

namespace betting {

class BettingBar : public BottomBettingBar {
 public:
  explicit BettingBar(std::shared_ptr<BottomBettingBarView> view) : view_(std::move(view)) {}
  std::shared_ptr<ui::View> view() override { return view_; }
  void refresh() override { view_->refresh(); }
  bool active() const override { return view_->active; }
  void setActive(bool active) override { view_->active = active; }
  void updateActiveState() override { view_->updateActiveState(); }
  const std::shared_ptr<BottomBettingBarView>& barView() const { return view_; }

 private:
  std::shared_ptr<BottomBettingBarView> view_;
};

class PreBettingRow : public PreBetting {
 public:
  explicit PreBettingRow(std::shared_ptr<PreBettingView> view) : view_(std::move(view)) {}
  std::shared_ptr<ui::View> view() override { return view_; }
  void update(const engine::PlayerTurnChange& turn, const engine::Player& player) override {
    view_->update(turn, player);
  }
  const std::shared_ptr<PreBettingView>& rowView() const { return view_; }

 private:
  std::shared_ptr<PreBettingView> view_;
};

class PreBetManagerLink : public PreBetManager {
 public:
  explicit PreBetManagerLink(std::shared_ptr<PreBettingManager> manager) : manager_(std::move(manager)) {}
  int64_t tableID() const override;
  void setOnChange(std::function<void()> onChange) override { manager_->onChange = std::move(onChange); }
  std::optional<EnabledData> preBettingEnabledData() const override;
  const std::shared_ptr<PreBettingManager>& manager() const { return manager_; }

 private:
  std::shared_ptr<PreBettingManager> manager_;
};

class BettingControlsMaker : public TableBettingControls {
 public:
  std::shared_ptr<BottomBettingBar> makeBettingBar(std::shared_ptr<engine::CurrentTableProvider> tableIDProvider,
                                                   std::shared_ptr<engine::BetManager> manager) override;
  std::shared_ptr<PreBetting> makePreBetting(std::shared_ptr<engine::CurrentTableProvider> tableIDProvider) override;
  std::shared_ptr<PreBetManager> makePreBetManager(
      std::shared_ptr<engine::CurrentTableProvider> tableIDProvider) override;
};

// Every table window made from now on gets the bar and the toggles.
void installBettingControls();

}  // namespace betting
