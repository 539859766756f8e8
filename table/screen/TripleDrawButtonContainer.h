#pragma once
// The draw games' two buttons, stand pat and draw the chosen cards, told to a delegate.

#include <memory>

#include "platform/viewlayer/BaseView.h"
#include "platform/viewlayer/BetButton.h"

namespace app {

class TripleDrawActionDelegate {
 public:
  virtual ~TripleDrawActionDelegate() = default;
  // Keeps every card.
  virtual void standPat() = 0;
  // Sends the cards chosen on the felt.
  virtual void drawSelectedCards() = 0;
};

class TripleDrawButtonContainer : public viewlayer::BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "TripleDrawButtonContainer"; }

  void setupView() override;

  std::weak_ptr<TripleDrawActionDelegate> delegate;
  std::shared_ptr<viewlayer::BetButton> standPatButton;
  std::shared_ptr<viewlayer::BetButton> drawButton;
};

}  // namespace app
