/*
 * Draws one seat of the table, with a player or empty: avatar, name, stack, cards and the badges
 * around the frame. configure() stores the table and the seat state, fills the views through
 * showPlayer() or showEmptySeat(), settles the visibility and last sets the timer values. The
 * table is held weakly, so the helpers lock it again and have to cope with its being gone.
 * updatePlayerStatus() also runs by itself from setIsActive() and takes the player from
 * seatState_, which therefore has to be set before the views are filled.
 */
#include "table/seat/PokerPlayerCell.h"

#include <algorithm>
#include <cctype>

#include "platform/design/Colors.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/design/Fonts.h"
#include "platform/engine/BountySpellVariant.h"
#include "platform/engine/ChipMoneyDisplayer.h"
#include "platform/engine/TableOrientation.h"
#include "platform/engine/table/ActiveTableModel.h"
#include "platform/foundation/URL.h"
#include "platform/ui/Image.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/viewlayer/DrawCardsLabelView.h"
#include "ui/RemoteImageView.h"
#include "ui/platform/Engine.h"

namespace app {

namespace {

// Turns a country into a picture name: "New Zealand" gives "flags/new_zealand".
std::string flagImageName(const std::string& country) {
  std::string name = country;
  std::replace(name.begin(), name.end(), ' ', '_');
  // The parameter is an unsigned char because std::tolower is undefined for the negative values
  // that a plain char can hold in a name outside ASCII.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return "flags/" + name;
}

// Breaks are removed without a space in their place: "SIT" and "OUT" on two lines become "SITOUT".
std::string withoutLineBreaks(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
  return text;
}

std::string upperCased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

bool isCapGame(const engine::ActiveTableModel& table) { return table.summary.cap >= 1; }

}  // namespace

PokerPlayerCell::PokerPlayerCell(Passkey key, engine::CellPosition cellPosition)
    : BouncyView(key), cellPosition_(cellPosition) {
  // Has to exist before setupView(), which adds it to the cell and constrains it.
  drawCardsAmountLabel = viewlayer::DrawCardsLabelView::makeView();
  engine::Loggers::log("CellPosition " + std::to_string(static_cast<int>(cellPosition)) + " cell created.");
}

PokerPlayerCell::~PokerPlayerCell() { timers_.clear(); }

// 0 means that nobody sits here, the same id by which configure() knows an empty seat.
int64_t PokerPlayerCell::playerID() const {
  const engine::Player* p = seatState_.player();
  return p ? p->id : 0;
}

void PokerPlayerCell::setupView() {
  BouncyView::setupView();
  // A second run of setupView() must not add a second tick per second.
  if (!addedTimer_) {
    // The timer gets the cell weakly, as its target and in the closure, so a ticking seat does not
    // keep itself alive.
    std::weak_ptr<const void> target = weakSelf<PokerPlayerCell>().lock();
    auto weak = weakSelf<PokerPlayerCell>();
    timers_.addRepeating(1.0, 0, target, [weak] {
      if (auto self = weak.lock()) self->timerTick();
    });
    addedTimer_ = true;
  }
  // The avatar rises above the cell and the corner badges reach over its edges; clipping would cut
  // them off.
  setClipsToBounds(false);

  mainLabel->setFont(design::customFont(11.4));
  mainLabel->setTextColor(ui::Color::white());
  mainLabel->setTextAlignment(ui::TextAlignment::center);
  detailLabel->setFont(design::customBoldFont(12));
  detailLabel->setTextColor(ui::Color::white());
  detailLabel->setTextAlignment(ui::TextAlignment::center);
  noteIcon->imageNamed(engine::SkinImages::named("note"));
  noteIcon->setHidden(true);
  rockIcon->imageNamed(engine::SkinImages::named("rock"));
  rockIcon->setHidden(true);
  dealerIcon->setHidden(true);
  // Each badge has one switch: the country, mark, mute and straddle pictures go by alpha, the
  // note, rock and dealer icons by the hidden flag. Later updates use the same one, and turning on
  // the other would leave the badge invisible.
  countryImage->setAlpha(0);
  countryImage->setContentMode(ui::ContentMode::scaleAspectFit);
  markImage->imageNamed(engine::SkinImages::named("proMark"));
  markImage->setAlpha(0);
  muteImage->imageNamed(engine::SkinImages::named("mutePlayer"));
  muteImage->setAlpha(0);
  straddleIcon->imageNamed("straddle_player");
  straddleIcon->setAlpha(0);
  playerFrameBackgroundImage->setContentMode(ui::ContentMode::scaleAspectFit);
  playerFrameBackgroundImage->setClipsToBounds(true);
  disconnectionProtectionIcon->imageNamed("disconnection_protection");
  disconnectionProtectionIcon->setHidden(true);
  disconnectionProtectionOverlay->imageNamed("disconnection_protection_overlay");
  disconnectionProtectionOverlay->setHidden(true);
  disconnectionProtectionOverlayLabel->setNumberOfLines(0);
  disconnectionProtectionOverlayLabel->setTextAlignment(ui::TextAlignment::center);
  overlayCastingImageView->setImage(ui::Image::named(engine::imageName(engine::BountySpellVariant::robAPlayer, 2)));
  overlayCastingImageView->setHidden(true);
  // This picture is added last and reaches past the avatar, so it has to let touches through to
  // what lies under it.
  overlayCastingImageView->setUserInteractionEnabled(false);

  setupDealerIcon();
  updateTimebar();
  // The views go in before the constraints, which tie them to one another and need them in one
  // hierarchy.
  addSubviews();
  makeConstraints();
  // Each call puts its view at the very back, so the order counts: the avatar, sent second, ends
  // up behind the call time.
  sendSubviewToBack(callTimeView.get());
  sendSubviewToBack(avatarCircle.get());
  pointerDelegate_->attach(*this);
}

void PokerPlayerCell::addSubviews() {
  cardsView->setUserInteractionEnabled(true);
  auto weak = weakSelf<PokerPlayerCell>();
  // The recognizer belongs to a view that the cell owns; a strong reference to the cell in its
  // closure would be a cycle and neither would be freed.
  cardsView->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
    if (auto self = weak.lock()) self->tappedCards();
  }));
  cardsR2TView->setHidden(true);
  // The order is the depth, later views in front: the frame comes after the avatar and the cards
  // and covers their lower parts where they overlap.
  for (const std::shared_ptr<ui::View>& v : std::initializer_list<std::shared_ptr<ui::View>>{
           avatarCircle, cardsView, cardsR2TView, playerFrameBackgroundImage, timebar, mainLabel, detailLabel,
           bountyAmountLabelView, drawCardsAmountLabel})
    addSubview(v);
  // Inserting above or below needs the sibling in the cell already, so these calls follow the
  // loop.
  insertSubviewAbove(disconnectionProtectionOverlay, avatarCircle.get());
  disconnectionProtectionOverlay->addSubview(disconnectionProtectionOverlayLabel);
  spellStackView->setAxis(layout::Axis::horizontal);
  // Negative spacing makes the spells overlap: three that are 24 points wide take 3 * 24 - 2 * 12
  // = 48 points.
  spellStackView->setSpacing(-12);
  for (const std::shared_ptr<ui::View>& v : std::initializer_list<std::shared_ptr<ui::View>>{
           noteIcon, muteImage, markImage, dealerIcon, straddleIcon, countryImage, spellStackView})
    addSubview(v);
  insertSubviewBelow(callTimeView, cardsView.get());
  // Under the cards, so that a hand lying across these badges covers them.
  insertSubviewBelow(rockIcon, cardsView.get());
  insertSubviewBelow(rebuyUsedIcon, cardsView.get());
  insertSubviewAbove(disconnectionProtectionIcon, disconnectionProtectionOverlay.get());
  addSubview(overlayCastingImageView);
}

