/*
 * Shows a hand's name above a line of detail, as far as the show type allows. display stores the
 * type and passes on the table's texts, while updateText called directly uses the type stored
 * last.
 */
#include "table/screen/HandStrengthLabelView.h"

#include "platform/design/Colors.h"
#include "platform/design/Fonts.h"
#include "platform/layout/ConstraintMaker.h"

namespace app {

void HandStrengthLabelView::setupView() {
  setAccessibilityIdentifier("table.handStrength");
  setUserInteractionEnabled(false);
  nameLabel = ui::View::make<viewlayer::LabelText>();
  nameLabel->setFont(design::customBoldFont(12));
  nameLabel->setTextColor(design::Colors::primaryText());
  detailLabel = ui::View::make<viewlayer::LabelText>();
  detailLabel->setFont(design::customFont(11));
  detailLabel->setTextColor(design::Colors::secondaryText());
  addSubview(nameLabel);
  addSubview(detailLabel);
  nameLabel->makeConstraints([](layout::ConstraintMaker& make) { make.top.left.right.equalToSuperview(); });
  detailLabel->makeConstraints([this](layout::ConstraintMaker& make) {
    make.top.equalTo(nameLabel->bottomAnchor()).offset(1);
    make.left.right.bottom.equalToSuperview();
  });
  // Stays hidden until updateText has something to show.
  setHidden(true);
}

void HandStrengthLabelView::display(engine::StrenghShowType type, const engine::ActiveTableModel& table) {
  showType_ = type;
  updateText(table.handStrengthText(), table.handStrengthDetail());
}

void HandStrengthLabelView::updateText(const std::string& hs1, const engine::StyledText& hs2) {
  // The name shows for every type but hidden, the detail for textAndDetail alone.
  const bool name = showType_ != engine::StrenghShowType::hidden;
  const bool cards = showType_ == engine::StrenghShowType::textAndDetail;
  nameLabel->setText(name ? hs1 : std::string());
  ui::AttributedString detail;
  if (cards)
    for (const auto& run : hs2.runs) {
      ui::TextAttributes a;
      if (run.strong) a.font = design::customBoldFont(11);
      // A strong run is both bold and accented; a run with neither flag keeps the default
      // attributes.
      if (run.accent || run.strong) a.color = design::Colors::accentText();
      detail.append(run.text, a);
    }
  detailLabel->setAttributedText(std::move(detail));
  // Hides the view only when neither line has content: with textAndDetail, an empty name and some
  // detail, it stays visible.
  setHidden(!(name && !hs1.empty()) && !(cards && !hs2.empty()));
}

}  // namespace app
