/*
 * Runs the buy-in popup from opening to closing. Opening it looks up the current table and builds
 * a helper from its blinds, stack, currency and the player's balance; from then on each change of
 * the amount goes to that helper, whose verdict drives the Confirm button and the message line.
 * Confirm sends the helper's whole units, while cancelling may give up the seat instead. A
 * countdown can also close the popup, and every way of closing passes through hide, which stops
 * the timer. Without a table there is no helper, and the amount handlers do nothing.
 */
#include "cashier/shop/BuyChipsView.h"

#include "ui/CallToActionButton.h"
#include "ui/platform/Design.h"
#include "platform/design/Colors.h"
#include "platform/engine/CurrencyManager.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/Loggers.h"
#include "platform/engine/MoneyAmount.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Skin.h"
#include "platform/engine/SkinImages.h"
#include "platform/engine/Socket.h"
#include "platform/engine/TableManager.h"
#include "platform/engine/table/ActiveTableModel.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/Image.h"

namespace app {

namespace {

// The room's status codes sent from the popup.
constexpr int kStatusBack = 1;
constexpr int kStatusLeaveSeat = 7;

// Turns whole smallest units into text for the player, with the skin deciding how the currency is
// shown; at two decimals 4000 units read as "40 USD".
std::string amountText(int64_t units, const engine::Currency& currency) {
  engine::CurrencyDisplayer::Configuration c;
  c.currency = currency;
  c.usesSymbol = engine::Skin::shared().currencyDisplayMode;
  return engine::CurrencyManager::manager().format(units, currency, c);
}

}  // namespace

BuyChipsView::BuyChipsView(Passkey key, std::shared_ptr<engine::CurrentTableProvider> provider,
                           std::shared_ptr<ui::View> mainWindow, double viewWidth)
    : PopInView(key, std::move(mainWindow), viewWidth), tableIDProvider(std::move(provider)) {}

BuyChipsView::~BuyChipsView() {
  // The timer repeats, so it has to be stopped here if the popup goes away without having been
  // hidden.
  if (timer) timer->invalidate();
  engine::debugPrintPretty("BuyChipsView deinit.");
}

void BuyChipsView::setupContent() {
  middleHeight = kHeight;
  side = PopInViewDirection::middle;
  applySideStyle();
  setAccessibilityIdentifier("buyChips");

  containerView = ui::View::make<BaseView>();
  greyView->addSubview(containerView);
  viewlayer::fillBackground(*containerView, 12);

  titleView = ui::View::make<LabelText>(engine::clean("BUTTON.BUY"));
  titleView->color(ui::Color::white()).font(design::customFont(14));
  availableLblView = ui::View::make<LabelText>();
  availableLblView->setAccessibilityIdentifier("buyChips.available");
  availableLblView->alignment(ui::TextAlignment::left).font(design::customFont(13)).color(ui::Color::white()).lines(2);
  timeImageView = ui::View::make<AspectFitImage>(ui::Image::named(engine::SkinImages::stopwatch()));
  timeLabel = ui::View::make<LabelText>();
  timeLabel->setAccessibilityIdentifier("buyChips.time");
  timeLabel->color(ui::Color::white()).font(design::customFont(10)).alignment(ui::TextAlignment::center);

  auto button = [](const char* id, const std::string& image) {
    auto b = ui::View::make<ZarvoButton>();
    b->setAccessibilityIdentifier(id);
    b->setBackgroundImage(ui::Image::named(image));
    b->color(ui::Color::white()).font(design::customFont(14));
    return b;
  };
  confirmButton = button("buyChips.confirm", engine::SkinImages::ctaAccentThemed());
  confirmButton->title(engine::clean("TITLE.CONFIRM"))
      .font(design::customFont(17))
      .color(design::Colors::skinColorSet()[6]);
  minButton = button("buyChips.min", engine::SkinImages::tabInactive());
  // The tags 0 and 1 are what minOrMax hands to the helper to pick the amount, so they must agree
  // with the helper's amountForTag.
  minButton->setTag(0);
  maxButton = button("buyChips.max", engine::SkinImages::tabInactive());
  maxButton->setTag(1);
  cancelButton = button("buyChips.cancel", engine::SkinImages::ctaSideThemed());
  cancelButton->title(engine::clean("BUTTON.CANCEL"));
  cancelButton->setTag(2);

  amountTextField = ui::View::make<LoginTextField>();
  amountTextField->setAccessibilityIdentifier("buyChips.amount");
  amountTextField->setPlaceholder(engine::clean("TEXT.ENTERAMOUNT"));
  amountTextField->setTextColor(ui::Color::gray());
  amountTextField->setBackgroundColor(ui::Color::white());
  amountTextField->setCornerRadius(8);
  amountTextField->setBorder(1, ui::Color::white());
  amountTextField->setTextAlignment(ui::TextAlignment::center);
  amountTextField->delegate = weakSelf<ui::TextFieldDelegate>();

  for (const auto& v :
       std::vector<std::shared_ptr<ui::View>>{titleView, availableLblView, amountTextField, confirmButton, minButton,
                                              maxButton, cancelButton, timeImageView, timeLabel})
    containerView->addSubview(v);

  // Half the width less 10 on either side leaves a gap of 20 between the two columns: in a
  // container 346 wide, each button is 163 wide. The layout grows upwards from Cancel, whose size
  // the other buttons copy.
  const double half = -10;
  cancelButton->makeConstraints([&](layout::ConstraintMaker& make) {
    make.bottom.equalToSuperview().offset(-4);
    make.right.equalToSuperview();
    make.height.equalTo(44);
    make.width.equalToSuperview().multipliedBy(0.5).offset(half);
  });
  maxButton->makeConstraints([&](layout::ConstraintMaker& make) {
    // The positive offset moves the bottom edge down, so neighbouring buttons in this column
    // overlap by 8 points.
    make.bottom.equalTo(cancelButton->topAnchor()).offset(8);
    make.centerX.equalTo(cancelButton->centerXAnchor());
    make.size.equalTo(cancelButton);
  });
  minButton->makeConstraints([&](layout::ConstraintMaker& make) {
    make.bottom.equalTo(maxButton->topAnchor()).offset(8);
    make.centerX.equalTo(cancelButton->centerXAnchor());
    make.size.equalTo(cancelButton);
  });
  confirmButton->makeConstraints([&](layout::ConstraintMaker& make) {
    make.left.equalToSuperview();
    make.centerY.equalTo(cancelButton->centerYAnchor());
    make.size.equalTo(cancelButton);
  });
  amountTextField->makeConstraints([&](layout::ConstraintMaker& make) {
    make.left.right.height.equalTo(confirmButton);
    make.bottom.equalTo(confirmButton->topAnchor()).offset(-5);
  });
  availableLblView->makeConstraints([&](layout::ConstraintMaker& make) {
    make.left.equalTo(confirmButton->leftAnchor());
    make.right.equalTo(minButton->leftAnchor()).offset(-8);
    make.bottom.equalTo(amountTextField->topAnchor()).offset(-8);
  });
  titleView->makeConstraints([&](layout::ConstraintMaker& make) {
    make.left.equalTo(availableLblView->leftAnchor());
    make.top.equalToSuperview().offset(2);
    make.bottom.lessThanOrEqualTo(availableLblView->topAnchor()).offset(-8);
  });
  timeImageView->makeConstraints([](layout::ConstraintMaker& make) {
    make.right.equalToSuperview().offset(-2);
    make.top.equalToSuperview().offset(-5);
    make.width.height.equalTo(36);
  });
  timeLabel->makeConstraints([&](layout::ConstraintMaker& make) {
    make.centerX.equalTo(timeImageView->centerXAnchor());
    make.centerY.equalTo(timeImageView->centerYAnchor()).offset(4);
  });

  auto weak = weakSelf<BuyChipsView>();
  confirmButton->addTarget(weak, &BuyChipsView::confirm, ui::ControlEvent::touchUpInside);
  cancelButton->addTarget(weak, &BuyChipsView::cancelButtonTapped, ui::ControlEvent::touchUpInside);
  for (const auto& b : {minButton, maxButton})
    b->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control& sender) {
      if (auto self = weak.lock()) self->minOrMax(sender.tag());
    });
  amountTextField->addTarget(weak, &BuyChipsView::textChanged, ui::ControlEvent::editingChanged);
  timeImageView->setHidden(true);
}

