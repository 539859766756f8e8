#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/declarative/Observation.h"
#include "platform/declarative/ShapeView.h"
#include "platform/declarative/tests/support/HostFixture.h"
#include "platform/design/ColorManager.h"
#include "platform/design/Colors.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/testing/EventGenerator.h"
#include "ui/SelectableSectionView.h"

namespace app {
namespace {

struct Section {
  std::string id;
  std::string title;
};

class SelectableSectionViewTest : public declarative::testing::HostFixture {
 protected:
  void showStrip(bool scrollable, std::vector<Section> items, double width = 300) {
    window = ui::View::make<ui::Window>(foundation::Size{width, 100});
    show(
        [this, scrollable, items] {
          SelectableSectionView<Section, std::string> strip{
              scrollable, items, [](const Section& s) { return s.id; },
              declarative::Binding<std::string>([this] { return selected.get(); },
                                                [this](std::string v) {
                                                  writes.push_back(v);
                                                  selected = std::move(v);
                                                }),
              [](const Section& s) { return s.title; }};
          // Reading the binding inside a component: a change re-renders the strip.
          declarative::observe(selected);
          return strip.body().accessibilityIdentifier("strip");
        },
        {0, 0, width, 100});
  }
  std::shared_ptr<ui::Label> title(const std::string& text) {
    return std::dynamic_pointer_cast<ui::Label>(events().findByText(text));
  }
  // The bars under the titles, in order.
  std::vector<ui::Color> bars() {
    std::vector<ui::Color> out;
    collectBars(*host, out);
    return out;
  }
  static void collectBars(const ui::View& v, std::vector<ui::Color>& out) {
    if (v.accessibilityIdentifier() == "section.bar") {
      // The identifier is on the frame; the shape fills it.
      auto* shape = v.subviews().empty() ? nullptr : dynamic_cast<declarative::ShapeView*>(v.subviews()[0].get());
      out.push_back(shape && shape->style().fill ? *shape->style().fill : ui::Color::black());
    }
    for (auto& s : v.subviews()) collectBars(*s, out);
  }
  foundation::Rect frameOfTitle(const std::string& text) {
    auto label = title(text);
    return label->superview()->convertRectTo(label->frame(), host.get());
  }
  ui::testing::EventGenerator& events() {
    if (!events_) events_ = std::make_unique<ui::testing::EventGenerator>(*window);
    return *events_;
  }

  runloop::Published<std::string> selected{std::string("cash")};
  std::vector<std::string> writes;  // through the binding
  std::unique_ptr<ui::testing::EventGenerator> events_;
};

const std::vector<Section> kThree{{"cash", "Cash"}, {"sng", "SNG"}, {"mtt", "MTT"}};

TEST_F(SelectableSectionViewTest, SharedTitlesTakeEqualPartsAndShowTheSelection) {
  showStrip(false, kThree);
  EXPECT_EQ(frameOf("strip").height(), 44);
  for (std::size_t i = 0; i < kThree.size(); ++i) {
    auto f = frameOfTitle(kThree[i].title);
    EXPECT_NEAR(f.midX(), 50 + 100.0 * i, 0.5) << kThree[i].title << ": centred in its third";
    EXPECT_EQ(title(kThree[i].title)->superview()->frame().height(), 40) << "the text's frame";
  }
  EXPECT_EQ(title("Cash")->textColor(), ui::Color::white());
  EXPECT_EQ(title("Cash")->font(), design::appCaption().withWeight(ui::FontWeight::bold));
  const auto accent = design::ColorManager::colors()[0], clear = ui::Color::clear();
  EXPECT_EQ(bars(), (std::vector<ui::Color>{accent, clear, clear}));
  for (const char* other : {"SNG", "MTT"})
    EXPECT_EQ(title(other)->textColor(), design::Colors::secondaryText()) << other;
}

TEST_F(SelectableSectionViewTest, ATapWritesTheBindingAndMovesTheMark) {
  showStrip(false, kThree);
  ASSERT_TRUE(events().tapByText("MTT"));
  settle();
  EXPECT_EQ(selected.get(), "mtt");
  const auto accent = design::ColorManager::colors()[0], clear = ui::Color::clear();
  EXPECT_EQ(title("MTT")->textColor(), ui::Color::white());
  EXPECT_EQ(title("Cash")->textColor(), design::Colors::secondaryText());
  EXPECT_EQ(bars(), (std::vector<ui::Color>{clear, clear, accent}));
  // The selected one again: the same identity, the same picture.
  ASSERT_TRUE(events().tapByText("MTT"));
  settle();
  EXPECT_EQ(writes, (std::vector<std::string>{"mtt", "mtt"}));
  EXPECT_EQ(title("MTT")->textColor(), ui::Color::white());
  // The caller changes the selection: it shows at once.
  selected = "sng";
  settle();
  EXPECT_EQ(title("SNG")->textColor(), ui::Color::white());
  EXPECT_EQ(title("MTT")->textColor(), design::Colors::secondaryText());
  EXPECT_EQ(bars(), (std::vector<ui::Color>{clear, accent, clear}));
}

TEST_F(SelectableSectionViewTest, ASelectionOfNoItemMarksNone) {
  selected = "nothing";
  showStrip(false, kThree);
  for (const auto& s : kThree) EXPECT_EQ(title(s.title)->textColor(), design::Colors::secondaryText()) << s.title;
  EXPECT_EQ(bars(), std::vector<ui::Color>(3, ui::Color::clear()));
}

TEST_F(SelectableSectionViewTest, ScrollingTitlesKeepTheirWidthPlusTwentyAndScroll) {
  std::vector<Section> many;
  for (int i = 0; i < 8; ++i) many.push_back({"s" + std::to_string(i), "Tournament series " + std::to_string(i)});
  showStrip(true, many, 300);
  auto label = title("Tournament series 0");
  ASSERT_TRUE(label);
  double natural = label->intrinsicContentSize().width;
  // The title's stack is its text's width plus 10 points each side.
  ui::View* stack = label->superview();
  while (stack && stack->frame().width() <= natural + 0.5) stack = stack->superview();
  ASSERT_TRUE(stack);
  EXPECT_NEAR(stack->frame().width(), natural + 20, 0.5);
  ui::View* v = label.get();
  while (v && !dynamic_cast<ui::ScrollView*>(v)) v = v->superview();
  auto* scroll = dynamic_cast<ui::ScrollView*>(v);
  ASSERT_TRUE(scroll) << "the titles are in a scroll view";
  EXPECT_GT(scroll->contentSize().width, 300);
  EXPECT_EQ(scroll->frame().height(), 44);
  EXPECT_TRUE(scroll->showsHorizontalScrollIndicator());
}

TEST_F(SelectableSectionViewTest, AnEmptyListIsAnEmptyRowOfTheStripsHeight) {
  for (bool scrollable : {false, true}) {
    showStrip(scrollable, {});
    EXPECT_EQ(frameOf("strip").height(), 44) << scrollable;
  }
}

}  // namespace
}  // namespace app
