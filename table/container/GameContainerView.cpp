#include "table/container/GameContainerView.h"

#include <cmath>

#include "platform/design/Colors.h"
#include "platform/design/Fonts.h"
#include "platform/engine/Loggers.h"
#include "platform/engine/SessionManager.h"
#include "platform/foundation/Log.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/StackView.h"
#include "platform/viewlayer/GameSizer.h"
#include "platform/viewlayer/PokerHorizontalLayout.h"
#include "table/seat/PokerPlayerCell.h"

namespace app {

namespace {

using engine::Loggers;
using foundation::Size;

constexpr const char* kLogCategory = "GameContainerView";
constexpr int kPotAmountTag = 100;

std::string optionalText(const std::optional<int>& v) { return v ? "Optional(" + std::to_string(*v) + ")" : "nil"; }

int64_t chipUnits(double amount) { return static_cast<int64_t>(std::llround(amount)); }

}  // namespace

GameContainerView::GameContainerView(Passkey key, CellFactory makeCell)
    : BaseView(key),
      tableTextDetailLabel(ui::View::make<viewlayer::LabelText>()),
      communityCardsView(ui::View::make<viewlayer::CommunityCardsView>()),
      cardSelectionView(ui::View::make<viewlayer::CardSelectionView>()),
      blindAndNameLabel(ui::View::make<viewlayer::LabelText>()),
      backgroundImageView(ui::View::make<viewlayer::PokerImageView>()),
      logoImageView(ui::View::make<viewlayer::PokerImageView>()),
      firstPotChipView(ui::View::make<viewlayer::PotsView>()),
      r2tPotChipView(ui::View::make<viewlayer::PotsView>()),
      potAmountlabel(ui::View::make<viewlayer::PaddedLabel>(foundation::EdgeInsets{4, 4, 4, 4})),
      makeCell_(makeCell ? std::move(makeCell)
                         : [](engine::CellPosition p) -> std::shared_ptr<viewlayer::GamePlayerCell> {
        return ui::View::make<PokerPlayerCell>(p);
      }) {}

GameContainerView::~GameContainerView() = default;

const std::shared_ptr<ui::StackView>& GameContainerView::potsStackView() {
  if (!potsStackView_) {
    potsStackView_ =
        ui::View::make<ui::StackView>(std::vector<std::shared_ptr<ui::View>>{firstPotChipView, r2tPotChipView});
    potsStackView_->setSpacing(8);
  }
  return potsStackView_;
}

// ---- Building ----

void GameContainerView::setupView() {
  // The table status text: one line in the middle of the felt.
  tableTextDetailLabel->setFont(design::customBoldFont(12));
  tableTextDetailLabel->setTextColor(design::Colors::primaryText());
  tableTextDetailLabel->setTextAlignment(ui::TextAlignment::center);
  tableTextDetailLabel->setNumberOfLines(2);
  tableTextDetailLabel->setUserInteractionEnabled(false);
  // Blinds and table name, faded.
  blindAndNameLabel->setFont(design::customFont(10));
  blindAndNameLabel->setTextColor(design::Colors::primaryText().withAlpha(0.5));
  blindAndNameLabel->setTextAlignment(ui::TextAlignment::center);
  blindAndNameLabel->setUserInteractionEnabled(false);

  backgroundImageView->setContentMode(ui::ContentMode::scaleAspectFit);
  logoImageView->setContentMode(ui::ContentMode::scaleAspectFit);
  logoImageView->imageNamed("table/table_logo");
  addSubview(backgroundImageView);
  addSubview(logoImageView);
  addSubview(blindAndNameLabel);

  foundation::logDebug(kLogCategory, "Preparing communityCardsView and adding to hierarchy.");
  addSubview(communityCardsView);

  potAmountlabel->setFont(design::customBoldFont(12.4));
  potAmountlabel->setTextColor(design::Colors::primaryText());
  potAmountlabel->setTextAlignment(ui::TextAlignment::center);
  potAmountlabel->label()->setTag(kPotAmountTag);
  potAmountlabel->setTag(kPotAmountTag);
  // Its dark plate comes with its text (placePotAmountLabel).
  potAmountlabel->setClipsToBounds(true);
  addSubview(potAmountlabel);
  potAmountlabel->makeConstraints([](layout::ConstraintMaker& make) {
    make.centerX.equalToSuperview();
    make.centerY.equalToSuperview().offset(-46);
  });
  addSubview(potsStackView());

  tableTextDetailLabel->setAlpha(1);
  addSubview(tableTextDetailLabel);
  tableTextDetailLabel->makeConstraints([this](layout::ConstraintMaker& make) {
    make.width.equalTo(200);
    make.height.equalTo(40);
    make.centerX.equalToSuperview();
    make.top.equalTo(potAmountlabel->bottomAnchor()).offset(8);
  });
}

void GameContainerView::applyTableScale(Size area) {
  // The desktop draws at the window's own scale, so no screen-scale correction follows.
  const double ratio = viewlayer::GameSizer::sizeRatio(area);
  setTransform(
      foundation::AffineTransform::scale(ratio, ratio)
          .concatenating(foundation::AffineTransform::translation(0, viewlayer::GameSizer::yOffset(area) * ratio)));
}

void GameContainerView::makeAllConstraints() {
  Loggers::log("makeAllConstraints");
  removeAllSlots();
  generateCells();
  layOutFixedViews();
}

void GameContainerView::removeAllSlots() {
  for (auto& c : userCells) {
    c->view().removeConstraints();
    c->view().removeFromSuperview();
  }
  for (auto& c : chipCells) {
    c->removeConstraints();
    c->removeFromSuperview();
  }
  for (auto& f : foldCardViews) {
    f->removeConstraints();
    f->removeFromSuperview();
  }
  userCells.clear();
  chipCells.clear();
  foldCardViews.clear();
}

void GameContainerView::generateCells() {
  Loggers::log("generateCells");
  for (int i = 0; i < kSlotCount; ++i) {
    const auto position = static_cast<engine::CellPosition>(i);
    auto cell = makeCell_ ? makeCell_(position) : nullptr;
    if (!cell) {
      foundation::logError(kLogCategory, "no seat cell for position {}", i);
      continue;
    }
    auto chip = viewlayer::Chipmaker::makeChipView(true, position);
    auto folded = ui::View::make<viewlayer::FoldCardsView>(position);
    cell->setTag(i);
    chip->setTag(i);
    folded->setTag(i);
    userCells.push_back(cell);
    chipCells.push_back(chip);
    foldCardViews.push_back(folded);
  }
  // Every cell lies under every chip and folded hand, and these go in slot order (the slots'
  // stacking levels); the status text and the card chooser stay on top of all.
  for (auto& c : userCells) addSubview(std::dynamic_pointer_cast<ui::View>(c));
  for (std::size_t i = 0; i < chipCells.size(); ++i) {
    addSubview(foldCardViews[i]);
    addSubview(chipCells[i]);
  }
  bringSubviewToFront(tableTextDetailLabel.get());

  std::vector<std::shared_ptr<viewlayer::Designable>> cells(userCells.begin(), userCells.end());
  std::vector<std::shared_ptr<viewlayer::Designable>> chips(chipCells.begin(), chipCells.end());
  std::vector<std::shared_ptr<viewlayer::Designable>> folded(foldCardViews.begin(), foldCardViews.end());
  viewlayer::PokerHorizontalLayout(cells, chips, folded, backgroundImageView).setupAllPositions();
  Loggers::log("setupAllPositions.");

  addSubview(cardSelectionView);
  if (auto user = userCell(engine::CellPosition::p5)) {
    ui::View& anchor = user->view();
    cardSelectionView->remakeConstraints([&](layout::ConstraintMaker& make) {
      make.centerX.equalTo(anchor.centerXAnchor());
      make.width.equalTo(241);
      make.height.equalTo(70);
      make.bottom.equalTo(anchor.topAnchor());
    });
  }
}

void GameContainerView::layOutFixedViews() {
  backgroundImageView->remakeConstraints(
      [](layout::ConstraintMaker& make) { make.edges.equalToSuperview().inset(16); });
  logoImageView->remakeConstraints([](layout::ConstraintMaker& make) {
    make.width.equalTo(170.625);
    make.height.equalTo(130);
    make.centerX.equalToSuperview();
    make.centerY.equalToSuperview().offset(-30);
  });
  tableTextDetailLabel->remakeConstraints([this](layout::ConstraintMaker& make) {
    make.width.equalTo(200);
    make.height.equalTo(40);
    make.centerX.equalToSuperview();
    make.top.equalTo(potAmountlabel->bottomAnchor()).offset(8);
  });
  communityCardsView->setTransform(foundation::AffineTransform::scale(0.9, 0.9));
  communityCardsView->remakeConstraints([](layout::ConstraintMaker& make) {
    make.center.equalToSuperview();
    make.width.equalToSuperview().multipliedBy(0.55);
  });
  blindAndNameLabel->remakeConstraints([this](layout::ConstraintMaker& make) {
    make.centerX.equalToSuperview();
    make.top.equalTo(communityCardsView->bottomAnchor()).offset(16);
  });
}

// ---- Seats ----

void GameContainerView::retagCells() {
  Loggers::log("retagCells");
  for (auto& c : userCells) {
    c->setTag(kUnusedSlotTag);
    c->view().setAccessibilityIdentifier("");
  }
  for (auto& c : chipCells) c->setTag(kUnusedSlotTag);
  for (auto& f : foldCardViews) f->setTag(kUnusedSlotTag);
  auto table = tableData.lock();
  if (!table) return;
  const auto& positions = table->summary.seatPositions;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const auto p = static_cast<engine::CellPosition>(static_cast<int>(positions[i]));
    Loggers::log("Cell " + std::to_string(static_cast<int>(p)) + " tagged with index: " + std::to_string(i));
    if (auto c = userCell(p)) {
      c->setTag(static_cast<int>(i));
      // By seat index, as the room numbers seats (scripts find a seat by it).
      c->view().setAccessibilityIdentifier("table.seat." + std::to_string(i));
    }
    if (auto c = chipCell(p)) c->view().setTag(static_cast<int>(i));
    if (auto f = foldCardsView(p)) f->setTag(static_cast<int>(i));
  }
}

