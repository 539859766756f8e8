// The hole cards of a seat: the fan's size and placement, selection and the dissolve overlay,
// and the flip from the back to the face on the run loop's clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/layout/ConstraintMaker.h"
#include "platform/layout/LayoutEngine.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Image.h"
#include "table/container/CardCell.h"
#include "table/seat/PlayerCardCell.h"
#include "table/seat/PlayerCardContainer.h"
#include "ui/testing/ComponentWindowTest.h"

namespace app {
namespace {

using Cards = std::vector<std::optional<engine::Card>>;

// The parse result is dereferenced unchecked, so text must be a code that fromString accepts, such
// as "AS" or "TD". The two flags are not part of the text and are set on the parsed copy
// afterwards.
engine::Card card(const char* text, bool dissolved = false, bool raised = false) {
  engine::Card c = *engine::Card::fromString(text);
  c.isDissolved = dissolved;
  c.isRaised = raised;
  return c;
}

// Holds one container inside a placed host view. The tests feed it hands through setCards and then
// read the public state of its card views: frames, transforms, tags, image names and overlays.
class HoleCardsTest : public testing::ComponentWindowTest {
 protected:
  // Expected places and widths in the tests are worked out from this height. With a back of 60 by
  // 84 a card is 70 * 60 / 84 = 50 wide, so neighbouring cards stand 25 apart.
  static constexpr double kHeight = 70;

  HoleCardsTest() {
    container = ui::View::make<PlayerCardContainer>();
    host = ui::View::make<BaseView>();
    host->addSubview(container);
    // Left, top and height are pinned but no width is given, so the width has to come from the
    // cards the container holds. The container is already in the host here, since equalToSuperview
    // needs a superview to refer to.
    container->makeConstraints([](layout::ConstraintMaker& make) {
      make.left.top.equalToSuperview().offset(100);
      make.height.equalTo(kHeight);
    });
    place(host, {0, 0, 400, 300});
  }

  // The card's width at the container's height (the back is 5 by 7).
  static double cardWidth() { return kHeight * cardBackAspectRatio(); }
  // Adds the comparison's 0 or 1 for every entry in the shared manager's log, so the result is a
  // running total and not the number since the last call.
  int soundsPlayed(int number) {
    int n = 0;
    for (const auto& p : engine::SoundManager::shared().played()) n += p.name == "sound" + std::to_string(number);
    return n;
  }

