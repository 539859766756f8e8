/*
 * Fills two columns of caption and value rows from a tournament row and, when present, its
 * standings. setupView creates the rows and must run before update or updateCountdown, which write
 * into them. update rewrites the facts, decides which rows show and asks for a new layout, after
 * which layoutSubviews resizes the scrollable content. updateCountdown touches only the countdown
 * row, so it can be called often without rebuilding the rest.
 */
#include "tournaments/TournamentInfoView.h"

#include <algorithm>

#include "platform/engine/Localisation.h"
#include "platform/engine/Loggers.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/tournament/LoadTimeInterval.h"
#include "platform/layout/ConstraintMaker.h"
#include "ui/platform/Design.h"

namespace app {

namespace {

using engine::TournamentStatus;

// Sit-and-go and Spin&Go (and later kinds) have no start date, countdown or rebuys here.
bool isUnscheduledKind(int kind) { return kind == 1 || kind >= 3; }

}  // namespace

TournamentInfoView::~TournamentInfoView() { engine::debugPrintPretty("Deinit."); }

std::string TournamentInfoView::caption(const char* key) { return engine::clean(key) + ": "; }

void TournamentInfoView::setupView() {
  setBackgroundColor(ui::Color::clear());
  // The rows are created through pointers to the members because the stacks below copy the shared
  // pointers; a row made later would not be in its column.
  for (auto* row : {&dateLbl, &buyInLbl, &reBuyCostLbl, &registrationAllowedLbl, &lateRegistrationLbl,
                    &blindIncreaseLbl, &startingChipsLbl, &minimumRegistrationsLbl, &rebuyLbl, &addonLbl, &myPosLbl,
                    &guaranteedPrizeLbl, &numOfPlayersLbl, &tournamentStacks, &highestStackLbl, &averageStackLbl,
                    &lowestStack, &tournamentCountDownLbl, &noSpellZone})
    *row = ui::View::make<LabelView>();
  descriptionLabel = ui::View::make<viewlayer::HyperlinkLabel>();
  descriptionLabel->font(customFont(LabelView::kFontSize)).color(ui::Color::white()).lines(0);
  firstStackView = ui::View::make<ui::StackView>(std::vector<std::shared_ptr<ui::View>>{
      dateLbl, startingChipsLbl, buyInLbl, reBuyCostLbl, blindIncreaseLbl, registrationAllowedLbl, lateRegistrationLbl,
      minimumRegistrationsLbl, rebuyLbl, addonLbl, noSpellZone, tournamentCountDownLbl});
  // The holder is what the stack arranges, and the description is pinned to its edges inside it.
  auto descriptionHolder = ui::View::make<ui::View>();
  descriptionHolder->addSubview(descriptionLabel);
  descriptionLabel->makeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview(); });
  secondStackView = ui::View::make<ui::StackView>(
      std::vector<std::shared_ptr<ui::View>>{myPosLbl, guaranteedPrizeLbl, numOfPlayersLbl, tournamentStacks,
                                             highestStackLbl, averageStackLbl, lowestStack, descriptionHolder});
  for (const auto& column : {firstStackView, secondStackView}) viewlayer::setupVertical(*column, 0);
  stackViewContainer =
      ui::View::make<ui::StackView>(std::vector<std::shared_ptr<ui::View>>{firstStackView, secondStackView});
  viewlayer::setupVertical(*stackViewContainer, 0);
  scrollView = ui::View::make<ui::ScrollView>();
  scrollView->setBackgroundColor(ui::Color::clear());
  addSubview(scrollView);
  scrollView->makeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview(); });
  scrollView->addSubview(stackViewContainer);
  auto* scroll = scrollView.get();
  // The width follows the scroll view while no bottom edge or height is set, so the height comes
  // from the rows.
  stackViewContainer->makeConstraints([scroll](layout::ConstraintMaker& make) {
    make.top.left.equalTo(scroll);
    make.width.equalTo(scroll->widthAnchor());
  });
  // This must come after setupVertical, which prepared the container as a column; the call turns
  // it into two columns side by side.
  handleOrientationChange();
}

