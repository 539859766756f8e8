#pragma once
// The blind-structure page of the tournament window: a table of the tournament's levels
// (number, blinds, ante, minutes) with its breaks and announcements between them, the level in
// play marked green. The window hands it the rows built from the room's levels.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/LobbyTable.h"
#include "platform/engine/tournament/BlindInformation.h"
#include "platform/engine/tournament/LargeNumberAbbreviatedFormatter.h"
#include "ui/BaseTableView.h"
#include "ui/platform/ViewLayer.h"

namespace app {

class TournamentStructureView : public BaseView, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  using BaseView::BaseView;
  ~TournamentStructureView() override;
  std::string typeName() const override { return "TournamentStructureView"; }

  static constexpr double kRowHeight = 30;
  static constexpr double kHeaderHeight = 50;
  static constexpr const char* kTableId = "tournament.structure.table";

  std::shared_ptr<BaseTableView> table;
  std::vector<engine::TournamentBlindEvent> scheduleData;
  // Finds the level in play; without it no row is marked.
  std::optional<engine::LobbyTable> tournament;
  engine::LargeNumberAbbreviatedFormatter amountFormatter;

  // The four header texts.
  static std::vector<std::string> headerTexts();
  // The four column texts of a row.
  std::vector<std::string> columnTexts(const engine::TournamentBlindEvent& event) const;
  // The row's background: green for the level in play, else the tabbed layout's stripes.
  ui::Color rowColor(int row) const;

  void setupView() override;

  int numberOfRows(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::optional<double> heightForRow(ui::TableView&, ui::IndexPath) override { return kRowHeight; }
  std::optional<double> heightForHeader(ui::TableView&, int) override { return kHeaderHeight; }
  std::shared_ptr<ui::View> viewForHeader(ui::TableView& tableView, int section) override;
};

}  // namespace app
