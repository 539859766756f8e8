#pragma once
// The table window's screen around the felt: two background images, the button stacks in the
// top corners, the information stack in the bottom-left corner, the hand-strength label, the
// previous-hand view, the slots of the betting bar and its pre-action row, the draw buttons,
// the post-big-blind and ask-rabbit-hunting buttons, the waiting-list panel, the break notice,
// the chat panel and its button, the dealer figure with its popup, the replayer controls and
// the merge notice.
//
// The table controller owns one screen for its life and calls resetTableViews() when its view
// loads and after every orientation change: the whole chrome is taken off and put back from
// the same view objects, so nothing here branches on the orientation and a view keeps its
// identity across rebuilds. Which controls show is the table's HUD flags (applyVisibility());
// their texts and the game's own state belong to the HUD refresh, which sets the fields below
// directly. What a button does is in `actions`, which the controller fills.
//
//   auto screen = std::make_shared<TableScreen>(provider, gameContainer);
//   screen->resetTableViews({*view, *containerView, navigationView, menu});
//   ...on every layout pass: screen->scaleGameContainer(view->bounds().size);
//   ...on every HUD refresh: screen->applyVisibility(*table, shouldAutoDiscard);
// Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/CurrentTableProvider.h"
#include "platform/engine/table/ActiveTableModel.h"
#include "platform/engine/table/BetManager.h"
#include "platform/foundation/Geometry.h"
#include "platform/layout/LayoutConstraint.h"
#include "platform/runloop/Cancellable.h"
#include "platform/ui/Control.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/StackView.h"
#include "platform/viewlayer/AspectFillImage.h"
#include "platform/viewlayer/AspectFitImage.h"
#include "platform/viewlayer/BetButton.h"
#include "platform/viewlayer/LabelText.h"
#include "platform/viewlayer/PaddedLabel.h"
#include "platform/viewlayer/ZarvoButton.h"
#include "table/container/GameContainerView.h"
#include "table/screen/BottomReplayerView.h"
#include "table/screen/BreakView.h"
#include "chat/TableChat.h"
#include "table/screen/HandStrengthLabelView.h"
#include "table/screen/PrecheckToggleView.h"
#include "table/screen/TableBettingSlots.h"
#include "table/screen/Tip2StripDealerGirlView.h"
#include "table/screen/Tip2StripDealerPopupView.h"
#include "table/screen/TripleDrawButtonContainer.h"
#include "table/screen/WaitingListView.h"
#include "table/seat/CurrentHandView.h"

namespace ui {
class Window;
}

namespace app {

class GameSettingsMenu;

class TableScreen : public std::enable_shared_from_this<TableScreen> {
 public:
  // ---- Layout numbers (points) ----
  static constexpr double kStackInset = 8;
  static constexpr double kStackButtonSide = 44;
  static constexpr double kBottomLeftInset = 4;
  static constexpr double kBottomLeftPadding = 2;
  static constexpr double kFeltLift = 74;  // the felt's centre above the container's
  static constexpr double kScaleBarsHeight = 140;
  static constexpr double kScaleDesignHeight = 400.8;
  static constexpr double kScaleDesignWidth = 720;
  static constexpr double kBarInset = 8;
  static constexpr double kBarWidthShare = 0.25;
  static constexpr foundation::Size kTripleDrawSize{160, 50};
  static constexpr foundation::Size kPostBigBlindSize{100, 40};
  static constexpr double kPostBigBlindInset = 8;
  static constexpr foundation::Size kWaitingListSize{160, 200};
  static constexpr double kWaitingListDrop = 40;  // below the container's bottom while hidden
  static constexpr double kReplayerHeight = 50;
  static constexpr foundation::Size kPreviousHandSize{90, 36};
  static constexpr double kPreviousHandInset = 2;
  static constexpr double kDealerSide = 80;
  static constexpr foundation::Size kDealerPopupSize{300, 200};
  static constexpr double kStrengthInset = 12;
  // The chat panel: a share of the container, never smaller than its least size.
  static constexpr double kChatWidthShare = 0.33;
  static constexpr double kChatHeightShare = 0.245;
  static constexpr foundation::Size kChatMinSize{290, 160};
  static constexpr double kWaitingListAnimation = 0.4;
  // The felt is never scaled below this, however small the window.
  static constexpr double kMinimumScale = 0.1;

