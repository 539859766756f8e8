#pragma once
// One item of a strip of open tables: the item's background (active for the table the window
// shows), the table's name, or the user's hole cards in place of the name once dealt, and a
// turn mark while it is the user's turn at that table and the item is not the shown one.

#include <memory>
#include <string>

#include "platform/engine/table/ActiveTableModel.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "table/CardsHorizontalStackView.h"

namespace app {

class ActiveTableCell : public ui::CollectionViewCell {
 public:
  using ui::CollectionViewCell::CollectionViewCell;
  std::string typeName() const override { return "ActiveTableCell"; }

  static constexpr int kNameLines = 2;
  static constexpr double kBackgroundCap = 12;  // the art's rounded corner and its margin
  static constexpr double kTurnMarkSize = 14;
  static constexpr const char* kTurnMarkImage = "active_table_turn";

  // The item's background: the active one for the table the strip shows. Its rounded corners
  // keep their size however wide the item.
  static ui::ImagePtr background(bool active);

  // The text an item shows for a table without the user's cards.
  static std::string displayText(const engine::ActiveTableModel& table);

  bool isCellSelected = false;
  std::shared_ptr<ui::ImageView> bgIv;
  std::shared_ptr<ui::Label> nameLabel;
  std::shared_ptr<CardsHorizontalStackView> cardsStackView;
  // Shown while it is the user's turn at the table and the item is not the selected one, on the
  // middle of the item's bottom edge.
  std::shared_ptr<ui::ImageView> turnMark;

  void configure(const engine::ActiveTableModel& table, bool isMyTurn);

  void prepareForReuse() override;

 protected:
  void didInit() override;
};

}  // namespace app