void GameContainerView::performReloadAll() {
  auto table = tableData.lock();
  if (!table) return;
  foundation::Signpost signpost("com.zarvo.uiSignPosts", "reloadAll");
  openedTripleDraw = false;
  updateTripleDrawSelection();
  retagCells();
  const int seatCount = table->summary.seatCount;
  for (int i = 0; i < seatCount; ++i)
    if (auto chip = chipCellWithTag(i)) chip->set(0, table->currency, table->chipDisplayType());
  Loggers::log("performReloadAll for seat count: " + std::to_string(seatCount));
  for (auto& chip : chipCells) chip->setAlpha(chip->tag() < seatCount ? 1 : 0);
  for (auto& c : userCells) c->view().setAlpha(c->tag() < seatCount ? 1 : 0);
  // A slot no seat uses shows no folded hand either; the seats' own are set up with their cells.
  for (auto& f : foldCardViews)
    if (f->tag() >= seatCount) f->setHidden(true);
  reloadAllPlayersAndChips();
}

void GameContainerView::reloadAllPlayersAndChips() {
  auto table = tableData.lock();
  if (!table || !table->game) return;
  const auto& players = table->game->players;
  Loggers::warning("reloadAllPlayersAndChips");
  std::string names;
  for (const auto& p : players) names += (names.empty() ? "" : ",") + p.name;
  Loggers::warning("Reloading table players: " + names);
  const int seatCount = table->summary.seatCount;
  for (int i = 0; i < static_cast<int>(players.size()); ++i) {
    if (i >= seatCount) {
      Loggers::warning("Tried loading player cell larget than seats on table. Seats:" + std::to_string(seatCount) +
                       ", index: " + std::to_string(i) + ", playerCount: " + std::to_string(players.size()));
      return;
    }
    updateChip(i);
    if (auto c = userCellWithTag(i)) {
      Loggers::warning("Cell found at index: " + std::to_string(i));
      setupCell(*c, i);
    } else {
      Loggers::warning("Cell not found at index: " + std::to_string(i));
    }
  }
}

