#pragma once
// One row of the blind structure: a level's four columns (number, blinds, ante, minutes), or a
// text row (a break, an announcement) reading across the first columns with its minutes in the
// fourth.

#include <memory>
#include <string>
#include <vector>

#include "platform/viewlayer/BaseTableCell.h"
#include "platform/viewlayer/FourLabelView.h"
#include "ui/platform/ViewLayer.h"

namespace app {

class BlindStructureCell : public viewlayer::BaseTableCell {
 public:
  using BaseTableCell::BaseTableCell;
  std::string typeName() const override { return "BlindStructureCell"; }

  static constexpr const char* kReuseIdentifier = "BlindStructureCell";

  std::shared_ptr<viewlayer::FourLabelView> fourLabelView = ui::View::make<viewlayer::FourLabelView>();
  std::shared_ptr<LabelText> contentLabel = ui::View::make<LabelText>();

  // The four column texts.
  void setColumns(const std::vector<std::string>& texts);
  std::vector<std::string> columns() const;

  void setupView() override;
};

}  // namespace app
