#include "ui/QuestionViewPopup.h"

#include <fmt/format.h>

#include "ui/platform/Design.h"
#include "platform/ui/Image.h"

namespace app {

QuestionViewPopup::QuestionViewPopup(Passkey key, std::optional<std::string> top, std::string bottom,
                                     std::vector<std::string> titles, std::shared_ptr<ui::View> host, double width,
                                     double height)
    : ReusablePopupView(key, false, std::move(host)),
      buttons(std::move(titles)),
      topText(std::move(top)),
      bottomText(std::move(bottom)),
      bottomStack(ui::View::make<ui::StackView>()),
      topTextLabel(ui::View::make<LabelText>()),
      bottomTextLabel(ui::View::make<LabelText>()),
      width_(width),
      height_(height) {}

void QuestionViewPopup::didInit() {
  ReusablePopupView::didInit();
  setContainerSize({ContainerSide::fixed(width_), ContainerSide::fixed(height_)});
  setupStack();
  setupButtons();
}

void QuestionViewPopup::setupStack() {
  topTextLabel->font(AppFont::customBoldFont(kTextSize)).color(ui::Color::white()).alignment(ui::TextAlignment::center);
  bottomTextLabel->font(AppFont::customFont(kTextSize))
      .color(ui::Color::white())
      .alignment(ui::TextAlignment::center)
      .lines(0);
  // The texts keep their height; the answers take what the fixed container has left.
  for (const auto& label : {topTextLabel, bottomTextLabel})
    label->setContentHuggingPriority(layout::priority::defaultHigh, layout::Axis::vertical);
  bottomStack->setContentHuggingPriority(layout::priority::defaultLow - 1, layout::Axis::vertical);
  std::vector<std::shared_ptr<ui::View>> rows{topTextLabel, bottomStack};
  if (!bottomText.empty()) rows.insert(rows.begin() + 1, bottomTextLabel);
  stack_ = ui::View::make<ui::StackView>(std::move(rows));
  viewlayer::setupVertical(*stack_, kStackSpacing);
  containerView()->addSubview(stack_);
  viewlayer::fillBackground(*stack_, kInset);
  viewlayer::setupHorizontal(*bottomStack, kButtonSpacing);
}

void QuestionViewPopup::setupButtons() {
  auto weak = weakSelf<QuestionViewPopup>();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    auto button = ui::View::make<ZarvoButton>();
    button->setTag(static_cast<int>(i));
    button->title(buttons[i]).font(AppFont::customFont(kButtonTextSize)).color(design::Colors::primaryText());
    button->titleLabel()->setNumberOfLines(0);
    button->titleLabel()->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
    button->titleLabel()->setTextAlignment(ui::TextAlignment::center);
    // The first answer looks secondary, the others primary.
    button->backgroundImage(
        ui::Image::named(i == 0 ? engine::SkinImages::ctaSideThemed() : engine::SkinImages::ctaMainThemed()));
    button->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control& sender) {
      if (auto self = weak.lock()) self->buttonTapped(sender);
    });
    bottomStack->addArrangedSubview(button);
  }
}

std::vector<std::shared_ptr<ZarvoButton>> QuestionViewPopup::answerButtons() const {
  std::vector<std::shared_ptr<ZarvoButton>> out;
  for (const auto& v : bottomStack->arrangedSubviews())
    if (auto b = std::dynamic_pointer_cast<ZarvoButton>(v)) out.push_back(b);
  return out;
}

std::string QuestionViewPopup::topLine() const {
  if (seconds < 1) return topText.value_or("");
  return countdownLine();
}

std::string QuestionViewPopup::countdownLine() const { return fmt::format("{}({}s)", topText.value_or(""), seconds); }

void QuestionViewPopup::startCountdown(int from) {
  seconds = from;
  timers.clear();
  auto weak = weakSelf<QuestionViewPopup>();
  std::weak_ptr<const void> target = weak_from_this();
  timers.addRepeating(1.0, 0, target, [weak] {
    if (auto self = weak.lock()) self->countdownTick();
  });
  show();
}

void QuestionViewPopup::show() {
  ReusablePopupView::show();
  topTextLabel->setText(topLine());
  bottomTextLabel->setText(bottomText);
}

void QuestionViewPopup::hide() {
  timers.clear();
  ReusablePopupView::hide();
}

void QuestionViewPopup::buttonTapped(ui::Control& sender) {
  // The sender may be the popup's last hold on itself through its row; keep it for the call.
  auto keep = sharedSelf<QuestionViewPopup>();
  timers.clear();
  if (isShowing()) ReusablePopupView::hide();
  if (actionCompletion) actionCompletion(sender.tag());
}

void QuestionViewPopup::countdownTick() {
  --seconds;
  if (seconds < 0) {
    // Running out of time is no answer.
    timers.clear();
    if (isShowing()) ReusablePopupView::hide();
    return;
  }
  // The last second shows as (0s): the count reaches 0 before the popup goes.
  topTextLabel->setText(countdownLine());
}

}  // namespace app