  // What the controls do; each does nothing while unset.
  struct Actions {
    std::function<void()> tappedSitoutOrImBack;
    std::function<void()> buyChipsTapped;
    std::function<void()> askRabbitTapped;
    std::function<void()> postBigBlindTapped;
    std::function<void()> toggleChatView;
    std::function<void()> onStartReplayerLastHand;
    std::function<void()> toggleSpellMenu;
    std::function<void()> leaveTableTappedInMenu;
    std::function<void()> showDealerPopup;
    std::function<void()> tipDealerUpgrade;
    std::function<void()> tipDealerChange;
    std::function<void(int cellIndex)> didSelectPlayerCell;
    std::function<void(const std::vector<int>& indexes)> drawSelectionChanged;
  };

  // Where the screen is built: the controller's root view, its content area below the window's
  // bar, the window's navigation view (the blinds label goes there; none outside a game
  // window) and the in-table settings menu (none while it was never made).
  struct Host {
    ui::View& rootView;
    ui::View& container;
    ui::View* navigationView = nullptr;
    GameSettingsMenu* menu = nullptr;
  };

  TableScreen(std::shared_ptr<engine::CurrentTableProvider> tableIDProvider,
              std::shared_ptr<GameContainerView> gameContainer);
  ~TableScreen();
  TableScreen(const TableScreen&) = delete;
  TableScreen& operator=(const TableScreen&) = delete;

  // Takes the whole chrome off the container and builds it again: the felt's slots, the
  // assembly, the chat panel's constraints, the controls' targets.
  void resetTableViews(const Host& host);
  void assembleScreen(const Host& host);

  // The felt's scale for a controller view of this size: the largest at which the 720 x 400.8
  // points the felt needs fit what the window's bars leave.
  static double gameContainerScale(foundation::Size viewSize);
  void scaleGameContainer(foundation::Size viewSize);

  // The optional controls shown or hidden by the table's flags (the HUD refresh calls this);
  // `autoDiscard` is the pre-check draw manager's (the draw buttons stay hidden while it
  // discards by itself).
  void applyVisibility(const engine::ActiveTableModel& table, bool autoDiscard = false);
  // A pulsing button (post big blind, ask rabbit hunting) shows and pulses, or hides and stops.
  void showPulsing(ui::View& button, bool shown);

  // Rebuilds the screen on the next turn of the main queue, then `reload` (the table's state
  // shown again); a second request before it ran adds nothing.
  void scheduleRebuild(std::function<void()> rebuild);
  // Announces a flip of the window between portrait and landscape through `onFlip`.
  void followOrientation(ui::Window& window, std::function<void()> onFlip);
  bool followsOrientationOf(const ui::Window& window) const { return followed_ == &window; }

  // ---- Waiting list, all-in-or-fold ----
  // Joins the list when the user's name is not on it, else leaves it; retitles the button.
  void joinWaitingListToggle(ui::Button& sender);
  // Slides the panel in or out (0.4 s).
  void toggleWaitingList();
  void toggleAllInOrFold();

  Actions actions;