void PokerPlayerCell::makeConstraints() {
  auto& frame = *playerFrameBackgroundImage;
  // The frame picture also sizes the cell: it is pinned to all four edges and has a fixed width
  // and height, so the owner only needs to place the seat.
  frame.makeConstraints([&](layout::ConstraintMaker& make) {
    make.edges.equalToSuperview();
    make.width.equalTo(kWidth);
    make.height.equalTo(kHeight);
  });
  applyViewModeConstraints(ViewMode::normal);
  avatarCircle->makeConstraints([&](layout::ConstraintMaker& make) {
    make.width.height.equalTo(kAvatarSize);
    // Only the lowest 12 points of the avatar overlap the frame; the rest stands above the cell's
    // top edge.
    make.bottom.equalTo(topAnchor()).offset(12);
    make.centerX.equalToSuperview();
  });
  bountyAmountLabelView->makeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalTo(detailLabel->bottomAnchor()).offset(2);
    make.centerX.equalTo(timebar->centerXAnchor());
  });
  drawCardsAmountLabel->makeConstraints([&](layout::ConstraintMaker& make) {
    make.centerY.equalTo(frame.bottomAnchor());
    make.centerX.equalTo(timebar->centerXAnchor());
  });
  // A negative inset enlarges: the picture reaches 12 points past the avatar on each side, 24 more
  // in width and height.
  overlayCastingImageView->makeConstraints(
      [&](layout::ConstraintMaker& make) { make.edges.equalTo(avatarCircle).inset(-12); });
  disconnectionProtectionOverlay->makeConstraints(
      [&](layout::ConstraintMaker& make) { make.edges.equalTo(avatarCircle); });
  disconnectionProtectionOverlayLabel->makeConstraints([&](layout::ConstraintMaker& make) {
    make.centerX.equalToSuperview();
    make.centerY.equalToSuperview().offset(-6);
  });
  // Both badges share one spot, centred on the avatar's top edge. The protection icon is the one
  // seen when both show, since the call time is sent to the back.
  for (auto* v :
       {static_cast<ui::View*>(disconnectionProtectionIcon.get()), static_cast<ui::View*>(callTimeView.get())}) {
    double side = v == callTimeView.get() ? 19 : 18;
    v->makeConstraints([&](layout::ConstraintMaker& make) {
      make.width.height.equalTo(side);
      make.centerX.equalTo(avatarCircle->centerXAnchor());
      make.centerY.equalTo(avatarCircle->topAnchor());
    });
  }
  countryImage->makeConstraints([&](layout::ConstraintMaker& make) {
    make.width.height.equalTo(18);
    make.centerY.equalToSuperview();
    make.centerX.equalTo(frame.leftAnchor());
  });
  // Centres a square badge on the crossing of two anchors, so half of it lies outside on each
  // axis: a badge of 20 points reaches 10 past the frame.
  auto onCorner = [](ui::View& v, double side, layout::Anchor x, layout::Anchor y) {
    v.makeConstraints([&](layout::ConstraintMaker& make) {
      make.width.height.equalTo(side);
      make.centerX.equalTo(x);
      make.centerY.equalTo(y);
    });
  };
  onCorner(*noteIcon, 18, frame.leftAnchor(), frame.bottomAnchor());
  onCorner(*muteImage, 20, frame.rightAnchor(), frame.bottomAnchor());
  markImage->makeConstraints([&](layout::ConstraintMaker& make) {
    make.width.height.equalTo(20);
    make.centerY.equalTo(frame.bottomAnchor());
    // The mute picture is switched by alpha and keeps its frame, so the mark stays in the same
    // place whether or not the player is muted.
    make.right.equalTo(muteImage->leftAnchor());
  });
  // Left-hand seats carry the straddle on the frame's top-left corner and the dealer button
  // on the top-right; right-hand seats the mirror.
  ui::View& topLeft = isLeftHandSeat() ? static_cast<ui::View&>(*straddleIcon) : *dealerIcon;
  ui::View& topRight = isLeftHandSeat() ? static_cast<ui::View&>(*dealerIcon) : *straddleIcon;
  onCorner(topLeft, 20, frame.leftAnchor(), frame.topAnchor());
  onCorner(topRight, 20, frame.rightAnchor(), frame.topAnchor());
  // These two badges swap sides in the same way, each touching one side of the call time and
  // starting 7 points below it.
  ui::View& leftOfCallTime = isLeftHandSeat() ? static_cast<ui::View&>(*rockIcon) : *rebuyUsedIcon;
  ui::View& rightOfCallTime = isLeftHandSeat() ? static_cast<ui::View&>(*rebuyUsedIcon) : *rockIcon;
  leftOfCallTime.makeConstraints([&](layout::ConstraintMaker& make) {
    make.width.height.equalTo(18);
    make.right.equalTo(callTimeView->leftAnchor());
    make.top.equalTo(callTimeView->bottomAnchor()).offset(7);
  });
  rightOfCallTime.makeConstraints([&](layout::ConstraintMaker& make) {
    make.width.height.equalTo(18);
    make.left.equalTo(callTimeView->rightAnchor());
    make.top.equalTo(callTimeView->bottomAnchor()).offset(7);
  });
  // Only the right edge is pinned, so the row grows to the left as spells are added.
  spellStackView->makeConstraints([&](layout::ConstraintMaker& make) {
    make.height.equalTo(24);
    make.centerY.equalTo(frame.bottomAnchor());
    make.right.equalTo(frame.rightAnchor());
  });
}

