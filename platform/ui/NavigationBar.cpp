#include "ui/NavigationBar.h"

#include <algorithm>

#include "ui/Button.h"
#include "ui/Label.h"

namespace ui {

namespace {
// The platform's own word when the previous screen has no title.
constexpr const char* kDefaultBackTitle = "Back";
constexpr double kSideMargin = 8;
}  // namespace

NavigationBar::NavigationBar() = default;
NavigationBar::~NavigationBar() = default;

void NavigationBar::didInit() {
  setBackgroundColor(Color::rgb(248, 248, 248));
  titleLabel_ = View::make<Label>();
  titleLabel_->setFont(Font::system(17, FontWeight::semibold));
  titleLabel_->setTextAlignment(TextAlignment::center);
  titleLabel_->setAccessibilityIdentifier("navigationBar.title");
  addSubview(titleLabel_);
  backButton_ = View::make<Button>(ButtonType::system);
  backButton_->setAccessibilityIdentifier("navigationBar.back");
  backButton_->setHidden(true);
  std::weak_ptr<View> weak = weak_from_this();
  backButton_->addAction(ControlEvent::touchUpInside, [weak](Control&) {
    auto self = std::static_pointer_cast<NavigationBar>(weak.lock());
    if (self && self->onBack) self->onBack();
  });
  addSubview(backButton_);
}

void NavigationBar::setTitle(std::optional<std::string> title) {
  titleLabel_->setText(title.value_or(""));
  setNeedsLayout();
}

std::string NavigationBar::title() const { return titleLabel_->text(); }

void NavigationBar::setBackTitle(std::optional<std::string> title) {
  backButton_->setHidden(!title.has_value());
  if (title) backButton_->setTitle(title->empty() ? std::string(kDefaultBackTitle) : *title);
  setNeedsLayout();
}

bool NavigationBar::showsBackButton() const { return !backButton_->isHidden(); }

void NavigationBar::setBarTintColor(std::optional<Color> c) {
  barTint_ = c;
  if (c) setBackgroundColor(*c);
}

void NavigationBar::layoutSubviews() {
  Rect b = bounds();
  // The content row is the bottom 44 points; above it lies the top safe area.
  double rowY = b.maxY() - kHeight;
  Size back = backButton_->isHidden() ? Size{0, 0} : backButton_->sizeThatFits(Size{b.width() / 3, kHeight});
  backButton_->setFrame(Rect{b.x() + kSideMargin, rowY, back.width, kHeight});
  double side = std::max(back.width + kSideMargin * 2, 60.0);
  titleLabel_->setFrame(Rect{b.x() + side, rowY, std::max(0.0, b.width() - 2 * side), kHeight});
}

}  // namespace ui
