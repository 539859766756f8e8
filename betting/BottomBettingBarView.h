#pragma once
// The betting bar at the bottom of a table window: fold, check or call, bet or raise, and the
// amount by slider, typed entry, plus and minus, MIN and three presets. It keeps no amounts:
// every action and every change goes to the table's bet manager and every text comes back from
// it. It fades in on the user's own turn and out otherwise; it looks its table up at the moment
// it acts and does nothing once the table is gone.
//
// A typed amount the validator refuses turns the field red, disables BET and shows why on the
// line above the field until the bet manager next reports a change.

#include <memory>

#include "platform/engine/CurrentTableProvider.h"
#include "platform/engine/ObservableClass.h"
#include "platform/engine/table/BetManager.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "platform/viewlayer/AlertManager.h"
#include "platform/viewlayer/BaseView.h"
#include "platform/viewlayer/BetButton.h"
#include "platform/viewlayer/LabelText.h"
#include "betting/LargerThanItSeemsButton.h"

namespace engine {
class ActiveTableModel;
}

namespace betting {

class BottomBettingBarView : public viewlayer::BaseView, public engine::ObservableClass {
 public:
  BottomBettingBarView(Passkey key, std::shared_ptr<engine::CurrentTableProvider> tableIDProvider,
                       std::shared_ptr<engine::BetManager> manager);
  ~BottomBettingBarView() override;
  std::string typeName() const override { return "BottomBettingBarView"; }

  static constexpr double kFadeSeconds = 0.2;
  // The sizes the table gives it are BottomBettingBar's (betting/TableBettingControls.h).

  void setupView() override;
  void layoutSubviews() override;

  // Reads the table again: the bar for the user's turn, or inactive.
  void refresh();
  bool active = false;
  void updateActiveState();

  // Control actions.
  void foldTapped();
  void callTapped();
  void betTapped();
  void minTapped();
  void betButtonATapped();
  void betButtonBTapped();
  void maxTapped();
  void potTapped();
  void plusButtonTapped();
  void minusButtonTapped();
  void sliderValueChanged();
  void textChanged();
  void handleBetValueChangeNotification();

  bool editingSlider = false;
  bool initialSet = false;
  bool validTextAmount = false;
  bool hasListener() const { return hasListener_; }

  std::shared_ptr<viewlayer::BetButton> foldButton, callButton, betButton;
  std::shared_ptr<viewlayer::BetButton> minButton, betButtonA, betButtonB, betButtonC;
  std::shared_ptr<LargerThanItSeemsButton> sliderPlusButton, sliderMinusButton;
  std::shared_ptr<ui::TextField> betInputView;
  std::shared_ptr<ui::Slider> slider;
  std::shared_ptr<viewlayer::LabelText> entryMessage;  // why a typed amount was refused

  const std::shared_ptr<engine::BetManager>& manager() const { return manager_; }
  // Folding while checking is free asks first when the "warn when folding" switch is on; the
  // alert's fold sends it (nothing when the turn has passed by then).
  std::shared_ptr<viewlayer::QelAlertView> foldWarning() const {
    auto alert = foldWarning_.lock();
    return alert && alert->isShown() ? alert : nullptr;
  }

 private:
  std::shared_ptr<engine::ActiveTableModel> table() const;
  void configureForTurn();
  void deactivate();
  void onValueChanged(bool fromEntry);
  void setBetTitle(const engine::PlayerTurnChangeModel& turn);
  void setSizingAlpha(double alpha);
  void markInvalid(const std::string& reason, std::optional<int64_t> limit);

  std::shared_ptr<engine::CurrentTableProvider> tableIDProvider_;
  std::shared_ptr<engine::BetManager> manager_;
  std::shared_ptr<ui::ImageView> background_;
  bool hasListener_ = false;
  viewlayer::AlertManager alerts_;
  std::weak_ptr<viewlayer::QelAlertView> foldWarning_;
};

}  // namespace betting
