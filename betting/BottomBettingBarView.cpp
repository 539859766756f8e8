#include "betting/BottomBettingBarView.h"

#include "platform/design/Colors.h"
#include "platform/design/Fonts.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/Loggers.h"
#include "platform/engine/SkinImages.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/TableSettings.h"
#include "platform/engine/table/BetAmountEntryValidator.h"
#include "platform/engine/ChipMoneyDisplayer.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Image.h"

namespace betting {

namespace {

constexpr double kInset = 6;
constexpr double kRowHeight = 40;
constexpr double kSpacing = 4;
constexpr double kFieldWidth = 90;
constexpr double kStepButton = 40;
constexpr double kSliderHeight = 20;
constexpr double kSliderGap = 7;

// The skin's colour for titles of the secondary buttons (MIN and the presets).
ui::Color secondaryTitleColor() { return design::Colors::secondaryText(); }

std::shared_ptr<viewlayer::BetButton> makeButton(int seed, const std::string& background, const std::string& id) {
  auto b = ui::View::make<viewlayer::BetButton>(true, false, seed);
  if (!background.empty()) b->setBackgroundImg(ui::Image::named(background));
  b->setAccessibilityIdentifier(id);
  b->setShrinksTitleToFit(true);
  // BET and RAISE carry their amount on a second line.
  b->titleLabel()->setNumberOfLines(2);
  b->titleLabel()->setTextAlignment(ui::TextAlignment::center);
  return b;
}

}  // namespace

BottomBettingBarView::BottomBettingBarView(Passkey key, std::shared_ptr<engine::CurrentTableProvider> tableIDProvider,
                                           std::shared_ptr<engine::BetManager> manager)
    : viewlayer::BaseView(key), tableIDProvider_(std::move(tableIDProvider)), manager_(std::move(manager)) {
  foldButton = makeButton(1, engine::SkinImages::ctaFold(), "bet.fold");
  callButton = makeButton(2, engine::SkinImages::ctaCall(), "bet.call");
  betButton = makeButton(3, engine::SkinImages::ctaRaise(), "bet.bet");
  minButton = makeButton(4, "", "bet.min");
  betButtonA = makeButton(1, "", "bet.presetA");
  betButtonB = makeButton(3, "", "bet.presetB");
  betButtonC = makeButton(2, "", "bet.presetC");
  sliderPlusButton = ui::View::make<LargerThanItSeemsButton>();
  sliderMinusButton = ui::View::make<LargerThanItSeemsButton>();
  sliderPlusButton->setAccessibilityIdentifier("bet.plus");
  sliderMinusButton->setAccessibilityIdentifier("bet.minus");
  betInputView = ui::View::make<ui::TextField>();
  betInputView->setAccessibilityIdentifier("bet.amount");
  slider = ui::View::make<ui::Slider>();
  slider->setAccessibilityIdentifier("bet.slider");
  entryMessage = ui::View::make<viewlayer::LabelText>();
  entryMessage->setAccessibilityIdentifier("bet.entryMessage");
  background_ = ui::View::make<ui::ImageView>();
}

BottomBettingBarView::~BottomBettingBarView() { engine::debugPrintPretty("Deinit."); }

std::shared_ptr<engine::ActiveTableModel> BottomBettingBarView::table() const {
  if (!tableIDProvider_) return nullptr;
  return engine::TableManager::shared().table(tableIDProvider_->currentValue());
}

void BottomBettingBarView::setupView() {
  background_->setBackgroundColor(design::Colors::primaryBackgroundColor());
  background_->setCornerRadius(12);
  addSubview(background_);
  for (auto* b : {&foldButton, &callButton, &betButton, &minButton, &betButtonA, &betButtonB, &betButtonC})
    addSubview(*b);
  betInputView->setCornerRadius(8);
  betInputView->setBackgroundColor(design::Colors::greytertiaryBackgroundColor());
  betInputView->setTextAlignment(ui::TextAlignment::center);
  betInputView->setFont(design::customFont(13));
  betInputView->setTextColor(ui::Color::white());
  addSubview(betInputView);
  sliderMinusButton->setImage(ui::Image::named(engine::SkinImages::named("bottomBarMinus")));
  sliderPlusButton->setImage(ui::Image::named(engine::SkinImages::named("bottomBarPlus")));
  addSubview(sliderMinusButton);
  addSubview(slider);
  addSubview(sliderPlusButton);
  entryMessage->setFont(design::customFont(11));
  entryMessage->setTextColor(ui::Color{1, 0.35, 0.35, 1});
  entryMessage->setHidden(true);
  addSubview(entryMessage);

  auto weak = weakSelf<BottomBettingBarView>();
  auto on = [weak](void (BottomBettingBarView::*method)()) {
    return [weak, method](ui::Control&) {
      if (auto self = weak.lock()) ((*self).*method)();
    };
  };
  foldButton->addAction(ui::ControlEvent::touchUpInside, on(&BottomBettingBarView::foldTapped));
  callButton->addAction(ui::ControlEvent::touchUpInside, on(&BottomBettingBarView::callTapped));
  betButton->addAction(ui::ControlEvent::touchUpInside, on(&BottomBettingBarView::betTapped));
  minButton->addAction(ui::ControlEvent::touchUpInside, on(&BottomBettingBarView::minTapped));
  betButtonA->addAction(ui::ControlEvent::touchUpInside, on(&BottomBettingBarView::betButtonATapped));
  betButtonB->addAction(ui::ControlEvent::touchUpInside, on(&BottomBettingBarView::betButtonBTapped));
  betButtonC->addAction(ui::ControlEvent::touchUpInside, on(&BottomBettingBarView::maxTapped));
  sliderPlusButton->addAction(ui::ControlEvent::touchUpInside, on(&BottomBettingBarView::plusButtonTapped));
  sliderMinusButton->addAction(ui::ControlEvent::touchUpInside, on(&BottomBettingBarView::minusButtonTapped));
  slider->addAction(ui::ControlEvent::valueChanged, on(&BottomBettingBarView::sliderValueChanged));
  betInputView->addAction(ui::ControlEvent::editingChanged, on(&BottomBettingBarView::textChanged));

  setAlpha(0);
  minButton->setTitle(engine::clean("BUTTON.MIN"), secondaryTitleColor());
  foldButton->setTitle(engine::clean("BUTTON.FOLD"), ui::Color::white());
}

void BottomBettingBarView::layoutSubviews() {
  ui::Rect b = bounds();
  background_->setFrame(b);
  double rowWidth = b.width() - 2 * kInset;
  auto row = [&](double y, std::initializer_list<std::shared_ptr<viewlayer::BetButton>> buttons) {
    double n = static_cast<double>(buttons.size());
    double w = (rowWidth - kSpacing * (n - 1)) / n;
    double x = kInset;
    for (const auto& button : buttons) {
      button->setFrame({x, y, w, kRowHeight});
      x += w + kSpacing;
    }
  };
  row(kInset, {minButton, betButtonA, betButtonB, betButtonC});
  row(b.height() - kInset - kRowHeight, {foldButton, callButton, betButton});
  double midY = b.height() / 2;
  betInputView->setFrame({kInset, midY - kRowHeight / 2, kFieldWidth, kRowHeight});
  double minusX = kInset + kFieldWidth + 4;
  sliderMinusButton->setFrame({minusX, midY - kStepButton / 2, kStepButton, kStepButton});
  double plusX = b.width() - kInset - kStepButton;
  sliderPlusButton->setFrame({plusX, midY - kStepButton / 2, kStepButton, kStepButton});
  double sliderX = minusX + kStepButton + kSliderGap;
  slider->setFrame({sliderX, midY - kSliderHeight / 2, std::max(0.0, plusX - kSliderGap - sliderX), kSliderHeight});
  entryMessage->setFrame({kInset, kInset + kRowHeight, rowWidth, midY - kRowHeight / 2 - kInset - kRowHeight});
}

// --- Refresh ---

void BottomBettingBarView::deactivate() {
  active = false;
  updateActiveState();
}

void BottomBettingBarView::refresh() {
  auto t = table();
  auto turn = t ? t->turnModel() : std::nullopt;
  if (!t || t->isReplay || !turn || !turn->isMine()) return deactivate();
  configureForTurn();
  slider->setMinimumValue(0);
  slider->setMaximumValue(100);
  initialSet = true;
  slider->setValue(slider->minimumValue());
  initialSet = false;
}

void BottomBettingBarView::setSizingAlpha(double alpha) {
  for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{
           sliderMinusButton, slider, sliderPlusButton, minButton, betButtonA, betButtonB, betButtonC, betInputView})
    v->setAlpha(alpha);
  if (alpha == 0) entryMessage->setHidden(true);
}