// Rebuilds the helper on every opening, because the stack, the balance or the table may have
// changed since the last one. It is emptied first, so that if the table is gone no earlier limits
// remain in force: the popup is still on screen then, but typing, Min, Max and Confirm have no
// effect.
void BuyChipsView::show() {
  PopInView::show();
  buyHelper.reset();
  auto table = engine::TableManager::shared().table(tableIDProvider->currentValue());
  if (!table) {
    foundation::logWarning("cashier", "buy chips: table {} is gone", tableIDProvider->currentValue());
    return;
  }
  const auto& session = engine::SessionManager::shared();
  int64_t available = session.balanceUnits(table->currency.code);
  buyHelper.emplace(table->summary.bigBlind, engine::ChipsScreenModel::of(*table),
                    static_cast<int64_t>(table->myChips()), table->currency, available);
  timeImageView->setHidden(time == 0);
  refreshValues();
  amountTextField->setKeyboardType(table->currency.decimalPlaces > 0 ? ui::KeyboardType::decimalPad
                                                                     : ui::KeyboardType::numberPad);
}

// Sets the button titles, the pre-filled amount and the verdict from the helper's limits. The
// balance is read from the session again here, while the helper keeps the one it was given in
// show.
void BuyChipsView::refreshValues() {
  if (!buyHelper) return;
  const auto& currency = buyHelper->currency();
  int64_t min = buyHelper->min(), max = buyHelper->max();
  int64_t avail = engine::SessionManager::shared().balanceUnits(currency.code);
  minButton->setTitle(engine::clean("BUTTON.MIN") + ": " + amountText(min, currency));
  maxButton->setTitle(max == 0 ? std::string("N/A") : engine::clean("BUTTON.MAX") + ": " + amountText(max, currency));
  // A limit button works only if its amount is above zero and covered by the balance. With 100.00
  // available and limits of 40.00 and 200.00, Min is on and Max is off. The helper can also bar
  // Max by itself.
  minButton->setEnabled(min > 0 && min <= avail);
  maxButton->setEnabled(max > 0 && min > 0 && max <= avail && !buyHelper->barMax());
  auto table = engine::TableManager::shared().table(tableIDProvider->currentValue());
  int64_t suggested = table ? engine::ChipsScreenModel::of(*table).suggested : min;
  // Keeps the suggestion within the limits, testing the maximum first: a suggestion of 20000 with
  // a maximum of 5000 gives 5000. The balance plays no part, so the pre-filled amount may be one
  // that Confirm refuses.
  int64_t prefill = suggested > max ? max : suggested < min ? min : suggested;
  amountTextField->setText(engine::plainAmountText(prefill, currency));
  // The helper judges the field's text, so it must be given the new text before canBuy and the
  // verdict are read.
  buyHelper->setText(amountTextField->text());
  confirmButton->setEnabled(buyHelper->canBuy());
  showVerdict();
}

