#pragma once
// A star with a label beside it, on the left or on the right: the table screen's hand-number
// button. The owner sets the label's text, positionLeft and then updatePosition().

#include <memory>
#include <string>

#include "ui/platform/Notifications.h"
#include "ui/platform/ViewLayer.h"

namespace app {

class CurrentHandView : public BaseView, public ObservableClass {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "CurrentHandView"; }

  std::shared_ptr<PokerImageView> bgView = ui::View::make<PokerImageView>();
  std::shared_ptr<LabelText> label = ui::View::make<LabelText>();
  bool positionLeft = true;

  void setupView() override;
  void updatePosition();
  // The skin changed: the star is looked up again.
  void themeChange();
};

}  // namespace app
