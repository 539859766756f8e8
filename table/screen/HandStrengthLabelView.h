#pragma once
// The user's hand strength above the bottom-left stack: the hand's name and, on a second
// line, its five cards with the ones that make it marked.

#include <memory>
#include <string>

#include "platform/engine/StyledText.h"
#include "platform/engine/table/ActiveTableModel.h"
#include "platform/engine/table/TableTypes.h"
#include "platform/viewlayer/BaseView.h"
#include "platform/viewlayer/LabelText.h"

namespace app {

class HandStrengthLabelView : public viewlayer::BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "HandStrengthLabelView"; }

  void setupView() override;
  // The display type, then the table's texts: hidden shows nothing, text the hand's name,
  // textAndDetail the name over its five cards.
  void display(engine::StrenghShowType type, const engine::ActiveTableModel& table);
  // New texts in the display type last given; nothing to show hides the view.
  void updateText(const std::string& hs1, const engine::StyledText& hs2);
  engine::StrenghShowType showType() const { return showType_; }

  std::shared_ptr<viewlayer::LabelText> nameLabel;
  std::shared_ptr<viewlayer::LabelText> detailLabel;

 private:
  engine::StrenghShowType showType_ = engine::StrenghShowType::hidden;
};

}  // namespace app