  // ---- The views (the controller keeps them for the window's life) ----
  std::shared_ptr<viewlayer::AspectFillImage> backgroundImageView;
  std::shared_ptr<viewlayer::AspectFitImage> wideTableBackgroundImageView;
  std::shared_ptr<GameContainerView> gameContainer;
  std::shared_ptr<ui::StackView> topLeftStackView;
  std::shared_ptr<ui::StackView> topRightStackView;
  std::shared_ptr<ui::StackView> bottomLeftStackView;
  // The grey box the bottom-left stack sits in.
  std::shared_ptr<ui::View> bottomLeftContainer;
  std::shared_ptr<viewlayer::ZarvoButton> addChipsBtn;
  std::shared_ptr<viewlayer::ZarvoButton> aofToggleButton;
  std::shared_ptr<viewlayer::ZarvoButton> dealerBountyLabel;
  std::shared_ptr<viewlayer::ZarvoButton> backOrSitoutBtn;
  std::shared_ptr<viewlayer::ZarvoButton> chatButton;
  std::shared_ptr<viewlayer::LabelText> chatMissingLabel;  // the unread-chat badge
  // The chat panel's place; it holds the panel the installed chat maker made (none without one).
  std::shared_ptr<ui::View> chatModuleView;
  std::shared_ptr<chat::TableChatPanel> chatPanel;
  // The user closed the panel (its button opens it again).
  bool chatClosed = false;
  // The chat button shows while the panel is closed, with the unread count on its badge.
  void updateChatBadge(int unreadCount);
  // The draw buttons keep clear of the chat panel while it shows.
  void keepDrawButtonsBesideChat();
  std::shared_ptr<viewlayer::LabelText> currentHandView;
  std::shared_ptr<viewlayer::LabelText> r2tLabel;
  std::shared_ptr<HandStrengthLabelView> hsLabelView;
  std::shared_ptr<CurrentHandView> previousHandView;
  std::shared_ptr<viewlayer::PaddedLabel> mergeTableLabelView;
  std::shared_ptr<viewlayer::LabelText> blindAndNameLabel;
  // The betting bar's and the pre-action row's places; the betting subsystem's views go in.
  std::shared_ptr<BottomBettingBarSlot> macBettingButtons;
  std::shared_ptr<PreBettingSlot> preBettingButtonsView;
  std::shared_ptr<PrecheckToggleView> precheckToggleView;
  std::shared_ptr<TripleDrawButtonContainer> tripleDrawButtonsView;
  std::shared_ptr<viewlayer::BetButton> postBigBlindButton;
  std::shared_ptr<viewlayer::ZarvoButton> askRabbitHuntingButton;
  std::shared_ptr<viewlayer::ZarvoButton> spellBookButton;
  std::shared_ptr<WaitingListView> waitingListView;
  std::shared_ptr<BreakView> breakView;
  std::shared_ptr<BottomReplayerView> replayerView;
  std::shared_ptr<Tip2StripDealerGirlView> tipStripDealer;
  std::shared_ptr<Tip2StripDealerPopupView> dealerPopUpView;
  // The table's bet actions, handed to the betting bar.
  std::shared_ptr<engine::BetManager> manager;

 private:
  std::shared_ptr<engine::ActiveTableModel> currentTable() const;
  void prepareViews();
  void setupChatButton();
  void styleSitoutButton();
  void styleAddChipsButton();
  void setupPlayerCellTaps();
  void setupWaitingListActions();
  void buildViewHierarchy(const Host& host);
  void setupAskRabbitHuntingButton();
  void setupPostBigBlindButton();
  void setupBottomLeftStack(const Host& host);
  void betButtonConstraints(const Host& host);
  void constrainChatPanel();
  void wireControlActions(const Host& host);
  void makeWaitingListConstraints(bool shown);
  // The dealer figure over the seat at position 0 of the scaled felt.
  void placeDealerFigure();
  // The control's touch-up action, replacing the one wired before (a rebuild wires again).
  void rewire(ui::Control& control, std::function<void(ui::Control&)> action);
  // Runs one of the actions, when set.
  static void run(const std::function<void()>& action) {
    if (action) action();
  }

  std::shared_ptr<engine::CurrentTableProvider> tableIDProvider_;
  std::weak_ptr<ui::View> container_;
  std::weak_ptr<ui::View> rootView_;
  bool rebuildScheduled_ = false;
  std::map<const ui::Control*, ui::ActionId> wired_;
  std::shared_ptr<ui::ImageView> previousHandCTA_;
  std::shared_ptr<ui::GestureRecognizer> previousHandTap_;
  std::shared_ptr<ui::GestureRecognizer> waitingListTap_;
  runloop::Subscription orientation_;
  const ui::Window* followed_ = nullptr;
  std::optional<foundation::Point> dealerOffset_;
  std::shared_ptr<layout::LayoutConstraint> drawBesideChat_;
};

}  // namespace app
