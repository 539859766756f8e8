#pragma once
// The upright seat of a table window: the 91 x 43 seat frame with the avatar standing on its
// top edge, the player's name and amount inside the frame, and the marks, icons and labels
// around it; or an empty place (the invitation to take the seat, or the plain frame), or
// nothing, by the visibility rules. The game container makes ten, one per table position,
// keeps them for the window's life and drives them through viewlayer::GamePlayerCell.
//
// The cell keeps no game state: every refresh reads the table model it was configured with
// (held weakly: without it, refreshes change nothing) and the engine player it was given.
// PokerPlayerCell.cpp shows the seat and the player; PokerPlayerCellEffects.cpp the turn-time
// bar, the one-second tick, the disconnection countdown, the hole cards, holding, the spells,
// the target ring, the bid text and the dealer button.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Timers.h"
#include "platform/engine/TournamentInfo.h"
#include "platform/engine/table/TableTypes.h"
#include "platform/ui/StackView.h"
#include "platform/viewlayer/BountyLabel.h"
#include "platform/viewlayer/CallTimeView.h"
#include "platform/viewlayer/GamePlayerCell.h"
#include "platform/viewlayer/PlayingTimebarView.h"
#include "platform/viewlayer/RebuyUsedIconView.h"
#include "table/seat/PlayerCardContainer.h"
#include "table/seat/PlayerCircle.h"
#include "ui/BouncyView.h"
#include "ui/PointerInteractionDelegate.h"
#include "ui/platform/ViewLayer.h"

namespace engine {
class ActiveTableModel;
}

namespace app {

class PokerPlayerCell : public BouncyView, public viewlayer::GamePlayerCell {
 public:
  // The seat frame's size; it sizes the cell.
  static constexpr double kWidth = 91;
  static constexpr double kHeight = 43;
  static constexpr double kAvatarSize = 49;
  // Turn length when the cell has no table to ask.
  static constexpr double kDefaultTurnSeconds = 13;
  static constexpr std::size_t kMaxSpellIcons = 4;
  static constexpr int kDealerFrames = 21;
  static constexpr const char* kDefaultFrame = "player_frame_default";

  enum class ViewMode { normal, capGame };

  // The placement the hole cards were last given.
  struct CardViewLayout {
    double multiplier = 0;  // card height over cell height
    bool isRight = false;   // true for a left-hand seat (positions 0 to 4)
    bool rotation = false;  // the seat shows no known card
    friend bool operator==(const CardViewLayout&, const CardViewLayout&) = default;
  };

  PokerPlayerCell(Passkey key, engine::CellPosition cellPosition);
  ~PokerPlayerCell() override;
  std::string typeName() const override { return "PokerPlayerCell"; }

  // ---- viewlayer::Designable ----
  engine::CellPosition cellPosition() const override { return cellPosition_; }
  ui::View& view() override { return *this; }
  bool isLeftHandSeat() const { return static_cast<int>(cellPosition_) < 5; }

  // ---- viewlayer::GamePlayerCell ----
  bool isActive() const override { return isActive_; }
  void setIsActive(bool active) override;
  int tag() const override { return ui::View::tag(); }
  void setTag(int tag) override { ui::View::setTag(tag); }
  int64_t playerID() const override;
  bool isBeingHeld() const override { return isBeingHeld_; }
  double remainingTimeToPlay() const override { return remainingTimeToPlay_; }
  void setRemainingTimeToPlay(double seconds) override;
  bool isTimebank() const override { return isTimebank_; }
  void setIsTimebank(bool timebank) override { isTimebank_ = timebank; }
  bool isCastable() const override { return isCastable_; }
  void setIsCastable(bool castable) override;
  void showBid(engine::BidType bid) override;
  void configure(const std::shared_ptr<engine::ActiveTableModel>& table, const engine::Player& player,
                 bool isActive) override;
  void resetCards() override;
  void refreshBounty() override;
  void clear() override;

  // ---- Views (made with the cell) ----
  std::shared_ptr<PlayerCardContainer> cardsView = ui::View::make<PlayerCardContainer>();
  std::shared_ptr<PlayerCardContainer> cardsR2TView = ui::View::make<PlayerCardContainer>();
  std::shared_ptr<LabelText> mainLabel = ui::View::make<LabelText>();
  std::shared_ptr<LabelText> detailLabel = ui::View::make<LabelText>();
  std::shared_ptr<PokerImageView> noteIcon = ui::View::make<PokerImageView>();
  std::shared_ptr<PlayerCircle> avatarCircle = ui::View::make<PlayerCircle>();
  std::shared_ptr<PokerImageView> rockIcon = ui::View::make<PokerImageView>();
  std::shared_ptr<PokerImageView> dealerIcon = ui::View::make<PokerImageView>();
  std::shared_ptr<PokerImageView> countryImage = ui::View::make<PokerImageView>();
  std::shared_ptr<PokerImageView> markImage = ui::View::make<PokerImageView>();
  std::shared_ptr<PokerImageView> muteImage = ui::View::make<PokerImageView>();
  std::shared_ptr<PokerImageView> straddleIcon = ui::View::make<PokerImageView>();
  std::shared_ptr<viewlayer::RebuyUsedIconView> rebuyUsedIcon = ui::View::make<viewlayer::RebuyUsedIconView>();
  std::shared_ptr<viewlayer::CallTimeView> callTimeView = ui::View::make<viewlayer::CallTimeView>();
  std::shared_ptr<viewlayer::PlayingTimebarView> timebar = ui::View::make<viewlayer::PlayingTimebarView>();
  std::shared_ptr<AspectFillImage> playerFrameBackgroundImage = ui::View::make<AspectFillImage>();
  std::shared_ptr<viewlayer::BountyLabel> bountyAmountLabelView = ui::View::make<viewlayer::BountyLabel>();
  std::shared_ptr<LabelText> drawCardsAmountLabel;
  std::shared_ptr<PokerImageView> disconnectionProtectionIcon = ui::View::make<PokerImageView>();
  std::shared_ptr<PokerImageView> disconnectionProtectionOverlay = ui::View::make<PokerImageView>();
  std::shared_ptr<LabelText> disconnectionProtectionOverlayLabel = ui::View::make<LabelText>();
  std::shared_ptr<ui::StackView> spellStackView = ui::View::make<ui::StackView>();
  std::shared_ptr<ui::ImageView> overlayCastingImageView = ui::View::make<ui::ImageView>();