void GameContainerView::reloadCell(int seatIndex) {
  if (auto c = userCellWithTag(seatIndex))
    setupCell(*c, seatIndex);
  else
    Loggers::warning("Cell not found at index: " + std::to_string(seatIndex));
}

void GameContainerView::updateChip(int seatIndex) {
  auto table = tableData.lock();
  if (!table) return;
  auto chip = chipCellWithTag(seatIndex);
  if (!chip) return;
  const engine::Player* p = table->player(seatIndex);
  chip->set(p ? chipUnits(p->betAmount) : 0, table->currency, table->chipDisplayType());
}

void GameContainerView::setupCell(viewlayer::GamePlayerCell& cell, int seatIndex) {
  auto table = tableData.lock();
  if (!table) return;
  if (!table->game) {
    if (table->tableID == engine::kReplayerTableID) cell.clear();
    Loggers::log("Cell is empty. ReplayerMode is on.");
    return;
  }
  if (seatIndex >= static_cast<int>(table->game->players.size())) {
    Loggers::warning("Setting up cell for item: " + std::to_string(seatIndex) + " failed. Larger than player count.");
    return;
  }
  const engine::Player* seated = table->player(seatIndex);
  const engine::Player player = seated ? *seated : engine::Player::empty();
  Loggers::log("Setting up cell for player " + player.name + ", at index " + std::to_string(seatIndex) +
               ", current cell: " + std::to_string(static_cast<int>(cell.cellPosition())) +
               " tagged as: " + std::to_string(cell.tag()) + ".");
  cell.configure(table, player, activeIndex_ == seatIndex);
  cell.setIsCastable(isCastingSpell && !engine::SessionManager::shared().isMyid(player.id));
  auto weak = weakSelf<GameContainerView>();
  if (auto* seat = dynamic_cast<PokerPlayerCell*>(&cell)) {
    seat->colorForPlayerId = [](int64_t id) {
      const auto& user = engine::SessionManager::shared().currentUser();
      return user ? user->preferences.colorIndex(id).value_or(0) : 0;
    };
    seat->spellsForPlayerId = [weak](int64_t id) {
      auto self = weak.lock();
      auto table = self ? self->tableData.lock() : nullptr;
      const engine::TournamentPlayer* player = table ? table->tournamentPlayer(id) : nullptr;
      return player ? player->earnedSpellsToShow() : std::vector<engine::PlayerSpell>{};
    };
  }
  updateFoldCards(player, seatIndex, cell.isBeingHeld());

  const int64_t playerID = player.id;
  cell.onCellHeld = [weak, playerID, seatIndex](bool held) {
    auto self = weak.lock();
    if (!self) return;
    auto table = self->tableData.lock();
    if (!table || !table->game) return;
    const engine::Player* p = table->game->player(playerID);
    self->updateFoldCards(p ? *p : engine::Player::empty(), seatIndex, held);
  };
  cell.onTappedCards = [weak, playerID] {
    auto self = weak.lock();
    if (!self) return;
    auto table = self->tableData.lock();
    if (table && table->isTripleDraw && engine::SessionManager::shared().isMyid(playerID)) self->toggleTripleDraw();
  };
  cell.onSpellsTapped = [weak, playerID] {
    auto self = weak.lock();
    if (self && engine::SessionManager::shared().isMyid(playerID) && self->openSpellBook) self->openSpellBook();
  };
}