void BottomBettingBarView::setBetTitle(const engine::PlayerTurnChangeModel& turn) {
  bool bets = turn.callValue == 0 || turn.callValue == turn.roundBet;
  betButton->setTitle(engine::clean(bets ? "BUTTON.BET" : "BUTTON.RAISE") + "\n" + manager_->betAmountText(),
                      ui::Color::white());
}

void BottomBettingBarView::configureForTurn() {
  auto t = table();
  auto turn = t ? t->turnModel() : std::nullopt;
  if (!t || !turn || !turn->isMine() || t->turnControlsHidden()) return deactivate();
  active = true;
  updateActiveState();
  foldButton->setHidden(turn->hidesFold);
  validTextAmount = true;
  betButton->setEnabled(true);
  betInputView->setTextColor(ui::Color::white());
  entryMessage->setHidden(true);

  bool full = false;
  if (turn->bringIn > 0) {
    // Stud's bring-in: its two choices, nothing to fold or size.
    foldButton->setHidden(true);
    callButton->setTitle(manager_->bringInText(), ui::Color::white());
    betButton->setTitle(manager_->completeText(), ui::Color::white());
    betButton->setAlpha(1);
    setSizingAlpha(0);
  } else if (turn->callValue == -1) {
    callButton->setTitle(engine::clean("BUTTON.ALLIN"), ui::Color::white());
    betButton->setAlpha(0);
    setSizingAlpha(0);
  } else if (turn->minRaise != 0) {
    full = true;
  } else if (turn->maxRaise == 0) {
    callButton->setTitle(manager_->callText(), ui::Color::white());
    betButton->setAlpha(0);
    setSizingAlpha(0);
  } else if (turn->maxRaise > 0) {
    callButton->setTitle(manager_->callText(), ui::Color::white());
    betButton->setAlpha(1);
    betButton->setTitle(engine::clean("BUTTON.ALLIN"), ui::Color::white());
    setSizingAlpha(0);
  } else {
    full = true;
  }
  callButton->setAlpha(1);

  if (full) {
    callButton->setTitle(manager_->callText(), ui::Color::white());
    setBetTitle(*turn);
    betButton->setAlpha(1);
    setSizingAlpha(1);
    auto preset = [](viewlayer::BetButton& b, const std::string& title, bool enabled) {
      b.setTitle(title, secondaryTitleColor());
      b.setOn(enabled);
      b.setAlpha(enabled ? 1 : viewlayer::BetButton::kOffAlpha);
    };
    if (t->isFixedLimit) {
      setSizingAlpha(0);
      bool studDouble = t->variant() == engine::Variant2::stud && turn->doubleBet >= 1;
      if (studDouble) {
        betButtonC->setTitle(engine::clean("BUTTON.BET") + "\n" + manager_->doubleBetText(), secondaryTitleColor());
        betButtonC->setOn(true);
        betButtonC->setAlpha(1);
      }
    } else if (t->isPotLimit()) {
      if (t->isPreFlop()) {
        preset(*betButtonA, "2BB", manager_->canTwoBigBlinds());
        preset(*betButtonB, "3BB", manager_->canThreeBigBlinds());
      } else {
        preset(*betButtonA, "1/2", manager_->canHalfPot());
        preset(*betButtonB, "3/4", manager_->canThreeQuartersPot());
      }
      std::string c = turn->maxRaise < turn->potBet                 ? "BUTTON.MAX"
                      : turn->stack + turn->roundBet < turn->potBet ? "BUTTON.ALLIN"
                                                                    : "BUTTON.POT";
      betButtonC->setTitle(engine::clean(c), secondaryTitleColor());
    } else {
      if (t->isPreFlop()) {
        preset(*betButtonA, "2BB", manager_->canTwoBigBlinds());
        preset(*betButtonB, "3BB", manager_->canThreeBigBlinds());
      } else {
        preset(*betButtonA, "1/2", manager_->canHalfPot());
        preset(*betButtonB, engine::clean("BUTTON.POT"), manager_->canPot());
      }
      betButtonC->setTitle(engine::clean("BUTTON.ALLIN"), secondaryTitleColor());
    }
  }
  betInputView->setText(manager_->entryText());
}

