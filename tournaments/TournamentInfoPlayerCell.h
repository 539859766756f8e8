#pragma once
// One row of the tournament's players table: a percentage label row, and an accessory area on
// the right that stays hidden (no row shows a mark).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/MultiHorizontalLabelView.h"
#include "ui/ScalingLabelConfig.h"
#include "platform/viewlayer/BaseTableCell.h"
#include "ui/platform/ViewLayer.h"

namespace app {

class TournamentInfoPlayerCell : public viewlayer::BaseTableCell {
 public:
  using BaseTableCell::BaseTableCell;
  std::string typeName() const override { return "TournamentInfoPlayerCell"; }

  static constexpr const char* kReuseIdentifier = "TournamentInfoPlayerCell";

  struct Data {
    enum class MarkType { none };
    std::vector<ScalingLabelConfig> labels;
    MarkType showMark = MarkType::none;
  };

  std::shared_ptr<MultiHorizontalLabelView> multiLabelView = ui::View::make<MultiHorizontalLabelView>();
  std::shared_ptr<ui::View> mainAccessoryView = ui::View::make<ui::View>();
  std::function<void()> onAccessoryTap = [] {};

  void configure(const Data& data);
  void tapped() { onAccessoryTap(); }
  void setupView() override;
};

}  // namespace app
