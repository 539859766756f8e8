#include "platform/viewlayer/ChipView.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/design/Colors.h"
#include "platform/design/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/viewlayer/PokerHorizontalLayout.h"

namespace viewlayer {

ChipView::ChipView(Passkey key, bool isPotView, engine::CellPosition position)
    : BaseView(key), isPotView_(isPotView), position_(position) {}

void ChipView::setupView() {
  setUserInteractionEnabled(false);
  chip_ = ui::View::make<ui::ImageView>();
  chip_->setContentMode(ui::ContentMode::scaleAspectFit);
  label_ = ui::View::make<ui::Label>();
  label_->setFont(design::customBoldFont(10));
  label_->setTextColor(design::Colors::primaryText());
  label_->setTextAlignment(ui::TextAlignment::center);
  label_->setBackgroundColor(design::Colors::primaryBackgroundColor().withAlpha(0.6));
  label_->setCornerRadius(4);
  addSubview(chip_);
  addSubview(label_);
  setHidden(true);
}

std::string ChipView::chipImageName(double displayAmount) {
  static constexpr std::array<std::pair<double, const char*>, 8> kChips{{{25000, "chips/chip_25K"},
                                                                         {5000, "chips/chip_5K"},
                                                                         {1000, "chips/chip_1K"},
                                                                         {500, "chips/chip_500"},
                                                                         {100, "chips/chip_100"},
                                                                         {25, "chips/chip_25"},
                                                                         {5, "chips/chip_5"},
                                                                         {0, "chips/chip_1"}}};
  for (const auto& [least, name] : kChips)
    if (displayAmount >= least) return name;
  return "chips/chip_1";
}

void ChipView::set(int64_t amount, const engine::Currency& currency,
                   const std::optional<engine::ChipMoneyDisplayer::DisplayType>& chipDisplayType) {
  amount_ = amount;
  if (amount <= 0) {
    setHidden(true);
    label_->setText({});
    return;
  }
  const double shown = currency.display(static_cast<double>(amount));
  chip_->setImage(ui::Image::named(chipImageName(shown)));
  label_->setText(engine::ChipMoneyDisplayer::showMoney(static_cast<double>(amount), currency, chipDisplayType));
  setHidden(false);
  setNeedsLayout();
}

const std::string& ChipView::text() const { return label_->text(); }

void ChipView::layoutSubviews() {
  const auto b = bounds();
  const double d = b.height();
  // The text takes what it needs up to the room beside the chip, padded by 3 on each side.
  const double textWidth = std::min(b.width() - d - 2, label_->intrinsicContentSize().width + 6);
  if (PokerHorizontalLayout::isLeftSide(position_)) {
    chip_->setFrame({0, 0, d, d});
    label_->setFrame({d + 2, 1, textWidth, d - 2});
  } else {
    chip_->setFrame({b.width() - d, 0, d, d});
    label_->setFrame({b.width() - d - 2 - textWidth, 1, textWidth, d - 2});
  }
}

std::string ChipView::describeState() const {
  return amount_ ? "amount " + std::to_string(*amount_) + " \"" + label_->text() + "\"" : "no amount";
}

std::shared_ptr<ChipView> Chipmaker::makeChipView(bool isPotView, engine::CellPosition position) {
  return ui::View::make<ChipView>(isPotView, position);
}

}  // namespace viewlayer