// Places the name, the time bar and the stack text within the frame. The normal mode hangs them on
// the frame's centre line: name above, bar across, stack below. Both modes remake the constraints
// of all three views, so a seat can change from one to the other and back without leftovers.
void PokerPlayerCell::applyViewModeConstraints(ViewMode mode) {
  auto& frame = *playerFrameBackgroundImage;
  if (mode == ViewMode::normal) {
    mainLabel->remakeConstraints([&](layout::ConstraintMaker& make) {
      make.left.right.equalToSuperview().inset(8);
      make.top.equalTo(frame.topAnchor()).offset(5.4);
      make.bottom.equalTo(frame.centerYAnchor());
    });
    timebar->remakeConstraints([&](layout::ConstraintMaker& make) {
      make.centerY.equalTo(frame.centerYAnchor());
      make.left.right.equalToSuperview().inset(8);
      make.height.equalTo(3.5);
    });
    detailLabel->remakeConstraints([&](layout::ConstraintMaker& make) {
      make.left.right.equalToSuperview().inset(3.5);
      make.top.equalTo(frame.centerYAnchor());
      make.bottom.equalTo(frame.bottomAnchor()).offset(-3.5);
    });
    return;
  }
  // A cap game needs two lines of stack text, so the parts are packed from the top instead: the
  // name ends at 2.4 + 12 = 14.4 points, the bar at 15.9, and the text gets the rest down to 3.5
  // points above the bottom.
  mainLabel->remakeConstraints([&](layout::ConstraintMaker& make) {
    make.left.right.equalToSuperview().inset(8);
    make.height.equalTo(12);
    make.top.equalTo(frame.topAnchor()).offset(2.4);
  });
  timebar->remakeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalTo(mainLabel->bottomAnchor());
    make.left.right.equalToSuperview().inset(8);
    make.height.equalTo(1.5);
  });
  detailLabel->remakeConstraints([&](layout::ConstraintMaker& make) {
    make.left.right.equalToSuperview().inset(3.5);
    make.top.equalTo(timebar->bottomAnchor());
    make.bottom.equalTo(frame.bottomAnchor()).offset(-3.5);
  });
}

