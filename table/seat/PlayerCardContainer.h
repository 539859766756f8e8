#pragma once
// The hole-card fan of a seat: one CardCell per card, half a card wide per card plus half a
// card, laid side by side each covering half of the previous one or as a fan rotated away from
// the seat's side; selected cards of a draw are darkened; flipCards() turns every known card
// face down and over again. Created hidden; its seat shows it.

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/engine/table/SeatPositions.h"
#include "platform/engine/table/TableTypes.h"
#include "platform/layout/LayoutConstraint.h"
#include "table/container/CardCell.h"
#include "ui/platform/ViewLayer.h"

namespace app {

class PlayerCardContainer : public BaseView {
 public:
  static constexpr double kFlipDelay = 0.2;
  static constexpr double kFanDegrees = 15;

  using BaseView::BaseView;
  std::string typeName() const override { return "PlayerCardContainer"; }

  // The views of the cards shown, in card order. Views left over from a bigger hand stay in the
  // container, hidden, for the next one.
  std::vector<std::shared_ptr<CardCell>> cardViews;
  std::shared_ptr<layout::LayoutConstraint> widthConstraint;
  std::vector<std::optional<engine::Card>> cards;  // an empty entry is an unknown card
  bool isR2TContainer = false;                     // empty slots keep their place
  std::optional<engine::HorizontalPlayerSide> side;
  std::vector<int> selectedIndexes;
  bool useRotationEffect = false;

  void setupView() override;
  void setCards(const std::vector<std::optional<engine::Card>>& cards, bool isFirstHalf, bool useRotationEffect,
                bool isR2T);
  void updateSelection();
  void flipCards();

  // Half a card per card plus half a card, for cards of height h; 0 for no cards.
  static double widthFor(std::size_t count, double height);

  void layoutSubviews() override;

 private:
  void rebuildCardViews();
  // Whether the card views already show `cards` as set now, with the flags they were made with.
  bool sameHand(const std::vector<std::optional<engine::Card>>& previous,
                std::tuple<engine::HorizontalPlayerSide, bool, bool> previousFlags) const;
  void place(CardCell& cell, int k);
  std::vector<int> positions_;  // the placement position of each card view
};

}  // namespace app
