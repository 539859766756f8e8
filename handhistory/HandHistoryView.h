#pragma once
// The older way into hand history: a panel from the window's left edge listing the player's
// recent hands (id, game and date beside the cards), under a header whose button asks for a
// hand id. A row or an entered id asks the room for the replay and hides the panel. The main
// menu owns the panel and fills `histories` when the room's answer comes.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/HandHistoryRepository.h"
#include "platform/engine/Socket.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "platform/viewlayer/BaseTableCell.h"
#include "ui/PopInView.h"

namespace handhistory {

class HandHistoryHeader : public app::BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "HandHistoryHeader"; }
  static constexpr const char* kButtonId = "handHistory.enterHandId";
  std::shared_ptr<viewlayer::ZarvoButton> enterHandID;
  void setupView() override;
  void layoutSubviews() override;
};

class HandHistoryCell : public viewlayer::BaseTableCell {
 public:
  using BaseTableCell::BaseTableCell;
  std::string typeName() const override { return "HandHistoryCell"; }
  static constexpr double kCardStep = 16;
  static constexpr double kLabelWidth = 80;

  std::optional<engine::HandHistory> history;
  std::shared_ptr<app::LabelText> mainLabel;
  std::vector<std::shared_ptr<ui::ImageView>> cards;  // fanned, the later one on top

  void setupView() override;
  void configure();
  void layoutSubviews() override;
};

class HandHistoryView : public app::PopInView, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  using PopInView::PopInView;
  std::string typeName() const override { return "HandHistoryView"; }

  static constexpr double kCreatedWidth = 400;
  static constexpr double kWidth = 336;
  static constexpr double kRowHeight = 64;
  static constexpr const char* kCellIdentifier = "historyCell";

  std::shared_ptr<ui::TableView> tableView;
  std::shared_ptr<HandHistoryHeader> header;
  std::vector<engine::HandHistory> histories;

  // Asks the room for the hand's replay; the panel relies on nothing coming back to it.
  std::function<void(int64_t)> requestReplay = [](int64_t id) { engine::Socket::shared().getReplayerForHand(id); };

  void setupContent() override;
  void updateForOrientation() override { viewWidth = kWidth; }
  void enterHandIDTapped();
  // The alert's OK: an id that reads as a whole number is replayed; any other text is told.
  void submitHandId(const std::string& text);

  int numberOfRows(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::optional<double> heightForRow(ui::TableView& tableView, ui::IndexPath indexPath) override { return kRowHeight; }
  void didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
};

}  // namespace handhistory
