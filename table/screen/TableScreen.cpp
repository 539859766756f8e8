/*
 * Builds the card table's screen and keeps it in step with the table being played. The constructor
 * makes the long-lived views once; resetTableViews then takes them out of the host's container and
 * assembles, constrains and wires them again. applyVisibility decides from the table model which
 * of them show. Most taps leave through the callbacks in actions, while joining the waiting list
 * and switching all-in-or-fold send to the socket from here. The container and root of the last
 * reset are held weakly, and the dealer figure and the waiting list can be placed only while they
 * live.
 */
#include "table/screen/TableScreen.h"

#include <algorithm>

#include "betting/TableBettingControls.h"
#include "platform/design/Colors.h"
#include "platform/design/Fonts.h"
#include "platform/engine/AOFCache.h"
#include "platform/engine/Localisation.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Skin.h"
#include "platform/engine/SkinImages.h"
#include "platform/engine/Socket.h"
#include "platform/engine/TableManager.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/layout/LayoutGuide.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Image.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "platform/viewlayer/Animations.h"
#include "platform/viewlayer/LayoutHelpers.h"
#include "platform/viewlayer/OrientationCenter.h"
#include "table/GameSettingsMenu.h"
#include "ui/CTABackground.h"
#include "ui/CountBadge.h"

