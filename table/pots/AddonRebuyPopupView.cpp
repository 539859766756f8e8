/*
 * Builds the popup that offers a rebuy or an add-on: a title, a message and a row of answer
 * buttons in a box of fixed size. didInit() lays out the empty frame; setType() then fills it and
 * may be called again for another offer. Each button is tied to one of the callback members, and a
 * tap hides the popup before running it. Prices come from the tournament passed in, and nothing is
 * bought here.
 */
#include "table/pots/AddonRebuyPopupView.h"

#include "platform/engine/CurrencyManager.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/SkinImages.h"
#include "platform/ui/Image.h"
#include "platform/ui/StackView.h"
#include "ui/platform/Design.h"

namespace app {

namespace {

constexpr double kInset = 10;
constexpr double kSpacing = 10;
constexpr double kTextSize = 13;

}  // namespace

AddonRebuyPopupView::AddonRebuyPopupView(Passkey key, std::shared_ptr<ui::View> superView)
    : ReusablePopupView(key, false, std::move(superView)),
      title_(ui::View::make<LabelText>()),
      message_(ui::View::make<LabelText>()),
      answers_(ui::View::make<ui::StackView>()) {}

void AddonRebuyPopupView::didInit() {
  ReusablePopupView::didInit();
  setContainerSize({ContainerSide::fixed(kWidth), ContainerSide::fixed(kHeight)});
  title_->font(AppFont::customBoldFont(kTextSize)).color(ui::Color::white()).alignment(ui::TextAlignment::center);
  message_->font(AppFont::customFont(kTextSize))
      .color(ui::Color::white())
      .alignment(ui::TextAlignment::center)
      .lines(0);
  for (const auto& label : {title_, message_})
    label->setContentHuggingPriority(layout::priority::defaultHigh, layout::Axis::vertical);
  // Hugs its content less than the title and message do, so the answer row takes the spare height
  // of the fixed box while the texts stay as tall as they need.
  answers_->setContentHuggingPriority(layout::priority::defaultLow - 1, layout::Axis::vertical);
  auto stack = ui::View::make<ui::StackView>(std::vector<std::shared_ptr<ui::View>>{title_, message_, answers_});
  viewlayer::setupVertical(*stack, kSpacing);
  containerView()->addSubview(stack);
  viewlayer::fillBackground(*stack, kInset);
  viewlayer::setupHorizontal(*answers_, 8);
}

void AddonRebuyPopupView::setType(Type type, const engine::LobbyTable& tournament) {
  type_ = type;
  // Walks a copy, since removing a view changes the stack's own list.
  for (auto v : std::vector(answers_->arrangedSubviews())) {
    answers_->removeArrangedSubview(v.get());
    // Leaving the arrangement does not take a view out of its parent, so the old button would stay
    // visible without this.
    v->removeFromSuperview();
  }
  // Added first, so cancel is the leftmost answer of both offers.
  addAnswer(engine::clean("BUTTON.CANCEL"), false, &AddonRebuyPopupView::onCancel);
  // With 3 rebuys allowed and 1 used, two are left and the double button appears; with 2 used it
  // does not. An allowance of 0 is treated as no limit.
  if (type == Type::rebuy) {
    title_->setText(engine::clean("TITLE.1XREBUY"));
    message_->setText(engine::cleanFilled("LABEL.REBUYQUESTION", tournament.rebuyCostText()));
    addAnswer(engine::clean("TITLE.1XREBUY"), true, &AddonRebuyPopupView::onRebuy);
    // A second rebuy at once only where the tournament still allows two.
    if (tournament.rebuysAllowed == 0 || tournament.rebuysAllowed - tournament.rebuysUsed >= 2)
      addAnswer(engine::clean("TITLE.2XREBUY"), true, &AddonRebuyPopupView::onDoubleRebuy);
  } else {
    title_->setText(engine::clean("TEXT.ADDON"));
    message_->setText(engine::clean("LABEL.OFFERADDON") + " " +
                      engine::CurrencyManager::manager().format(tournament.addOnCost, tournament.currency()));
    addAnswer(engine::clean("TEXT.ADDON"), true, &AddonRebuyPopupView::onAddon);
  }
}

// Takes a pointer to the callback member and reads it at the tap, so callbacks may be set before
// or after setType().
void AddonRebuyPopupView::addAnswer(const std::string& title, bool primary,
                                    std::function<void()> AddonRebuyPopupView::*callback) {
  auto button = ui::View::make<ZarvoButton>();
  button->title(title).font(AppFont::customFont(13.6)).color(design::Colors::primaryText());
  button->titleLabel()->setNumberOfLines(0);
  button->titleLabel()->setTextAlignment(ui::TextAlignment::center);
  button->backgroundImage(
      ui::Image::named(primary ? engine::SkinImages::ctaMainThemed() : engine::SkinImages::ctaSideThemed()));
  auto weak = weakSelf<AddonRebuyPopupView>();
  button->addAction(ui::ControlEvent::touchUpInside, [weak, callback](ui::Control&) {
    auto self = weak.lock();
    if (!self) return;
    // The answer may drop the last hold on the popup; keep it for the call.
    auto answer = (*self).*callback;
    // Hiding comes first, so an answer that shows the popup again is not undone. The answer is a
    // copy and survives even if it reassigns its own member.
    if (self->isShowing()) self->hide();
    if (answer) answer();
  });
  answers_->addArrangedSubview(button);
}

std::string AddonRebuyPopupView::titleText() const { return title_->text(); }
std::string AddonRebuyPopupView::messageText() const { return message_->text(); }

// Cancel comes first, then the paid answers; the list is empty until setType() has run.
std::vector<std::shared_ptr<ZarvoButton>> AddonRebuyPopupView::answerButtons() const {
  std::vector<std::shared_ptr<ZarvoButton>> out;
  for (const auto& v : answers_->arrangedSubviews())
    if (auto b = std::dynamic_pointer_cast<ZarvoButton>(v)) out.push_back(b);
  return out;
}

}  // namespace app