void GameContainerView::updateFoldCards(const engine::Player& player, int seatIndex, bool isHeld) {
  auto view = foldCardsViewWithTag(seatIndex);
  if (!view) return;
  view->setHidden(!player.shouldShowFoldedCards(seatIndex, isHeld));
  view->setNumberOfCards(player.cards ? static_cast<int>(player.cards->size()) : 2);
}

void GameContainerView::updateAllFoldCards() {
  auto table = tableData.lock();
  if (!table || !table->game) return;
  const auto players = table->game->players;
  for (int i = 0; i < static_cast<int>(players.size()); ++i) updateFoldCards(players[i], i, false);
}

void GameContainerView::setActiveIndex(std::optional<int> index) {
  if (index == activeIndex_) {
    Loggers::log("Not changing active index to: " + optionalText(index) + ", already set.");
    return;
  }
  Loggers::log("Changing active index to: " + optionalText(index));
  const auto old = activeIndex_;
  activeIndex_ = index;
  if (old)
    if (auto c = userCellWithTag(*old)) c->setIsActive(false);
  if (index)
    if (auto c = userCellWithTag(*index)) c->setIsActive(true);
}

void GameContainerView::setActive(int seatIndex, double remainingTime) {
  if (activeIndex_ && *activeIndex_ != seatIndex) {
    if (auto c = userCellWithTag(*activeIndex_)) c->setRemainingTimeToPlay(0);
    setActiveIndex(std::nullopt);
  }
  setActiveIndex(seatIndex);
  if (auto c = userCellWithTag(seatIndex)) c->setRemainingTimeToPlay(remainingTime);
}