namespace app {

namespace {

std::shared_ptr<viewlayer::ZarvoButton> stackButton(const char* id) {
  auto button = ui::View::make<viewlayer::ZarvoButton>();
  button->setAccessibilityIdentifier(id);
  return button;
}

// Iterates over a copy, since each removal shortens the stack's own list. The copy's shared
// pointers also keep a view alive between leaving the stack and leaving its parent.
void removeArranged(ui::StackView& stack) {
  for (auto& v : std::vector<std::shared_ptr<ui::View>>(stack.arrangedSubviews())) {
    stack.removeArrangedSubview(v.get());
    v->removeConstraints();
    v->removeFromSuperview();
  }
}

// The constraints go along with the parent, because the next assembly makes them anew and
// leftovers would compete with the new ones.
void detach(ui::View& view) {
  view.removeConstraints();
  view.removeFromSuperview();
}

}  // namespace

// Makes the views that survive every rebuild. Most are left without parent or constraints here, as
// resetTableViews gives them both.
TableScreen::TableScreen(std::shared_ptr<engine::CurrentTableProvider> tableIDProvider,
                         std::shared_ptr<GameContainerView> container)
    : gameContainer(std::move(container)), tableIDProvider_(std::move(tableIDProvider)) {
  backgroundImageView = ui::View::make<viewlayer::AspectFillImage>();
  backgroundImageView->setAccessibilityIdentifier("table.background");
  wideTableBackgroundImageView = ui::View::make<viewlayer::AspectFitImage>();
  wideTableBackgroundImageView->setAccessibilityIdentifier("table.wideBackground");
  topLeftStackView = ui::View::make<ui::StackView>();
  topLeftStackView->setAccessibilityIdentifier("table.topLeft");
  topRightStackView = ui::View::make<ui::StackView>();
  topRightStackView->setAccessibilityIdentifier("table.topRight");
  bottomLeftStackView = ui::View::make<ui::StackView>();
  bottomLeftStackView->setAccessibilityIdentifier("table.bottomLeft");
  bottomLeftContainer = ui::View::make<ui::View>();
  bottomLeftContainer->setAccessibilityIdentifier("table.bottomLeftBox");
  addChipsBtn = stackButton("table.addChips");
  aofToggleButton = stackButton("table.aof");
  dealerBountyLabel = stackButton("table.dealerBounty");
  dealerBountyLabel->setTitleFont(design::customFont(10));
  dealerBountyLabel->setTitleColor(design::Colors::primaryText());
  dealerBountyLabel->setShrinksTitleToFit(true);
  backOrSitoutBtn = stackButton("table.sitout");
  backOrSitoutBtn->setTitleColor(design::Colors::primaryText());
  chatButton = stackButton("table.chatButton");
  chatMissingLabel = app::makeCountBadge();
  chatMissingLabel->setAccessibilityIdentifier("table.chatBadge");
  chatModuleView = ui::View::make<ui::View>();
  chatModuleView->setAccessibilityIdentifier("table.chatBox");
  // Without a chat maker the box stays empty, yet it is still laid out: the bottom-left box and
  // the previous hand are pinned to its top edge.
  if (const auto& chatMaker = chat::TableChat::maker()) {
    chatPanel = chatMaker->makePanel(tableIDProvider_);
    chatModuleView->addSubview(chatPanel->view());
    chatPanel->view()->makeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview(); });
  }
  currentHandView = ui::View::make<viewlayer::LabelText>();
  currentHandView->setAccessibilityIdentifier("table.currentHand");
  currentHandView->setTextAlignment(ui::TextAlignment::left);
  currentHandView->setTextColor(design::Colors::primaryText());
  currentHandView->setFont(design::customFont(11));
  currentHandView->setNumberOfLines(1);
  r2tLabel = ui::View::make<viewlayer::LabelText>();
  r2tLabel->setAccessibilityIdentifier("table.r2t");
  r2tLabel->setFont(design::customBoldFont(11));
  r2tLabel->setTextColor(design::Colors::primaryText());
  hsLabelView = ui::View::make<HandStrengthLabelView>();
  previousHandView = ui::View::make<CurrentHandView>();
  previousHandView->setAccessibilityIdentifier("table.previousHand");
  mergeTableLabelView = ui::View::make<viewlayer::PaddedLabel>(foundation::EdgeInsets{12, 12, 12, 12});
  mergeTableLabelView->setAccessibilityIdentifier("table.merge");
  mergeTableLabelView->label()->setText(engine::clean("TEXT.MERGINGTABLES"));
  mergeTableLabelView->label()->setFont(design::customBoldFont(16));
  mergeTableLabelView->label()->setTextColor(design::Colors::primaryText());
  mergeTableLabelView->setBackgroundColor(design::Colors::primaryBackgroundColor().withAlpha(0.8));
  mergeTableLabelView->setCornerRadius(8);
  mergeTableLabelView->setHidden(true);
  blindAndNameLabel = ui::View::make<viewlayer::LabelText>();
  blindAndNameLabel->setAccessibilityIdentifier("table.blindAndName");
  blindAndNameLabel->setFont(design::customBoldFont(14));
  blindAndNameLabel->setTextColor(design::Colors::primaryText());
  blindAndNameLabel->setTextAlignment(ui::TextAlignment::center);
  macBettingButtons = ui::View::make<BottomBettingBarSlot>();
  macBettingButtons->setAccessibilityIdentifier("table.bettingBar");
  preBettingButtonsView = ui::View::make<PreBettingSlot>();
  preBettingButtonsView->setAccessibilityIdentifier("table.preBetting");
  precheckToggleView = ui::View::make<PrecheckToggleView>();
  precheckToggleView->setHidden(true);
  tripleDrawButtonsView = ui::View::make<TripleDrawButtonContainer>();
  postBigBlindButton = ui::View::make<viewlayer::BetButton>(true, false, 1);
  postBigBlindButton->setAccessibilityIdentifier("table.postBigBlind");
  askRabbitHuntingButton = stackButton("table.askRabbitHunting");
  askRabbitHuntingButton->setContentEdgeInsets({6, 14, 6, 14});
  askRabbitHuntingButton->setTitle(engine::clean("LABEL.RABBITHUNTING"), design::Colors::primaryText());
  askRabbitHuntingButton->setTitleFont(design::customBoldFont(13));
  spellBookButton = stackButton("table.spellBook");
  spellBookButton->setImage(ui::Image::named("spell_button_off"));
  waitingListView = ui::View::make<WaitingListView>();
  waitingListView->setHidden(true);
  breakView = ui::View::make<BreakView>();
  breakView->setHidden(true);
  replayerView = ui::View::make<BottomReplayerView>();
  // A skip or a step back shows its step at once: what the felt was still animating ends.
  replayerView->onCancelAnimations = [weak = std::weak_ptr<GameContainerView>(gameContainer)] {
    if (auto container = weak.lock()) ui::removeAllAnimations(*container);
  };
  tipStripDealer = ui::View::make<Tip2StripDealerGirlView>();
  dealerPopUpView = ui::View::make<Tip2StripDealerPopupView>();
  // Kept out of sight by its alpha, not by the hidden flag, and applyVisibility leaves it alone.
  dealerPopUpView->setAlpha(0);
  // Has to exist before the betting bar is made, because the bar is handed this manager. The
  // pre-action row needs just the table provider.
  manager = std::make_shared<engine::BetManager>(tableIDProvider_);
  if (const auto& maker = betting::TableBettingControls::maker()) {
    macBettingButtons->install(maker->makeBettingBar(tableIDProvider_, manager));
    preBettingButtonsView->install(maker->makePreBetting(tableIDProvider_));
  }
}

TableScreen::~TableScreen() = default;

// Looked up afresh at each call, so a tap acts on the table that is current at that moment. The
// callers here check the result for null before they use it.
std::shared_ptr<engine::ActiveTableModel> TableScreen::currentTable() const {
  return engine::TableManager::shared().table(tableIDProvider_->currentValue());
}

// ---- Rebuilding ----

void TableScreen::resetTableViews(const Host& host) {
  // Set before anything is assembled: betButtonConstraints places the dealer figure and the
  // waiting list through these two handles, and both steps return without doing anything when a
  // handle is empty.
  container_ = host.container.weakSelf<ui::View>();
  rootView_ = host.rootView.weakSelf<ui::View>();
  for (auto& subview : std::vector<std::shared_ptr<ui::View>>(host.container.subviews())) detach(*subview);
  removeArranged(*topLeftStackView);
  removeArranged(*topRightStackView);
  removeArranged(*bottomLeftStackView);
  // This stack sits inside bottomLeftContainer, so the loop over the container's own children does
  // not reach its constraints.
  bottomLeftStackView->removeConstraints();
  // These two live outside the container.
  detach(*mergeTableLabelView);
  detach(*blindAndNameLabel);
  // Only the transform takes effect at this point. The dealer figure has just been taken out of
  // the container, so placeDealerFigure returns early and the figure gets its place later, in
  // betButtonConstraints.
  scaleGameContainer(host.rootView.bounds().size);
  gameContainer->makeAllConstraints();
  assembleScreen(host);
  // Follows the assembly because these constraints refer to the superview, which the chat button
  // and the chat box get there.
  constrainChatPanel();
  wireControlActions(host);
  // Over everything the assembly put in, the chat panel and the stacks included.
  host.container.bringSubviewToFront(askRabbitHuntingButton.get());
}

