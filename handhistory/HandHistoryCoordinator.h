#pragma once
// Runs the quick hand replay as one sheet: the choice screen, then the sessions, then the
// hands, each pushed on the sheet's own navigation stack; once a hand is chosen the sheet closes
// and, when it has gone, onStartHand gets the hand's id.
//
// Nobody outside holds the coordinator: the callbacks of the screens it built do (the root's
// and the session lists' strongly, the hand lists' weakly), so it goes with the sheet.

#include <cstdint>
#include <functional>
#include <memory>

#include "handhistory/HandListViewV2.h"
#include "handhistory/HandReplayRootView.h"
#include "platform/engine/HandHistoryRepository.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

namespace handhistory {

class HandHistoryCoordinator : public std::enable_shared_from_this<HandHistoryCoordinator> {
 public:
  using OnStartHand = std::function<void(int64_t handId)>;
  static std::shared_ptr<HandHistoryCoordinator> make(std::shared_ptr<engine::HandHistoryRepository> repository,
                                                      std::shared_ptr<ui::ViewController> rootViewController,
                                                      OnStartHand onStartHand);
  HandHistoryCoordinator(std::shared_ptr<engine::HandHistoryRepository> repository,
                         std::shared_ptr<ui::ViewController> rootViewController, OnStartHand onStartHand);
  ~HandHistoryCoordinator();

  void start();
  void handle(const ViewAction& action);
  void showSessions(const ShowGames& games);
  void showHands(const HandListType& type);
  void dismissAndStart(int64_t handId);

  std::shared_ptr<ui::NavigationController> navigationController() const { return navigationController_.lock(); }

 private:
  std::shared_ptr<engine::HandHistoryRepository> repository_;
  std::weak_ptr<ui::NavigationController> navigationController_;
  std::shared_ptr<ui::ViewController> rootViewController_;
  OnStartHand onStartHand_;
};

}  // namespace handhistory
