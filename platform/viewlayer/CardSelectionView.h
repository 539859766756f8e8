#pragma once
// The card chooser of draw games: the user's cards in a row above their seat; a tap on a card
// picks it for the coming draw or puts it back. It shows nothing until show().

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/table/TableTypes.h"
#include "platform/viewlayer/BaseView.h"

namespace ui {
class ImageView;
}

namespace viewlayer {

class CardSelectionView : public BaseView {
 public:
  using BaseView::BaseView;
  std::string typeName() const override { return "CardSelectionView"; }

  // New cards drop the picks (the hand they were made for is gone).
  void setCards(std::vector<engine::Card> cards);
  const std::vector<engine::Card>& cards() const { return cards_; }

  void show();
  void close();
  bool isShown() const { return shown_; }

  // Card positions picked, in increasing order.
  const std::vector<int>& selectedCardIndexes() const { return selected_; }
  // A tap on the card at that position (what a click does).
  void toggleCard(int index);
  // The picks as the table holds them (positions past the cards are dropped); tells nobody.
  void setSelectedIndexes(std::vector<int> indexes);
  std::function<void(const std::vector<int>&)> onSelectionChanged;

  // The card views, one per card.
  const std::vector<std::shared_ptr<ui::ImageView>>& cardViews() const { return views_; }

  void setupView() override;
  void layoutSubviews() override;

 protected:
  std::string describeState() const override;

 private:
  void refreshMarks();

  std::vector<engine::Card> cards_;
  std::vector<int> selected_;
  std::vector<std::shared_ptr<ui::ImageView>> views_;
  bool shown_ = false;
};

}  // namespace viewlayer