// The order matters: views join the hierarchy before they are constrained, and a view others are
// pinned to comes before them. Thus the chat box precedes the bottom-left box, and that box
// precedes the strength label that stands on it.
void TableScreen::assembleScreen(const Host& host) {
  auto& root = host.rootView;
  auto& container = host.container;
  prepareViews();
  buildViewHierarchy(host);
  setupAskRabbitHuntingButton();
  setupPostBigBlindButton();
  // Added after the other controls, so it lies over them where they overlap. It must be in the
  // container before setupBottomLeftStack and betButtonConstraints pin views to its edges.
  container.addSubview(chatModuleView);

  topLeftStackView->makeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalTo(root.safeAreaLayoutGuide().topAnchor());
    make.left.equalTo(container.safeAreaLayoutGuide().leftAnchor()).offset(kStackInset);
  });
  const auto side = foundation::Size{kStackButtonSide, kStackButtonSide};
  topLeftStackView->addArrangedSubview(addChipsBtn);
  addChipsBtn->makeConstraints([&](layout::ConstraintMaker& make) { make.size.equalTo(side); });
  aofToggleButton->imageView()->setContentMode(ui::ContentMode::scaleAspectFit);
  topLeftStackView->addArrangedSubview(aofToggleButton);
  aofToggleButton->makeConstraints([&](layout::ConstraintMaker& make) { make.size.equalTo(side); });
  topLeftStackView->addArrangedSubview(dealerBountyLabel);
  dealerBountyLabel->makeConstraints([&](layout::ConstraintMaker& make) { make.size.equalTo(side); });

  topRightStackView->makeConstraints([&](layout::ConstraintMaker& make) {
    make.top.equalTo(root.safeAreaLayoutGuide().topAnchor());
    make.right.equalTo(container.safeAreaLayoutGuide().rightAnchor()).offset(-kStackInset);
  });
  topRightStackView->insertArrangedSubview(backOrSitoutBtn, 0);
  backOrSitoutBtn->makeConstraints([&](layout::ConstraintMaker& make) { make.size.equalTo(side); });

  setupBottomLeftStack(host);
  root.addSubview(mergeTableLabelView);
  mergeTableLabelView->makeConstraints([](layout::ConstraintMaker& make) { make.center.equalToSuperview(); });
  betButtonConstraints(host);

  // The felt is laid out at its design size, and its fit to the window comes from the transform
  // alone. placeDealerFigure subtracts the same kFeltLift, so the two must change together.
  gameContainer->makeConstraints([](layout::ConstraintMaker& make) {
    make.centerX.equalToSuperview();
    make.width.equalTo(GameContainerView::kFeltSize.width);
    make.centerY.equalToSuperview().offset(-kFeltLift);
    make.height.equalTo(GameContainerView::kFeltSize.height);
  });
}

// Runs at every rebuild on views that outlive it. Plain settings may be repeated, but anything
// that adds to a view has to be made once or replaced, or it would pile up.
void TableScreen::prepareViews() {
  auto weak = weak_from_this();
  // The screen is the draw buttons' delegate through the controller, which fills the actions.
  gameContainer->cardSelectionView->onSelectionChanged = [weak](const std::vector<int>& indexes) {
    if (auto self = weak.lock(); self && self->actions.drawSelectionChanged)
      self->actions.drawSelectionChanged(indexes);
  };
  backgroundImageView->setClipsToBounds(true);
  wideTableBackgroundImageView->setClipsToBounds(true);
  wideTableBackgroundImageView->setContentMode(ui::ContentMode::scaleAspectFit);
  wideTableBackgroundImageView->setHidden(true);
  setupChatButton();
  styleSitoutButton();
  styleAddChipsButton();
  previousHandView->setHidden(true);
  previousHandView->setUserInteractionEnabled(true);
  previousHandView->positionLeft = false;
  previousHandView->updatePosition();
  // Made once, because previousHandView is kept across rebuilds and another call would put a
  // second background on it.
  if (!previousHandCTA_) previousHandCTA_ = makeCTABackground(*previousHandView, {}, false);
  setupPlayerCellTaps();
  setupWaitingListActions();
}

// Two separate switches decide whether the button is seen: alpha follows chatClosed, and the
// hidden flag, set in applyVisibility, follows whether the table has chat at all.
void TableScreen::setupChatButton() {
  chatButton->setAlpha(chatClosed ? 1 : 0);
  chatButton->setImage(ui::Image::named(engine::SkinImages::named("chat")));
  chatButton->imageView()->setContentMode(ui::ContentMode::scaleAspectFit);
}

