#pragma once
// One column of a percentage label row: its share of the row's width, its text, the text's
// alignment in the column and an optional symbol beside the text.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/TextLayout.h"
#include "ui/platform/ViewLayer.h"

namespace app {

struct ScalingLabelConfig {
  double percent = 0;  // 25 means a quarter of the row
  std::string value;
  ui::TextAlignment textAlignment = ui::TextAlignment::natural;
  std::optional<TextWithSymbol::Symbol> symbol;

  // Columns of equal width (100 / n each); no texts give no columns.
  static std::vector<ScalingLabelConfig> evenlySpaced(const std::vector<std::string>& labels,
                                                      ui::TextAlignment alignment);
  // Centred columns of equal width, each with its symbol.
  static std::vector<ScalingLabelConfig> evenlySpacedWithSymbols(
      const std::vector<std::pair<std::string, std::optional<TextWithSymbol::Symbol>>>& labels);
  // Columns of the given widths. The callers pass fixed lists, so a broken list is a programming
  // error and stops the program: the lists must be as long as each other and the percentages,
  // added from first to last, must make 100 (up to the rounding of decimal fractions: 10.1,
  // 64.1 and 25.8 add up to a hair below 100 in binary).
  static std::vector<ScalingLabelConfig> make(const std::vector<std::string>& labels,
                                              const std::vector<double>& percentages, ui::TextAlignment alignment);

  // What make() checks; empty when the lists are sound, else the message it stops with.
  static std::string contractViolation(std::size_t labelCount, const std::vector<double>& percentages);
};

}  // namespace app
