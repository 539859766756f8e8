#pragma once
// The pre-actions of a table window: whether they may be offered now, and the user's choice
// written into the engine's turn (the engine plays it when the user's turn comes). The window's
// table is read at each request; the manager keeps nothing but the provider.

#include <functional>
#include <memory>
#include <optional>

#include "platform/engine/CurrentTableProvider.h"
#include "platform/engine/table/ActiveTableModel.h"
#include "platform/runloop/Cancellable.h"

namespace betting {

// The four choices a panel offers; nothing chosen is an empty optional.
enum class PreBetType { callAny, raiseAny, checkCall, fold };

// What a panel's choice goes to.
class PreBettingViewModelDelegate {
 public:
  virtual ~PreBettingViewModelDelegate() = default;
  virtual void foldTapped() = 0;
  virtual void checkCallTapped() = 0;
  virtual void callAnyTapped() = 0;
  virtual void raiseAnyTapped() = 0;
};

// The engine objects that allow pre-actions at this moment; made afresh for each request.
class PreBettingEnabledData {
 public:
  engine::Currency currency;
  const engine::TableGame* info = nullptr;
  std::shared_ptr<engine::PlayerTurnChange> turn;
  const engine::Player* player = nullptr;
  std::shared_ptr<engine::ActiveTableModel> activeTable;

  std::optional<PreBetType> selectedType() const;
};

class PreBettingManager : public PreBettingViewModelDelegate, public std::enable_shared_from_this<PreBettingManager> {
 public:
  static std::shared_ptr<PreBettingManager> make(std::shared_ptr<engine::CurrentTableProvider> tableIdProvider);

  // Called after each write and after each change of the window's table.
  std::function<void()> onChange;

  // Data while pre-actions may be offered: a table that is no replay, a turn that is not the
  // user's, the user seated with cards and chips and playing.
  std::optional<PreBettingEnabledData> preBettingEnabledData() const;

  void foldTapped() override;
  void checkCallTapped() override;
  void callAnyTapped() override;
  void raiseAnyTapped() override;

  const std::shared_ptr<engine::CurrentTableProvider>& tableIdProvider() const { return tableIdProvider_; }

 private:
  explicit PreBettingManager(std::shared_ptr<engine::CurrentTableProvider> tableIdProvider)
      : tableIdProvider_(std::move(tableIdProvider)) {}
  void choose(PreBetType type);
  void handleTableChange(int64_t);

  std::shared_ptr<engine::CurrentTableProvider> tableIdProvider_;
  runloop::AnyCancellable cancellable_;
};

}  // namespace betting