void TableScreen::styleSitoutButton() {
  backOrSitoutBtn->setTitleFont(design::customBoldFont(14));
  backOrSitoutBtn->titleLabel()->setTextAlignment(ui::TextAlignment::center);
  backOrSitoutBtn->titleLabel()->setNumberOfLines(2);
  backOrSitoutBtn->setShrinksTitleToFit(true);
  backOrSitoutBtn->setBackgroundImg(ui::Image::named(engine::SkinImages::ctaSide()));
}

// Starts hidden, and applyVisibility shows it once the table lets the user add chips.
void TableScreen::styleAddChipsButton() {
  addChipsBtn->setBackgroundImg(ui::Image::named(engine::SkinImages::named("buyChips")));
  addChipsBtn->setTitleFont(design::customFont(12));
  addChipsBtn->setAlpha(1);
  addChipsBtn->setHidden(true);
}

void TableScreen::setupPlayerCellTaps() {
  auto weak = weak_from_this();
  // The felt makes new cells for each rebuild; each gets this one recognizer (a second one on a
  // cell would take the tap from it). The tag is read when the tap comes: the felt retags its
  // cells by seat index for each table, which is not their place.
  for (const auto& playerCell : gameContainer->userCells) {
    auto& cell = playerCell->view();
    cell.setUserInteractionEnabled(true);
    cell.addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer& g) {
      if (auto self = weak.lock(); self && self->actions.didSelectPlayerCell && g.view())
        self->actions.didSelectPlayerCell(g.view()->tag());
    }));
  }
  // With no current table the felt keeps the table data it had.
  if (auto table = currentTable()) gameContainer->tableData = table;
}

void TableScreen::setupWaitingListActions() {
  auto weak = weak_from_this();
  // The label lives as long as the screen, so its recognizer is added on the first build only. The
  // join button goes through rewire instead, which replaces its action each time.
  if (!waitingListTap_) {
    waitingListTap_ = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
      if (auto self = weak.lock()) self->toggleWaitingList();
    });
    waitingListView->waitingListLabel->setUserInteractionEnabled(true);
    waitingListView->waitingListLabel->addGestureRecognizer(waitingListTap_);
  }
  rewire(*waitingListView->joinLeaveButton, [weak](ui::Control& sender) {
    if (auto self = weak.lock()) self->joinWaitingListToggle(static_cast<ui::Button&>(sender));
  });
}

// The order of adding is the stacking order: backgrounds lowest, then the felt, then the controls.
// The chat box and the bottom-left box come in later, in assembleScreen and setupBottomLeftStack.
void TableScreen::buildViewHierarchy(const Host& host) {
  auto& container = host.container;
  if (host.menu) host.menu->buyChips->setEnabled(false);
  container.addSubview(backgroundImageView);
  container.addSubview(wideTableBackgroundImageView);
  container.addSubview(gameContainer);
  // Without a navigation view the label gets no superview, which is why betButtonConstraints
  // checks for one before centring it.
  if (host.navigationView) host.navigationView->addSubview(blindAndNameLabel);
  // currentHandView and r2tLabel stay here just for a moment, since setupBottomLeftStack moves
  // them into its stack. The dealer popup is last, so it covers the others in this list.
  for (const std::shared_ptr<ui::View>& view : std::initializer_list<std::shared_ptr<ui::View>>{
           tipStripDealer, chatButton, currentHandView, hsLabelView, macBettingButtons, tripleDrawButtonsView,
           replayerView, r2tLabel, previousHandView, preBettingButtonsView, postBigBlindButton, askRabbitHuntingButton,
           topLeftStackView, topRightStackView, waitingListView, breakView, dealerPopUpView})
    container.addSubview(view);
  // The badge rides on the chat button's corner.
  app::pinCountBadge(*chatButton, chatMissingLabel);
}

// The button must already be in the container, as it is centred on its superview. The pulse starts
// whether or not the button is offered, and the next applyVisibility stops it if it is not.
void TableScreen::setupAskRabbitHuntingButton() {
  askRabbitHuntingButton->setBackgroundImg(ui::Image::named(engine::SkinImages::ctaMainThemed()));
  viewlayer::startPulsing(*askRabbitHuntingButton);
  askRabbitHuntingButton->makeConstraints([](layout::ConstraintMaker& make) { make.center.equalToSuperview(); });
}

void TableScreen::setupPostBigBlindButton() {
  postBigBlindButton->setBackgroundImg(ui::Image::named(engine::SkinImages::ctaMainThemed()));
  postBigBlindButton->setTitle(engine::clean("BUTTON.BIGBLIND"), design::Colors::primaryText());
  viewlayer::startPulsing(*postBigBlindButton);
  // Not null here, because buildViewHierarchy has already added the button to the container.
  // Calling this step any earlier would break that.
  auto* container = postBigBlindButton->superview();
  postBigBlindButton->makeConstraints([&](layout::ConstraintMaker& make) {
    make.centerX.equalToSuperview();
    make.bottom.equalTo(container->safeAreaLayoutGuide().bottomAnchor()).offset(-kPostBigBlindInset);
    make.width.equalTo(kPostBigBlindSize.width);
    make.height.equalTo(kPostBigBlindSize.height);
  });
}

