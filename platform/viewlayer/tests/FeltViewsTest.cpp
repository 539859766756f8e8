#include <gtest/gtest.h>

#include "platform/runloop/testing/VirtualTimeTest.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"
#include "platform/viewlayer/CardSelectionView.h"
#include "platform/viewlayer/ChipView.h"
#include "platform/viewlayer/FoldCardsView.h"
#include "platform/viewlayer/GameSizer.h"
#include "platform/viewlayer/PotsView.h"

namespace viewlayer {
namespace {

using engine::Card;
using engine::CellPosition;
using foundation::Size;

class FeltViewsTest : public runloop::testing::VirtualTimeTest {
 protected:
  std::shared_ptr<ui::Window> window = ui::View::make<ui::Window>(Size{800, 600});
};

TEST(GameSizerTest, ScalesTheFeltToTheLimitingSideAndLiftsItOnlyInTallWindows) {
  struct Case {
    Size area;
    double ratio;
    double yOffset;
  };
  const Case cases[] = {
      {{720, 540.8}, 1, 0},     // the design size
      {{1440, 941.6}, 2, 0},    // twice as large both ways
      {{2000, 540.8}, 1, 0},    // wide: the height limits
      {{720, 940.8}, 1, -200},  // tall: 400 points to spare, half of them above
      {{1350, 1200}, 1.875, -(1200 - 140 - 400.8 * 1.875) / 2 / 1.875},
      {{10, 10}, 0.1, 0},  // never below a tenth
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(GameSizer::sizeRatio(c.area), c.ratio, 1e-9) << c.area.width << "x" << c.area.height;
    EXPECT_NEAR(GameSizer::yOffset(c.area), c.yOffset, 1e-9) << c.area.width << "x" << c.area.height;
  }
}

TEST_F(FeltViewsTest, AChipShowsItsAmountInTheCurrencyAndNothingAtZero) {
  auto chip = Chipmaker::makeChipView(true, CellPosition::p2);
  window->addSubview(chip);
  chip->setFrame({10, 10, 64, 18});
  engine::Currency cents;
  cents.divider = 100;
  EXPECT_TRUE(chip->isHidden());
  EXPECT_FALSE(chip->amount());
  chip->set(125000, cents, std::nullopt);
  EXPECT_FALSE(chip->isHidden());
  EXPECT_EQ(chip->amount(), 125000);
  EXPECT_EQ(chip->text(), engine::ChipMoneyDisplayer::showMoney(125000, cents));
  chip->set(0, cents, std::nullopt);
  EXPECT_TRUE(chip->isHidden());
  EXPECT_EQ(chip->amount(), 0);

  struct Case {
    double shown;
    const char* image;
  };
  for (const Case& c : {Case{0.5, "chips/chip_1"}, Case{4.99, "chips/chip_1"}, Case{5, "chips/chip_5"},
                        Case{99, "chips/chip_25"}, Case{1000, "chips/chip_1K"}, Case{1e9, "chips/chip_25K"}})
    EXPECT_EQ(ChipView::chipImageName(c.shown), c.image) << c.shown;
}

TEST_F(FeltViewsTest, ChipsFaceTheMiddleOfTheTable) {
  engine::Currency plain;
  for (auto p : {CellPosition::p2, CellPosition::p7}) {
    auto chip = Chipmaker::makeChipView(false, p);
    window->addSubview(chip);
    chip->setFrame({0, 0, 64, 18});
    chip->set(50, plain, std::nullopt);
    window->layoutPass();
    const auto& views = chip->subviews();
    auto image = std::dynamic_pointer_cast<ui::ImageView>(views[0]);
    ASSERT_TRUE(image);
    const bool chipOnTheLeft = image->frame().midX() < views[1]->frame().midX();
    EXPECT_EQ(chipOnTheLeft, p == CellPosition::p2);
  }
}

TEST_F(FeltViewsTest, PotsShowEachNonEmptyPotInOrderAndResetToNone) {
  auto pots = ui::View::make<PotsView>();
  window->addSubview(pots);
  engine::Currency plain;
  pots->setData({{300, false}, {0, false}, {120, false}}, plain, std::nullopt);
  ASSERT_EQ(pots->shownPots().size(), 2u);
  EXPECT_EQ(pots->shownPots()[0]->amount(), 300);
  EXPECT_EQ(pots->shownPots()[1]->amount(), 120);
  const double two = pots->intrinsicContentSize().width;
  pots->setData({{80, false}}, plain, std::nullopt);
  EXPECT_LT(pots->intrinsicContentSize().width, two);
  pots->reset();
  EXPECT_TRUE(pots->shownPots().empty());
  for (const auto& v : pots->subviews()) EXPECT_TRUE(v->isHidden());
}

TEST_F(FeltViewsTest, TheChooserKeepsPicksSortedAndDropsThemWithNewCards) {
  auto chooser = ui::View::make<CardSelectionView>();
  window->addSubview(chooser);
  chooser->setFrame({0, 0, 241, 70});
  std::vector<std::vector<int>> reported;
  chooser->onSelectionChanged = [&](const std::vector<int>& picks) { reported.push_back(picks); };
  chooser->setCards({*Card::fromString("AS"), *Card::fromString("KD"), *Card::fromString("7C")});
  EXPECT_TRUE(chooser->isHidden());
  chooser->show();
  EXPECT_FALSE(chooser->isHidden());
  chooser->toggleCard(2);
  chooser->toggleCard(0);
  chooser->toggleCard(7);  // no such card
  EXPECT_EQ(chooser->selectedCardIndexes(), (std::vector<int>{0, 2}));
  chooser->toggleCard(2);
  EXPECT_EQ(chooser->selectedCardIndexes(), (std::vector<int>{0}));
  EXPECT_EQ(reported.size(), 3u);
  chooser->setCards({*Card::fromString("2H"), *Card::fromString("3H")});
  EXPECT_TRUE(chooser->selectedCardIndexes().empty());
  int shown = 0;
  for (const auto& v : chooser->cardViews()) shown += !v->isHidden();
  EXPECT_EQ(shown, 2);
  chooser->close();
  EXPECT_TRUE(chooser->isHidden());
  EXPECT_FALSE(chooser->isShown());
}

TEST_F(FeltViewsTest, AFoldedHandShowsItsNumberOfBacks) {
  auto folded = ui::View::make<FoldCardsView>(CellPosition::p3);
  window->addSubview(folded);
  auto shown = [&] {
    int n = 0;
    for (const auto& v : folded->subviews()) n += !v->isHidden();
    return n;
  };
  EXPECT_EQ(shown(), 2);
  folded->setNumberOfCards(5);
  EXPECT_EQ(shown(), 5);
  folded->setNumberOfCards(2);
  EXPECT_EQ(shown(), 2);
  folded->setNumberOfCards(40);
  EXPECT_EQ(folded->numberOfCards(), FoldCardsView::kMaxCards);
  folded->setNumberOfCards(-1);
  EXPECT_EQ(shown(), 0);
}

}  // namespace
}  // namespace viewlayer
