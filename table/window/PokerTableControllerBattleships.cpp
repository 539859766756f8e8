// The table's battleships board: a popover over the table that the toggle opens and closes, its
// board following the tournament board the table holds, its shot sent for this table.

#include "platform/design/Colors.h"
#include "platform/design/Fonts.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/Socket.h"
#include "platform/engine/TableManager.h"
#include "platform/foundation/Log.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/viewlayer/LayoutHelpers.h"
#include "table/PokerTableController.h"

namespace app {

void PokerTableController::setupBattleshipPopover() {
  if (battleShipPopover_) return;
  auto model = std::make_shared<minigame::BattleshipViewModel>(minigame::BoardState{});
  auto popover = BattleshipPopover::make(
      model, [](std::shared_ptr<minigame::BattleshipViewModel> m) { return minigame::BattleshipView(std::move(m)); });
  auto weak = weakSelf<PokerTableController>();
  model->onShot = [weak](int location) {
    auto self = weak.lock();
    if (!self) return;
    // A table the engine no longer holds takes no shot.
    auto table = self->currentTable();
    if (!table) return;
    engine::Socket::shared().hitBattleship(table->summary.tournamentID.value_or(0), table->tableID, location);
  };
  model->onClose = [weak] {
    if (auto self = weak.lock(); self && self->battleShipPopover_) self->battleShipPopover_->togglePopup();
  };
  battleShipPopover_ = std::move(popover);
}

void PokerTableController::toggleTapped() {
  if (!battleShipPopover_) return;
  // Over the whole table while it shows.
  if (battleShipPopover_->view()->superview() != view().get()) {
    view()->addSubview(battleShipPopover_->view());
    viewlayer::fillBackground(*battleShipPopover_->view(), 0.0);
  }
  battleShipPopover_->togglePopup();
}

const std::shared_ptr<viewlayer::ZarvoButton>& PokerTableController::toggleBattleshipButton() {
  if (!toggleBattleshipButton_) {
    toggleBattleshipButton_ = ui::View::make<viewlayer::ZarvoButton>();
    auto& button = *toggleBattleshipButton_;
    button.setAccessibilityIdentifier("table.battleshipToggle");
    button.setTitle(engine::clean("BUTTON.BATTLESHIPS"), design::Colors::primaryText());
    button.setTitleFont(design::customBoldFont(14));
    button.setContentEdgeInsets({4, 8, 4, 8});
    button.setHidden(true);
    button.addAction(ui::ControlEvent::touchUpInside, [weak = weakSelf<PokerTableController>()](ui::Control&) {
      if (auto self = weak.lock()) self->toggleTapped();
    });
  }
  return toggleBattleshipButton_;
}

// On the container above the bottom-left stack, again after every rebuild of the screen (which
// takes everything off the container); under the rabbit-hunting button, which stays in front.
void PokerTableController::placeBattleshipToggle() {
  const auto& button = toggleBattleshipButton();
  const auto& stack = screen_->bottomLeftStackView;
  containerView()->insertSubviewBelow(button, screen_->askRabbitHuntingButton.get());
  button->remakeConstraints([&](layout::ConstraintMaker& make) {
    make.left.equalTo(stack->leftAnchor());
    make.bottom.equalTo(stack->topAnchor());
    make.height.equalTo(kBattleshipToggleHeight);
  });
}

void PokerTableController::refreshBattleshipBoard() {
  auto table = currentTable();
  if (!table || !battleShipPopover_ || !table->tournamentInfo || !table->tournamentInfo->battleship) return;
  auto game = minigame::BattleshipGame::fromJson(table->tournamentInfo->battleship->board);
  if (!game) {
    foundation::logWarning("battleships", "the board of table {} cannot be read", table->tableID);
    return;
  }
  battleShipPopover_->viewModel()->apply(*game);
}

void PokerTableController::battleshipBoardChanged(int64_t tournamentID) {
  auto table = currentTable();
  if (!table || !table->isTournament || table->summary.tournamentID != tournamentID) return;
  refreshBattleshipBoard();
}

}  // namespace app