void TableScreen::setupBottomLeftStack(const Host& host) {
  auto& container = host.container;
  bottomLeftStackView->setAxis(layout::Axis::vertical);
  bottomLeftStackView->setSpacing(2);
  // Listed from top to bottom, as the axis is vertical. Each row is shown or hidden by itself in
  // applyVisibility.
  for (const std::shared_ptr<ui::View>& view :
       std::initializer_list<std::shared_ptr<ui::View>>{spellBookButton, r2tLabel, precheckToggleView, currentHandView})
    bottomLeftStackView->addArrangedSubview(view);
  bottomLeftContainer->setBackgroundColor(design::Colors::greytertiaryBackgroundColor().withAlpha(0.2));
  bottomLeftContainer->setCornerRadius(6);
  bottomLeftContainer->addSubview(bottomLeftStackView);
  viewlayer::fillBackground(*bottomLeftStackView, kBottomLeftPadding);
  // Goes in directly over the felt, so it stays beneath the controls that were added after the
  // felt.
  container.insertSubviewAbove(bottomLeftContainer, gameContainer.get());
  // Pinned to the chat box's top even while the chat is hidden: hiding the box leaves its
  // constraints in place, so the edge stays where it was.
  bottomLeftContainer->makeConstraints([&](layout::ConstraintMaker& make) {
    make.left.equalTo(container.safeAreaLayoutGuide().leftAnchor()).offset(kBottomLeftInset);
    make.bottom.equalTo(chatModuleView->topAnchor()).offset(kBottomLeftInset);
  });
}

// Places the controls that are not in a stack. The bottom-left box and the chat box must be in the
// container by now, because several constraints refer to their edges.
void TableScreen::betButtonConstraints(const Host& host) {
  auto& container = host.container;
  {
    macBettingButtons->makeConstraints([](layout::ConstraintMaker& make) {
      make.bottom.right.equalToSuperview().inset(kBarInset);
      using Bar = betting::BottomBettingBar;
      // The share of the width has the lowest priority and gives way at both ends. A share wider
      // than kMaximumWidth is cut to it, as 750 beats 500, and one narrower than kMinimumWidth is
      // raised to it, as the minimum is required.
      make.width.lessThanOrEqualTo(Bar::kMaximumWidth).priority(750);
      make.width.greaterThanOrEqualTo(Bar::kMinimumWidth);
      make.width.equalToSuperview().multipliedBy(kBarWidthShare).priority(500);
      make.height.equalTo(Bar::kHeight);
    });
  }
  // The rebuild has removed the figure's constraints. With the old offset still remembered,
  // placeDealerFigure would find nothing changed and leave the figure without a place.
  dealerOffset_.reset();
  placeDealerFigure();
  tripleDrawButtonsView->makeConstraints([&](layout::ConstraintMaker& make) {
    make.width.equalTo(kTripleDrawSize.width);
    make.height.equalTo(kTripleDrawSize.height);
    // Weaker than the required limit against the chat panel below, so the buttons slide to the
    // right of centre when the panel needs the room.
    make.centerX.equalToSuperview().priority(750);
    make.bottom.equalTo(container.safeAreaLayoutGuide().bottomAnchor());
    // Centred unless the open chat panel reaches that far: then beside the panel.
    drawBesideChat_ = make.left.greaterThanOrEqualTo(chatModuleView->rightAnchor()).offset(kStackInset).constraint();
  });
  // Each rebuild makes a new constraint object, so it has to be matched at once to whether the
  // chat box is hidden now.
  keepDrawButtonsBesideChat();
  // The row shares the bar's left, right and bottom edges, so it follows the bar through all its
  // width rules.
  preBettingButtonsView->makeConstraints(
      [this](layout::ConstraintMaker& make) { make.left.bottom.right.equalTo(macBettingButtons); });
  if (blindAndNameLabel->superview())
    blindAndNameLabel->makeConstraints([](layout::ConstraintMaker& make) { make.center.equalToSuperview(); });
  replayerView->makeConstraints([&](layout::ConstraintMaker& make) {
    make.height.equalTo(kReplayerHeight);
    make.centerX.equalTo(container);
    make.bottom.equalTo(container.safeAreaLayoutGuide().bottomAnchor());
  });
  backgroundImageView->makeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview(); });
  wideTableBackgroundImageView->makeConstraints([](layout::ConstraintMaker& make) {
    make.center.equalToSuperview();
    make.edges.equalToSuperview();
  });
  makeWaitingListConstraints(false);
  dealerPopUpView->makeConstraints([](layout::ConstraintMaker& make) {
    make.center.equalToSuperview();
    make.size.equalTo(kDealerPopupSize);
  });
  previousHandView->makeConstraints([&](layout::ConstraintMaker& make) {
    make.right.equalTo(container.safeAreaLayoutGuide().rightAnchor()).offset(-kPreviousHandInset);
    make.bottom.equalTo(chatModuleView->topAnchor()).offset(-kPreviousHandInset);
    make.width.equalTo(kPreviousHandSize.width);
    make.height.equalTo(kPreviousHandSize.height);
  });
  // Stands on top of the bottom-left box, so it moves up and down as rows in that box show or
  // hide. The width is only limited, which lets a short name stay narrow.
  hsLabelView->makeConstraints([this](layout::ConstraintMaker& make) {
    make.width.lessThanOrEqualToSuperview().offset(-2 * kStrengthInset);
    make.leading.equalTo(bottomLeftContainer->leadingAnchor());
    make.bottom.equalTo(bottomLeftContainer->topAnchor());
  });
  breakView->makeConstraints([](layout::ConstraintMaker& make) { make.edges.equalToSuperview(); });
}

