#pragma once
// The view layer's collection-cell base. Made through ui::View::make<T>() (as a collection's
// registered factory does), it runs setupView() once, after the whole object is built.

#include <string>

#include "platform/ui/CollectionViewCell.h"
#include "platform/viewlayer/ViewChain.h"

namespace viewlayer {

class BaseCollectionCell : public ui::CollectionViewCell, public ViewChain<BaseCollectionCell> {
 public:
  using ui::CollectionViewCell::CollectionViewCell;
  std::string typeName() const override { return "BaseCollectionCell"; }

  // Builds the cell's content; called once, from didInit().
  virtual void setupView() {}
  virtual void handleOrientationChange() {}
  // The layout's attributes for this cell, after the platform applied frame and alpha.
  virtual void applyLayoutAttributes(const ui::CollectionViewLayoutAttributes& attributes) {}

  void apply(const ui::CollectionViewLayoutAttributes& attributes) override {
    ui::CollectionViewCell::apply(attributes);
    applyLayoutAttributes(attributes);
  }

 protected:
  // Subclasses that override didInit() call this first.
  void didInit() override {
    ui::CollectionViewCell::didInit();
    setupView();
  }
};

}  // namespace viewlayer
