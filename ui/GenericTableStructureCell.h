#pragma once
// A self-contained cell for simple tables: one percentage label row in the design system's
// font at 14, built from plain texts (equal columns in the cell's alignment) or from ready
// column descriptions. A left-aligned row is inset 8 points on each side.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/TableViewCell.h"
#include "ui/MultiHorizontalLabelView.h"

namespace app {

class GenericTableStructureCell : public ui::TableViewCell {
 public:
  using ui::TableViewCell::TableViewCell;
  std::string typeName() const override { return "GenericTableStructureCell"; }

  static constexpr double kLeftAlignedInset = 8;
  static constexpr double kVerticalInset = 6;

  std::shared_ptr<MultiHorizontalLabelView> multiLabelStackView = ui::View::make<MultiHorizontalLabelView>();

  // Set before the texts: it applies to columns built from strings and to the row's insets.
  ui::TextAlignment alignment() const { return alignment_; }
  void setAlignment(ui::TextAlignment alignment);
  const std::vector<ScalingLabelConfig>& stringValues() const { return stringValues_; }
  void setStringValues(std::vector<ScalingLabelConfig> values);
  const std::optional<std::vector<std::string>>& strings() const { return strings_; }
  void setStrings(std::optional<std::vector<std::string>> strings);

 protected:
  void didInit() override;

 private:
  void pinRow();

  ui::TextAlignment alignment_ = ui::TextAlignment::center;
  std::vector<ScalingLabelConfig> stringValues_;
  std::optional<std::vector<std::string>> strings_;
};

}  // namespace app
