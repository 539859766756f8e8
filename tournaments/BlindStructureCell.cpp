#include "tournaments/BlindStructureCell.h"

#include "platform/design/Colors.h"
#include "platform/layout/ConstraintMaker.h"
#include "ui/platform/Design.h"

namespace app {

void BlindStructureCell::setupView() {
  setBackgroundColor(ui::Color::clear());
  contentView()->setBackgroundColor(ui::Color::clear());
  setSelectionStyle(ui::TableViewCellSelectionStyle::none);
  fourLabelView->style(1);
  contentView()->addSubview(fourLabelView);
  fourLabelView->makeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview(); });
  contentLabel->font(customFont(12)).color(design::Colors::secondaryText());
  contentView()->addSubview(contentLabel);
  contentLabel->makeConstraints([](layout::ConstraintMaker& make) {
    make.top.bottom.equalToSuperview();
    make.left.equalToSuperview().offset(30);
    make.right.equalToSuperview().offset(-50);
  });
}

void BlindStructureCell::setColumns(const std::vector<std::string>& texts) {
  viewlayer::FourLabelView::Texts columns;
  for (std::size_t i = 0; i < columns.size() && i < texts.size(); ++i) columns[i] = texts[i];
  fourLabelView->setTexts(columns);
}

std::vector<std::string> BlindStructureCell::columns() const {
  auto texts = fourLabelView->texts();
  return {texts.begin(), texts.end()};
}

}  // namespace app
