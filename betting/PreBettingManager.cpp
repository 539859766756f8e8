#include "betting/PreBettingManager.h"

#include "platform/engine/TableManager.h"

namespace betting {

using engine::PreBetAction;

std::optional<PreBetType> PreBettingEnabledData::selectedType() const {
  if (!turn) return std::nullopt;
  switch (static_cast<PreBetAction>(turn->preBetAction())) {
    case PreBetAction::callAny:
      return PreBetType::callAny;
    case PreBetAction::raiseAny:
      return PreBetType::raiseAny;
    case PreBetAction::fold:
    case PreBetAction::checkFold:
      return PreBetType::fold;
    case PreBetAction::check:
    case PreBetAction::call:
      return PreBetType::checkCall;
    case PreBetAction::none:
      break;
  }
  return std::nullopt;
}

std::shared_ptr<PreBettingManager> PreBettingManager::make(std::shared_ptr<engine::CurrentTableProvider> provider) {
  auto manager = std::shared_ptr<PreBettingManager>(new PreBettingManager(std::move(provider)));
  if (manager->tableIdProvider_) {
    std::weak_ptr<PreBettingManager> weak = manager;
    manager->cancellable_ = manager->tableIdProvider_->onChangeSkippingCurrent().sink([weak](const int64_t& id) {
      if (auto self = weak.lock()) self->handleTableChange(id);
    });
  }
  return manager;
}

void PreBettingManager::handleTableChange(int64_t) {
  if (onChange) onChange();
}

std::optional<PreBettingEnabledData> PreBettingManager::preBettingEnabledData() const {
  if (!tableIdProvider_) return std::nullopt;
  auto table = engine::TableManager::shared().table(tableIdProvider_->currentValue());
  const engine::Player* me = table ? table->preBetOfferPlayer() : nullptr;
  if (!me) return std::nullopt;
  PreBettingEnabledData data;
  data.currency = table->currency;
  data.info = &*table->game;
  data.turn = table->turn();
  data.player = me;
  data.activeTable = table;
  return data;
}

void PreBettingManager::choose(PreBetType type) {
  auto data = preBettingEnabledData();
  if (!data) return;
  if (data->selectedType() == type) {
    if (auto again = preBettingEnabledData()) {
      again->turn->setPreBetAmount(0);
      again->turn->setPreBetAction(static_cast<uint8_t>(PreBetAction::none));
    }
  } else {
    auto roundBet = static_cast<int64_t>(data->player->betAmount);
    int64_t toMatch = data->turn->betToMatch();
    PreBetAction value = PreBetAction::none;
    int64_t amount = toMatch;
    switch (type) {
      case PreBetType::fold:
        value = roundBet < toMatch ? PreBetAction::fold : PreBetAction::checkFold;
        break;
      case PreBetType::checkCall:
        value = roundBet < toMatch ? PreBetAction::call : PreBetAction::check;
        break;
      case PreBetType::callAny:
        value = PreBetAction::callAny;
        break;
      case PreBetType::raiseAny:
        value = PreBetAction::raiseAny;
        if (data->turn->raiseIsAllIn(data->player->chips, data->player->betAmount))
          amount = data->turn->allInRaiseAmount(data->player->chips, data->player->betAmount);
        break;
    }
    data->turn->setPreBetAmount(amount);
    data->turn->setPreBetAction(static_cast<uint8_t>(value));
  }
  if (onChange) onChange();
}

void PreBettingManager::foldTapped() { choose(PreBetType::fold); }
void PreBettingManager::checkCallTapped() { choose(PreBetType::checkCall); }
void PreBettingManager::callAnyTapped() { choose(PreBetType::callAny); }
void PreBettingManager::raiseAnyTapped() { choose(PreBetType::raiseAny); }

}  // namespace betting