// The layout is the same in both orientations: two equally wide columns, aligned at the top so
// that the shorter one is not stretched to match the longer.
void TournamentInfoView::handleOrientationChange() {
  stackViewContainer->setAxis(layout::Axis::horizontal);
  stackViewContainer->setDistribution(ui::StackDistribution::fillEqually);
  stackViewContainer->setAlignment(ui::StackAlignment::top);
}

// The base layout goes first because the content size is read from the container's frame. update
// ends with setNeedsLayout so that this runs again when hidden rows or longer texts change the
// height.
void TournamentInfoView::layoutSubviews() {
  BaseView::layoutSubviews();
  // Vertical scrolling only: the content is as wide as the page and as tall as its rows.
  scrollView->setContentSize({scrollView->bounds().width(), stackViewContainer->frame().height()});
}

void TournamentInfoView::update(const engine::LobbyTable& t) {
  const int kind = t.gameType;
  const auto status = t.status;
  tournamentStacks->set(caption("LABEL.TOURNAMENTSTACKS"), "");
  // Kinds 0 and 2 take the scheduled branch, kinds 1, 3 and above the other. For scheduled kinds
  // the two rebuy rows are shown only provisionally here: the rebuy branch further down hides them
  // again when there are no rebuys, so it has to stay after this block.
  if (isUnscheduledKind(kind)) {
    for (const auto& row : {tournamentCountDownLbl, rebuyLbl, reBuyCostLbl, guaranteedPrizeLbl}) row->setHidden(true);
  } else {
    // An unknown start time counts as 0 seconds.
    const double seconds = static_cast<double>(t.secondsUntilStart().value_or(0));
    dateLbl->set(caption("TEXT.DATE"), engine::loadTimeInterval(seconds, true));
    for (const auto& row : {tournamentCountDownLbl, rebuyLbl, reBuyCostLbl, guaranteedPrizeLbl}) row->setHidden(false);
  }
  noSpellZone->setHidden(t.noSpellZonePlayers == 0);
  noSpellZone->set("No spell zone: ", std::to_string(t.noSpellZonePlayers) + " Players");
  startingChipsLbl->set(caption("TEXT.STARTINGCHIPS"), std::to_string(t.startingChips));
  buyInLbl->set(caption("TEXT.BUYIN"), t.buyInText());
  blindIncreaseLbl->set(caption("TEXT.BLINDINCREASE"), t.blindIncreaseText());
  guaranteedPrizeLbl->set(caption("LABEL.GUARANTEEDPRIZE"), t.guaranteedPrizeText());
  descriptionLabel->setTxtValue(viewlayer::HyperlinkLabel::prepareString(t.description));
  if (!isUnscheduledKind(kind)) {
    // The singular text covers 0 and 1, so 1 gives the "hour prior" wording and 24 the "hours
    // prior" one.
    const int hours = t.hoursBeforeRegistrationOpens();
    registrationAllowedLbl->set(
        caption("TEXT.REGISTRATIONALLOWED"),
        std::to_string(hours) + " " + engine::clean(hours < 2 ? "TEXT.HOURPRIOR" : "TEXT.HOURSPRIOR"));
    lateRegistrationLbl->set(caption("TEXT.LATE"), t.lateRegistrationText());
  }
  minimumRegistrationsLbl->set(caption("TEXT.MINIMUMREGISTRATIONS"), std::to_string(t.minPlayers));
  // The pair changes meaning with the status. In late registration or play it is players with
  // chips over players registered: 45 registered with 12 still holding chips reads "12/45", and
  // without standings the first number stays 0. In other statuses, including completed, it is
  // registrations over the maximum, such as "30/100".
  int a = 0, b = 0;
  if (status == TournamentStatus::lateRegistration || status == TournamentStatus::running) {
    if (t.tournamentInfo)
      a = static_cast<int>(std::count_if(t.tournamentInfo->players.begin(), t.tournamentInfo->players.end(),
                                         [](const engine::TournamentPlayer& p) { return p.chips > 0; }));
    b = t.registeredPlayersCount;
  } else {
    a = t.tournamentInfo ? t.tournamentInfo->registered : t.registeredPlayersCount;
    b = t.maxPlayers;
  }
  numOfPlayersLbl->set(caption("TEXT.NUMOFPLAYERS"), std::to_string(a) + "/" + std::to_string(b));
  // Hiding the row first means a user who is not in the standings, or a tournament without
  // standings, shows no position left from an earlier update.
  myPosLbl->setHidden(true);
  if (t.tournamentInfo) {
    const auto& players = t.tournamentInfo->players;
    auto me = std::find_if(players.begin(), players.end(), [](const engine::TournamentPlayer& p) {
      return engine::SessionManager::shared().isMyid(p.id);
    });
    if (me != players.end()) {
      // A position of 0 counts as not set, so the rank is used: position 0 and rank 7 gives "7".
      myPosLbl->set(caption("TEXT.MYPOSITION"), std::to_string(me->position != 0 ? me->position : me->rank));
      myPosLbl->setHidden(false);
    }
    // The three stack rows are written only with standings; without them they keep their previous
    // text.
    lowestStack->set(caption("TEXT.LOWESTSTACK"), std::to_string(t.tournamentInfo->lowestStack()));
    highestStackLbl->set(caption("TEXT.HIGHESTSTACK"), std::to_string(t.tournamentInfo->highestStack()));
    averageStackLbl->set(caption("TEXT.AVERAGESTACK"), std::to_string(t.tournamentInfo->averageStack()));
  }
  // The re-entry wording is used only when the rows are shown; the "N/A" branch sets the rebuy
  // captions.
  const std::string allowedCaption = t.optionReEntry ? "Re-Entry Allowed: " : caption("LABEL.REBUYSALLOWED");
  const std::string costCaption = t.optionReEntry ? "Re-Entry Cost: " : caption("LABEL.REBUYCOST");
  if (!t.rebuy || t.rebuyNotApplicable) {
    reBuyCostLbl->setHidden(true);
    rebuyLbl->setHidden(true);
    reBuyCostLbl->set(caption("LABEL.REBUYCOST"), "N/A");
    rebuyLbl->set(caption("LABEL.REBUYSALLOWED"), "N/A");
  } else {
    rebuyLbl->set(allowedCaption, std::to_string(t.rebuysAllowed));
    reBuyCostLbl->set(costCaption, t.rebuyCostText());
    rebuyLbl->setHidden(false);
    reBuyCostLbl->setHidden(false);
  }
  if (t.addOn) {
    int used = t.addOnsUsed;
    if (t.tournamentInfo) {
      // The sum over the standings replaces the row's own total, so the count restarts from 0
      // instead of adding to it: players with 1, 0 and 2 add-ons give 3.
      used = 0;
      for (const auto& p : t.tournamentInfo->players) used += p.addOnsUsed;
    }
    addonLbl->set("Addons used (all players): ", std::to_string(used));
  }
  addonLbl->setHidden(!t.addOn);
  setNeedsLayout();
}

// Unscheduled kinds return before the row is shown, so it stays hidden as update left it.
void TournamentInfoView::updateCountdown(const engine::LobbyTable& t) {
  if (isUnscheduledKind(t.gameType)) return;
  // The row is shown first and the default case hides it again, so it reappears when a status with
  // a countdown follows one without.
  tournamentCountDownLbl->setHidden(false);
  switch (t.status) {
    case TournamentStatus::announced:
      tournamentCountDownLbl->set("Registration Begins in: ", t.timeUntilRegistrationOpensText(0));
      break;
    case TournamentStatus::registering:
      tournamentCountDownLbl->set("Tournament begins in: ", t.timeUntilStartText());
      break;
    case TournamentStatus::lateRegistration:
      tournamentCountDownLbl->set("Late registration ends in: ", t.timeUntilLateRegistrationEndsText());
      break;
    default:
      tournamentCountDownLbl->setHidden(true);
  }
}

}  // namespace app