  std::shared_ptr<BaseView> host;
  std::shared_ptr<PlayerCardContainer> container;
};

TEST_F(HoleCardsTest, TheContainerIsHalfACardPerCardPlusHalfACardWide) {
  // The widths below rest on this ratio, so a changed back picture stops the test here and not in
  // a row of confusing width failures.
  ASSERT_NEAR(cardBackAspectRatio(), 60.0 / 84.0, 1e-6);
  for (std::size_t n : {0u, 1u, 2u, 4u, 6u}) {
    container->setCards(Cards(n, card("AS")), true, false, false);
    window->layoutIfNeeded();
    // Zero cards need their own branch, because the formula would still give half a card, 25. One
    // card gives 50 * 0.5 * 2 = 50, its full width, and four give 50 * 0.5 * 5 = 125.
    double expected = n == 0 ? 0 : cardWidth() * 0.5 * (n + 1);
    EXPECT_NEAR(container->frame().size.width, expected, 0.01) << n << " cards";
    EXPECT_EQ(container->cardViews.size(), n);
  }
}

// With the last argument of setCards true, the leading unknown card gets no view, yet the ace
// stays at 25 and the king at 50 as if it were there. With false the unknown card is drawn as a
// back at 0.
TEST_F(HoleCardsTest, UnknownCardsKeepTheirPlaceInASecondRunRowOnly) {
  Cards cards{std::nullopt, card("AS"), card("KD")};
  struct Case {
    bool r2t;
    // Tags count the places in the hand from one and positions count them from zero, so a view's
    // tag is its position plus one, even when an earlier card has no view.
    std::vector<int> tags;
    std::vector<int> positions;
  } cases[] = {{true, {2, 3}, {1, 2}}, {false, {1, 2, 3}, {0, 1, 2}}};
  for (const auto& c : cases) {
    container->setCards(cards, true, false, c.r2t);
    ASSERT_EQ(container->cardViews.size(), c.tags.size());
    for (std::size_t i = 0; i < c.tags.size(); ++i) {
      const auto& view = container->cardViews[i];
      EXPECT_EQ(view->tag(), c.tags[i]);
      // The frames are read straight after setCards, with no layoutIfNeeded in between. Position 2
      // gives 50 * 2 * 0.5 = 50.
      EXPECT_NEAR(view->frame().origin.x, cardWidth() * c.positions[i] * 0.5, 0.01) << "r2t " << c.r2t;
    }
    if (!c.r2t) {
      EXPECT_EQ(container->cardViews[0]->shownImageName(), engine::Card::backImage());
    }
  }
}

TEST_F(HoleCardsTest, ARaisedCardSitsAtAFifthOfTheHeightTheOthersAtAThird) {
  // The three cards cover a raised, an unraised and an unknown card. At a height of 70 the raised
  // one sits at 14 and the other two at about 23.3, so an unknown card counts as not raised.
  container->setCards({card("AS", false, true), card("KD"), std::nullopt}, true, false, false);
  EXPECT_NEAR(container->cardViews[0]->frame().origin.y, kHeight / 5, 0.01);
  EXPECT_NEAR(container->cardViews[1]->frame().origin.y, kHeight / 3, 0.01);
  EXPECT_NEAR(container->cardViews[2]->frame().origin.y, kHeight / 3, 0.01);
}

TEST_F(HoleCardsTest, TheRotatedFanTurnsAwayFromItsSideAndShrinksUpToFiveCards) {
  // A turned and scaled transform has a = s * cos and b = s * sin. The arc tangent of b over a
  // drops the scale and gives the angle in degrees, and the length of (a, b) below drops the angle
  // and gives the scale.
  auto angle = [](const ui::View& v) { return std::atan2(v.transform().b, v.transform().a) * 180 / std::numbers::pi; };
  auto scale = [](const ui::View& v) { return std::hypot(v.transform().a, v.transform().b); };
  struct Case {
    bool firstHalf;
    std::size_t count;
    // The first half turns to negative angles and the other half to positive ones. Five cards
    // still shrink to 0.85, while six keep their full size.
    double sign;
    double scale;
  } cases[] = {{true, 2, -1, 0.85}, {false, 2, 1, 0.85}, {false, 5, 1, 0.85}, {true, 6, -1, 1.0}};
  for (const auto& c : cases) {
    container->setCards(Cards(c.count, std::nullopt), c.firstHalf, true, false);
    ASSERT_EQ(container->cardViews.size(), c.count);
    for (std::size_t k = 0; k < c.count; ++k) {
      const auto& v = *container->cardViews[k];
      // The turn grows by 15 degrees a card and starts at 15, not at zero. Five cards on the
      // second side stand at 15, 30, 45, 60 and 75 degrees, and six on the first side run from -15
      // to -90.
      EXPECT_NEAR(angle(v), c.sign * (k + 1) * 15.0, 1e-6) << "card " << k << " of " << c.count;
      EXPECT_NEAR(scale(v), c.scale, 1e-6);
    }
    // Earlier cards lie in front.
    EXPECT_EQ(container->subviews().back(), container->cardViews.front());
  }
}

TEST_F(HoleCardsTest, DissolvedCardsStayDarkSelectedOnesDarkenWhileSelected) {
  // The overlay shows when either flag is set, and both together give the same alpha of 1 as one
  // alone.
  struct Case {
    bool dissolved, selected;
    double overlay;
  } cases[] = {{false, false, 0}, {false, true, 1}, {true, false, 1}, {true, true, 1}};
  for (const auto& c : cases) {
    auto cell = ui::View::make<CardCell>();
    cell->card = card("QH", c.dissolved);
    cell->isSelected = c.selected;
    // The card and the selected flag are assigned first, and refresh then brings the overlay in
    // line with them.
    cell->refresh();
    EXPECT_EQ(cell->disolveOverlayView->alpha(), c.overlay) << c.dissolved << c.selected;
  }
  container->setCards({card("2C"), card("3C", true), card("4C")}, true, false, false);
  // The indexes count from zero within the hand. Assigning them is followed by updateSelection,
  // which passes the choice on to the card views.
  container->selectedIndexes = {0};
  container->updateSelection();
  EXPECT_EQ(container->cardViews[0]->disolveOverlayView->alpha(), 1);
  // Clearing the selection has to take the overlay off the first card but leave it on the second,
  // whose overlay comes from the card being dissolved and not from the selection.
  container->selectedIndexes = {};
  container->updateSelection();
  EXPECT_EQ(container->cardViews[0]->disolveOverlayView->alpha(), 0);
  EXPECT_EQ(container->cardViews[1]->disolveOverlayView->alpha(), 1) << "a dimmed card keeps its overlay";
  EXPECT_FALSE(container->cardViews[2]->isSelected);
}

TEST_F(HoleCardsTest, FlippingShowsTheBackThenTurnsToTheFaceWithItsSound) {
  container->setCards({card("AS"), std::nullopt}, true, false, false);
  auto& ace = *container->cardViews[0];
  auto& unknown = *container->cardViews[1];
  ASSERT_EQ(ace.shownImageName(), "cards/AS");
  // The back appears within this call, while the turn and its sound wait for kFlipDelay on the run
  // loop's clock. That is why the sound count is still 0 below.
  container->flipCards();
  EXPECT_EQ(ace.shownImageName(), engine::Card::backImage());
  EXPECT_TRUE(ace.animatingFlipCard);
  EXPECT_FALSE(unknown.animatingFlipCard) << "an unknown card does not flip";
  EXPECT_EQ(soundsPlayed(CardCell::kFlipSound), 0);

  advance(PlayerCardContainer::kFlipDelay);
  EXPECT_EQ(soundsPlayed(CardCell::kFlipSound), 1);
  container->flipCards();  // a second flip while one runs changes nothing
  // Had the second flipCards started anew, its own delay would be over by now and a second sound
  // would have been logged.
  advance(PlayerCardContainer::kFlipDelay);
  EXPECT_EQ(soundsPlayed(CardCell::kFlipSound), 1);

  // Where the picture rests (the model's frame would read the turn's fold).
  ui::Rect rest{{ace.imageV->center().x - ace.imageV->bounds().width() / 2,
                 ace.imageV->center().y - ace.imageV->bounds().height() / 2},
                ace.imageV->bounds().size};
  // Halfway the picture has grown from its top-left corner, at half alpha, and turned over.
  advance(CardCell::kFlipDuration / 2 - PlayerCardContainer::kFlipDelay);
  // The turn began after the first kFlipDelay. One more delay has passed since, and then half the
  // duration less that delay, so the clock stands exactly at the middle of the turn. The presented
  // values are read because they follow the running animation.
  ui::Size grown = ui::presentedBounds(*ace.imageV).size;
  ui::Point centre = ui::presentedCenter(*ace.imageV);
  EXPECT_NEAR(grown.width, rest.size.width * CardCell::kFlipGrowth, 0.5);
  EXPECT_NEAR(grown.height, rest.size.height * CardCell::kFlipGrowth, 0.5);
  // The centre less half the grown size is the grown picture's left edge. It must equal the
  // resting left edge, which shows that the growth goes to the right and, by the next line,
  // downwards.
  EXPECT_NEAR(centre.x - grown.width / 2, rest.origin.x, 0.5);
  EXPECT_NEAR(centre.y - grown.height / 2, rest.origin.y, 0.5);
  // In a turn about the vertical axis this component is the cosine of the angle, which passes
  // through zero when the picture is edge-on.
  EXPECT_LT(std::abs(ui::presentedTransform(*ace.imageV).a), 0.1) << "turned edge-on halfway";
  EXPECT_NEAR(ui::presentedAlpha(*ace.imageV), 0.5, 0.05);

  // The extra hundredth of a second carries the clock past the end, so what the flip does on
  // finishing has run before the checks.
  advance(CardCell::kFlipDuration / 2 + 0.01);
  EXPECT_EQ(ace.shownImageName(), "cards/AS");
  EXPECT_FALSE(ace.animatingFlipCard);
  EXPECT_EQ(ui::presentedFrame(*ace.imageV), rest);
  EXPECT_EQ(ui::presentedAlpha(*ace.imageV), 1);
}

TEST_F(HoleCardsTest, ARefreshKeepsAFlipOfTheSameCardAndCutsItForAnother) {
  auto cell = ui::View::make<CardCell>();
  place(cell, {10, 10, 50, 70});
  cell->card = card("AS");
  // The cell is flipped here without a container, so the test marks the card as turning and puts
  // up the back itself before it calls flip.
  cell->animatingFlipCard = cell->card;
  cell->showImageQuietly(engine::Card::backImage());
  cell->flip(*cell->card);
  advance(0.1);
  cell->refresh();
  EXPECT_TRUE(ui::hasAnimations(*cell->imageV)) << "the same card's refresh keeps the flip";
  EXPECT_EQ(cell->shownImageName(), engine::Card::backImage());

  // The card now differs from the one being turned, so the refresh has to drop the animation and
  // show the new face at once.
  cell->card = card("KD");
  cell->refresh();
  EXPECT_EQ(cell->shownImageName(), "cards/KD");
  EXPECT_FALSE(ui::hasAnimations(*cell->imageV));
  // A whole flip duration passes, so the ending of the cut flip would have come due and put the
  // ace back if it were still waiting.
  advance(CardCell::kFlipDuration);
  EXPECT_EQ(cell->shownImageName(), "cards/KD") << "the cut flip does not put its face back";
  EXPECT_FALSE(cell->animatingFlipCard);
}

// A seat is configured again on every action at its table: the same hand keeps its card views
// as they are (new ones would rebuild the window's layout), and any change shows at once.
TEST_F(HoleCardsTest, TheSameHandSetAgainKeepsItsCardViewsAChangedOneShowsAtOnce) {
  struct Case {
    const char* name;
    Cards cards;
    bool firstHalf = true, rotated = false, r2t = false;
    // True when the very same view objects must remain. The first row alone expects it; the others
    // change one thing each, in the cards or in one of the three flags.
    bool kept;
  };
  const Cards hand{card("AS"), card("KD")};
  const Case cases[] = {
      {"the same hand", hand, true, false, false, true},
      {"another card", {card("AS"), card("QD")}, true, false, false, false},
      {"one more card", {card("AS"), card("KD"), card("2C")}, true, false, false, false},
      {"a card dissolved", {card("AS"), card("KD", true)}, true, false, false, false},
      {"a card raised", {card("AS", false, true), card("KD")}, true, false, false, false},
      {"a card unknown", {card("AS"), std::nullopt}, true, false, false, false},
      {"the other side", hand, false, false, false, false},
      {"as a fan", hand, true, true, false, false},
      {"as a second run", hand, true, false, true, false},
  };
  for (const auto& c : cases) {
    // Each row starts again from the same hand in the same mode, so its outcome does not depend on
    // the row before it.
    container->setCards(hand, true, false, false);
    window->layoutIfNeeded();
    const auto before = container->cardViews;
    std::vector<ui::Rect> framesBefore;
    for (const auto& v : before) framesBefore.push_back(v->frame());
    container->setCards(c.cards, c.firstHalf, c.rotated, c.r2t);
    ASSERT_EQ(container->cardViews.size(), c.r2t ? 2u : c.cards.size()) << c.name;
    if (c.kept) {
      // This compares pointers, so new views that merely look the same would fail.
      EXPECT_EQ(container->cardViews, before) << c.name;
      for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i]->frame(), framesBefore[i]) << c.name;
    }
    for (std::size_t i = 0; i < container->cardViews.size(); ++i) {
      EXPECT_EQ(container->cardViews[i]->superview(), container.get()) << c.name;
      // View i can be matched with card i because no row joins an unknown card with r2t, the
      // pairing in which a card gets no view.
      const auto& shown = c.cards[i];
      EXPECT_EQ(container->cardViews[i]->shownImageName(), shown ? shown->getCardImage(false) : cardBackImageName())
          << c.name;
    }
  }
}

