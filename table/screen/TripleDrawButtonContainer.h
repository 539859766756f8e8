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
  // The chosen cards changed: the draw button counts them and takes taps only when there is
  // something to draw (no card chosen is standing pat).
  void selectionDidChange(int cardCount);
  int cardCount() const { return cardCount_; }

  std::weak_ptr<TripleDrawActionDelegate> delegate;
  std::shared_ptr<viewlayer::BetButton> standPatButton;
  std::shared_ptr<viewlayer::BetButton> drawButton;

 private:
  int cardCount_ = 0;
};

}  // namespace app
