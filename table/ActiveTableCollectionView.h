#pragma once
// The strip of the user's open tables: one item per table, in the order the engine's table
// manager lists them. The item of the table the owner names in currentTableId wears the active
// background; items of tables where the user has to act carry the turn mark; a tap tells
// activeDelegate which table was chosen. The strip keeps no list of its own: every answer reads
// the engine's list afresh, and activeTablesChanged reloads it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/CollectionViewFlowLayout.h"
#include "ui/ActiveTablesSelectionDelegate.h"
#include "ui/BaseCollectionView.h"

namespace app {

class ActiveTableCollectionView : public BaseCollectionView,
                                  public ui::CollectionViewDataSource,
                                  public ui::CollectionViewDelegateFlowLayout {
 public:
  using BaseCollectionView::BaseCollectionView;
  std::string typeName() const override { return "ActiveTableCollectionView"; }
  ~ActiveTableCollectionView() override;

  static constexpr double itemHeight = 40;
  static constexpr double replayerItemWidth = 90;
  static constexpr double itemSpacing = 8;

  const std::string activeCellID = "activeTableCell";
  std::weak_ptr<ActiveTablesSelectionDelegate> activeDelegate;
  std::optional<int64_t> currentTableId;
  // Told after the engine's list of open tables changed and the strip reloaded.
  std::function<void()> onTablesChanged;

  void setupView() override;
  // Reloads every item; changes no field.
  void setCurrentTableID();

  // ---- Data source and layout delegate ----
  using ui::CollectionView::cellForItem;
  using ui::CollectionView::numberOfItems;
  int numberOfItems(ui::CollectionView& collectionView, int section) override;
  std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& collectionView,
                                                      ui::IndexPath indexPath) override;
  void didSelectItem(ui::CollectionView& collectionView, ui::IndexPath indexPath) override;
  std::optional<ui::Size> sizeForItem(ui::CollectionView& collectionView, ui::CollectionViewFlowLayout& layout,
                                      ui::IndexPath indexPath) override;
  std::optional<double> minimumLineSpacingForSection(ui::CollectionView& collectionView,
                                                     ui::CollectionViewFlowLayout& layout, int section) override;
  std::optional<double> minimumInteritemSpacingForSection(ui::CollectionView& collectionView,
                                                          ui::CollectionViewFlowLayout& layout, int section) override;

  // The item's size for the table at this position; zero past the end of the engine's list.
  ui::Size itemSize(int position) const;
};

}  // namespace app