// --- Active state ---

void BottomBettingBarView::updateActiveState() {
  if (!active) {
    removeListener(engine::NotificationNames::betValueChanged);
    hasListener_ = false;
  } else if (!hasListener_) {
    auto weak = weakSelf<BottomBettingBarView>();
    addListener(engine::NotificationNames::betValueChanged, [weak](const engine::Notification&) {
      if (auto self = weak.lock()) self->handleBetValueChangeNotification();
    });
    manager_->onValueChanged = [weak](bool fromEntry) {
      if (auto self = weak.lock()) self->onValueChanged(fromEntry);
    };
    hasListener_ = true;
  }
  double target = active ? 1 : 0;
  if (alpha() == target) return;
  auto weak = weakSelf<BottomBettingBarView>();
  ui::animate(kFadeSeconds, [weak, target] {
    if (auto self = weak.lock()) self->setAlpha(target);
  });
}

// --- Taps ---
// A press goes to the bet manager only while the bar is offered for the user's own turn; the
// bet manager itself sends nothing for a turn that passed or was acted on already.

void BottomBettingBarView::foldTapped() {
  if (!active || !table()) return;
  auto turn = manager_->turnModel();
  ui::Window* shownIn = window();
  if (turn && turn->callAmount == 0 && shownIn && engine::TablePreferences::standard().warnWhenFolding()) {
    if (foldWarning()) return;  // already asking
    std::weak_ptr<engine::BetManager> manager = manager_;
    std::vector<viewlayer::QelAlertView::Button> buttons{{engine::clean("BUTTON.CANCEL"), true, {}},
                                                         {engine::clean("BUTTON.FOLD"), false, [manager] {
                                                            if (auto m = manager.lock()) m->fold();
                                                          }}};
    auto alert =
        viewlayer::QelAlertView::create(engine::clean("LABEL.WANTTOFOLD"), "", std::nullopt, std::move(buttons));
    alerts_.showAlertView(alert, shownIn);
    foldWarning_ = alert;
    return;
  }
  manager_->fold();
}
void BottomBettingBarView::callTapped() {
  if (active && table()) manager_->call();
}
void BottomBettingBarView::betTapped() {
  if (active && table() && betButton->isEnabled() && betButton->alpha() > 0) manager_->bet();
}
void BottomBettingBarView::minTapped() {
  if (table()) manager_->setMinimum();
}
void BottomBettingBarView::maxTapped() {
  if (table()) manager_->setMaximum();
}
void BottomBettingBarView::potTapped() {
  if (table()) manager_->setPot();
}
void BottomBettingBarView::plusButtonTapped() {
  if (table()) manager_->stepUp();
}
void BottomBettingBarView::minusButtonTapped() {
  if (table()) manager_->stepDown();
}
void BottomBettingBarView::betButtonATapped() {
  auto t = table();
  if (!t || !betButtonA->isEnabled()) return;
  if (t->isPreFlop())
    manager_->setTwoBigBlinds();
  else
    manager_->setHalfPot();
}
void BottomBettingBarView::betButtonBTapped() {
  auto t = table();
  if (!t || !betButtonB->isEnabled()) return;
  if (t->isPreFlop())
    manager_->setThreeBigBlinds();
  else if (t->isPotLimit())
    manager_->setThreeQuartersPot();
  else
    manager_->setPot();
}

