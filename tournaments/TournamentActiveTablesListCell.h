#pragma once
// One table of a running tournament in its tables list: the table, its players, its largest
// and smallest stacks, and a button that asks to open it. The selected row is highlighted.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/tournament/TournamentTable.h"
#include "platform/viewlayer/ZarvoButton.h"
#include "ui/MultiHorizontalLabelView.h"
#include "platform/viewlayer/BaseTableCell.h"
#include "ui/platform/ViewLayer.h"

namespace app {

class TournamentActiveTablesListCell : public viewlayer::BaseTableCell {
 public:
  using BaseTableCell::BaseTableCell;
  std::string typeName() const override { return "TournamentActiveTablesListCell"; }

  static constexpr const char* kReuseIdentifier = "leftCell";
  static constexpr double kButtonWidth = 64;

  static std::vector<std::string> columnTexts(const engine::TournamentTable& table);

  std::shared_ptr<MultiHorizontalLabelView> labels = ui::View::make<MultiHorizontalLabelView>();
  std::shared_ptr<ZarvoButton> openButton = ui::View::make<ZarvoButton>();
  int64_t index = 0;
  std::function<void()> onTapButton;

  bool selectedTable() const { return selectedTable_; }
  void setSelectedTable(bool on);
  // The button shows while the tournament runs.
  void set(bool isCurrentlyRunning, const engine::TournamentTable& table);

  void setupView() override;

 private:
  bool selectedTable_ = false;
};

}  // namespace app
