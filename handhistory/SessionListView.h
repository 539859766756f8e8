#pragma once
// The sessions the quick-replay screen chose, loaded once when the screen first appears and
// shown as cards (table, start, game type, hands, result); a tap reports the session's table
// name and id. A failed load shows its error in place of the list.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "handhistory/HandReplayRootView.h"
#include "platform/declarative/Node.h"
#include "platform/declarative/Observation.h"
#include "platform/engine/HandHistoryRepository.h"
#include "platform/runloop/Published.h"

namespace handhistory {

using Session = engine::HandHistoryRepository::SessionResponseDTO::Session;

// The texts of one session's card.
struct SessionListRowView {
  Session session;
  static std::string formattedDate(const std::string& serverText);
  std::string gameTypeText() const;
  // Nothing when the session has no end amount of 1 or more; the text and whether it is a win.
  std::optional<std::pair<std::string, bool>> resultLabel() const;
  declarative::Node body() const;
};

class SessionListView : public declarative::ObservableObject, public std::enable_shared_from_this<SessionListView> {
 public:
  using OnOpenSession = std::function<void(const std::string& name, int64_t id)>;
  static std::shared_ptr<SessionListView> make(ShowGames type,
                                               std::shared_ptr<engine::HandHistoryRepository> repository,
                                               OnOpenSession onOpenSession);
  SessionListView(ShowGames type, std::shared_ptr<engine::HandHistoryRepository> repository,
                  OnOpenSession onOpenSession);

  runloop::Published<std::vector<Session>> sessions{{}};
  runloop::Published<bool> loading{false};
  runloop::Published<std::optional<std::string>> error{std::nullopt};

  // The appearance action: the first one loads.
  void appeared();
  void open(const Session& session) const;
  const ShowGames& type() const { return type_; }

  declarative::Node body();

 private:
  void loadSessions();

  ShowGames type_;
  std::shared_ptr<engine::HandHistoryRepository> repository_;
  OnOpenSession onOpenSession_;
  bool viewDidLoad_ = false;
};

}  // namespace handhistory