// The card views are handed from hand to hand. Whatever hands came before, the container shows a
// hand exactly as a new container given only that hand does: pictures, places, turns, order,
// overlays, tags; views left over are hidden.
TEST_F(HoleCardsTest, AHandDealtAfterOthersShowsAsInANewContainer) {
  struct Hand {
    Cards cards;
    bool firstHalf = true, rotated = false, r2t = false;
    std::vector<int> selected = {};
  };
  struct Case {
    const char* name;
    // These hands are given to the used container alone; the hand after them goes to both
    // containers, which are then compared.
    std::vector<Hand> before;
    Hand hand;
  };
  const Cards two{card("AS"), card("KD")}, three{card("AS"), card("KD"), card("2C")};
  const Cards next{card("QH"), card("JC")};
  const Case cases[] = {
      {"two after two", {{two}}, {next}},
      {"two after three", {{three}}, {next}},
      {"after an empty seat", {{two}, {{}}}, {{card("QH"), std::nullopt}}},
      {"a bigger fan", {{two, true, true}}, {{card("QH"), card("JC"), card("2D")}, true, true}},
      {"a smaller fan", {{three, false, true}}, {next, false, true}},
      {"a fan after a row", {{three}}, {next, true, true}},
      {"dimmed and selected before", {{{card("AS", true), card("KD")}, true, false, false, {1}}}, {next}},
      {"selected now", {{two}}, {three, true, false, false, {2}}},
      {"unknown after known", {{two}}, {{std::nullopt, std::nullopt}}},
      {"a second run", {{two, true, false, true}}, {{std::nullopt, card("KD")}, true, false, true}},
      {"raised on the other side", {{two}}, {{card("QH", false, true), card("JC")}, false}},
  };
  // The selection is set before the cards, so it is in place when setCards fills the views.
  // Setting it for every hand also clears what an earlier hand had selected.
  auto give = [](PlayerCardContainer& to, const Hand& h) {
    to.selectedIndexes = h.selected;
    to.setCards(h.cards, h.firstHalf, h.rotated, h.r2t);
  };
  // Walks the subviews from back to front and leaves out hidden ones and those that are not card
  // cells, so the result also carries the stacking order.
  auto shownCells = [](const PlayerCardContainer& c) {
    std::vector<const CardCell*> shown;
    for (const auto& v : c.subviews())
      if (!v->isHidden())
        if (auto* cell = dynamic_cast<const CardCell*>(v.get())) shown.push_back(cell);
    return shown;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto fresh = ui::View::make<PlayerCardContainer>();
    host->addSubview(fresh);
    fresh->makeConstraints([](layout::ConstraintMaker& make) {
      make.left.top.equalToSuperview().offset(100);
      make.height.equalTo(kHeight);
    });
    window->layoutIfNeeded();
    for (const auto& h : c.before) {
      give(*container, h);
      // A layout after each earlier hand lets its places take effect, so anything left behind by
      // them can show up in the comparison.
      window->layoutIfNeeded();
    }
    give(*container, c.hand);
    give(*fresh, c.hand);
    window->layoutIfNeeded();

    ASSERT_EQ(container->cardViews.size(), fresh->cardViews.size());
    for (std::size_t i = 0; i < fresh->cardViews.size(); ++i) {
      SCOPED_TRACE(i);
      const CardCell &got = *container->cardViews[i], &want = *fresh->cardViews[i];
      EXPECT_FALSE(got.isHidden());
      EXPECT_EQ(got.shownImageName(), want.shownImageName());
      EXPECT_EQ(got.frame(), want.frame());
      EXPECT_EQ(got.transform(), want.transform());
      EXPECT_EQ(got.tag(), want.tag());
      EXPECT_EQ(got.isSelected, want.isSelected);
      EXPECT_EQ(got.disolveOverlayView->alpha(), want.disolveOverlayView->alpha());
      EXPECT_EQ(got.card.has_value(), want.card.has_value());
      // The line above already reports a card present on one side only. The texts are compared
      // just when both exist, so an empty optional is never read.
      if (got.card && want.card) {
        EXPECT_EQ(got.card->toString(), want.card->toString());
      }
    }
    // Back to front, the shown views stand in the same order of cards.
    auto order = [](const std::vector<const CardCell*>& shown) {
      // The two containers hold different view objects, so the order is compared by tag and not by
      // pointer.
      std::vector<int> tags;
      for (const auto* cell : shown) tags.push_back(cell->tag());
      return tags;
    };
    EXPECT_EQ(order(shownCells(*container)), order(shownCells(*fresh)));
    EXPECT_EQ(shownCells(*container).size(), container->cardViews.size()) << "what is left over is hidden";
    fresh->removeFromSuperview();
    // The used container is emptied but not replaced, so later rows also run on views that have
    // been through the earlier ones.
    container->setCards({}, true, false, false);
  }
}