// The limit holds only while the chat box shows, as a hidden box would otherwise still push the
// buttons aside. Call this after each change to the box's hidden flag. Before the first build
// there is no constraint and nothing happens.
void TableScreen::keepDrawButtonsBesideChat() {
  if (drawBesideChat_) drawBesideChat_->setActive(!chatModuleView->isHidden());
}

void TableScreen::updateChatBadge(int unreadCount) {
  // The button is the way back to a closed panel; the open panel counts on its own tab.
  chatButton->setAlpha(chatClosed ? 1 : 0);
  // Zero unless the button is really the way to the chat. With 3 unread messages a closed panel
  // gives 3, while an open panel or a table without chat gives 0. It reads the button's hidden
  // flag, so applyVisibility should have set that first.
  app::setBadgeCount(*chatMissingLabel, chatClosed && !chatButton->isHidden() ? unreadCount : 0);
}

// The chat box takes a share of the container within required limits. In a small window, where the
// share falls below kChatMinSize, the minimum wins because the shares have priorities of 750 and
// 500 only.
void TableScreen::constrainChatPanel() {
  chatButton->makeConstraints([](layout::ConstraintMaker& make) {
    make.left.bottom.equalToSuperview().inset(kStackInset);
    make.size.equalTo(foundation::Size{kStackButtonSide, kStackButtonSide});
  });
  chatModuleView->makeConstraints([](layout::ConstraintMaker& make) {
    make.bottom.left.equalToSuperview();
    make.width.equalToSuperview().multipliedBy(kChatWidthShare).priority(750);
    make.width.greaterThanOrEqualTo(kChatMinSize.width);
    make.width.lessThanOrEqualToSuperview();
    make.height.equalToSuperview().multipliedBy(kChatHeightShare).priority(500);
    make.height.greaterThanOrEqualTo(kChatMinSize.height);
    make.height.lessThanOrEqualToSuperview();
  });
}

// Runs again at each rebuild, so every connection must replace the one before. Controls go through
// rewire, the previous hand's recognizer is made once, and the dealer's callbacks are single
// fields that assignment overwrites.
void TableScreen::wireControlActions(const Host& host) {
  auto weak = weak_from_this();
  // Keeps a pointer to the member, not a copy of the callback. The field is read when the tap
  // comes, so a callback filled in or changed after the wiring is the one that runs.
  auto call = [weak](std::function<void()> Actions::*member) {
    return [weak, member](ui::Control&) {
      if (auto self = weak.lock()) run(self->actions.*member);
    };
  };
  if (host.menu) rewire(*host.menu->buyChips, call(&Actions::buyChipsTapped));
  rewire(*backOrSitoutBtn, call(&Actions::tappedSitoutOrImBack));
  rewire(*addChipsBtn, call(&Actions::buyChipsTapped));
  rewire(*chatButton, call(&Actions::toggleChatView));
  rewire(*askRabbitHuntingButton, call(&Actions::askRabbitTapped));
  rewire(*postBigBlindButton, call(&Actions::postBigBlindTapped));
  rewire(*spellBookButton, call(&Actions::toggleSpellMenu));
  rewire(*aofToggleButton, [weak](ui::Control&) {
    if (auto self = weak.lock()) self->toggleAllInOrFold();
  });
  if (!previousHandTap_) {
    previousHandTap_ = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
      if (auto self = weak.lock()) run(self->actions.onStartReplayerLastHand);
    });
    previousHandView->addGestureRecognizer(previousHandTap_);
  }
  tipStripDealer->tapAction = [weak] {
    if (auto self = weak.lock()) run(self->actions.showDealerPopup);
  };
  dealerPopUpView->onCloseTapped = [weak] {
    auto self = weak.lock();
    if (!self) return;
    // The animation block gets its own shared pointer, so the popup stays alive for it even if the
    // screen goes away meanwhile.
    auto popup = self->dealerPopUpView;
    ui::animate(0.3, [popup] { popup->hideBlock(); });
  };
  dealerPopUpView->onTipUpgradeTapped = [weak] {
    if (auto self = weak.lock()) run(self->actions.tipDealerUpgrade);
  };
  dealerPopUpView->onTipChangeTapped = [weak] {
    if (auto self = weak.lock()) run(self->actions.tipDealerChange);
  };
}

