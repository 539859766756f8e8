/*
 * Shows the pre-action toggles and carries choices both ways between them and the engine's turn. A
 * tap flips a toggle, runs its buttonTap, which setupView binds to one of the panel's tap methods,
 * and ends in write, which stores the action in the current turn. In the other direction update
 * reads the stored action and checks the matching toggle, so the turn holds the choice and the
 * toggles only mirror it. The table is looked up again at each use. Since setupView creates the
 * toggles, it has to run before layout, update or a tap.
 */
#include "betting/PreBettingView.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/design/Fonts.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/Skin.h"
#include "platform/engine/SkinImages.h"
#include "platform/engine/TableManager.h"
#include "platform/foundation/TextCase.h"
#include "platform/ui/Image.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextLayout.h"
#include "platform/viewlayer/Sizes.h"

namespace betting {

using engine::PreBetAction;

namespace {

std::string upper(const std::string& key) { return foundation::upperCased(engine::clean(key)); }

// Measured as one unbroken line, since titleLines and titleFits compare this width with the room
// of a single line.
double widthOf(const std::string& text, const ui::Font& font) {
  ui::TextStyle style;
  style.font = font;
  style.numberOfLines = 1;
  return ui::measureText(ui::AttributedString(text), style).width;
}

// The title as drawn in a label this wide: as it is when it fits on one line, else broken once,
// at the space (dropped) or after the slash that leaves the longer line shortest.
std::vector<std::string> titleLines(const std::string& title, const ui::Font& font, double width) {
  // For example, a "CHECK/FOLD" that is too wide becomes "CHECK/" and "FOLD", and "RAISE ANY"
  // becomes "RAISE" and "ANY".
  if (widthOf(title, font) <= width) return {title};
  std::vector<std::string> best = {title};
  double bestWidest = 0;
  for (std::size_t i = 0; i < title.size(); ++i) {
    if (title[i] != ' ' && title[i] != '/') continue;
    std::string first = title.substr(0, title[i] == '/' ? i + 1 : i);
    std::string second = title.substr(i + 1);
    // A space at the start or a break character at the end would leave one line empty, so it is no
    // place to break.
    if (first.empty() || second.empty()) continue;
    double widest = std::max(widthOf(first, font), widthOf(second, font));
    // A single entry in best means that no break has been taken yet, so the first one is accepted
    // whatever its width. On a tie the earlier break stays.
    if (best.size() == 1 || widest < bestWidest) {
      best = {first, second};
      bestWidest = widest;
    }
  }
  // A title with no place to break comes back whole although it is too wide; the label's shrinking
  // has to deal with it.
  return best;
}

// The insets take 26 + 4 = 30 points: a toggle 100 wide leaves 70 for the title, and one narrower
// than 30 leaves 0, not a negative width.
double titleWidth(double toggleWidth) {
  return std::max(0.0, toggleWidth - PreBetButton::kTitleInset - PreBetButton::kTitleTrailing);
}

}  // namespace

// --- One toggle ---

void PreBetButton::setupView() {
  setUserInteractionEnabled(true);
  // Captured weakly, so that a recogniser kept by the button does not keep the button alive in
  // turn.
  auto weak = weakSelf<PreBetButton>();
  addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
    if (auto self = weak.lock()) self->buttonTapped();
  }));
  // The image is added first so that the check box and the title are drawn over it.
  bgImageView = ui::View::make<ui::ImageView>(ui::Image::named(engine::SkinImages::ctaMain()));
  bgImageView->setAlpha(0.8);
  addSubview(bgImageView);
  checkBox = ui::View::make<ui::ImageView>(ui::Image::named("login_checkbox_off"));
  addSubview(checkBox);
  nameLabel = ui::View::make<viewlayer::LabelText>();
  nameLabel->setFont(design::customFont(13));
  nameLabel->setTextColor(ui::Color::white());
  nameLabel->setAdjustsFontSizeToFitWidth(true);
  nameLabel->setMinimumScaleFactor(kSmallestTitleScale);
  addSubview(nameLabel);
}

