#include "betting/BettingControls.h"

namespace betting {

std::shared_ptr<BottomBettingBar> BettingControlsMaker::makeBettingBar(
    std::shared_ptr<engine::CurrentTableProvider> tableIDProvider, std::shared_ptr<engine::BetManager> manager) {
  return std::make_shared<BettingBar>(
      ui::View::make<BottomBettingBarView>(std::move(tableIDProvider), std::move(manager)));
}

std::shared_ptr<PreBetting> BettingControlsMaker::makePreBetting(
    std::shared_ptr<engine::CurrentTableProvider> tableIDProvider) {
  return std::make_shared<PreBettingRow>(ui::View::make<PreBettingView>(std::move(tableIDProvider)));
}

void installBettingControls() {
  if (!TableBettingControls::maker()) TableBettingControls::install(std::make_shared<BettingControlsMaker>());
}

}  // namespace betting
