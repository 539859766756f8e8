#include "ui/MainMenuCell.h"

#include "platform/declarative/SystemSymbol.h"
#include "platform/engine/SoundManager.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/Label.h"
#include "ui/HoverHighlight.h"
#include "ui/platform/Design.h"

namespace app {

namespace {

// The menus' row text colour: the seventh colour of the skin's set.
ui::Color rowTextColor() { return ColorManager::colors()[design::kPrimaryText]; }

void styleCell(ui::TableViewCell& cell) {
  cell.setSelectionStyle(ui::TableViewCellSelectionStyle::none);
  cell.setBackgroundColor(ui::Color::clear());
}

void styleTextLabel(ui::TableViewCell& cell) {
  const auto& text = cell.textLabel();
  text->setTextColor(rowTextColor());
  text->setFont(customFont(MainMenuCell::kFontSize));
}

std::shared_ptr<UIViewWithColor> addSeparator(ui::View& host) {
  auto line = ui::View::make<UIViewWithColor>(design::Colors::linesDividers());
  host.addSubview(line);
  line->makeConstraints([](layout::ConstraintMaker& make) {
    make.left.bottom.right.equalToSuperview().labeled("SeparatorLineLeftBottomRight");
    make.height.equalTo(1).labeled("SeparatorLineHeight");
  });
  return line;
}

}  // namespace

void MainMenuCell::setupView() {
  styleCell(*this);
  styleTextLabel(*this);
  separatorLine = addSeparator(*this);
}

void MainMenuSwitchCell::setupView() {
  styleCell(*this);
  styleTextLabel(*this);
  rightSwitch = ui::View::make<PokerSwitch>();
  rightSwitch->setAccessibilityIdentifier("menu.row.switch");
  rightSwitch->addAction(ui::ControlEvent::touchUpInside, [weak = weakSelf<MainMenuSwitchCell>()](ui::Control&) {
    if (auto self = weak.lock()) self->tappedSwitch();
  });
  contentView()->addSubview(rightSwitch);
  rightSwitch->makeConstraints([](layout::ConstraintMaker& make) {
    make.width.equalTo(kSwitchWidth);
    make.height.equalTo(kSwitchHeight);
    make.centerY.equalToSuperview();
    make.right.equalToSuperview().offset(-kSwitchRightInset);
  });
  separatorLine = addSeparator(*this);
}

void MainMenuSwitchCell::configure(const MainMenuCellOption::SwitchViewData& data) {
  textLabel()->setText(data.label);
  // Setting the switch shows its image and sounds, as the switch does whenever it is set.
  rightSwitch->setOnWithImage(data.isOn);
  engine::SoundManager::playSound(engine::PokerSound(PokerSwitch::kToggleSound), false);
  actionClosure = data.onAction;
}

void MainMenuSwitchCell::tappedSwitch() {
  if (actionClosure) {
    auto action = actionClosure;  // the action may reconfigure this cell
    action();
  }
}

void MainMenuExpandableCell::setupView() {
  styleCell(*this);
  auto& content = *contentView();
  content.setBackgroundColor(ui::Color::clear());

  label = ui::View::make<LabelText>();
  label->setTextColor(ui::Color::white());
  label->setFont(customFont(11));
  selectedLabel = ui::View::make<LabelText>();
  selectedLabel->setFont(customFont(11));
  stackView = ui::View::make<ui::StackView>();
  stackView->setAxis(layout::Axis::vertical);
  stackView->setSpacing(0);
  expandButton = ui::View::make<ui::Button>(ui::ButtonType::custom);
  expandButton->setAccessibilityIdentifier("menu.row.expand");
  expandButton->addAction(ui::ControlEvent::touchUpInside, [weak = weakSelf<MainMenuExpandableCell>()](ui::Control&) {
    if (auto self = weak.lock()) self->tappedExpand();
  });
  for (const auto& v : std::vector<std::shared_ptr<ui::View>>{label, stackView, expandButton, selectedLabel})
    content.addSubview(v);

  label->makeConstraints([](layout::ConstraintMaker& make) {
    make.top.equalToSuperview().labeled("LabelTop");
    make.leading.equalToSuperview().offset(16).labeled("LabelLeading");
    make.width.lessThanOrEqualToSuperview().labeled("LabelWidth");
    make.height.equalTo(kRowHeight).labeled("LabelHeight");
  });
  stackView->makeConstraints([l = label.get()](layout::ConstraintMaker& make) {
    make.top.equalTo(l->bottomAnchor()).labeled("StackViewTop");
    make.leading.equalToSuperview().offset(12).labeled("StackViewLeadingTrailing");
    make.trailing.equalToSuperview().offset(-12).labeled("StackViewLeadingTrailing");
  });
  expandButton->makeConstraints([l = label.get()](layout::ConstraintMaker& make) {
    make.width.equalTo(kButtonSize).labeled("ExpandButtonWidth");
    make.height.equalTo(kButtonSize).labeled("ExpandButtonHeight");
    make.centerY.equalTo(l->centerYAnchor()).labeled("ExpandButtonCenterY");
    make.right.equalToSuperview().offset(-8).labeled("ExpandButtonRight");
  });
  selectedLabel->makeConstraints([l = label.get(), b = expandButton.get()](layout::ConstraintMaker& make) {
    make.top.equalTo(l->topAnchor()).labeled("SelectedLabelTopBottom");
    make.bottom.equalTo(l->bottomAnchor()).labeled("SelectedLabelTopBottom");
    make.trailing.equalTo(b->leadingAnchor()).offset(-8).labeled("SelectedLabelTrailing");
  });
  separatorLine = addSeparator(content);
}

void MainMenuExpandableCell::configure(const MainMenuCellOption::ExpandableViewData& data) {
  // Reused cells: the previous row's options go first.
  for (auto old : std::vector<std::shared_ptr<ui::View>>(stackView->arrangedSubviews())) {
    stackView->removeArrangedSubview(old.get());
    old->removeFromSuperview();
  }
  for (const auto& option : data.options) {
    auto row = ui::View::make<RadioView>();
    row->setViewModel(RadioViewViewModel{option.isTicked(), !option.isSelectable(), option.label, option.onAction});
    double height = option.isSelectable() ? kSelectableOptionHeight : kNormalOptionHeight;
    row->makeConstraints(
        [height](layout::ConstraintMaker& make) { make.height.equalTo(height).labeled("RadioViewHeight"); });
    if (option.hint) {
      auto hint = ui::View::make<LabelText>(option.hint->label);
      hint->setFont(customFont(11));
      hint->setTextColor(option.hint->color);
      hint->setAccessibilityIdentifier("menu.option.hint");
      row->addSubview(hint);
      hint->makeConstraints([text = row->textView().get()](layout::ConstraintMaker& make) {
        make.centerY.equalToSuperview().offset(4).labeled("HintLabelCenterY");
        make.leading.equalTo(text->trailingAnchor()).offset(8).labeled("HintLabelLeading");
      });
    }
    stackView->addArrangedSubview(row);
  }
  stackView->setHidden(!data.isExpanded);
  selectedLabel->setText(data.selectedLabel);
  selectedLabel->setTextColor(data.selectedColor);
  label->setText(data.label);
  expandClosure = data.toggleExpand;

  chevronName_ = data.isExpanded ? "chevron.up" : "chevron.down";
  expandButton->setImage(declarative::SystemSymbol::image(chevronName_), ui::ControlState::normal);
  expandButton->setTintColor(ui::Color::white());
  expandButton->setCornerRadius(8);
  expandButton->setBackgroundColor(design::Colors::greytertiaryBackgroundColor());
  if (!hoverAttached_) {
    hoverAttached_ = true;
    addHoverHighlight(*expandButton, design::Colors::secondaryBackgroundColor());
  } else {
    setNormalBackgroundColor(*expandButton, expandButton->backgroundColor());
  }
}

void MainMenuExpandableCell::tappedExpand() {
  if (expandClosure) {
    auto action = expandClosure;
    action();
  }
}

std::vector<std::shared_ptr<RadioView>> MainMenuExpandableCell::optionRows() const {
  std::vector<std::shared_ptr<RadioView>> rows;
  for (const auto& v : stackView->arrangedSubviews())
    if (auto row = std::dynamic_pointer_cast<RadioView>(v)) rows.push_back(row);
  return rows;
}

}  // namespace app
