#pragma once
// A player row of the cash-table preview: seat number, player name, chips, and a line under it.

#include <memory>
#include <string>

#include "platform/viewlayer/BaseTableCell.h"
#include "ui/platform/ViewLayer.h"

namespace app {

class LobbyTablePreviewViewCell : public viewlayer::BaseTableCell {
 public:
  using BaseTableCell::BaseTableCell;
  std::string typeName() const override { return "LobbyTablePreviewViewCell"; }

  static constexpr const char* kReuseIdentifier = "LobbyTablePreviewViewCell";

  std::shared_ptr<LabelText> mainLabel = ui::View::make<LabelText>();
  std::shared_ptr<LabelText> playerNameLabel = ui::View::make<LabelText>();
  std::shared_ptr<LabelText> creditLbl = ui::View::make<LabelText>();
  std::shared_ptr<ui::View> separatorLine = ui::View::make<ui::View>();

  void setupView() override;
  void layoutSubviews() override;
  void prepareForReuse() override;
};

}  // namespace app
