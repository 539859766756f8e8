#pragma once
// The confirmation before registering for a tournament: its name, what the registration costs
// and, where the tournament takes a partial buy-in, the share to pay. Register hands the chosen
// share to the owner; a refusal the owner reports stays on the popup, in red, and nothing is sent.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/LobbyTable.h"
#include "platform/viewlayer/ZarvoButton.h"
#include "tournaments/RegistrationCostPickerView.h"
#include "ui/ReusablePopupView.h"

namespace app {

class TourneyRegisterConfirmPopup : public ReusablePopupView {
 public:
  static constexpr double kWidth = 270;
  static constexpr const char* kRegisterId = "tournament.register.confirm";
  static constexpr const char* kCancelId = "tournament.register.cancel";
  static constexpr const char* kErrorId = "tournament.register.error";

  // Build through ui::View::make<TourneyRegisterConfirmPopup>(tournament, host).
  TourneyRegisterConfirmPopup(Passkey key, const engine::LobbyTable& tournament, std::shared_ptr<ui::View> superView);
  ~TourneyRegisterConfirmPopup() override;
  std::string typeName() const override { return "TourneyRegisterConfirmPopup"; }

  const bool showCost;
  const RegistrationCostPickerView::TournamentFee costStructure;
  std::shared_ptr<LabelText> registerLabel;
  std::shared_ptr<LabelText> tourneyTitleLabel;
  std::shared_ptr<LabelText> mainLabel;
  std::shared_ptr<LabelText> errorLabel;
  std::shared_ptr<ZarvoButton> cancelButton;
  std::shared_ptr<ZarvoButton> registerBtn;
  engine::RegistrationPercentCost registrationPercentCost = engine::RegistrationPercentCost::full;
  // Sends the registration; calls showError() when it is refused before sending.
  std::function<void(engine::RegistrationPercentCost)> onRegister;

  // The picker, made on first use (only where the tournament takes a partial buy-in).
  const std::shared_ptr<RegistrationCostPickerView>& costView();
  void update(const engine::LobbyTable& tournament);
  // Keeps the popup open with the reason in red; an empty text clears it.
  void showError(const std::string& message);

  void registerTapped();
  void cancelTapped();

  void setupView() override;
  void show() override;

 private:
  std::shared_ptr<RegistrationCostPickerView> costView_;
  bool showsTicket_ = false;
};

}  // namespace app