void PokerPlayerCell::updateViewMode() {
  auto table = tableData_.lock();
  ViewMode mode = table && table->summary.cap > 0 ? ViewMode::capGame : ViewMode::normal;
  // Seats are configured over and over; constraints and glow are set again only when the mode
  // really changes. A table that is gone counts as normal.
  if (lastViewMode_ == mode) return;
  lastViewMode_ = mode;
  timebar->setGlowSize(viewlayer::PlayingTimebarView::glowSizeForIndex(mode == ViewMode::normal ? 0 : 1));
  applyViewModeConstraints(mode);
}

// Called before ordinary text is set, because a status note leaves its accent colour and its two
// lines on the label. A cap game keeps two lines, for the cap and the stack under it.
void PokerPlayerCell::resetDetailStyle() {
  auto table = tableData_.lock();
  if (!table) return;
  detailLabel->setTextColor(ui::Color::white());
  if (isCapGame(*table)) {
    detailLabel->setNumberOfLines(2);
    mainLabel->setFont(design::customFont(9));
  } else {
    detailLabel->setNumberOfLines(1);
    detailLabel->setFont(design::customBoldFont(12));
    mainLabel->setFont(design::customFont(11.4));
  }
}

// ---- Seat-protocol requirements ----

void PokerPlayerCell::setIsActive(bool active) {
  // Losing the turn clears the clock here. Gaining it sets no time: that comes from configure(),
  // which reads it from the table.
  if (!active) setRemainingTimeToPlay(0);
  isActive_ = active;
  updatePlayerStatus();
}

