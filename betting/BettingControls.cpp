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

std::shared_ptr<PreBetManager> BettingControlsMaker::makePreBetManager(
    std::shared_ptr<engine::CurrentTableProvider> tableIDProvider) {
  return std::make_shared<PreBetManagerLink>(PreBettingManager::make(std::move(tableIDProvider)));
}

int64_t PreBetManagerLink::tableID() const {
  const auto& provider = manager_->tableIdProvider();
  return provider ? provider->currentValue() : 0;
}

std::optional<PreBetManager::EnabledData> PreBetManagerLink::preBettingEnabledData() const {
  auto data = manager_->preBettingEnabledData();
  if (!data) return std::nullopt;
  return EnabledData{data->turn, data->player};
}

void installBettingControls() {
  if (!TableBettingControls::maker()) TableBettingControls::install(std::make_shared<BettingControlsMaker>());
}

}  // namespace betting
