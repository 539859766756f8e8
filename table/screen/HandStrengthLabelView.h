#pragma once
// The user's hand strength above the bottom-left stack: the hand's name and, on a second
// line, its five cards with the ones that make it marked.

#include <memory>
#include <string>

#include "platform/engine/StyledText.h"
#include "platform/viewlayer/BaseView.h"
#include "platform/viewlayer/LabelText.h"

namespace app {

class HandStrengthLabelView : public viewlayer::BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "HandStrengthLabelView"; }

  void setupView() override;
  // Nothing to show hides the view.
  void updateText(const std::string& hs1, const engine::StyledText& hs2);

  std::shared_ptr<viewlayer::LabelText> nameLabel;
  std::shared_ptr<viewlayer::LabelText> detailLabel;
};

}  // namespace app