void PokerPlayerCell::configure(const std::shared_ptr<engine::ActiveTableModel>& table, const engine::Player& player,
                                bool isActive) {
  tableData_ = table;
  if (player.id != 0) {
    // Stored before showPlayer(), since updatePlayerStatus() and loadAvatar(), which it runs, take
    // the player from seatState_.
    seatState_ = viewlayer::SeatState::occupied(player);
    showPlayer(player);
  } else {
    seatState_ = viewlayer::SeatState::empty();
    showEmptySeat();
  }
  updateVisibility(player.id != 0 ? &player : nullptr);

  // The timer values; the container sets isActive itself.
  if (isActive && table) {
    // A betting turn goes before a card draw, and a draw is not counted as time bank. An active
    // seat with neither gets a time of 0.
    if (const auto& turn = table->currentTurn()) {
      setIsTimebank(turn->isTimeBank());
      setRemainingTimeToPlay(turn->remainingTime());
    } else if (const auto& draw = table->currentCardsReturnTurn()) {
      setIsTimebank(false);
      setRemainingTimeToPlay(draw->remainingTime());
    } else {
      setIsTimebank(false);
      setRemainingTimeToPlay(0);
    }
  } else {
    setRemainingTimeToPlay(0);
    setIsTimebank(false);
  }

  replayer_ = table && table->isReplay;
  // Set on each call, so a seat made transparent while empty in a replay is seen again once it has
  // a player or the table is no replay.
  setAlpha(table && table->isReplay && player.id == 0 ? 0 : 1);
}

// The table is kept, because showEmptySeat() draws the seat from it. On a seat whose table is gone
// this only changes the state and leaves the views as they were.
void PokerPlayerCell::clear() {
  seatState_ = viewlayer::SeatState::empty();
  showEmptySeat();
  updateVisibility(nullptr);
}

void PokerPlayerCell::refreshBounty() { bountyAmountLabelView->refresh(); }

// ---- The empty seat ----

void PokerPlayerCell::showEmptySeat() {
  auto table = tableData_.lock();
  if (!table) return;
  avatarCircle->setBgImage(nullptr);
  ringImageName_.clear();
  rebuyUsedIcon->setAmount(0, false);
  noteIcon->setHidden(true);
  straddleIcon->setAlpha(0);
  bountyAmountLabelView->clear();
  drawCardsAmountLabel->setAlpha(0);
  // Both callers have emptied seatState_ by now, so this shows the default picture or none. It
  // also changes avatarSource_, which makes a picture still loading for the last player be dropped
  // when it arrives.
  loadAvatar();
  setRemainingTimeToPlay(0);
  callTimeView->clear();
  std::string frameName = table->isSeated() ? kDefaultFrame : "take_a_seat";
  frameImageName_ = engine::forOrientation(frameName, engine::TableOrientation::landscape);
  playerFrameBackgroundImage->setImage(ui::Image::named(frameImageName_));
  removeSpellViews();
  disconnectionProtectionIcon->setHidden(true);
  disconnectionProtectionOverlay->setHidden(true);
  cardsView->setCards({}, isLeftHandSeat(), false, false);
  cardsR2TView->setCards({}, isLeftHandSeat(), false, true);
  markImage->setAlpha(0);
  muteImage->setAlpha(0);
  countryImage->setAlpha(0);
  detailLabel->setText("");
  mainLabel->setText("");
  cardsView->setHidden(true);
  cardsR2TView->setHidden(cardsView->isHidden());
  dealerIcon->setHidden(true);
  rockIcon->setHidden(true);
}

