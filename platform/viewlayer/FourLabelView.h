#pragma once
// Four equal columns of text. setup() gives it the view layer's titles of a tournament's table
// list: table, players, highest stack, lowest stack.

#include "platform/viewlayer/ColumnLabelView.h"

namespace viewlayer {

class FourLabelView : public ColumnLabelView<4> {
 public:
  using ColumnLabelView::ColumnLabelView;
  std::string typeName() const override { return "FourLabelView"; }

  static Texts tableListTitles();
  void setup();
};

}  // namespace viewlayer