// Keeps one tap action per control, with its id stored under the control's address. A control seen
// for the first time gets an empty id, so there is nothing to remove. Without the removal a second
// rebuild would leave two actions, and one tap would run both.
void TableScreen::rewire(ui::Control& control, std::function<void(ui::Control&)> action) {
  auto& id = wired_[&control];
  if (id) control.removeAction(id);
  id = control.addAction(ui::ControlEvent::touchUpInside, std::move(action));
}

// ---- Scale and orientation ----

double TableScreen::gameContainerScale(foundation::Size viewSize) {
  // The tighter direction decides. Were the bars 100 high and the design 800 by 600, a view of
  // 1000 by 400 would give min(300 / 600, 1000 / 800) = 0.5. A view lower than the bars gives a
  // negative result, which scaleGameContainer raises to its minimum.
  return std::min((viewSize.height - kScaleBarsHeight) / kScaleDesignHeight, viewSize.width / kScaleDesignWidth);
}

void TableScreen::scaleGameContainer(foundation::Size viewSize) {
  // A window too small to hold the bars would give no felt at all, or a mirrored one.
  const double scale = std::max(kMinimumScale, gameContainerScale(viewSize));
  gameContainer->setTransform(foundation::AffineTransform::scale(scale, scale));
  // The figure is a sibling of the felt and does not take part in its transform, so each new scale
  // means a new offset.
  placeDealerFigure();
}

// Puts the dealer figure over the cell at position 0. It may be called at any time, and does
// nothing while the container, the cell or the figure's place in the container is missing.
void TableScreen::placeDealerFigure() {
  auto container = container_.lock();
  auto cell = gameContainer->userCell(engine::CellPosition(0));
  if (!container || !cell || tipStripDealer->superview() != container.get()) return;
  // On the seat as drawn: the felt is scaled about its centre, which constraints do not see.
  auto& seat = cell->view();
  // The transform scales both directions alike, so its horizontal factor serves for the height as
  // well.
  const double scale = gameContainer->transform().a;
  const auto feltSize = GameContainerView::kFeltSize;
  const foundation::Point seatCentre =
      seat.convertPointTo({seat.bounds().midX(), seat.bounds().midY()}, gameContainer.get());
  // For example, on a felt 1000 by 600 drawn at scale 0.5 with a lift of 40, a seat centred at
  // (300, 500) gives x = (300 - 500) * 0.5 = -100 and y = (500 - 300) * 0.5 - 40 = 60, counted
  // from the container's centre.
  const foundation::Point offset{(seatCentre.x - feltSize.width / 2) * scale,
                                 (seatCentre.y - feltSize.height / 2) * scale - kFeltLift};
  // An unchanged offset leaves the constraints alone, so repeated calls cost no new layout.
  if (dealerOffset_ && dealerOffset_->x == offset.x && dealerOffset_->y == offset.y) return;
  dealerOffset_ = offset;
  tipStripDealer->remakeConstraints([&](layout::ConstraintMaker& make) {
    make.centerX.equalTo(container->centerXAnchor()).offset(offset.x);
    make.centerY.equalTo(container->centerYAnchor()).offset(offset.y);
    make.width.height.equalTo(kDealerSide);
  });
}

// Joins several requests into one rebuild on the main run loop. While one is waiting, later calls
// are dropped along with their closures, so the first closure is the one that runs.
void TableScreen::scheduleRebuild(std::function<void()> rebuild) {
  if (rebuildScheduled_) return;
  rebuildScheduled_ = true;
  runloop::RunLoop::main().async([weak = weak_from_this(), rebuild = std::move(rebuild)] {
    auto self = weak.lock();
    if (!self) return;
    // Cleared before the rebuild runs, so that a request made during it can schedule another.
    self->rebuildScheduled_ = false;
    if (rebuild) rebuild();
  });
}

void TableScreen::followOrientation(ui::Window& window, std::function<void()> onFlip) {
  // The observer uses this pointer for comparison only and does not read through it.
  ui::Window* followed = &window;
  followed_ = followed;
  orientation_ = viewlayer::OrientationCenter::shared().addObserver(
      [followed, onFlip = std::move(onFlip)](ui::Window& changed, foundation::Size oldSize, foundation::Size newSize) {
        if (&changed != followed) return;
        // A resize that keeps the orientation is ignored. Going from 1200 by 800 to 1000 by 700
        // stays landscape and does nothing, while going on to 700 by 1000 calls onFlip.
        if (viewlayer::OrientationCenter::isLandscape(oldSize) == viewlayer::OrientationCenter::isLandscape(newSize))
          return;
        if (onFlip) onFlip();
      });
}

// ---- Visibility ----