// ---- The player ----

void PokerPlayerCell::showPlayer(const engine::Player& player) {
  auto table = tableData_.lock();
  if (!table) return;
  updateViewMode();
  std::optional<engine::BountyDetails> details = table->bountyDetails(player.id);
  // Without details the last two values go in as absent, not as 0.
  bountyAmountLabelView->configure(player.bounty, table->bountyCurrency(), table->bountyFlag(player.id),
                                   details ? std::optional<double>(details->amount) : std::nullopt,
                                   details ? std::optional<double>(details->won) : std::nullopt);
  callTimeView->setupCalltimeLabelForPlayer(player);
  updateDisconnectionProtection(player);
  updateDrawCardsLabel();
  noteIcon->setHidden(table->summary.isAnonymous || !player.hasNote);
  dealerIcon->setHidden(!player.isDealer);
  rockIcon->setHidden(!player.isRock);
  countryImage->setAlpha(player.country.empty() ? 0 : 1);
  countryImageName_ = player.country.empty() ? std::string{} : flagImageName(player.country);
  countryImage->setImage(countryImageName_.empty() ? nullptr : ui::Image::named(countryImageName_));
  // Cleared here because updatePlayerStatus() returns early for a player whose status is none, and
  // the badges of the player before would stay on.
  markImage->setAlpha(0);
  muteImage->setAlpha(0);
  straddleIcon->setAlpha(player.hasStraddle ? 1 : 0);
  // The old spells go first, so that configuring the same player again does not pile them up.
  // Without a callback, or with an empty list, the row stays empty.
  removeSpellViews();
  if (spellsForPlayerId) {
    std::vector<engine::PlayerSpell> spells = spellsForPlayerId(player.id);
    if (!spells.empty()) showSpells(spells);
  }
  rebuyUsedIcon->setAmount(table->rebuysUsed(player.id), table->hasReachedRebuyThreshold(player.id));
  mainLabel->setText(player.name);
  // Written before the status, because updatePlayerStatus() does nothing for the status none and
  // the stack would be missing. For other players it writes the same label again, and may put a
  // status note there instead.
  updateStackText(player);
  updatePlayerStatus();
  configureCardsView();
  // A player whose cards are not set gets an empty hand, which clears the cards shown before.
  showCards(player.cards.value_or(std::vector<std::optional<engine::Card>>{}));
}

void PokerPlayerCell::applyCardVisibility(const engine::Player& player) {
  // While the seat is held the cards show even after a fold; otherwise a folded player or one
  // without cards has them hidden.
  bool hidden = isBeingHeld_ ? false : (player.isFolded || !player.hasCards);
  cardsView->setHidden(hidden);
  cardsR2TView->setHidden(cardsView->isHidden());
}

void PokerPlayerCell::updatePlayerStatus() {
  auto table = tableData_.lock();
  const engine::Player* player = seatState_.player();
  // An empty seat and the status none leave the views alone, so callers set or clear them
  // beforehand.
  if (!table || !player || player->id == 0 || player->status == engine::PlayerStatus::none) return;
  markImage->setAlpha(player->isPro ? 1 : 0);
  muteImage->setAlpha(table->isMuted(player->id) ? 1 : 0);
  applyCardVisibility(*player);
  int colorIndex = colorForPlayerId ? colorForPlayerId(player->id) : 0;
  // The index counts from 0 and the pictures from 1: index 0, also used when no callback is set,
  // gives "note_1", and index 2 gives "note_3".
  noteImageName_ = "note_" + std::to_string(colorIndex + 1);
  noteIcon->setImage(ui::Image::named(noteImageName_));
  ringImageName_ = player->avatarFrameImageName;
  auto ring = ringImageName_.empty() ? nullptr : ui::Image::named(ringImageName_);
  avatarCircle->setBgImage(ring);
  // The engine names a frame for the players it marks out; the others sit in the plain one.
  frameImageName_ = player->frameImageName.empty() ? std::string(kDefaultFrame) : player->frameImageName;
  playerFrameBackgroundImage->setImage(ui::Image::named(frameImageName_));
  updateDetailText(*player, *table);
  loadAvatar();
}