void PreBetButton::layoutSubviews() {
  ui::Rect b = bounds();
  // Both images are centred on the height: in a toggle 44 high the background starts at 2 and the
  // check box at 13. The box ends at x = 22, which leaves 4 points before the title.
  bgImageView->setFrame({0, b.height() / 2 - 20, b.width(), 40});
  checkBox->setFrame({4, b.height() / 2 - 9, 18, 18});
  double w = titleWidth(b.width());
  nameLabel->setFrame({kTitleInset, 0, w, b.height()});
  // A title too long for one line takes two, each shrunk as far as it needs.
  const ui::Font font = titleFont();
  // The break is chosen at the full font size, before any shrinking. With no room at all the title
  // is left unbroken.
  auto lines = w > 0 ? titleLines(title_, font, w) : std::vector<std::string>{title_};
  // Two lines a little smaller, so that both stay inside the toggle's image.
  nameLabel->setFont(lines.size() == 1 ? font : font.withSize(font.size * kTwoLineScale));
  nameLabel->setNumberOfLines(static_cast<int>(lines.size()));
  nameLabel->setText(lines.size() == 1 ? lines[0] : lines[0] + "\n" + lines[1]);
}

void PreBetButton::setTitle(const std::string& title) {
  nameLabel->setFont(titleFont());
  if (title == title_) return;
  title_ = title;
  nameLabel->setText(title);
  // The line break and the font size are worked out in layoutSubviews, so a new title needs a pass
  // even when the frame stays the same.
  setNeedsLayout();
  // The row picks its number of columns by its titles.
  if (auto* row = superview()) row->setNeedsLayout();
}

ui::Font PreBetButton::titleFont() { return design::customFont(viewlayer::Sizes::isIphone5() ? 10.8 : 12.2); }

// Breaks the title at full size, as layoutSubviews does, then measures each line at 0.82 of that
// size, so 12.2 becomes about 10. One line that is still too wide is enough to fail.
bool PreBetButton::titleFits(double toggleWidth) const {
  double w = titleWidth(toggleWidth);
  if (w <= 0) return title_.empty();
  const ui::Font font = titleFont();
  ui::Font smallest = font.withSize(font.size * kSmallestTitleScale);
  for (const auto& line : titleLines(title_, font, w))
    if (widthOf(line, smallest) > w) return false;
  return true;
}

// isChecked is a plain field, so code that changes it must call this for the check box image to
// follow.
void PreBetButton::refreshAppearance() {
  checkBox->setImage(ui::Image::named(isChecked ? "login_checkbox_on" : "login_checkbox_off"));
  nameLabel->setTextColor(ui::Color::white());
}

void PreBetButton::buttonTapped() {
  // Flipped before the callback runs, because write reads isChecked as the state the user has just
  // chosen.
  isChecked = !isChecked;
  refreshAppearance();
  // The callback is copied first, so it stays alive while it runs even if buttonTap is replaced
  // meanwhile.
  if (auto tap = buttonTap) tap();
}

// --- The panel ---

PreBettingView::PreBettingView(Passkey key, std::shared_ptr<engine::CurrentTableProvider> tableIDProvider)
    : viewlayer::BaseView(key), tableIDProvider_(std::move(tableIDProvider)) {}

// Looked up by the provider's current id on each call, so the panel follows a window that changes
// its table. Callers must handle null.
std::shared_ptr<engine::ActiveTableModel> PreBettingView::table() const {
  if (!tableIDProvider_) return nullptr;
  return engine::TableManager::shared().table(tableIDProvider_->currentValue());
}

const engine::Player* PreBettingView::myPlayer() const {
  auto t = table();
  return t ? t->myPlayer() : nullptr;
}

