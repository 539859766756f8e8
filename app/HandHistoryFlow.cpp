#include "app/HandHistoryFlow.h"

#include <vector>

#include "handhistory/HandHistoryCoordinator.h"
#include "handhistory/HandHistoryView.h"
#include "platform/engine/HandHistoryRepository.h"
#include "platform/engine/NotificationNames.h"
#include "platform/engine/ObservableClass.h"
#include "platform/engine/Socket.h"

namespace app {

namespace {

// The side list and its listener live together, for the host the list was made on.
struct LegacyHistory {
  std::shared_ptr<handhistory::HandHistoryView> view;
  std::weak_ptr<ui::View> host;
  engine::ObservableClass listener;
};

LegacyHistory& legacy() {
  static LegacyHistory* held = new LegacyHistory;  // lives with the process, as the menu does
  return *held;
}

void fill(const engine::Notification& notification) {
  auto& held = legacy();
  const auto* hands = notification.objectAs<std::vector<foundation::Json>>();
  if (!held.view || !hands) return;
  std::vector<engine::HandHistory> histories;
  for (const auto& j : *hands)
    if (auto h = engine::HandHistory::fromJson(j)) histories.push_back(std::move(*h));
  held.view->histories = std::move(histories);
  if (held.view->tableView) held.view->tableView->reloadData();
}

}  // namespace

void openQuickHandReplay(const std::shared_ptr<ui::ViewController>& presenter) {
  if (!presenter) return;
  // The coordinator's screens keep it; nothing here holds on to it.
  handhistory::HandHistoryCoordinator::make(engine::AppEnvironment::live().handHistoryRepository, presenter,
                                            [](int64_t handId) { engine::Socket::shared().getReplayerForHand(handId); })
      ->start();
}

void openLegacyHandHistory(const std::shared_ptr<ui::View>& host) {
  if (!host) return;
  auto& held = legacy();
  if (!held.view || held.host.lock() != host) {
    held.view = ui::View::make<handhistory::HandHistoryView>(host, handhistory::HandHistoryView::kCreatedWidth);
    held.host = host;
    held.listener.removeListener(engine::NotificationNames::handHistoryReceived);
    held.listener.addListener(engine::NotificationNames::handHistoryReceived, fill);
  }
  held.view->viewWidth = handhistory::HandHistoryView::kWidth;
  held.view->show();
  engine::Socket::shared().getHandHistory();
}

std::shared_ptr<handhistory::HandHistoryView> legacyHandHistoryView() { return legacy().view; }

}  // namespace app
