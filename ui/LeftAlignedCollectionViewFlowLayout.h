#pragma once
// A flow layout that packs every line of items from the section's left inset, one after the
// other at the minimum inter-item spacing, instead of spreading them across the width; the room
// a line does not fill stays on the right. Lines, sizes and heights are the flow layout's.

#include <optional>
#include <vector>

#include "platform/ui/CollectionViewFlowLayout.h"

namespace app {

class LeftAlignedCollectionViewFlowLayout : public ui::CollectionViewFlowLayout {
 public:
  std::vector<ui::CollectionViewLayoutAttributes> layoutAttributesForElements(ui::Rect rect) const override;
  std::optional<ui::CollectionViewLayoutAttributes> layoutAttributesForItem(ui::IndexPath indexPath) const override;

  // The packing on its own: an item whose top is at or below the lowest bottom so far starts a
  // new line at `left`; every item then follows the previous one by its width and `spacing`.
  static void packFromLeft(std::vector<ui::CollectionViewLayoutAttributes>& attributes, double left, double spacing);
};

}  // namespace app