  // ---- Set from outside ----
  // The user's hole cards chosen for a draw (the HUD copies them into cardsView too).
  std::vector<int> selectedCardIndexes;
  // The colour index of the user's mark on a player; installed by the container.
  std::function<int(int64_t playerID)> colorForPlayerId;
  // A player's earned spells; installed by the container.
  std::function<std::vector<engine::PlayerSpell>(int64_t playerID)> spellsForPlayerId;

  // ---- Read by the container and tests ----
  bool replayer() const { return replayer_; }
  const viewlayer::SeatState& seatState() const { return seatState_; }
  std::shared_ptr<engine::ActiveTableModel> tableData() const { return tableData_.lock(); }
  const std::optional<ViewMode>& lastViewMode() const { return lastViewMode_; }
  const std::optional<CardViewLayout>& lastCardViewLayout() const { return lastCardViewLayout_; }
  // The picture names the cell asked for last (the views hold only the decoded pictures).
  const std::string& frameImageName() const { return frameImageName_; }
  const std::string& ringImageName() const { return ringImageName_; }
  const std::string& noteImageName() const { return noteImageName_; }
  const std::string& countryImageName() const { return countryImageName_; }
  // "default" for the default avatar, the address of a remote one, empty for none.
  const std::string& avatarSource() const { return avatarSource_; }
  // The dealer button's frames (one picture when the skin has no animation).
  std::size_t dealerFrameCount() const { return dealerFrameCount_; }

  // ---- Operations (the seat and the player; PokerPlayerCell.cpp) ----
  void showPlayer(const engine::Player& player);
  void showEmptySeat();
  void updatePlayerStatus();
  void updateDetailText(const engine::Player& player, const engine::ActiveTableModel& table);
  void resetDetailStyle();
  void updateStackText(const engine::Player& player);
  void loadAvatar();
  void updateVisibility(const engine::Player* player);
  void updateViewMode();
  void updateDrawCardsLabel();

  // ---- Operations (the effects; PokerPlayerCellEffects.cpp) ----
  void updateTimebar();
  // The one-second tick: the disconnection countdown and the call time.
  void timerTick();
  void updateDisconnectionProtection(const engine::Player& player);
  void showDisconnectionProtection(const std::optional<std::string>& text);
  void configureCardsView();
  // Sets the hand's left edge and bottom for its placement, its cards and the seat's size.
  void placeCardsView();
  void showCards(const std::vector<std::optional<engine::Card>>& cards);
  bool hasNoKnownCards() const;
  void layoutR2TCards();
  void updateHeldState();
  void showSpells(const std::vector<engine::PlayerSpell>& spells);
  void removeSpellViews();
  static std::vector<engine::PlayerSpell> sortSpellsByState(const std::vector<engine::PlayerSpell>& spells);
  void setupDealerIcon();
  void tappedCards();
  void tappedSpells();

  // ---- BouncyView: holding the user's own seat ----
  void pressDown() override;
  void release() override;

  void setupView() override;
  // Hidden or transparent cells take no touch; the avatar, cards and spells outside the
  // frame's bounds do.
  std::shared_ptr<ui::View> hitTest(ui::Point p) override;
  void layoutSubviews() override;

 protected:
  std::string describeState() const override;

 private:
  void addSubviews();
  void makeConstraints();
  void applyViewModeConstraints(ViewMode mode);
  void applyCardVisibility(const engine::Player& player);

  engine::CellPosition cellPosition_;
  std::optional<ViewMode> lastViewMode_;
  bool isActive_ = false;
  bool replayer_ = false;
  viewlayer::SeatState seatState_;
  double remainingTimeToPlay_ = 0;
  std::weak_ptr<engine::ActiveTableModel> tableData_;
  bool isTimebank_ = false;
  bool isBeingHeld_ = false;
  bool isCastable_ = false;
  engine::Timers timers_;
  bool addedTimer_ = false;
  std::shared_ptr<PointerInteractionDelegate> pointerDelegate_ = std::make_shared<PointerInteractionDelegate>();
  std::optional<CardViewLayout> lastCardViewLayout_;
  // The hand's left edge and bottom on the seat: moved by their constants (placeCardsView()).
  std::shared_ptr<layout::LayoutConstraint> cardsLeft_, cardsBottom_;
  std::string frameImageName_, ringImageName_, noteImageName_, countryImageName_, avatarSource_;
  std::size_t dealerFrameCount_ = 0;
};

}  // namespace app