void PreBettingView::setupView() {
  callAny = ui::View::make<PreBetButton>();
  raiseAny = ui::View::make<PreBetButton>();
  fold = ui::View::make<PreBetButton>();
  checkCall = ui::View::make<PreBetButton>();
  callAny->setAccessibilityIdentifier("prebet.callAny");
  raiseAny->setAccessibilityIdentifier("prebet.raiseAny");
  fold->setAccessibilityIdentifier("prebet.fold");
  checkCall->setAccessibilityIdentifier("prebet.checkCall");
  callAny->setTitle(upper("BUTTON.CALLANY"));
  raiseAny->setTitle("RAISE ANY");
  fold->setTitle(upper("BUTTON.FOLD"));
  checkCall->setTitle(upper("BUTTON.CHECK"));
  setBackgroundColor(ui::Color::clear());
  // Nothing later shows call any again, as update leaves its visibility alone; columns skips it
  // when it weighs the titles.
  if (engine::Skin::shared().skinID == 120) callAny->setHidden(true);
  auto t = table();
  // Without a table raise any starts hidden, and update shows it once there is a fixed-limit
  // table.
  raiseAny->setHidden(!(t && t->isFixedLimit));
  for (const auto& b : {raiseAny, fold, checkCall, callAny}) addSubview(b);
  auto weak = weakSelf<PreBettingView>();
  // The panel owns the toggles and the toggles own these closures, so a strong capture would keep
  // the panel alive for good.
  auto on = [weak](void (PreBettingView::*method)()) {
    return [weak, method] {
      if (auto self = weak.lock()) ((*self).*method)();
    };
  };
  fold->buttonTap = on(&PreBettingView::foldTapped);
  checkCall->buttonTap = on(&PreBettingView::checkCallTapped);
  callAny->buttonTap = on(&PreBettingView::callAnyTapped);
  raiseAny->buttonTap = on(&PreBettingView::raiseAnyTapped);
}

int PreBettingView::columns() const {
  // The same width as layoutSubviews gives a toggle in three columns: 420 points make (420 - 8) /
  // 3, about 137. The two must stay in step, or titles would be judged for a width they don't get.
  double third = (bounds().width() - 2 * kGap) / 3;
  for (const auto& b : {raiseAny, fold, checkCall, callAny})
    if (!b->isHidden() && !b->titleFits(third)) return 2;
  return 3;
}

void PreBettingView::layoutSubviews() {
  ui::Rect b = bounds();
  double y = kToggleHeight + kGap;
  // The lower row starts at 48 and takes what height is left, up to 44: a panel 92 high gives 44,
  // one 70 high gives 22, and one of 48 or less gives 0.
  double h = std::max(0.0, std::min(kToggleHeight, b.height() - y));
  if (columns() == 3) {
    double w = (b.width() - 2 * kGap) / 3;
    // Raise any stands above call any, as wide as it.
    raiseAny->setFrame({b.width() - w, 0, w, kToggleHeight});
    fold->setFrame({0, y, w, h});
    checkCall->setFrame({w + kGap, y, w, h});
    callAny->setFrame({2 * (w + kGap), y, w, h});
    return;
  }
  // A panel 420 wide gives two toggles of 208 each.
  double w = (b.width() - kGap) / 2;
  raiseAny->setFrame({0, 0, w, kToggleHeight});
  callAny->setFrame({w + kGap, 0, w, kToggleHeight});
  fold->setFrame({0, y, w, h});
  checkCall->setFrame({w + kGap, y, w, h});
}

