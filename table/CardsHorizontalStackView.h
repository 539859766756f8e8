#pragma once
// A row of small card pictures: the user's hole cards in an item of the strip of open tables.
// Its arranged subviews are exactly one card view per element of `cards`, in order; an empty
// element is a card view without a face.

#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/table/TableTypes.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/StackView.h"

namespace app {

class CardsHorizontalStackView : public ui::StackView {
 public:
  using ui::StackView::StackView;
  std::string typeName() const override { return "CardsHorizontalStackView"; }

  static constexpr double cardWidth = 14;
  static constexpr double cardHeight = 25;

  std::vector<std::optional<engine::Card>> cards;

  // Rebuilds the card views from `cards`.
  void reloadCards();

 protected:
  void didInit() override;
};

}  // namespace app
