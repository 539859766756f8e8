// The top buttons of the table's wide arrangement and the tournament info they open.

#include "platform/engine/LobbyManager.h"
#include "platform/engine/Loggers.h"
#include "platform/engine/Socket.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/Window.h"
#include "platform/viewlayer/OrientationCenter.h"
#include "table/PokerTableController.h"
#include "table/TournamentOpener.h"

namespace app {

namespace {

constexpr double kTopButtonsGap = 4;

}  // namespace

void PokerTableController::placeTopButtons() {
  if (!topButtonsView_) {
    topButtonsView_ = ui::View::make<TableTopButtonsView>();
    topButtonsView_->onTap = [weak = weakSelf<PokerTableController>()](std::size_t index) {
      if (auto self = weak.lock()) self->landscapeVM_.tap(index);
    };
  }
  // Beside the top-right stack, under the rabbit-hunting button, which stays in front.
  const auto& stack = screen_->topRightStackView;
  containerView()->insertSubviewBelow(topButtonsView_, screen_->askRabbitHuntingButton.get());
  topButtonsView_->remakeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalTo(stack->topAnchor());
    make.right.equalTo(stack->leftAnchor()).offset(-kTopButtonsGap);
  });
  showTopButtons();
}

// The window's shape is read at each showing: the first rebuild comes before the window has
// its size, and every flip between the two shapes rebuilds the screen and refreshes the HUD.
void PokerTableController::showTopButtons() {
  topButtonsView_->show(landscapeVM_);
  const auto* window = view()->window();
  if (!window || !viewlayer::OrientationCenter::isLandscape(window->bounds().size)) topButtonsView_->setHidden(true);
}

void PokerTableController::refreshTopButtons(const engine::ActiveTableModel& table) {
  std::vector<TableTopButton> buttons;
  if (table.isTournament)
    buttons.push_back(TableTopButton::named("info", [weak = weakSelf<PokerTableController>()] {
      if (auto self = weak.lock()) self->showTournamentInfo();
    }));
  landscapeVM_.setTopButtons(std::move(buttons));
  if (topButtonsView_) showTopButtons();
}

void PokerTableController::showTournamentInfo() {
  auto table = currentTable();
  if (!table || !table->summary.tournamentID) return;
  const int64_t id = *table->summary.tournamentID;
  // The lobby's row when it lists the tournament; else the room's summary, which the lobby
  // opens the same window with when it arrives.
  if (const auto* row = engine::LobbyManager::shared().table(id); row && row->isTournament()) {
    TournamentOpener::shared().open(*row);
    return;
  }
  engine::Loggers::log("tournament " + std::to_string(id) + " is not listed: asking the room for it");
  engine::Socket::shared().getTournamentSummaryForID(id);
}

}  // namespace app
