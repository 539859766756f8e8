#pragma once
// Chips on the felt: a seat's current bet, a pot, or a chip flying between them. A chip view
// shows a chip of the amount's size beside the amount's text, and nothing at all while the
// amount is none or 0. Left-hand positions put the chip on the left, right-hand ones on the
// right, so the text always faces the middle of the table.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/ChipMoneyDisplayer.h"
#include "platform/engine/table/TableTypes.h"
#include "platform/viewlayer/BaseView.h"
#include "platform/viewlayer/GamePlayerCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace viewlayer {

class ChipViewProtocol : public Designable {
 public:
  // In the engine's chip units; none until set.
  virtual std::optional<int64_t> amount() const = 0;
  virtual void set(int64_t amount, const engine::Currency& currency,
                   const std::optional<engine::ChipMoneyDisplayer::DisplayType>& chipDisplayType) = 0;
};

class ChipView : public BaseView, public ChipViewProtocol {
 public:
  ChipView(Passkey key, bool isPotView, engine::CellPosition position);
  std::string typeName() const override { return "ChipView"; }

  // ChipViewProtocol
  engine::CellPosition cellPosition() const override { return position_; }
  ui::View& view() override { return *this; }
  std::optional<int64_t> amount() const override { return amount_; }
  void set(int64_t amount, const engine::Currency& currency,
           const std::optional<engine::ChipMoneyDisplayer::DisplayType>& chipDisplayType) override;

  bool isPotView() const { return isPotView_; }
  const std::string& text() const;
  // The chip picture for an amount shown in whole currency units: the largest chip not above it.
  static std::string chipImageName(double displayAmount);

  void setupView() override;
  void layoutSubviews() override;

 protected:
  std::string describeState() const override;

 private:
  bool isPotView_;
  engine::CellPosition position_;
  std::optional<int64_t> amount_;
  std::shared_ptr<ui::ImageView> chip_;
  std::shared_ptr<ui::Label> label_;
};

class Chipmaker {
 public:
  static std::shared_ptr<ChipView> makeChipView(bool isPotView, engine::CellPosition position);
};

}  // namespace viewlayer
