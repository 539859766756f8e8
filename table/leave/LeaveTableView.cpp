/*
 * Builds the panel that asks how to leave a table, and the presenter that animates it in and out
 * over a backdrop. The presenter's show() stores the caller's completion and fills the panel
 * through configure(); a repeating timer then refills it through refresh(). The seat actions look
 * the table up again, send a request over the socket and call a callback, which the presenter
 * binds to hide(). Leaving the table sends nothing from here: the presenter hides the panel and
 * runs the stored completion.
 */
#include "table/leave/LeaveTableView.h"

#include "platform/design/Colors.h"
#include "platform/design/Fonts.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/SkinImages.h"
#include "platform/engine/Socket.h"
#include "platform/engine/TableManager.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/Animation.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Image.h"

namespace app {

namespace {

// Status requests of the panel (the engine's PlayerStatus raw values).
constexpr int kPlaying = 1, kSitOutNextHand = 4, kLeaveSeat = 7, kSitOutNextBigBlind = 8;

// The panel keeps only the id, so the table is looked up at each use and may be gone; callers
// check for null.
std::shared_ptr<engine::ActiveTableModel> tableWith(const std::optional<int64_t>& id) {
  return id ? engine::TableManager::shared().table(*id) : nullptr;
}

// 0 stands for no player and equals none of the four constants above.
int statusCode(const engine::Player* player) { return player ? static_cast<int>(player->status) : 0; }

// May the seat be given up (or the user sit out) now; call time not started yet counts as no.
enum class CallTimeGate { free, waiting, notStarted };
// A player without call time is free to go.
CallTimeGate gateOf(const engine::Player& player) {
  if (!player.callTime) return CallTimeGate::free;
  switch (player.callTime->state()) {
    case engine::CallTime::State::free:
      return CallTimeGate::free;
    case engine::CallTime::State::waiting:
      return CallTimeGate::waiting;
    case engine::CallTime::State::notStarted:
      break;
  }
  return CallTimeGate::notStarted;
}

}  // namespace

void LeaveTableView::setupView() {
  setAccessibilityIdentifier("table.leave");
  auto weak = weakSelf<LeaveTableView>();
  // Ticks start at setup, not at show(); refresh() drops those that come while the panel is not
  // shown. The weak pointer keeps the timer, which the view owns, from holding the view.
  timers.addRepeating(1.0, 0, weak_from_this(), [weak] {
    if (auto self = weak.lock()) self->refresh();
  });
  setBackgroundColor(design::Colors::secondaryBackgroundColor().withAlpha(0.92));
  setCornerRadius(8);
  auto label = [](const char* id, double size) {
    auto l = ui::View::make<viewlayer::LabelText>();
    l->setAccessibilityIdentifier(id);
    l->setTextColor(design::Colors::primaryText());
    l->setFont(design::customFont(size));
    l->setTextAlignment(ui::TextAlignment::center);
    l->setNumberOfLines(0);
    return l;
  };
  title = label("table.leave.title", 16);
  timeoStringLabel = label("table.leave.callTime", 13);
  auto button = [](const char* id) {
    auto b = ui::View::make<viewlayer::BetButton>(true, false, 0);
    b->setAccessibilityIdentifier(id);
    return b;
  };
  sitoutNextBBButton = button("table.leave.sitoutNextBB");
  sitoutNextHandButton = button("table.leave.sitoutNextHand");
  leaveSeatButton = button("table.leave.leaveSeat");
  leaveTableButton = button("table.leave.leaveTable");
  cancelButton = button("table.leave.cancel");
  stackView = ui::View::make<ui::StackView>();
  stackView->setAxis(layout::Axis::vertical);
  stackView->setSpacing(20);
  // The list order is the order on screen. The cast gives null for the two labels, so only buttons
  // get the accent image.
  for (const auto& v : std::vector<std::shared_ptr<ui::View>>{title, sitoutNextBBButton, sitoutNextHandButton,
                                                              leaveSeatButton, leaveTableButton, timeoStringLabel}) {
    stackView->addArrangedSubview(v);
    if (auto* b = dynamic_cast<viewlayer::BetButton*>(v.get()))
      b->setBackgroundImg(ui::Image::named(engine::SkinImages::ctaAccent()));
  }
  // Added after the loop, so cancel comes last and goes without the accent image.
  stackView->addArrangedSubview(cancelButton);
  // The view owns the button and the button owns its action, so a strong pointer here would be a
  // cycle that keeps the view alive.
  auto wire = [weak](viewlayer::BetButton& b, void (LeaveTableView::*action)()) {
    b.addAction(ui::ControlEvent::touchUpInside, [weak, action](ui::Control&) {
      if (auto self = weak.lock()) ((*self).*action)();
    });
  };
  // Takes a pointer to the callback member, not its value: the member is read at the tap, so a
  // callback may be set or replaced after setupView(), and an empty one is skipped.
  auto wireCallback = [weak](viewlayer::BetButton& b, std::function<void()> LeaveTableView::*callback) {
    b.addAction(ui::ControlEvent::touchUpInside, [weak, callback](ui::Control&) {
      auto self = weak.lock();
      if (self && (*self).*callback) ((*self).*callback)();
    });
  };
  wireCallback(*cancelButton, &LeaveTableView::onCancel);
  wire(*leaveSeatButton, &LeaveTableView::leaveSeat);
  wireCallback(*leaveTableButton, &LeaveTableView::onLeaveTable);
  wire(*sitoutNextHandButton, &LeaveTableView::sitoutNextHand);
  wire(*sitoutNextBBButton, &LeaveTableView::sitoutNextBB);
  for (auto* b : {leaveSeatButton.get(), leaveTableButton.get(), cancelButton.get()})
    b->makeConstraints([](layout::ConstraintMaker& make) { make.height.equalTo(44); });
  for (auto* b : {sitoutNextBBButton.get(), sitoutNextHandButton.get()})
    b->makeConstraints([](layout::ConstraintMaker& make) { make.height.equalTo(36); });
  addSubview(stackView);
  stackView->makeConstraints([](layout::ConstraintMaker& make) {
    make.top.equalToSuperview().offset(8);
    make.bottom.equalToSuperview().offset(-12);
    make.leading.equalToSuperview().offset(24);
    make.trailing.equalToSuperview().offset(-24);
  });
  localize();
}

// Puts every text back to its base form. configure() counts on this to undo the titles
// updateCallTime() sets, or the leave-seat button would keep its last countdown.
void LeaveTableView::localize() {
  const auto white = design::Colors::primaryText();
  sitoutNextHandButton->setTitle(engine::clean("BUTTON.SITOUTNEXTHAND"), white);
  sitoutNextBBButton->setTitle(engine::clean("BUTTON.SITOUTNEXTBB"), white);
  title->setText(engine::clean("LABEL.LEAVETABLEQUESTION"));
  leaveSeatButton->setTitle(engine::clean("BUTTON.LEAVESEAT"), white);
  leaveTableButton->setTitle(engine::clean("BUTTON.LEAVETABLE"), white);
  timeoStringLabel->setText({});
  cancelButton->setTitle(engine::clean("BUTTON.CANCEL"), white);
}

// Runs again with every refresh, so it first resets whatever updateCallTime() may have changed. An
// unknown id returns before tableId is stored, and the panel keeps its earlier table.
void LeaveTableView::configure(int64_t id) {
  auto table = engine::TableManager::shared().table(id);
  if (!table) return;
  tableId = id;
  localize();
  leaveSeatButton->setEnabled(true);
  leaveTableButton->setHidden(false);
  const auto* me = table->myPlayer();
  const bool seated = table->isSeated();
  sitoutNextHandButton->setHidden(!seated);
  // Open only to a player in status 1; one already sitting out by status 4 or 8 finds it disabled.
  sitoutNextHandButton->setEnabled(me && statusCode(me) == kPlaying);
  sitoutNextBBButton->setHidden(!seated);
  // Needs a game with more than two players: disabled with 2, enabled with 3. Status 4 does not
  // block it, so a player can switch from the next hand to the next big blind.
  sitoutNextBBButton->setEnabled(statusCode(me) != kSitOutNextBigBlind && table->game &&
                                 table->game->playerCount() > 2);
  timeoStringLabel->setHidden(true);
  timeoStringLabel->setText({});
  // Has to come last, since it overrides the button and label states set above.
  updateCallTime(*table);
}

// Changes the panel only while the player has a call time that is not completed; otherwise the
// state from configure() stands.
void LeaveTableView::updateCallTime(const engine::ActiveTableModel& table) {
  const auto* me = table.myPlayer();
  if (!me || !me->callTime || me->callTime->isCompleted) return;
  // Hidden for every gate but free, which shows it again below.
  leaveTableButton->setHidden(true);
  const auto white = design::Colors::primaryText();
  switch (gateOf(*me)) {
    case CallTimeGate::waiting:
      timeoStringLabel->setHidden(false);
      timeoStringLabel->setText(engine::clean("LABEL.LEAVEAFTERCALLTIME"));
      // The disabled button serves as the countdown; each refresh writes the remaining time anew.
      leaveSeatButton->setEnabled(false);
      leaveSeatButton->setTitle(me->callTime->timeRemainingString(), white);
      break;
    case CallTimeGate::free:
      leaveTableButton->setHidden(false);
      break;
    case CallTimeGate::notStarted:
      timeoStringLabel->setHidden(false);
      timeoStringLabel->setText(engine::clean("LABEL.ACCEPTCALLTIMETOLEAVE"));
      // The button stays enabled here, because in this state leaveSeat() accepts the call time
      // instead of giving up the seat.
      leaveSeatButton->setTitle(engine::clean("BUTTON.STARTCALLTIME"), white);
      break;
  }
}

void LeaveTableView::refresh() {
  if (!tableId || !isShown || !tableWith(tableId)) return;
  configure(*tableId);
  // The panel takes its height from the stack, so rows that appear, vanish or wrap change it; the
  // parent lays out at once.
  if (auto* parent = superview()) parent->layoutIfNeeded();
}

// Checks the gate again at the tap, since the button may show a state up to a second old. While
// call time is running nothing is sent and the panel stays open.
void LeaveTableView::leaveSeat() {
  auto table = tableWith(tableId);
  const auto* me = table ? table->myPlayer() : nullptr;
  if (!me) return;
  switch (gateOf(*me)) {
    case CallTimeGate::free:
      // tableId has a value here, or tableWith() would have given no table.
      engine::Socket::shared().changeTableStatus(kLeaveSeat, *tableId);
      break;
    case CallTimeGate::waiting:
      return;
    case CallTimeGate::notStarted:
      // The panel closes; the seat can be given up once call time is over.
      engine::Socket::shared().acceptCallTime(table->tableID);
      break;
  }
  if (onLeaveSeat) onLeaveSeat();
}

// A player already in status 4 sends no second request, and the panel stays open.
void LeaveTableView::sitoutNextHand() {
  auto table = tableWith(tableId);
  const auto* me = table ? table->myPlayer() : nullptr;
  if (!me || statusCode(me) == kSitOutNextHand) return;
  engine::Socket::shared().changeTableStatus(kSitOutNextHand, table->tableID);
  if (onSitoutNextHand) onSitoutNextHand();
}

// Repeats the conditions of configure(), as players may have left since the last refresh. With two
// left, nothing is sent.
void LeaveTableView::sitoutNextBB() {
  auto table = tableWith(tableId);
  const auto* me = table ? table->myPlayer() : nullptr;
  if (!me || statusCode(me) == kSitOutNextBigBlind || !table->game || table->game->playerCount() <= 2) return;
  engine::Socket::shared().changeTableStatus(kSitOutNextBigBlind, table->tableID);
  if (onSitOutNextBB) onSitOutNextBB();
}

// ---- Presenter ----

LeaveTablePresenter::LeaveTablePresenter(std::shared_ptr<ui::View> superView)
    : superView_(superView),
      mainView_(ui::View::make<LeaveTableView>()),
      backgroundView_(ui::View::make<ui::ImageView>()) {
  backgroundView_->setAccessibilityIdentifier("table.leave.backdrop");
  backgroundView_->setImage(ui::Image::named(engine::SkinImages::popupOverlay()));
  backgroundView_->setBackgroundColor(ui::Color::black().withAlpha(0.5));
  // The panel is a subview of the backdrop, so its buttons need touches enabled here as much as
  // the backdrop's own tap does.
  backgroundView_->setUserInteractionEnabled(true);
  // The callbacks capture a plain this, while mainView() hands the panel out and it may outlive
  // the presenter. The flag expires with the presenter and turns late calls into no-ops.
  std::weak_ptr<bool> alive = alive_;
  auto hideOnly = [this, alive] {
    if (!alive.expired()) hide();
  };
  backgroundView_->addGestureRecognizer(
      std::make_shared<ui::TapGestureRecognizer>([this, alive](ui::GestureRecognizer&) {
        if (!alive.expired()) tappedBackground();
      }));
  mainView_->onCancel = hideOnly;
  mainView_->onLeaveSeat = hideOnly;
  mainView_->onSitoutNextHand = hideOnly;
  mainView_->onSitOutNextBB = hideOnly;
  // The leave runs at once; it does not wait for the animation.
  mainView_->onLeaveTable = [this, alive] {
    if (alive.expired()) return;
    hide();
    // Runs a copy, because the completion may destroy the presenter and the stored function with
    // it.
    if (auto completion = capturedCompletion_) completion();
  };
}

// A running animation can still hold the panel, so its timer is stopped here explicitly. Removing
// the backdrop takes the panel inside it off screen too.
LeaveTablePresenter::~LeaveTablePresenter() {
  mainView_->timers.clear();
  backgroundView_->removeFromSuperview();
}

// Does nothing once the root view is gone. The completion replaces the one from an earlier show()
// and runs only if the user picks leave table.
void LeaveTablePresenter::show(int64_t tableID, std::function<void()> completion) {
  auto superView = superView_.lock();
  if (!superView) return;
  capturedCompletion_ = std::move(completion);
  mainView_->configure(tableID);
  // The transparent backdrop and the shrunken panel are the animation's starting values, so both
  // are set before animate().
  backgroundView_->setAlpha(0);
  superView->addSubview(backgroundView_);
  backgroundView_->remakeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview(); });
  mainView_->setTransform(foundation::AffineTransform::scale(kHiddenScale, kHiddenScale));
  backgroundView_->addSubview(mainView_);
  mainView_->remakeConstraints([](layout::ConstraintMaker& make) {
    make.center.equalToSuperview();
    make.width.equalTo(kPanelWidth);
  });
  // The animation holds the views by shared pointers of its own, not through the presenter.
  auto panel = mainView_;
  auto backdrop = backgroundView_;
  ui::animate(kAnimationSeconds, [panel, backdrop] {
    panel->setTransform(foundation::AffineTransform::identity());
    backdrop->setAlpha(1);
  });
  mainView_->isShown = true;
}

// Both views stay in place until the animation ends, and only then lose their constraints and
// parents. The panel's scale is reset after removal, so the jump back to full size is not seen.
void LeaveTablePresenter::hide() {
  auto panel = mainView_;
  auto backdrop = backgroundView_;
  ui::animate(
      kAnimationSeconds,
      [panel, backdrop] {
        panel->setTransform(foundation::AffineTransform::scale(kHiddenScale, kHiddenScale));
        backdrop->setAlpha(0);
      },
      [panel, backdrop](bool) {
        panel->removeConstraints();
        panel->removeFromSuperview();
        panel->setTransform(foundation::AffineTransform::identity());
        backdrop->removeConstraints();
        backdrop->removeFromSuperview();
      });
}

void LeaveTablePresenter::tappedBackground() {
  hide();
  mainView_->isShown = false;
}

}  // namespace app