void BottomBettingBarView::sliderValueChanged() {
  if (initialSet || !table()) return;
  double value = slider->value();
  editingSlider = true;
  manager_->setAmount(value);
  editingSlider = false;
  manager_->setAmount(value);
}

void BottomBettingBarView::markInvalid(const std::string& reason, std::optional<int64_t> limit) {
  validTextAmount = false;
  betButton->setEnabled(false);
  betInputView->setTextColor(ui::Color{1, 0.2, 0.2, 1});
  std::string text = engine::clean(reason);
  auto t = table();
  if (limit && t &&
      (reason == engine::BetAmountEntryValidator::kBelowMinimum ||
       reason == engine::BetAmountEntryValidator::kAboveMaximum))
    text += " " + engine::ChipMoneyDisplayer::showMoney(static_cast<double>(*limit), t->currency, t->chipDisplayType());
  entryMessage->setText(text);
  entryMessage->setHidden(false);
}

void BottomBettingBarView::textChanged() {
  auto t = table();
  auto turn = t ? t->turnModel() : std::nullopt;
  if (!t || !turn) return;
  std::optional<std::string> text;
  if (!betInputView->text().empty()) text = betInputView->text();
  auto result = engine::BetAmountEntryValidator::validate(text, *turn, t->currency, t->chipDisplayType(),
                                                          t->isPotLimit(), t->isFixedLimit);
  if (result.valid) {
    manager_->takeEnteredAmount(*result.amount);
    return;
  }
  if (result.amount) manager_->takeEnteredAmount(*result.amount);
  markInvalid(result.reason, result.amount);
}

// --- From the bet manager ---

void BottomBettingBarView::onValueChanged(bool fromEntry) {
  if (!table()) return;
  if (!fromEntry) betInputView->setText(manager_->entryText());
  validTextAmount = true;
  betButton->setEnabled(true);
  betInputView->setTextColor(ui::Color::white());
  entryMessage->setHidden(true);
}

void BottomBettingBarView::handleBetValueChangeNotification() {
  auto t = table();
  auto turn = t ? t->turnModel() : std::nullopt;
  if (!t || !turn) return;
  if (!editingSlider) slider->setValue(manager_->sliderPercent());
  setBetTitle(*turn);
}

}  // namespace betting