void PokerPlayerCell::updateDetailText(const engine::Player& player, const engine::ActiveTableModel& table) {
  // A status note wins over sitting out, and sitting out over the stack. The note brings its own
  // small style and returns before resetDetailStyle() could undo it.
  if (auto note = table.statusNote(player)) {
    detailLabel->setFont(design::customBoldFont(6.5));
    detailLabel->setTextColor(design::Colors::accentText());
    detailLabel->setNumberOfLines(2);
    detailLabel->setText(note->text);
    return;
  }
  resetDetailStyle();
  if (player.status == engine::PlayerStatus::sittingOut) {
    // The breaks are taken out because the label was just set to a single line, except in a cap
    // game.
    detailLabel->setText(upperCased(withoutLineBreaks(engine::clean("BUTTON.SITOUT"))));
  } else {
    updateStackText(player);
  }
}

void PokerPlayerCell::updateStackText(const engine::Player& player) {
  auto table = tableData_.lock();
  if (!table) return;
  // Being all in replaces the amount, in a cap game too, so this comes before any formatting.
  if (player.isAllIn) {
    detailLabel->setText(engine::clean("BUTTON.ALLIN"));
    return;
  }
  auto displayType = table->usesUnitDisplay()
                         ? engine::ChipMoneyDisplayer::DisplayType::withUnitNumber(table->summary.displayUnit)
                         : engine::ChipMoneyDisplayer::DisplayType::money();
  std::string amount = engine::ChipMoneyDisplayer::showMoney(player.chips, table->currency, displayType);
  // The cap stands large over the whole stack in brackets: with 40 in capChips and 95 in chips,
  // the label reads 40 in 11 points and under it (95) in 8, each formatted as money.
  if (isCapGame(*table)) {
    std::string cap = engine::ChipMoneyDisplayer::showMoney(player.capChips, table->currency, displayType);
    ui::AttributedString text;
    ui::TextAttributes big;
    big.font = design::customBoldFont(11);
    ui::TextAttributes small;
    small.font = design::customBoldFont(8);
    text.append(cap + "\n", big);
    text.append("(" + amount + ")", small);
    detailLabel->setAttributedText(std::move(text));
    return;
  }
  // A stack of zero leaves the label blank; a cap game has returned by now and does write its
  // zero.
  detailLabel->setText(player.chips == 0 ? std::string{} : amount);
}