// Each deal at each seat used to take the old card views out of the window and put new ones in,
// which rebuilt the window's layout plan at every seat on every hand.
TEST_F(HoleCardsTest, DealingHandAfterHandKeepsTheWindowsLayoutPlan) {
  // Three cards are as many as any later hand has, so the views made here are enough for all of
  // them.
  container->setCards({card("AS"), card("KD"), card("2C")}, true, false, false);
  // The first pass builds the plan. Reading the count before it would charge that build to the
  // hands dealt below.
  window->layoutPass();
  const auto views = container->subviews();
  const std::size_t builds = window->ownLayoutEngine()->planBuildCount();
  const Cards hands[] = {{}, {card("QH"), card("JC")}, {}, {card("2D"), std::nullopt, card("3S")}, {card("4H")}};
  for (const auto& hand : hands) {
    container->setCards(hand, true, false, false);
    window->layoutPass();
  }
  // The hands go from none to two, none, three and one, so views are hidden and shown again with
  // an unchanged build count.
  EXPECT_EQ(window->ownLayoutEngine()->planBuildCount(), builds);
  EXPECT_EQ(container->subviews(), views) << "no view was added or taken out";
}

// A card still turning over when the next hand comes is let go: its face, due later, must not
// land on a card of the new hand.
TEST_F(HoleCardsTest, ACardStillTurningIsNotHandedToTheNextHand) {
  container->setCards({card("AS"), card("KD")}, true, false, false);
  container->flipCards();
  // The copied pointers let the old views be inspected after the container has let them go.
  const auto turning = container->cardViews;
  container->setCards({card("QH"), card("JC")}, true, false, false);
  ASSERT_EQ(container->cardViews.size(), 2u);
  for (const auto& v : container->cardViews) EXPECT_TRUE(std::find(turning.begin(), turning.end(), v) == turning.end());
  // Views that are turning leave the container altogether, unlike resting ones, which stay among
  // its subviews for the next hand.
  for (const auto& v : turning) EXPECT_EQ(v->superview(), nullptr);
  // This waits beyond the delay and the whole turn, so an ending still tied to the old cards would
  // have happened before the faces are checked.
  advance(PlayerCardContainer::kFlipDelay + CardCell::kFlipDuration + 0.1);
  EXPECT_EQ(container->cardViews[0]->shownImageName(), "cards/QH");
  EXPECT_EQ(container->cardViews[1]->shownImageName(), "cards/JC");
}

