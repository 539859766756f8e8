#pragma once
// The leave confirmation: leave the table, or stop short of it (leave the seat and keep
// watching, sit out from the next hand or the next big blind). At a call-time table the seat is
// given up only once call time has run; the panel shows where it stands, once a second.

#include <functional>
#include <memory>
#include <optional>

#include "platform/engine/Timers.h"
#include "platform/engine/table/ActiveTableModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/StackView.h"
#include "platform/viewlayer/BaseView.h"
#include "platform/viewlayer/BetButton.h"
#include "platform/viewlayer/LabelText.h"

namespace app {

class LeaveTableView : public viewlayer::BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "LeaveTableView"; }

  std::shared_ptr<viewlayer::LabelText> title;
  std::shared_ptr<viewlayer::BetButton> leaveSeatButton, leaveTableButton, sitoutNextHandButton, sitoutNextBBButton,
      cancelButton;
  std::shared_ptr<viewlayer::LabelText> timeoStringLabel;
  std::shared_ptr<ui::StackView> stackView;
  engine::Timers timers;
  std::optional<int64_t> tableId;
  std::function<void()> onCancel, onLeaveSeat, onLeaveTable, onSitoutNextHand, onSitOutNextBB;
  bool isShown = false;

  void setupView() override;
  // Fills the panel from the table; nothing changes when the engine does not hold it.
  void configure(int64_t tableId);
  void localize();
  void updateCallTime(const engine::ActiveTableModel& table);
  // The 1-second refresh: only while shown and the table is there.
  void refresh();

  void leaveSeat();
  void sitoutNextHand();
  void sitoutNextBB();
};

// Shows the panel over the table's root view on a backdrop; a tap on the backdrop closes it.
class LeaveTablePresenter {
 public:
  explicit LeaveTablePresenter(std::shared_ptr<ui::View> superView);
  ~LeaveTablePresenter();

  void show(int64_t tableID, std::function<void()> completion);
  void hide();
  void tappedBackground();

  const std::shared_ptr<LeaveTableView>& mainView() const { return mainView_; }
  const std::shared_ptr<ui::ImageView>& backgroundView() const { return backgroundView_; }

  static constexpr double kAnimationSeconds = 0.4;
  static constexpr double kHiddenScale = 0.6;
  static constexpr double kPanelWidth = 300;

 private:
  std::weak_ptr<ui::View> superView_;
  std::shared_ptr<LeaveTableView> mainView_;
  std::shared_ptr<ui::ImageView> backgroundView_;
  std::function<void()> capturedCompletion_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace app
