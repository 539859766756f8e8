#pragma once
// One player of the selected tournament table: name and chips.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/TournamentInfo.h"
#include "ui/MultiHorizontalLabelView.h"
#include "platform/viewlayer/BaseTableCell.h"
#include "ui/platform/ViewLayer.h"

namespace app {

class TournamentActiveTablePlayerCell : public viewlayer::BaseTableCell {
 public:
  using BaseTableCell::BaseTableCell;
  std::string typeName() const override { return "TournamentActiveTablePlayerCell"; }

  static constexpr const char* kReuseIdentifier = "rightCell";

  std::shared_ptr<MultiHorizontalLabelView> labels = ui::View::make<MultiHorizontalLabelView>();

  const std::optional<engine::TournamentPlayer>& player() const { return player_; }
  // None shows an empty row.
  void setPlayer(std::optional<engine::TournamentPlayer> player);

  void setupView() override;

 private:
  std::optional<engine::TournamentPlayer> player_;
};

}  // namespace app