// ---- Look-ups ----

std::shared_ptr<viewlayer::GamePlayerCell> GameContainerView::cell(int64_t playerID) const {
  if (playerID != 0)
    for (const auto& c : userCells)
      if (c->playerID() == playerID) return c;
  auto table = tableData.lock();
  if (!table || !table->game) return nullptr;
  auto seat = table->game->seatIndex(playerID);
  return seat ? userCellWithTag(*seat) : nullptr;
}

std::shared_ptr<viewlayer::GamePlayerCell> GameContainerView::userCellWithTag(int seatIndex) const {
  for (const auto& c : userCells)
    if (c->tag() == seatIndex) return c;
  return nullptr;
}

std::shared_ptr<viewlayer::ChipViewProtocol> GameContainerView::chipCellWithTag(int seatIndex) const {
  for (const auto& c : chipCells)
    if (c->tag() == seatIndex) return c;
  return nullptr;
}

std::shared_ptr<viewlayer::FoldCardsView> GameContainerView::foldCardsViewWithTag(int seatIndex) const {
  for (const auto& f : foldCardViews)
    if (f->tag() == seatIndex) return f;
  return nullptr;
}

std::shared_ptr<viewlayer::GamePlayerCell> GameContainerView::userCell(engine::CellPosition position) const {
  for (const auto& c : userCells)
    if (c->cellPosition() == position) return c;
  return nullptr;
}

std::shared_ptr<viewlayer::ChipViewProtocol> GameContainerView::chipCell(engine::CellPosition position) const {
  for (const auto& c : chipCells)
    if (c->cellPosition() == position) return c;
  return nullptr;
}

std::shared_ptr<viewlayer::FoldCardsView> GameContainerView::foldCardsView(engine::CellPosition position) const {
  for (const auto& f : foldCardViews)
    if (f->cellPosition() == position) return f;
  return nullptr;
}

// ---- Pots ----