// avatarSource_ says what the circle is meant to show: an address, "default", or nothing at all.
// It is set before a load starts, and the answer is used only if it still matches, so loads that
// finish out of order cannot put an old picture on the seat.
void PokerPlayerCell::loadAvatar() {
  auto table = tableData_.lock();
  const engine::Player* player = seatState_.player();
  auto showDefault = [this] {
    auto image = ui::Image::named(engine::SkinImages::named("defaultAvatar"));
    avatarCircle->setImage(image);
    avatarCircle->imageView->setBackgroundColor(image ? design::Colors::accentText() : ui::Color::clear());
    avatarSource_ = "default";
  };
  if (player && player->id != 0) {
    // A name of one character counts as no picture, like an empty one.
    if (player->avatarName.size() > 1) {
      avatarCircle->imageView->setBackgroundColor(ui::Color::rgb(105, 62, 117));
      std::string address = engine::Skin::shared().resourceBaseURL + "avatar/" + player->avatarName;
      auto placeholder = ui::Image::named(engine::SkinImages::named("defaultAvatar"));
      // Given to the inner view directly, as avatarCircle->setImage() would replace the background
      // colour just set. It stays up when the address cannot be parsed or the load brings no
      // image.
      avatarCircle->imageView->setImage(placeholder);
      avatarSource_ = address;
      if (!foundation::URL::parse(address)) return;
      // Both are held weakly: a slow load must not keep a closed table's seat or its picture
      // alive.
      std::weak_ptr<ui::ImageView> weakImage = avatarCircle->imageView;
      auto weak = weakSelf<PokerPlayerCell>();
      loadRemoteImage(address, [weak, weakImage, address](const RemoteImageResult& result) {
        auto self = weak.lock();
        auto imageView = weakImage.lock();
        // A later configuration may have put another player on the seat meanwhile.
        if (!self || !imageView || self->avatarSource_ != address || !result.image) return;
        imageView->setImage(result.image);
      });
    } else {
      showDefault();
    }
    return;
  }
  // An empty seat gets the default picture only while the table counts as seated and the
  // preference asks for it; otherwise the circle is cleared.
  if (table && table->isSeated() && engine::EnginePreferences::standard().showEmptySeat()) {
    showDefault();
    return;
  }
  avatarCircle->setImage(nullptr);
  avatarCircle->imageView->setBackgroundColor(ui::Color::clear());
  avatarSource_.clear();
}

// A seat with a player is shown. An empty one is hidden in a replay and in a tournament; at other
// tables it is hidden only when the preference is off and table->isSeated() holds. So with the
// preference on, the empty seats of an ordinary table stay visible after sitting down. If the
// table is gone, the visibility stays as it was.
void PokerPlayerCell::updateVisibility(const engine::Player* player) {
  auto table = tableData_.lock();
  if (!table) return;
  bool empty = !player || player->id == 0;
  bool hidden = false;
  if (empty) {
    if (table->isReplay)
      hidden = true;
    else if (engine::EnginePreferences::standard().showEmptySeat())
      hidden = table->isTournament;
    else
      hidden = table->isTournament || table->isSeated();
  }
  setHidden(hidden);
}

void PokerPlayerCell::updateDrawCardsLabel() {
  auto table = tableData_.lock();
  std::optional<engine::StyledText> text;
  if (table) text = table->generateTrippleDrawString(playerID());
  // No table, no text and an empty text end alike, with the label made transparent; the text set
  // earlier stays in it unseen.
  if (!text || text->empty()) {
    drawCardsAmountLabel->setAlpha(0);
    return;
  }
  ui::AttributedString styled;
  for (const auto& run : text->runs) {
    ui::TextAttributes a;
    // The two flags are independent, so a run can be bold, accented, both or neither; what is not
    // flagged gets no attribute here.
    if (run.strong) a.font = design::customBoldFont(9);
    if (run.accent) a.color = design::Colors::accentText();
    styled.append(run.text, a);
  }
  drawCardsAmountLabel->setAttributedText(std::move(styled));
  drawCardsAmountLabel->setAlpha(1);
}

// Asks the children before checking the cell's own bounds, since a check of the bounds first would
// lose taps on parts that stick out, such as the avatar above the frame. A point that no child
// takes belongs to the cell only if it lies inside it.
std::shared_ptr<ui::View> PokerPlayerCell::hitTest(ui::Point p) {
  if (isHidden() || alpha() < 0.01 || !isUserInteractionEnabled()) return nullptr;
  const auto& children = subviews();
  // Goes from last to first because later subviews lie in front, so the topmost view under the
  // finger wins.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    ui::Point local = (*it)->convertPointFrom(p, this);
    if (auto hit = (*it)->hitTest(local)) return hit;
  }
  return pointInside(p) ? sharedSelf<ui::View>() : nullptr;
}

// Gives one line of text: an active seat at position 3 that is being held reads "position=3 active
// held".
std::string PokerPlayerCell::describeState() const {
  std::string s = "position=" + std::to_string(static_cast<int>(cellPosition_));
  if (seatState_.isEmpty()) s += " empty";
  if (isActive_) s += " active";
  if (isBeingHeld_) s += " held";
  return s;
}

}  // namespace app