TEST_F(HoleCardsTest, APlayerCardCellRisesForARaisedCardInEveryMode) {
  for (bool bottomStrip : {false, true}) {
    auto cell = ui::View::make<PlayerCardCell>();
    place(cell, {20, 100, 40, 56});
    // The strip's constraints are put on before the mode flag is set and the card refreshed, so
    // the refresh finds both in place.
    if (bottomStrip) PlayerCardCell::makeBottomPortraitImageConstraints(*cell);
    cell->isBottomPortaitMode = bottomStrip;
    cell->card = card("TD", false, true);
    cell->refreshCard();
    window->layoutIfNeeded();
    // The raise is a negative y, so the picture's top stands above the cell's own top edge.
    EXPECT_NEAR(cell->cardImageView->frame().origin.y, -PlayerCardCell::kRaise, 0.01) << bottomStrip;
    // The same cell goes from raised to dissolved, so the refresh must undo the raise as well as
    // darken the card.
    cell->card = card("TD", true, false);
    cell->refreshCard();
    window->layoutIfNeeded();
    EXPECT_EQ(cell->cardImageView->frame(), cell->bounds());
    EXPECT_EQ(cell->disolveOverlayView->alpha(), 1);
    // Without a card the cell shows the back, and the overlay left by the dissolved card must go
    // too.
    cell->card.reset();
    cell->refreshCard();
    EXPECT_EQ(cell->cardImageView->image(), ui::Image::named(engine::Card::backImage()));
    EXPECT_EQ(cell->disolveOverlayView->alpha(), 0);
  }
}

}  // namespace
}  // namespace app
