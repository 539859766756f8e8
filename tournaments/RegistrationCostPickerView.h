#pragma once
// The partial buy-in choice of the registration popup: one row per share (25 %, 50 %, 75 %,
// 100 % from top to bottom), each saying what it costs and how many chips it gives.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/LobbyTable.h"
#include "platform/engine/tournament/RegistrationPercentCost.h"
#include "platform/ui/StackView.h"
#include "ui/RadioView.h"
#include "ui/platform/ViewLayer.h"

namespace app {

class RegistrationCostPickerView : public BaseView {
 public:
  struct TournamentFee {
    engine::Currency currency;
    int64_t entryFee = 0;  // smallest units
    double houseFeePercentage = 0;
    int64_t startupChips = 0;

    static TournamentFee of(const engine::LobbyTable& tournament);
  };
  struct ViewModel {
    TournamentFee feeStructure;
    engine::RegistrationPercentCost initialSelection = engine::RegistrationPercentCost::full;
    std::function<void(engine::RegistrationPercentCost)> onSelectionChanged;
  };

  static constexpr double kRowHeight = 34;
  static constexpr double kSpacing = 8;

  RegistrationCostPickerView(Passkey key, ViewModel viewModel);
  std::string typeName() const override { return "RegistrationCostPickerView"; }

  // "25% 2.62 USD+0.26 USD (250 Chips)".
  static std::string optionText(const TournamentFee& fee, engine::RegistrationPercentCost cost);

  ViewModel viewModel;
  engine::RegistrationPercentCost selectedCost;
  std::shared_ptr<LabelText> titleLabelView;
  std::shared_ptr<ui::StackView> stackView;
  // In display order (25 % first).
  std::vector<std::shared_ptr<RadioView>> radioViews;

  void select(engine::RegistrationPercentCost cost);
  void setupView() override;

 private:
  RadioViewViewModel rowModel(engine::RegistrationPercentCost cost);
};

}  // namespace app
