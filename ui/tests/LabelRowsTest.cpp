#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/declarative/tests/support/HostFixture.h"
#include "platform/design/Colors.h"
#include "platform/design/Fonts.h"
#include "platform/engine/Skin.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/runloop/testing/VirtualTimeTest.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "ui/GenericTableStructureCell.h"
#include "ui/MultiColorLabel.h"
#include "ui/MultiHorizontalLabelCellView.h"
#include "ui/MultiHorizontalLabelView.h"
#include "ui/MultiLabelHeaderView.h"
#include "ui/TwoColorLabelView.h"
#include "ui/platform/Design.h"

namespace app {
namespace {

using foundation::Rect;
using foundation::Size;
using ui::TextAlignment;

class LabelRowTest : public runloop::testing::VirtualTimeTest {
 protected:
  // A row of the given width in a window, laid out after each change.
  std::shared_ptr<MultiHorizontalLabelView> makeRow(double width) {
    auto row = ui::View::make<MultiHorizontalLabelView>();
    window->addSubview(row);
    row->makeConstraints([&](layout::ConstraintMaker& make) {
      make.left.top.equalToSuperview();
      make.width.equalTo(width);
      make.height.equalTo(30);
    });
    return row;
  }
  void layout() { window->layoutPass(); }
  std::vector<Rect> frames(const MultiHorizontalLabelView& row) {
    std::vector<Rect> out;
    for (auto& l : row.currentLabels()) out.push_back(l->frame());
    return out;
  }