void PreBettingView::update(const engine::PlayerTurnChange& turn, const engine::Player& player) {
  callAny->setTitle(upper("BUTTON.CALLANY"));
  auto t = table();
  if (!t) return;
  // The two being equal means that the visibility is about to flip. Hidden toggles don't count in
  // columns, so the layout may change with it.
  if (raiseAny->isHidden() == t->isFixedLimit) setNeedsLayout();
  raiseAny->setHidden(!t->isFixedLimit);
  if (t->isFixedLimit) raiseAny->setTitle(turn.raiseIsAllIn(player.chips, player.betAmount) ? "ALL IN" : "RAISE ANY");
  // The user's bet already covers the bet to match, so checking is free: 20 against 20 offers
  // check, 20 against 60 offers a call. The tap handlers make the same comparison, which keeps
  // titles and stored actions in agreement.
  if (player.betAmount >= static_cast<double>(turn.betToMatch())) {
    fold->setTitle(upper("LABEL.CHECK/FOLD"));
    checkCall->setTitle(upper("BUTTON.CHECK"));
  } else {
    fold->setTitle(engine::clean("BUTTON.FOLD"));
    // The call amount is worked out from the table's own player where there is one; otherwise the
    // round bet counts as 0 and the chips come from the argument.
    const engine::Player* me = t->myPlayer();
    double roundBet = me ? me->betAmount : 0;
    checkCall->setTitle(upper("BUTTON.CALL") + " (" +
                        turn.callAmountText(t->currency, roundBet, me ? me->chips : player.chips) + ")");
  }
  // All toggles are cleared before at most one is checked, so the action stored in the turn wins
  // over whatever they showed.
  for (const auto& b : {checkCall, fold, callAny, raiseAny}) {
    b->isChecked = false;
    b->refreshAppearance();
  }
  PreBetButton* checked = nullptr;
  switch (static_cast<PreBetAction>(turn.preBetAction())) {
    case PreBetAction::callAny:
      checked = callAny.get();
      break;
    case PreBetAction::raiseAny:
      checked = raiseAny.get();
      break;
    // Fold and check/fold share one toggle, as check and call do below; its title tells which of
    // the two is meant.
    case PreBetAction::fold:
    case PreBetAction::checkFold:
      checked = fold.get();
      break;
    case PreBetAction::check:
    case PreBetAction::call:
      checked = checkCall.get();
      break;
    case PreBetAction::none:
      break;
  }
  if (checked) {
    checked->isChecked = true;
    checked->refreshAppearance();
  }
}

// Changes the toggles only: buttonTap is not run, so nothing is written to the turn from here.
void PreBettingView::uncheckAllBut(const PreBetButton* keep) {
  for (const auto& b : {checkCall, fold, callAny, raiseAny}) {
    if (b.get() == keep) continue;
    b->isChecked = false;
    b->refreshAppearance();
  }
}

void PreBettingView::write(PreBetButton& toggle, std::function<PreBetAction(double roundBet, int64_t toMatch)> value) {
  auto t = table();
  auto turn = t ? t->turn() : nullptr;
  // The table or its turn is gone: nothing is written; the next update brings the toggles back.
  if (!turn || turn->isOwnTurn()) return;
  // The tap has already flipped the toggle, so unchecked here means that the user took the choice
  // back.
  if (!toggle.isChecked) {
    turn->setPreBetAction(static_cast<uint8_t>(PreBetAction::none));
    turn->setPreBetAmount(0);
    return;
  }
  const engine::Player* me = myPlayer();
  if (!me) return;
  // The bet to match at the moment of the choice is stored along with the action.
  turn->setPreBetAmount(turn->betToMatch());
  uncheckAllBut(&toggle);
  turn->setPreBetAction(static_cast<uint8_t>(value(me->betAmount, turn->betToMatch())));
}

// With 20 bet and 60 to match this stores fold; with 60 bet and 60 to match it stores checkFold,
// which costs the user nothing.
void PreBettingView::foldTapped() {
  write(*fold, [](double roundBet, int64_t toMatch) {
    return roundBet >= static_cast<double>(toMatch) ? PreBetAction::checkFold : PreBetAction::fold;
  });
}
void PreBettingView::checkCallTapped() {
  write(*checkCall, [](double roundBet, int64_t toMatch) {
    return roundBet >= static_cast<double>(toMatch) ? PreBetAction::check : PreBetAction::call;
  });
}
void PreBettingView::callAnyTapped() {
  write(*callAny, [](double, int64_t) { return PreBetAction::callAny; });
}
void PreBettingView::raiseAnyTapped() {
  write(*raiseAny, [](double, int64_t) { return PreBetAction::raiseAny; });
}

}  // namespace betting
