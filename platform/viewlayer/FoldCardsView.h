#pragma once
// The backs of a folded hand beside its seat, slightly fanned; the game container shows it
// while the seat's folded cards are to be seen.

#include <memory>
#include <string>
#include <vector>

#include "platform/viewlayer/BaseView.h"
#include "platform/viewlayer/GamePlayerCell.h"

namespace ui {
class ImageView;
}

namespace viewlayer {

class FoldCardsView : public BaseView, public Designable {
 public:
  static constexpr int kMaxCards = 7;

  FoldCardsView(Passkey key, engine::CellPosition cellPosition);
  std::string typeName() const override { return "FoldCardsView"; }

  engine::CellPosition cellPosition() const override { return position_; }
  ui::View& view() override { return *this; }

  int numberOfCards() const { return count_; }
  // Clamped to 0..kMaxCards.
  void setNumberOfCards(int count);

  void setupView() override;
  void layoutSubviews() override;

 protected:
  std::string describeState() const override;

 private:
  engine::CellPosition position_;
  int count_ = 2;
  std::vector<std::shared_ptr<ui::ImageView>> backs_;
};

}  // namespace viewlayer
