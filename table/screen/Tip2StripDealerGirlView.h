#pragma once
// The dealer figure at the table; a tap runs tapAction (the table opens its tip popup).

#include <functional>
#include <memory>

#include "platform/viewlayer/BaseView.h"
#include "platform/viewlayer/PokerImageView.h"

namespace app {

class Tip2StripDealerGirlView : public viewlayer::BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "Tip2StripDealerGirlView"; }

  void setupView() override;

  std::shared_ptr<viewlayer::PokerImageView> dealerGirl;
  std::function<void()> tapAction;
};

}  // namespace app
