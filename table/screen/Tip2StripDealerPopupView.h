#pragma once
// The dealer's tip options: the next level and the next dealer with their prices, or "That's
// all for me" when the dealer has no further step. Its buttons run the callbacks.

#include <functional>
#include <memory>
#include <optional>

#include "platform/engine/table/TableTypes.h"
#include "platform/ui/StackView.h"
#include "platform/viewlayer/BaseView.h"
#include "platform/viewlayer/LabelText.h"
#include "platform/viewlayer/ZarvoButton.h"

namespace app {

class Tip2StripDealerPopupView : public viewlayer::BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "Tip2StripDealerPopupView"; }

  static constexpr double kHiddenScale = 0.4;

  void setupView() override;

  const std::optional<engine::DealerStatus>& dealerStatus() const { return dealerStatus_; }
  void setDealerStatus(std::optional<engine::DealerStatus> status);

  // The show and hide blocks the table runs in its 0.3 s animations.
  void showBlock();
  void hideBlock();

  std::function<void()> onCloseTapped;
  std::function<void()> onTipUpgradeTapped;
  std::function<void()> onTipChangeTapped;

  std::shared_ptr<viewlayer::ZarvoButton> closeButton;
  std::shared_ptr<viewlayer::ZarvoButton> tipUpgradeButton;
  std::shared_ptr<viewlayer::ZarvoButton> tipChangeButton;
  std::shared_ptr<viewlayer::LabelText> noMoreLabel;

 private:
  void rebuild();
  std::optional<engine::DealerStatus> dealerStatus_;
  std::shared_ptr<ui::StackView> options_;
};

}  // namespace app
