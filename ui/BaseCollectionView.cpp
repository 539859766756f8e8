#include "ui/BaseCollectionView.h"

namespace app {

void BaseCollectionView::didInit() {
  ui::CollectionView::didInit();
  setupView();
}

}  // namespace app
