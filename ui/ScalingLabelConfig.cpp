#include "ui/ScalingLabelConfig.h"

#include <cmath>
#include <cstdlib>

#include "platform/foundation/Log.h"

namespace app {

namespace {
// Far below any width a column can tell apart, far above the error of adding a few decimals.
constexpr double kSumTolerance = 1e-9;
}  // namespace

std::vector<ScalingLabelConfig> ScalingLabelConfig::evenlySpaced(const std::vector<std::string>& labels,
                                                                 ui::TextAlignment alignment) {
  std::vector<ScalingLabelConfig> out;
  for (const auto& label : labels)
    out.push_back({100.0 / static_cast<double>(labels.size()), label, alignment, std::nullopt});
  return out;
}

std::vector<ScalingLabelConfig> ScalingLabelConfig::evenlySpacedWithSymbols(
    const std::vector<std::pair<std::string, std::optional<TextWithSymbol::Symbol>>>& labels) {
  std::vector<ScalingLabelConfig> out;
  for (const auto& [text, symbol] : labels)
    out.push_back({100.0 / static_cast<double>(labels.size()), text, ui::TextAlignment::center, symbol});
  return out;
}

std::string ScalingLabelConfig::contractViolation(std::size_t labelCount, const std::vector<double>& percentages) {
  if (labelCount != percentages.size()) return "Labels and percentages must have the same count";
  double sum = 0;
  for (double p : percentages) sum += p;
  if (!(std::abs(sum - 100.0) <= kSumTolerance)) return "Total percentages must equal 100";
  return {};
}

std::vector<ScalingLabelConfig> ScalingLabelConfig::make(const std::vector<std::string>& labels,
                                                         const std::vector<double>& percentages,
                                                         ui::TextAlignment alignment) {
  if (auto violation = contractViolation(labels.size(), percentages); !violation.empty()) {
    foundation::logError("labels", "ScalingLabelConfig::make with {} labels and {} percentages: {}", labels.size(),
                         percentages.size(), violation);
    std::abort();
  }
  std::vector<ScalingLabelConfig> out;
  for (std::size_t i = 0; i < labels.size(); ++i) out.push_back({percentages[i], labels[i], alignment, std::nullopt});
  return out;
}

}  // namespace app