void TableScreen::applyVisibility(const engine::ActiveTableModel& table, bool autoDiscard) {
  // A table with no stored all-in-or-fold choice counts as on. toggleAllInOrFold uses the same
  // default, so the picture and the next tap agree.
  const bool aof = table.summary.isAllInOrFold;
  aofToggleButton->setHidden(!aof);
  if (aof)
    aofToggleButton->setImage(
        ui::Image::named(engine::AOFCache::get(table.tableID).value_or(true) ? "aof_on" : "aof_off"));
  mergeTableLabelView->setHidden(!table.mergeInfo);
  tripleDrawButtonsView->setHidden(!(table.isDrawRound && !autoDiscard));
  chatModuleView->setHidden(!table.showsChat() || chatClosed);
  // Reads the chat box's hidden flag, so it has to follow the line that sets it.
  keepDrawButtonsBesideChat();
  chatButton->setHidden(!table.showsChat());
  tipStripDealer->setHidden(!table.showsTipDealer());
  addChipsBtn->setHidden(!table.canAddChips());
  backOrSitoutBtn->setHidden(!table.showsSitoutButton());
  showPulsing(*postBigBlindButton, table.canPostBigBlind());
  showPulsing(*askRabbitHuntingButton, table.canAskRabbitHunting());
  // Null both outside a tournament and when the user is not among its players, and in either case
  // the spell button stays hidden.
  const auto* tournamentPlayer = table.tournamentInfo ? table.tournamentInfo->myPlayer() : nullptr;
  spellBookButton->setHidden(!(tournamentPlayer && tournamentPlayer->hasSpellBook));
  currentHandView->setHidden(!table.showsCurrentHand());
  previousHandView->setHidden(!table.showsPreviousHand());
  r2tLabel->setHidden(!(table.summary.OptionEnableR2T && table.isSeated()));
  replayerView->setHidden(!table.isReplay);
  // Runs at every refresh of a replay table, not just at the first one.
  if (table.isReplay) replayerView->resetViewState();
  waitingListView->setHidden(!table.showsWaitingList());
  // Decided by the skin for all tables alike, not by this table's state.
  blindAndNameLabel->setHidden(!engine::Skin::shared().showsBlindAndNameLabel);
  dealerBountyLabel->setHidden(!(table.game && table.game->bountyCount >= 1));
  // The draw state's own refresh sets the toggle's selection; here only whether it shows.
  precheckToggleView->setHidden(!table.drawUIState.precheckToggled);
}

void TableScreen::showPulsing(ui::View& button, bool shown) {
  button.setHidden(!shown);
  // A hidden button does not pulse: the window would redraw for nothing.
  if (shown) {
    viewlayer::startPulsing(button);
  } else {
    viewlayer::stopPulsing(button);
  }
}

// ---- Waiting list, all-in-or-fold ----

void TableScreen::makeWaitingListConstraints(bool shown) {
  auto root = rootView_.lock();
  auto container = container_.lock();
  // Until the list is in the container there is no common parent to constrain it against.
  if (!root || !container || waitingListView->superview() != container.get()) return;
  // Remade, not added to: the shown list is held by its bottom edge and the put-away one by its
  // top edge below the container, and both at once would contradict each other.
  waitingListView->remakeConstraints([&](layout::ConstraintMaker& make) {
    make.width.equalTo(kWaitingListSize.width);
    make.height.equalTo(kWaitingListSize.height);
    make.right.equalTo(root->safeAreaLayoutGuide().rightAnchor());
    if (shown) {
      make.bottom.equalToSuperview();
    } else {
      make.top.equalTo(container->bottomAnchor()).offset(kWaitingListDrop);
    }
  });
}

void TableScreen::joinWaitingListToggle(ui::Button& sender) {
  auto table = currentTable();
  if (!table || !engine::SessionManager::shared().currentUser()) return;
  // The list's present content decides the direction: a listed user sends 0 and the button then
  // offers to join, while any other sends 1 and the button offers to leave. The title changes at
  // once, without waiting for an answer.
  const bool listed = waitingListView->listsCurrentUser();
  engine::Socket::shared().joinWaitingList(table->tableID, listed ? 0 : 1);
  sender.setTitle(listed ? engine::clean("BUTTON.JOIN") : engine::clean("BUTTON.LEAVE"));
}

void TableScreen::toggleWaitingList() {
  const bool wasShown = waitingListView->isShown;
  // The new constraints are set first, outside any animation. The layoutIfNeeded call inside the
  // spring animation then applies them, which is what makes the list slide.
  makeWaitingListConstraints(!wasShown);
  waitingListView->isShown = !wasShown;
  // A shared copy, so the animation block does not depend on the screen staying alive.
  auto list = waitingListView;
  ui::animate(kWaitingListAnimation, [list] { list->updateVisibility(); });
  if (auto container = container_.lock()) {
    ui::AnimationOptions easeOut;
    easeOut.curve = ui::AnimationCurve::easeOut;
    ui::animateSpring(kWaitingListAnimation, 0, 1, 0, easeOut, [container] { container->layoutIfNeeded(); });
  }
}

void TableScreen::toggleAllInOrFold() {
  auto table = currentTable();
  if (!table) return;
  // With nothing stored this is true, so the first tap sends false and shows aof_off. The picture
  // changes at once, but the cache is not written here, and applyVisibility draws from the cache
  // the next time it runs.
  const bool on = engine::AOFCache::get(table->tableID).value_or(true);
  engine::Socket::shared().sendAOFValue(!on, table->tableID);
  aofToggleButton->setImage(ui::Image::named(on ? "aof_off" : "aof_on"));
}

}  // namespace app
