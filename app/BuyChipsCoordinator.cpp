#include "app/BuyChipsCoordinator.h"

#include "cashier/BuyChipsPopup.h"
#include "table/RootGameViewController.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/UIMessageDisplayer.h"
#include "platform/engine/table/ActiveTableModel.h"
#include "platform/foundation/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WindowScene.h"
#include "platform/viewlayer/SceneOperations.h"

namespace app {

namespace {

void errorPopup(const std::string& key) {
  engine::UIMessageDisplayer::shared().showPopupWithTitle(engine::clean("TEXT.ERROR"), engine::clean(key),
                                                          engine::MessageAction{"OK", false, {}}, false);
}

// The table controller showing the table, in the table's own window.
std::shared_ptr<PokerTableController> tableControllerFor(int64_t tableId) {
  auto scene = std::dynamic_pointer_cast<ui::WindowScene>(viewlayer::sceneWith(viewlayer::TableId{tableId}));
  auto window = scene ? scene->window() : nullptr;
  if (!window) return nullptr;
  std::vector<std::shared_ptr<ui::ViewController>> candidates{window->rootViewController()};
  if (auto nav = std::dynamic_pointer_cast<ui::NavigationController>(window->rootViewController()))
    candidates = nav->viewControllers();
  for (const auto& vc : candidates)
    if (auto root = std::dynamic_pointer_cast<RootGameViewController>(vc))
      if (auto controller = root->activeGameViewController().tableController();
          controller && controller->tableIDProvider()->currentValue() == tableId)
        return controller;
  return nullptr;
}

}  // namespace

std::shared_ptr<BuyChipsCoordinator> BuyChipsCoordinator::install() {
  auto coordinator = std::make_shared<BuyChipsCoordinator>();
  std::weak_ptr<BuyChipsCoordinator> weak = coordinator;
  buyChipsButtonHandler() = [weak](const auto& table, const auto& root) {
    if (auto self = weak.lock()) self->buyChipsTapped(table, root);
  };
  engine::ServerMessageHandler::shared().addDelegate(coordinator);
  return coordinator;
}

std::shared_ptr<BuyChipsView> BuyChipsCoordinator::popup(const std::shared_ptr<engine::CurrentTableProvider>& table,
                                                         const std::shared_ptr<ui::View>& root) {
  // A popup holds its table's provider, so the provider outlives its window: an entry goes
  // with the window's root view instead.
  std::erase_if(popups_, [](const auto& kv) { return kv.second.root.expired(); });
  auto& entry = popups_[table.get()];
  if (!entry.popup) entry = Entry{root, ui::View::make<BuyChipsView>(table, root, BuyChipsView::kWidth)};
  return entry.popup;
}

void BuyChipsCoordinator::buyChipsTapped(const std::shared_ptr<engine::CurrentTableProvider>& table,
                                         const std::shared_ptr<ui::View>& root) {
  auto model = engine::TableManager::shared().table(table->currentValue());
  if (!model) return;
  auto chips = engine::ChipsScreenModel::of(*model);
  if (model->myChips() >= static_cast<double>(chips.maximum)) {
    errorPopup("TEXT.MAXCHIPS");
    return;
  }
  if (engine::SessionManager::shared().balanceUnits(model->currency.code) < chips.minimum) {
    errorPopup("TEXT.NOTENOUGHFUNDSTABLE");
    return;
  }
  auto p = popup(table, root);
  p->isRebuySituation = false;
  p->show();
}

void BuyChipsCoordinator::buyChipsStatus(const foundation::Json& data) {
  auto tableId = foundation::jsonOptionalInt(data, "tableId");
  const foundation::Json player = foundation::jsonObject(data, "PlayerData");
  if (!tableId || !engine::SessionManager::shared().isMyid(foundation::jsonInt(player, "Id", 0))) return;
  auto status = engine::playerStatusFromCode(static_cast<int>(foundation::jsonInt(player, "Status", 0)));
  auto model = engine::TableManager::shared().table(*tableId);
  if (!model || model->isTournament) return;
  if (status != engine::PlayerStatus::noChips) {
    if (foundation::jsonInt(data, "Value", 0) > 0) boughtAt_.insert(*tableId);
    return;
  }
  auto controller = tableControllerFor(*tableId);
  if (!controller) {
    foundation::logInfo("cashier", "no window for table {}: the buy-in prompt waits for the table", *tableId);
    return;
  }
  auto p = popup(controller->tableIDProvider(), controller->view());
  // Lost the stack here before: a rebuy, and cancelling it keeps the seat.
  p->isRebuySituation = boughtAt_.count(*tableId) > 0;
  p->show();
  p->startTimer(static_cast<int>(foundation::jsonInt(data, "Value2", 0)));
}

}  // namespace app
