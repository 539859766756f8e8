#include "app/HandHistoryFlow.h"

#include "handhistory/HandHistoryCoordinator.h"
#include "platform/engine/HandHistoryRepository.h"
#include "platform/engine/Socket.h"

namespace app {

void openQuickHandReplay(const std::shared_ptr<ui::ViewController>& presenter) {
  if (!presenter) return;
  // The coordinator's screens keep it; nothing here holds on to it.
  handhistory::HandHistoryCoordinator::make(engine::AppEnvironment::live().handHistoryRepository, presenter,
                                            [](int64_t handId) { engine::Socket::shared().getReplayerForHand(handId); })
      ->start();
}

}  // namespace app