  std::shared_ptr<ui::Window> window = ui::View::make<ui::Window>(Size{600, 200});
};

TEST(ScalingLabelConfig, EvenlySpacedColumnsShareTheRowEqually) {
  struct Case {
    std::vector<std::string> texts;
    double percent;
  };
  for (const auto& c : std::vector<Case>{{{"a"}, 100},
                                         {{"a", "b"}, 50},
                                         {{"a", "b", "c"}, 100.0 / 3},
                                         {{"a", "b", "c", "d", "e", "f", "g"}, 100.0 / 7}}) {
    auto columns = ScalingLabelConfig::evenlySpaced(c.texts, TextAlignment::right);
    ASSERT_EQ(columns.size(), c.texts.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
      EXPECT_EQ(columns[i].percent, c.percent);
      EXPECT_EQ(columns[i].value, c.texts[i]);
      EXPECT_EQ(columns[i].textAlignment, TextAlignment::right);
      EXPECT_FALSE(columns[i].symbol);
    }
  }
  EXPECT_TRUE(ScalingLabelConfig::evenlySpaced({}, TextAlignment::left).empty());
  EXPECT_TRUE(ScalingLabelConfig::evenlySpacedWithSymbols({}).empty());

  auto star = TextWithSymbol::Symbol{ui::Image::named("skin/ctaMain"), nullptr};
  auto withSymbols = ScalingLabelConfig::evenlySpacedWithSymbols({{"one", star}, {"two", std::nullopt}});
  ASSERT_EQ(withSymbols.size(), 2u);
  EXPECT_EQ(withSymbols[0].percent, 50);
  EXPECT_EQ(withSymbols[0].textAlignment, TextAlignment::center);
  ASSERT_TRUE(withSymbols[0].symbol);
  EXPECT_EQ(withSymbols[0].symbol->image, star.image);
  EXPECT_FALSE(withSymbols[1].symbol);
}

TEST(ScalingLabelConfig, MakePairsTextsWithTheirWidthsInOrder) {
  auto columns = ScalingLabelConfig::make({"Player", "Stack", "Bounty", "Seat"}, {40, 30, 20, 10}, TextAlignment::left);
  ASSERT_EQ(columns.size(), 4u);
  std::vector<double> percents;
  for (auto& c : columns) {
    percents.push_back(c.percent);
    EXPECT_EQ(c.textAlignment, TextAlignment::left);
  }
  EXPECT_EQ(percents, (std::vector<double>{40, 30, 20, 10}));
  EXPECT_EQ(columns[2].value, "Bounty");
}

TEST(ScalingLabelConfig, MakeChecksCountsAndTheSum) {
  struct Case {
    std::size_t labels;
    std::vector<double> percentages;
    std::string violation;
  };
  const std::string count = "Labels and percentages must have the same count";
  const std::string sum = "Total percentages must equal 100";
  for (const auto& c : std::vector<Case>{
           {4, {40, 30, 20, 10}, ""},
           {3, {40, 30, 30, 0}, count},
           {2, {100}, count},
           {0, {}, sum},  // nothing adds up to 0
           {2, {60, 60}, sum},
           {2, {50, 49.9}, sum},
           {3, {100, 0, 0}, ""},  // a column of no width is allowed
           {2, {120, -20}, ""},   // so is one beyond the edge, made good by the next
           // Decimal fractions that add up to a hair off 100 in binary are 100.
           {3, {10.1, 64.1, 25.8}, ""},
           {7, std::vector<double>(7, 100.0 / 7), ""},
       }) {
    EXPECT_EQ(ScalingLabelConfig::contractViolation(c.labels, c.percentages), c.violation)
        << c.labels << " labels, " << c.percentages.size() << " percentages";
  }
}

TEST(ScalingLabelConfigDeathTest, ABrokenListStopsTheProgramWithItsMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(ScalingLabelConfig::make({"a", "b"}, {100}, TextAlignment::left), "same count");
  EXPECT_DEATH(ScalingLabelConfig::make({"a", "b"}, {50, 40}, TextAlignment::left), "must equal 100");
  EXPECT_DEATH(ScalingLabelConfig::make({}, {}, TextAlignment::left), "must equal 100");
}

TEST_F(LabelRowTest, ColumnsTakeTheirShareOfTheWidthLeftToRight) {
  auto row = makeRow(400);
  EXPECT_TRUE(row->currentLabels().empty());
  EXPECT_EQ(row->font, AppFont::customFont(12.5));
  row->setLabels(
      ScalingLabelConfig::make({"Player", "Stack", "Bounty", "Seat"}, {40, 30, 20, 10}, TextAlignment::center));
  layout();
  EXPECT_EQ(frames(*row), (std::vector<Rect>{{0, 5, 160, 20}, {160, 5, 120, 20}, {280, 5, 80, 20}, {360, 5, 40, 20}}));
  for (std::size_t i = 0; i < row->currentLabels().size(); ++i) {
    auto& label = row->currentLabels()[i];
    EXPECT_EQ(label->tag(), static_cast<int>(i));
    EXPECT_EQ(label->superview(), row.get());
    EXPECT_EQ(label->font(), row->font);
    EXPECT_EQ(label->alignment(), TextAlignment::center);
  }
  EXPECT_EQ(row->currentLabels()[1]->text(), "Stack");
}

TEST_F(LabelRowTest, ThirdsReachTheRightEdgeAndOddWidthsStayUnrounded) {
  auto row = makeRow(301);
  row->setLabels(ScalingLabelConfig::evenlySpaced({"a", "b", "c"}, TextAlignment::left));
  layout();
  auto f = frames(*row);
  ASSERT_EQ(f.size(), 3u);
  for (auto& r : f) EXPECT_NEAR(r.width(), 301.0 / 3, 1e-6);
  EXPECT_NEAR(f[1].x(), 301.0 / 3, 1e-6);
  EXPECT_NEAR(f[2].maxX(), 301, 1e-6);
}

TEST_F(LabelRowTest, AZeroColumnTakesNoWidthAndAnOverfullOneRunsPastTheEdge) {
  auto row = makeRow(200);
  row->setLabels({{0, "hidden", TextAlignment::left, std::nullopt},
                  {100, "all", TextAlignment::left, std::nullopt},
                  {150, "beyond", TextAlignment::left, std::nullopt}});
  layout();
  EXPECT_EQ(frames(*row), (std::vector<Rect>{{0, 5, 0, 20}, {0, 5, 200, 20}, {200, 5, 300, 20}}));
}

TEST_F(LabelRowTest, ASameLengthListUpdatesTextsInPlaceAndKeepsTheBuiltLook) {
  auto row = makeRow(300);
  row->setLabels(ScalingLabelConfig::make({"a", "b", "c"}, {50, 25, 25}, TextAlignment::left));
  layout();
  auto before = row->currentLabels();
  auto framesBefore = frames(*row);
  row->font = ui::Font::bold(30);  // applies only to labels built later
  auto star = TextWithSymbol::Symbol{ui::Image::named("skin/ctaMain"), nullptr};
  auto other = ScalingLabelConfig::evenlySpaced({"x", "y", "z"}, TextAlignment::right);
  other[1].symbol = star;
  row->setLabels(other);
  layout();
  EXPECT_EQ(row->currentLabels(), before);
  EXPECT_EQ(frames(*row), framesBefore);
  EXPECT_EQ(before[0]->text(), "x");
  EXPECT_EQ(before[2]->text(), "z");
  EXPECT_EQ(before[0]->alignment(), TextAlignment::left);
  EXPECT_NE(before[0]->font(), ui::Font::bold(30));
  ASSERT_TRUE(before[1]->symbol());
  EXPECT_EQ(before[1]->symbol()->image, star.image);
  EXPECT_FALSE(before[0]->symbol());
}

TEST_F(LabelRowTest, AnotherLengthRebuildsTheRow) {
  auto row = makeRow(300);
  row->setLabels(ScalingLabelConfig::evenlySpaced({"a", "b", "c"}, TextAlignment::left));
  auto three = row->currentLabels();
  row->setLabels(ScalingLabelConfig::evenlySpaced({"x", "y"}, TextAlignment::right));
  layout();
  ASSERT_EQ(row->currentLabels().size(), 2u);
  EXPECT_EQ(row->subviews().size(), 2u) << "the old columns left the row";
  for (auto& old : three) EXPECT_EQ(old->superview(), nullptr);
  EXPECT_EQ(row->currentLabels()[0]->tag(), 0);
  EXPECT_EQ(row->currentLabels()[1]->tag(), 1);
  EXPECT_EQ(frames(*row), (std::vector<Rect>{{0, 5, 150, 20}, {150, 5, 150, 20}}));
  auto two = row->currentLabels();
  row->setLabels(ScalingLabelConfig::evenlySpaced({"p", "q"}, TextAlignment::right));
  EXPECT_EQ(row->currentLabels(), two);
  EXPECT_EQ(two[1]->text(), "q");
  row->setLabels({});
  EXPECT_TRUE(row->currentLabels().empty());
  EXPECT_TRUE(row->subviews().empty());
  row->setLabels({});  // an empty list on an empty row does nothing
  EXPECT_TRUE(row->subviews().empty());
}

TEST_F(LabelRowTest, TheCellAndTheHeaderFillTheirHostWithTheRow) {
  auto cell = ui::View::make<MultiHorizontalLabelCellView>();
  cell->setFrame({0, 0, 320, 44});
  window->addSubview(cell);
  layout();
  EXPECT_EQ(cell->multiLabelView->superview(), cell->contentView().get());
  EXPECT_EQ(cell->multiLabelView->frame(), cell->contentView()->bounds());
  EXPECT_EQ(cell->backgroundColor(), ui::Color::clear());

  for (bool tabbed : {true, false}) {
    engine::Skin::shared().useTabbedLayout = tabbed;
    auto header = ui::View::make<MultiLabelHeaderView>();
    header->setFrame({0, 100, 320, 30});
    window->addSubview(header);
    layout();
    EXPECT_EQ(header->multiLabelView->frame(), header->bounds()) << tabbed;
    auto cta = header->findById("cta.background");
    if (tabbed) {
      EXPECT_EQ(header->backgroundColor(), design::Colors::tertiaryBackgroundColor());
      EXPECT_FALSE(cta);
    } else {
      ASSERT_TRUE(cta);
      EXPECT_EQ(cta->frame(), header->bounds());
      EXPECT_EQ(header->subviews().front(), cta) << "the image is behind the row";
    }
    header->removeFromSuperview();
  }
  engine::Skin::shared().useTabbedLayout = false;
}

TEST_F(LabelRowTest, TheStructureCellInsetsALeftAlignedRowAndBuildsFromTexts) {
  auto cell = ui::View::make<GenericTableStructureCell>(ui::TableViewCellStyle::defaultStyle, "structure");
  cell->setFrame({0, 0, 300, 44});
  window->addSubview(cell);
  layout();
  auto& row = *cell->multiLabelStackView;
  EXPECT_EQ(row.font, customFont(14));
  EXPECT_EQ(cell->selectionStyle(), ui::TableViewCellSelectionStyle::none);
  EXPECT_EQ(cell->alignment(), TextAlignment::center);
  EXPECT_EQ(row.frame(), (Rect{0, 6, 300, 32}));

  cell->setAlignment(TextAlignment::left);
  layout();
  EXPECT_EQ(row.frame(), (Rect{8, 6, 284, 32}));
  cell->setStrings(std::vector<std::string>{"Level", "Blinds"});
  layout();
  ASSERT_EQ(row.currentLabels().size(), 2u);
  EXPECT_EQ(row.currentLabels()[0]->alignment(), TextAlignment::left);
  EXPECT_EQ(row.currentLabels()[1]->frame().width(), 142);
  EXPECT_EQ(row.currentLabels()[0]->font(), customFont(14));

  cell->setAlignment(TextAlignment::center);
  layout();
  EXPECT_EQ(row.frame(), (Rect{0, 6, 300, 32}));

  cell->setStringValues(ScalingLabelConfig::make({"1", "25/50", "0"}, {20, 50, 30}, TextAlignment::right));
  layout();
  ASSERT_EQ(row.currentLabels().size(), 3u);
  EXPECT_EQ(row.currentLabels()[1]->frame(), (Rect{60, 6, 150, 20}));
  EXPECT_EQ(row.currentLabels()[2]->text(), "0");
}

TEST_F(LabelRowTest, TheTwoColouredLabelJoinsWithOneSpaceInTwoColours) {
  const auto gold = ui::Color::rgb(230, 180, 60), grey = ui::Color::rgb(120, 120, 120);
  auto label = ui::View::make<MultiColorLabel>(grey, gold);
  window->addSubview(label);
  EXPECT_EQ(label->label->superview(), label.get());
  EXPECT_EQ(label->label->font(), AppFont::customFont(13));
  EXPECT_EQ(label->label->textColor(), ui::Color::white());
  struct Case {
    std::string left, right, text;
    std::size_t leftLength;
  };
  for (const auto& c : std::vector<Case>{
           {"Your points:", "1.2K", "Your points: 1.2K", 13}, {"", "350", " 350", 1}, {"Punkte:", "", "Punkte: ", 8}}) {
    label->setText(c.left, c.right);
    const auto& text = label->label->attributedText();
    EXPECT_EQ(text.text, c.text);
    ASSERT_EQ(text.runs.size(), c.right.empty() ? 1u : 2u) << c.text;
    EXPECT_EQ(text.runs[0].length, c.leftLength);
    EXPECT_EQ(text.runs[0].attributes.color, grey);
    EXPECT_FALSE(text.runs[0].attributes.font) << "the font stays the label's";
    if (!c.right.empty()) {
      EXPECT_EQ(text.runs[1].start, c.leftLength);
      EXPECT_EQ(text.runs[1].attributes.color, gold);
    }
  }
}

using TwoColorLabelTest = declarative::testing::HostFixture;

TEST_F(TwoColorLabelTest, CaptionWithColonInOneColourAndTheValueInTheOther) {
  const auto grey = ui::Color::rgb(120, 120, 120), green = ui::Color::rgb(0, 160, 0);
  struct Case {
    std::string one, two, text;
  };
  for (const auto& c : std::vector<Case>{{"Hands", "42", "Hands: 42"}, {"Result", "", "Result: "}}) {
    show([&] { return TwoColorLabelView{c.one, c.two, grey, green}.body().accessibilityIdentifier("line"); });
    auto label = std::dynamic_pointer_cast<ui::Label>(byId("line"));
    ASSERT_TRUE(label);
    const auto& text = label->attributedText();
    EXPECT_EQ(text.text, c.text);
    ASSERT_FALSE(text.runs.empty());
    EXPECT_EQ(text.runs[0].length, c.one.size() + 2);
    EXPECT_EQ(text.runs[0].attributes.color, grey);
    if (!c.two.empty()) {
      ASSERT_EQ(text.runs.size(), 2u);
      EXPECT_EQ(text.runs[1].attributes.color, green);
    }
  }
}

}  // namespace
}  // namespace app
