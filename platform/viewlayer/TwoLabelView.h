#pragma once
// Two equal columns of text. setup() gives it the view layer's titles of a tournament table's
// players: name and chips.

#include "platform/viewlayer/ColumnLabelView.h"

namespace viewlayer {

class TwoLabelView : public ColumnLabelView<2> {
 public:
  using ColumnLabelView::ColumnLabelView;
  std::string typeName() const override { return "TwoLabelView"; }

  static Texts playerTitles();
  void setup();
};

}  // namespace viewlayer