// The refusal holds either an error in the text itself, which has a fixed message, or a limit that
// was passed, whose message names the limit. With a minimum of 4000 units, "39.99" gives a message
// naming 40 USD. When it holds neither, the result is empty, which showVerdict takes as no
// problem.
std::string BuyChipsView::typedAmountProblem() const {
  if (!buyHelper) return {};
  const auto& refusal = buyHelper->refusal();
  if (const auto* error = std::get_if<engine::AmountError>(&refusal))
    return engine::clean(engine::amountErrorKey(*error));
  const auto* limit = std::get_if<engine::BuyLimit>(&refusal);
  if (!limit) return {};
  const char* key = *limit == engine::BuyLimit::belowMinimum   ? "CASHIER.AMOUNT.BELOW_MIN"
                    : *limit == engine::BuyLimit::aboveMaximum ? "CASHIER.AMOUNT.ABOVE_MAX"
                                                               : "CASHIER.AMOUNT.ABOVE_BALANCE";
  return engine::amountLimitMessage(key, amountText(buyHelper->limitAmount(*limit), buyHelper->currency()));
}

// The available line, or why the typed amount cannot be bought in its place: Confirm stays
// off, and the player reads the reason where the balance stood.
void BuyChipsView::showVerdict() {
  if (!buyHelper) return;
  const auto& currency = buyHelper->currency();
  const std::string problem = typedAmountProblem();
  if (problem.empty()) {
    const int64_t avail = engine::SessionManager::shared().balanceUnits(currency.code);
    availableLblView->setText(engine::clean("LABEL.AVAILABLE") + ": " + amountText(avail, currency));
    availableLblView->color(ui::Color::white());
  } else {
    availableLblView->setText(problem);
    // Both branches set the colour, because the same label switches between balance and reason as
    // the player types.
    availableLblView->color(design::Colors::accentText());
  }
}

