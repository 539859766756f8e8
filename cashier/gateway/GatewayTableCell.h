#pragma once
// A row of the payment gateway form: a labelled text field with a tappable arrow at its right
// end for fields that offer a list of values, and a description beside it when one is set.

#include <memory>
#include <optional>
#include <string>

#include "ui/ZARVOTextField.h"
#include "ui/platform/ViewLayer.h"
#include "platform/viewlayer/BaseTableCell.h"
#include "platform/viewlayer/PokerImageView.h"

namespace app {

class GatewayTableCell : public viewlayer::BaseTableCell {
 public:
  using BaseTableCell::BaseTableCell;
  std::string typeName() const override { return "GatewayTableCell"; }
  static constexpr const char* kCellId = "GatewayTableCell";
  static constexpr double kArrowSize = 33;

  std::shared_ptr<ZARVOTextField> textField;
  std::shared_ptr<LabelText> descriptionLabel;
  std::shared_ptr<PokerImageView> arrowImage;
  // The form's editing handler on the field, replaced each time the row is configured.
  std::optional<ui::ActionId> editingAction;

  const std::string& descriptionText() const { return descriptionText_; }
  // A text takes the narrow layout with the description at the side; empty, the plain one.
  void setDescriptionText(std::string text);

  void setupView() override;

 private:
  void layoutTextField(bool narrow);
  std::string descriptionText_;
};

}  // namespace app
