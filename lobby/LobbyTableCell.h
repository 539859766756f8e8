#pragma once
// The lobby list's row cell: a LobbyCellContentView over the whole cell, and the entry it shows.

#include <memory>
#include <string>

#include "lobby/LobbyCellContentView.h"
#include "platform/engine/LobbyRows.h"
#include "platform/viewlayer/BaseTableCell.h"
#include "ui/platform/ViewLayer.h"

namespace app {

class LobbyTableCell : public viewlayer::BaseTableCell {
 public:
  using BaseTableCell::BaseTableCell;
  std::string typeName() const override { return "LobbyTableCell"; }

  static constexpr const char* kReuseIdentifier = "LobbyTableCell";

  std::shared_ptr<LobbyCellContentView> container = ui::View::make<LobbyCellContentView>();
  engine::LobbyRow data;

  void setupView() override;
  // The container fills the content view (set here rather than by constraints: rows are laid
  // out on every scroll step).
  void layoutSubviews() override;
  // Every row is one line of columns: no constraint pass to measure it.
  double fittingHeight(double width) override { return LobbyCellContentView::kRowHeight; }
};

}  // namespace app
