// The HUD's texts and the draw controls of the table window. Like the visibilities, every text
// here is read from the engine's table model on each refresh; the window keeps none of its own.

#include <string>
#include <vector>

#include "platform/design/Colors.h"
#include "platform/design/Fonts.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Skin.h"
#include "platform/engine/TableManager.h"
#include "platform/foundation/Log.h"
#include "platform/ui/TextLayout.h"
#include "table/PokerTableController.h"
#include "table/seat/PokerPlayerCell.h"

namespace app {

void PokerTableController::installDrawControls() {
  screen_->tripleDrawButtonsView->delegate = sharedSelf<TripleDrawActionDelegate>();
  auto weak = weakSelf<PokerTableController>();
  screen_->actions.drawSelectionChanged = [weak](const std::vector<int>& indexes) {
    if (auto self = weak.lock()) self->drawSelectionChanged(indexes);
  };
  screen_->precheckToggleView->onToggle = [weak](bool on) {
    if (auto self = weak.lock()) self->preCheckToggled(on);
  };
}

void PokerTableController::updateHUDValues() {
  auto table = currentTable();
  if (!table) {
    engine::debugPrintPretty("[EVENT] - Tried updateHUDValues() without active table.");
    return;
  }
  foundation::Signpost signpost("com.zarvo.uiSignPosts", "updateHUDValues");
  refreshTopButtons(*table);
  const std::string sitout = table->playerStatus ? engine::getStringValue(*table->playerStatus) : std::string();
  ui::AttributedString sitoutTitle(sitout, {.font = design::customFont(12), .color = design::Colors::primaryText()});
  // Set again only when it changed: each setting lays the button's title out anew, and the HUD
  // is refreshed on nearly every event.
  if (screen_->backOrSitoutBtn->attributedTitle(ui::ControlState::normal) != sitoutTitle)
    screen_->backOrSitoutBtn->setAttributedTitle(std::move(sitoutTitle));
  if (auto bounty = table->bountyText())
    screen_->dealerBountyLabel->setTitle(" " + engine::clean("LABEL.BOUNTY") + ": " + *bounty);
  gameContainer_->blindAndNameLabel->setText(table->blindAndNameText());
  if (engine::Skin::shared().showsBlindAndNameLabel) {
    const auto [title, blinds] = table->titleAndBlinds();
    ui::AttributedString text;
    text.append(title, {.font = design::customFont(14), .color = design::Colors::accentText()});
    // A table without blinds (yet) shows its title alone, not over an empty line.
    if (!blinds.empty()) {
      text.append("\n");
      text.append(blinds, {.font = design::customFont(12), .color = design::Colors::primaryText()});
    }
    screen_->blindAndNameLabel->setAttributedText(std::move(text));
  }
  // A closed panel's lists make no cells until they show (the table view waits for that).
  if (screen_->chatPanel) screen_->chatPanel->reloadChats();
  screen_->waitingListView->listArray = table->summary.waitingList;
  screen_->waitingListView->reload();
  screen_->hsLabelView->updateText(table->handStrengthText(), table->handStrengthDetail());
  const auto* me = table->myPlayer();
  const auto& user = engine::SessionManager::shared().currentUser();
  updateR2TLabel(me ? me->r2tState : std::nullopt, user ? user->preferences.r2tPreference : std::nullopt);
  std::optional<int64_t> current, previous;
  if (table->game) {
    current = table->game->handNumber;
    previous = table->game->previousHandNumber;
  }
  updateHandLabels(current, previous, table->isReplay);
}

void PokerTableController::refreshSettingsMenu(const engine::ActiveTableModel& table) {
  // The menu is made on first use; until then there is nothing of it to refresh.
  if (!gameSettingMenu_) return;
  gameSettingMenu_->buyChips->setEnabled(table.canAddChips());
  auto& datasource = gameSettingMenu_->datasource;
  datasource.provider = std::dynamic_pointer_cast<GameSettingsTableProvider>(gameSettingMenu_);
  datasource.onReload = [weak = std::weak_ptr<GameSettingsMenu>(gameSettingMenu_)] {
    if (auto menu = weak.lock()) menu->tableView->reloadData();
  };
  // A hidden menu reads its cells again as it shows; the HUD runs on nearly every event.
  if (gameSettingMenu_->isShowing()) datasource.reloadCells();
}

void PokerTableController::updateR2TLabel(std::optional<engine::R2TState> tableState,
                                          std::optional<engine::R2TState> userPreference) {
  const engine::R2TState state = tableState.value_or(userPreference.value_or(engine::R2TState::off));
  screen_->r2tLabel->setText(state == engine::R2TState::alwaysAsk ? "R2T?" : "R2T");
  screen_->r2tLabel->setTextColor(ui::Color::from(engine::selectedLabelColor(state)));
}

void PokerTableController::updateHandLabels(std::optional<int64_t> currentHandID, std::optional<int64_t> previousHandID,
                                            bool hidePrevious) {
  auto& current = *screen_->currentHandView;
  if (!currentHandID || *currentHandID == 0) {
    current.setHidden(true);
    current.setText("");
  } else {
    current.setHidden(false);
    current.setText(engine::clean("TEXT.HANDID") + ": " + std::to_string(*currentHandID));
  }
  auto& previous = *screen_->previousHandView;
  if (previousHandID && *previousHandID != 0 && !hidePrevious) {
    previous.setHidden(false);
    previous.label->setText(engine::clean("LABEL.PREVIOUS") + "\n" + std::to_string(*previousHandID));
  } else {
    previous.setHidden(true);
    previous.label->setText("");
  }
}

void PokerTableController::resetReplayer() {
  auto table = currentTable();
  if (!table) return;
  // The controls' animation cancel is the screen's own (TableScreen): it stops the felt's.
  screen_->replayerView->resetViewState();
  updateHUD();
  if (table->isReplay) {
    screen_->previousHandView->setHidden(true);
  } else if (auto replayer = engine::TableManager::shared().replayer();
             replayer && replayer->isRunning && !replayer->isPaused) {
    replayer->reset();
  }
}

// ---- Draw controls ----

void PokerTableController::updateDrawState() {
  auto table = currentTable();
  if (!table) {
    screen_->precheckToggleView->setHidden(true);
    return;
  }
  const auto& state = table->drawUIState;
  gameContainer_->cardSelectionView->setSelectedIndexes(state.selectedIndexes);
  screen_->tripleDrawButtonsView->selectionDidChange(state.selectedCardCount());
  const auto& user = engine::SessionManager::shared().currentUser();
  if (user && table->game)
    if (auto seat = table->game->seatIndex(user->id))
      if (auto cell = std::dynamic_pointer_cast<PokerPlayerCell>(gameContainer_->userCellWithTag(*seat))) {
        const bool marks = table->showsDrawDetail() && table->isSeated();
        cell->selectedCardIndexes = marks ? state.selectedIndexes : std::vector<int>{};
        cell->cardsView->selectedIndexes = cell->selectedCardIndexes;
        cell->cardsView->updateSelection();
      }
  if (state.precheckToggled) {
    screen_->precheckToggleView->setHidden(false);
    screen_->precheckToggleView->setOn(state.preCheck != engine::DrawUIState::PreCheck::cleared);
  } else {
    screen_->precheckToggleView->setHidden(true);
  }
}

void PokerTableController::preCheckToggled(bool on) {
  auto table = currentTable();
  if (!table) return;
  if (on) {
    table->setPreCheckDraw(table->selectedDrawCards());
  } else {
    table->setPreCheckDraw(std::nullopt);
  }
  auto& manager = preCheckDrawManager();
  if (manager.isToggled() != on) {
    manager.setToggle(on);  // its callback refreshes the draw controls
  } else {
    updateDrawState();
  }
}

void PokerTableController::drawSelectionChanged(const std::vector<int>& indexes) {
  auto table = currentTable();
  if (!table) return;
  table->setSelectedDrawCards(indexes);
  if (table->preDrawAction != engine::PreDrawAction::standPat) table->setPreCheckDraw(table->selectedDrawCards());
  screen_->tripleDrawButtonsView->selectionDidChange(table->drawUIState.selectedCardCount());
  if (auto& changed = preCheckDrawManager().onSelectionChanged) changed();
}

void PokerTableController::standPat() { answerDraw({}); }

void PokerTableController::drawSelectedCards() { answerDraw(gameContainer_->cardSelectionView->selectedCardIndexes()); }

void PokerTableController::answerDraw(std::vector<int> indexes) {
  auto table = currentTable();
  // Only the user's own draw, while the table draws: a late press sends nothing.
  if (!table || table->isReplay || !table->isDrawRound || !table->isSeated()) return;
  if (gameContainer_->openedTripleDraw) {
    gameContainer_->openedTripleDraw = false;
    gameContainer_->updateTripleDrawSelection();
  }
  table->setSelectedDrawCards(std::move(indexes));
  table->draws = true;
  table->finishDraw();
  // Answered: the buttons stay away until the room's next draw round shows them again, also
  // through the refreshes before the room's next word.
  table->isDrawRound = false;
  screen_->tripleDrawButtonsView->setHidden(true);
  updateDrawState();
}

}  // namespace app