void GameContainerView::layoutPots() {
  auto table = tableData.lock();
  if (!table) return;
  const ChipPosition wanted =
      table->potsBesideBoard() || table->showsStrengthDetail() ? ChipPosition::leftSide : ChipPosition::below;
  if (wanted == potCachedPosition) return;
  potCachedPosition = wanted;
  auto& stack = *potsStackView();
  ui::View& board = *communityCardsView;
  if (wanted == ChipPosition::leftSide) {
    stack.setAxis(layout::Axis::vertical);
    stack.remakeConstraints([&](layout::ConstraintMaker& make) {
      make.centerY.equalTo(board.centerYAnchor());
      make.right.equalTo(board.leftAnchor()).offset(-6);
    });
  } else {
    stack.setAxis(layout::Axis::horizontal);
    stack.remakeConstraints([&](layout::ConstraintMaker& make) {
      make.top.equalTo(board.bottomAnchor());
      make.centerX.equalTo(board.centerXAnchor());
    });
  }
}

void GameContainerView::updatePots() {
  layoutPots();
  auto table = tableData.lock();
  if (!table || !table->game) {
    firstPotChipView->reset();
    r2tPotChipView->reset();
    return;
  }
  std::vector<engine::PotDetail> first, second;
  for (const auto& pot : table->game->pots) (pot.isR2T ? second : first).push_back(pot);
  firstPotChipView->setData(first, table->currency, table->chipDisplayType());
  r2tPotChipView->setData(second, table->currency, table->chipDisplayType());
  // An empty second row would still take the stack's spacing and push the first off centre.
  potsStackView()->setSpacing(second.empty() ? 0 : 8);
}

// ---- Board and draw games ----

void GameContainerView::populateCommunityCards() {
  auto table = tableData.lock();
  if (!table) {
    foundation::logError(kLogCategory, "Populating communityCardsView — publicCards - no table data.");
    return;
  }
  std::vector<engine::Card> board, t1, t2;
  if (table->game) {
    board = table->game->publicCards;
    t1 = table->game->communityT1Cards;
    t2 = table->game->communityT2Cards;
  }
  foundation::logDebug(kLogCategory, "Populating communityCardsView — publicCards: {}, T1: {}, T2: {}", board.size(),
                       t1.size(), t2.size());
  communityCardsView->setCards(std::move(board), std::move(t1), std::move(t2));
}

namespace {
// The user's known cards at the table, or none.
std::vector<engine::Card> myCards(const engine::ActiveTableModel& table) {
  const engine::Player* me = table.myPlayer();
  return me ? me->knownCards() : std::vector<engine::Card>{};
}
}  // namespace

void GameContainerView::toggleTripleDraw() {
  auto table = tableData.lock();
  if (!table || !table->isTripleDraw) return;
  if (myCards(*table).empty()) {
    foundation::printLine("🎯 Triple draw toggle blocked - no cards available");
    return;
  }
  openedTripleDraw = !openedTripleDraw;
  updateTripleDrawSelection();
}

void GameContainerView::updateTripleDrawSelection() {
  if (!openedTripleDraw) {
    cardSelectionView->close();
    return;
  }
  auto table = tableData.lock();
  auto cards = table ? myCards(*table) : std::vector<engine::Card>{};
  if (cards.empty()) {
    foundation::printLine("🎯 Triple draw property: no cards available, closing");
    openedTripleDraw = false;
    // A chooser left open would offer cards the user no longer holds.
    cardSelectionView->close();
    return;
  }
  if (cardSelectionView->cards() != cards) cardSelectionView->setCards(std::move(cards));
  cardSelectionView->show();
}

// ---- Touches ----

std::shared_ptr<ui::View> GameContainerView::hitTest(foundation::Point p) {
  if (clipsToBounds() || isHidden() || alpha() <= 0 || !isUserInteractionEnabled()) return nullptr;
  const auto& views = subviews();
  for (auto it = views.rbegin(); it != views.rend(); ++it) {
    const auto& v = *it;
    if (auto hit = v->hitTest(v->convertPointFrom(p, this))) return hit;
  }
  return nullptr;
}

}  // namespace app
