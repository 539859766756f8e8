#include "tournaments/RegistrationCostPickerView.h"

#include <fmt/format.h>

#include "platform/engine/CurrencyDisplayer.h"
#include "platform/layout/ConstraintMaker.h"
#include "ui/platform/Design.h"

namespace app {

namespace {

using engine::RegistrationPercentCost;

// Display units: a divisor below 1 leaves the amount as it is.
double displayed(double minorUnits, const engine::Currency& currency) {
  return minorUnits / currency.effectiveDivider();
}

}  // namespace

RegistrationCostPickerView::TournamentFee RegistrationCostPickerView::TournamentFee::of(
    const engine::LobbyTable& tournament) {
  return TournamentFee{tournament.currency(), tournament.buyIn, tournament.houseFeePercentage(),
                       tournament.startingChips};
}

RegistrationCostPickerView::RegistrationCostPickerView(Passkey key, ViewModel model)
    : BaseView(key), viewModel(std::move(model)), selectedCost(viewModel.initialSelection) {}

std::string RegistrationCostPickerView::optionText(const TournamentFee& fee, RegistrationPercentCost cost) {
  const int p = engine::percent(cost);
  const int64_t amount = fee.entryFee * p / 100;
  const double houseFee = fee.houseFeePercentage * static_cast<double>(fee.entryFee) * p / 100;
  const int64_t chips = fee.startupChips * p / 100;
  const auto config = engine::CurrencyDisplayer::Configuration{fee.currency, true, 0, true};
  return fmt::format("{}% {}+{} ({} Chips)", p,
                     engine::CurrencyDisplayer::display(displayed(static_cast<double>(amount), fee.currency), config),
                     engine::CurrencyDisplayer::display(displayed(houseFee, fee.currency), config), chips);
}

RadioViewViewModel RegistrationCostPickerView::rowModel(RegistrationPercentCost cost) {
  std::weak_ptr<RegistrationCostPickerView> weak = weakSelf<RegistrationCostPickerView>();
  return RadioViewViewModel{engine::label(cost) == engine::label(selectedCost), false,
                            optionText(viewModel.feeStructure, cost), [weak, cost] {
                              if (auto self = weak.lock()) self->select(cost);
                            }};
}

void RegistrationCostPickerView::setupView() {
  titleLabelView = ui::View::make<LabelText>("Partial Buy-In Available");
  titleLabelView->font(customFont(13)).color(ui::Color::white()).alignment(ui::TextAlignment::left);
  stackView = ui::View::make<ui::StackView>();
  viewlayer::setupVertical(*stackView, kSpacing);
  addSubview(stackView);
  stackView->makeConstraints([](layout::ConstraintMaker& make) {
    make.top.equalToSuperview().offset(kSpacing);
    make.leading.trailing.bottom.equalToSuperview();
  });
  stackView->addArrangedSubview(titleLabelView);
  titleLabelView->makeConstraints([](layout::ConstraintMaker& make) { make.height.equalTo(20); });
  const auto& all = engine::kRegistrationPercentCostAllCases;
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    auto row = ui::View::make<RadioView>();
    row->setAccessibilityIdentifier("tournament.register.share." + std::to_string(engine::percent(*it)));
    row->setViewModel(rowModel(*it));
    row->makeConstraints([](layout::ConstraintMaker& make) { make.height.equalTo(kRowHeight); });
    stackView->addArrangedSubview(row);
    radioViews.push_back(row);
  }
}

void RegistrationCostPickerView::select(RegistrationPercentCost cost) {
  selectedCost = cost;
  const auto& all = engine::kRegistrationPercentCostAllCases;
  for (std::size_t i = 0; i < radioViews.size(); ++i) radioViews[i]->setViewModel(rowModel(all[all.size() - 1 - i]));
  if (viewModel.onSelectionChanged) viewModel.onSelectionChanged(cost);
}

}  // namespace app
