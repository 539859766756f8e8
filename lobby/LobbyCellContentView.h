#pragma once
// One row of the lobby list, or its header: the columns of the game mode side by side. A row
// shows a lobby entry (its legend icons and, for a mixed table, an info icon beside the name);
// the header shows the column titles, each tagged with the sort order it stands for, and marks
// the active column with its direction.
//
// Columns are placed by hand in layoutSubviews (fixed shares of the width), so a row costs no
// constraint solving when the list scrolls or a live update redraws it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/FilterType.h"
#include "platform/engine/LobbyGameModel.h"
#include "platform/engine/LobbyRows.h"
#include "platform/ui/ImageView.h"
#include "ui/platform/ViewLayer.h"

namespace app {

// The icons of a row that react to a click; a jackpot icon comes with its jackpot's id.
enum class IconTap { legend, mixedInfo, locked, callTime, jackpot };

// The header's listener: a column title was clicked; the tag is the column's sort order.
class LobbyNameFilterSelectionDelegate {
 public:
  virtual ~LobbyNameFilterSelectionDelegate() = default;
  virtual void nameFilterSelected(int tag) = 0;
};

class LobbyCellContentView : public BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "LobbyCellContentView"; }

  static constexpr double kRowHeight = 48;
  static constexpr double kHeaderHeight = 34;

  struct Column {
    const char* titleKey;
    engine::FilterType sort;  // what a click on the title sorts by (first direction)
    double share;             // of the row's width
    bool alignLeft = false;
  };
  // The columns of a game mode, in order.
  static const std::vector<Column>& columnsFor(engine::LobbyGameModel mode);
  // The texts of the game and status columns (the tournament preview shows them too).
  static std::string gameText(const engine::LobbyTable& row);
  static std::string statusText(engine::TournamentStatus status);

  engine::LobbyGameModel gameMode() const { return gameMode_; }
  void setGameMode(engine::LobbyGameModel mode);
  bool isHeader() const { return isHeader_; }
  void setIsHeader(bool header);
  std::optional<int> activeLabelTag() const { return activeLabelTag_; }
  void setActiveLabelTag(std::optional<int> tag);
  // The header's arrow: which way the active column sorts now.
  void setSortOrder(engine::FilterType order);
  std::weak_ptr<LobbyNameFilterSelectionDelegate> delegate;

  const engine::LobbyRow& data() const { return data_; }
  void setData(engine::LobbyRow row);
  // The row the lobby has selected shows tinted.
  bool isRowSelected() const { return rowSelected_; }
  void setRowSelected(bool selected);
  // Only the texts that run with the clock (tournament start countdowns).
  void updateTimeStringTo(const engine::LobbyRow& row);

  // The jackpot id is set for IconTap::jackpot only.
  std::function<void(IconTap, std::optional<int64_t> jackpotId)> onIconClick;
  std::function<void(const engine::LobbyTable&)> onMixInfoTapped;

  // The column labels, in column order (header titles or row values).
  const std::vector<std::shared_ptr<LabelText>>& labels() const { return labels_; }
  const std::shared_ptr<ui::ImageView>& legendIcon() const { return legendIcon_; }
  const std::shared_ptr<ui::ImageView>& mixInfoIcon() const { return mixInfoIcon_; }
  const std::shared_ptr<ui::ImageView>& callTimeIcon() const { return callTimeIcon_; }

  // What the header does with a click on the title of tag; rows ignore it.
  void titleClicked(int tag);

  void setupView() override;
  void layoutSubviews() override;
  ui::Size intrinsicContentSize() const override;

 private:
  void rebuildColumns();
  void fill();
  void fillHeader();
  std::string timeText(const engine::LobbyTable& row) const;

  engine::LobbyGameModel gameMode_ = engine::LobbyGameModel::ring;
  bool isHeader_ = false;
  bool rowSelected_ = false;
  std::optional<int> activeLabelTag_;
  engine::FilterType sortOrder_ = engine::FilterType::byDefault;
  engine::LobbyRow data_;
  std::vector<std::shared_ptr<LabelText>> labels_;
  std::shared_ptr<ui::ImageView> legendIcon_, mixInfoIcon_, callTimeIcon_;
  bool builtFor_ = false;
  engine::LobbyGameModel builtMode_ = engine::LobbyGameModel::ring;
};

}  // namespace app
