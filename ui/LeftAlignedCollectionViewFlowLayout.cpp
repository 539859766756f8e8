#include "ui/LeftAlignedCollectionViewFlowLayout.h"

#include <algorithm>

namespace app {

void LeftAlignedCollectionViewFlowLayout::packFromLeft(std::vector<ui::CollectionViewLayoutAttributes>& attributes,
                                                       double left, double spacing) {
  double x = left;
  double lowestBottom = -1;
  for (auto& a : attributes) {
    if (a.category != ui::CollectionElementCategory::cell) continue;
    if (a.frame.minY() >= lowestBottom) x = left;
    a.frame.origin.x = x;
    x += a.frame.width() + spacing;
    lowestBottom = std::max(lowestBottom, a.frame.maxY());
  }
}

std::vector<ui::CollectionViewLayoutAttributes> LeftAlignedCollectionViewFlowLayout::layoutAttributesForElements(
    ui::Rect rect) const {
  auto attributes = ui::CollectionViewFlowLayout::layoutAttributesForElements(rect);
  if (attributes.empty()) return attributes;
  packFromLeft(attributes, sectionInset().left, minimumInteritemSpacing());
  return attributes;
}

std::optional<ui::CollectionViewLayoutAttributes> LeftAlignedCollectionViewFlowLayout::layoutAttributesForItem(
    ui::IndexPath indexPath) const {
  auto base = ui::CollectionViewFlowLayout::layoutAttributesForItem(indexPath);
  if (!base) return base;
  // The item's line decides its x: pack the whole content and take the item from it.
  const ui::Size content = collectionViewContentSize();
  for (const auto& a : layoutAttributesForElements({0, 0, std::max(content.width, 1.0), std::max(content.height, 1.0)}))
    if (a.category == ui::CollectionElementCategory::cell && a.indexPath == indexPath) return a;
  return base;
}

}  // namespace app