// Looks at the inserted piece alone, not at the resulting text. A deletion comes as an empty
// string and passes; "1,000" passes too and is left for the helper to refuse.
bool BuyChipsView::shouldChangeCharacters(ui::TextField&, ui::TextRange, const std::string& replacement) {
  return replacement.find_first_not_of("0123456789.,") == std::string::npos;
}

void BuyChipsView::textChanged() {
  if (!buyHelper) return;
  buyHelper->setText(amountTextField->text());
  confirmButton->setEnabled(buyHelper->canBuy());
  showVerdict();
}

// Writes the limit into the field as plain text and then takes the same path as typing, so button
// and message are judged from what the field shows.
void BuyChipsView::minOrMax(int tag) {
  if (!buyHelper) return;
  amountTextField->setText(engine::plainAmountText(buyHelper->amountForTag(tag), buyHelper->currency()));
  textChanged();
}

// Reads the field once more so that the units sent match the text on screen. If the amount is
// refused or the table is gone, nothing is sent and the popup stays open.
void BuyChipsView::confirm() {
  if (!buyHelper) return;
  buyHelper->setText(amountTextField->text());
  // The button follows the verdict; a press that gets here anyway sends nothing it would refuse.
  if (!buyHelper->canBuy() || !buyHelper->typedUnits()) return;
  int64_t units = *buyHelper->typedUnits();
  auto table = engine::TableManager::shared().table(tableIDProvider->currentValue());
  if (!table) return;
  auto& socket = engine::Socket::shared();
  // A player who is not playing has to come back first, so the status change goes out before the
  // buy.
  if (table->playerStatus != engine::PlayerStatus::playing) socket.changeTableStatus(kStatusBack, table->tableID);
  socket.buyChips(table->tableID, units);
  hide(true);
}

// A player without chips gives up the seat by closing, unless this is a rebuy. With chips on the
// table, or with the table gone, closing sends nothing.
void BuyChipsView::closeWithoutBuying() {
  hide(true);
  auto table = engine::TableManager::shared().table(tableIDProvider->currentValue());
  if (table && table->myChips() == 0 && !isRebuySituation)
    engine::Socket::shared().changeTableStatus(kStatusLeaveSeat, table->tableID);
}

void BuyChipsView::cancelButtonTapped() { closeWithoutBuying(); }
void BuyChipsView::backgroundTapped() { closeWithoutBuying(); }

// Every closing ends the countdown here, before the base class hides the popup. Zeroing the time
// also keeps the stopwatch hidden at the next opening until startTimer runs again.
void BuyChipsView::hide(bool animated, std::function<void()> completion) {
  if (timer) timer->invalidate();
  timer.reset();
  time = 0;
  PopInView::hide(animated, std::move(completion));
}

// Replaces any countdown under way. The display is updated before the timer is made, so the full
// number shows at once; with less than one second that update already closes the popup, and no
// timer is started.
void BuyChipsView::startTimer(int seconds) {
  if (timer) timer->invalidate();
  timer.reset();
  time = seconds;
  updateTimeDisplay();
  if (time < 1) return;
  auto weak = weakSelf<BuyChipsView>();
  timer = runloop::Timer::scheduledTimer(1.0, true, [weak](runloop::Timer&) {
    if (auto self = weak.lock()) self->tick();
  });
}

void BuyChipsView::tick() {
  --time;
  updateTimeDisplay();
}

// Shows the seconds left and closes the popup when they run out. It calls hide rather than
// closeWithoutBuying, so running out of time sends no leave-seat status, even for a player without
// chips.
void BuyChipsView::updateTimeDisplay() {
  timeImageView->setHidden(time == 0);
  timeLabel->setText(time == 0 ? std::string() : std::to_string(time));
  if (time < 1) {
    if (timer) timer->invalidate();
    timer.reset();
    hide(true);
  }
}

}  // namespace app
