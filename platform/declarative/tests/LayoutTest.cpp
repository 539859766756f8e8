#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/declarative/tests/support/HostFixture.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

using namespace declarative;
using declarative::testing::box;

namespace {

struct Case {
  const char* name;
  std::function<Node()> body;
  std::vector<std::pair<const char*, Rect>> frames;  // in the 200x100 host
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class StackLayout : public declarative::testing::HostFixture, public ::testing::WithParamInterface<Case> {};

const std::vector<Case> kCases = {
    {"VStackCentredInHost",
     [] {
       return VStack(0, {box("a", 50, 20), box("b", 30, 10)});
     },
     {{"a", {75, 35, 50, 20}}, {"b", {85, 55, 30, 10}}}},
    {"VStackSpacingAndLeadingAlignment",
     [] {
       return VStack(HorizontalAlignment::leading, 4, {box("a", 50, 10), box("b", 20, 10)});
     },
     {{"a", {75, 38, 50, 10}}, {"b", {75, 52, 20, 10}}}},
    {"HStackSpacerTakesTheRest",
     [] {
       return HStack(10, {box("a", 40, 20), Spacer(0), box("b", 20, 20)});
     },
     {{"a", {0, 40, 40, 20}}, {"b", {180, 40, 20, 20}}}},
    {"HStackBottomAlignment",
     [] {
       return HStack(VerticalAlignment::bottom, 0, {box("a", 20, 40), box("b", 20, 10)});
     },
     {{"a", {80, 30, 20, 40}}, {"b", {100, 60, 20, 10}}}},
    {"VStackSpacerPushesApart",
     [] {
       return VStack(0, {box("a", 10, 10), Spacer(), box("b", 10, 10)});
     },
     {{"a", {95, 0, 10, 10}}, {"b", {95, 90, 10, 10}}}},
    {"FixedChildrenFirstThenFlexibleShare",
     [] {
       return HStack(
           0, {Rectangle().accessibilityIdentifier("a"), box("b", 50, 30), Rectangle().accessibilityIdentifier("c")});
     },
     {{"a", {0, 0, 75, 100}}, {"b", {75, 35, 50, 30}}, {"c", {125, 0, 75, 100}}}},
    {"PaddingAll",
     [] { return box("a", 50, 50).padding(10).accessibilityIdentifier("p"); },
     {{"a", {75, 25, 50, 50}}, {"p", {65, 15, 70, 70}}}},
    {"PaddingOneEdge",
     [] { return box("a", 50, 20).padding(Edge::leading, 30).accessibilityIdentifier("p"); },
     {{"a", {90, 40, 50, 20}}, {"p", {60, 40, 80, 20}}}},
    {"FixedFrameAlignsContent",
     [] { return box("a", 20, 20).frame(100, 60, Alignment::topLeading()).accessibilityIdentifier("f"); },
     {{"f", {50, 20, 100, 60}}, {"a", {50, 20, 20, 20}}}},
    {"MaxWidthInfinityFillsTheWidth",
     [] {
       return box("a", 20, 10)
           .frame({.maxWidth = infinity, .alignment = Alignment::leading()})
           .accessibilityIdentifier("f");
     },
     {{"f", {0, 45, 200, 10}}, {"a", {0, 45, 20, 10}}}},
    {"MinWidthGrowsSmallContent",
     [] { return box("a", 20, 10).frame({.minWidth = 60}).accessibilityIdentifier("f"); },
     {{"f", {70, 45, 60, 10}}, {"a", {90, 45, 20, 10}}}},
    {"ZStackAlignment",
     [] {
       return ZStack({box("a", 60, 40), box("b", 20, 10)}, Alignment::bottomTrailing());
     },
     {{"a", {70, 30, 60, 40}}, {"b", {110, 60, 20, 10}}}},
    {"OverlayTakesTheContentSize",
     [] { return box("a", 40, 40).overlay(box("b", 10, 10), Alignment::topTrailing()); },
     {{"a", {80, 30, 40, 40}}, {"b", {110, 30, 10, 10}}}},
    {"BackgroundShapeFillsPaddedContent",
     [] { return box("a", 40, 20).padding(5).background(Capsule().accessibilityIdentifier("bg")); },
     {{"a", {80, 40, 40, 20}}, {"bg", {75, 35, 50, 30}}}},
    {"DividerSpansTheStack",
     [] {
       return VStack(0, {box("a", 40, 10), Divider().accessibilityIdentifier("d"), box("b", 40, 10)});
     },
     {{"d", {0, 49.5, 200, 1}}, {"a", {80, 39.5, 40, 10}}}},
    {"ForEachRowsJoinTheStack",
     [] {
       std::vector<int> ids{1, 2, 3};
       return VStack(0, {ForEach(ids, [](int i) { return box("r" + std::to_string(i), 10, 10); })});
     },
     {{"r1", {95, 35, 10, 10}}, {"r3", {95, 55, 10, 10}}}},
    {"AFlexibleHostedViewUnderAHeaderTakesOnlyWhatIsLeft",
     [] {
       return VStack(HorizontalAlignment::center, 0,
                     {box("header", 200, 30), ViewRepresentable([] { return ui::View::make<ui::ScrollView>(); })
                                                  .accessibilityIdentifier("list")
                                                  .frame(FrameSpec{.maxWidth = 1e9, .maxHeight = 1e9})
                                                  .padding(Edge::horizontal, 16)})
           .frame(200, 80);
     },
     {{"header", {0, 10, 200, 30}}, {"list", {16, 40, 168, 50}}}},
    {"ScrollViewContentTakesIdealHeight",
     [] {
       return ScrollView({box("a", 50, 80), box("b", 50, 80)}).accessibilityIdentifier("s");
     },
     {{"s", {0, 0, 200, 100}}, {"a", {75, 0, 50, 80}}, {"b", {75, 88, 50, 80}}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, StackLayout, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST_P(StackLayout, PlacesViewsExactly) {
  show(GetParam().body);
  for (auto& [id, expected] : GetParam().frames) EXPECT_EQ(frameOf(id), expected) << id;
}

using Layout = declarative::testing::HostFixture;

TEST_F(Layout, TextWrapsInANarrowFrameAndKeepsOneLineWhenLimited) {
  const std::string text = "several words that need more than fifty points";
  show([&] {
    return HStack({Text(text).frame(50, std::nullopt).accessibilityIdentifier("wrapped"),
                   Text(text).lineLimit(1).frame(50, std::nullopt).accessibilityIdentifier("single")});
  });
  auto single = frameOf("single"), wrapped = frameOf("wrapped");
  EXPECT_EQ(single.width(), 50);
  EXPECT_GT(wrapped.height(), 2 * single.height());
}

TEST_F(Layout, ScrollViewContentSizeIsTheContent) {
  show([] { return ScrollView({box("a", 50, 80), box("b", 50, 80)}).accessibilityIdentifier("s"); });
  auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(byId("s"));
  ASSERT_TRUE(scroll);
  EXPECT_EQ(scroll->contentSize(), (Size{200, 168}));
}

TEST_F(Layout, GeometryReaderBuildsFromItsSize) {
  show([] { return GeometryReader([](Size s) { return box("half", s.width / 2, s.height / 4); }).frame(120, 80); });
  EXPECT_EQ(frameOf("half"), (Rect{40, 10, 60, 20}));
}

TEST_F(Layout, IntrinsicSizeIsTheIdealSizeOfTheBody) {
  show([] { return VStack(0, {box("a", 50, 20), box("b", 30, 10)}).padding(5); });
  EXPECT_EQ(host->intrinsicContentSize(), (Size{60, 40}));
  // Flexible content has its minimum (spacers) or a nominal size when nothing is offered.
  host->setBody([] { return HStack(0, {box("a", 30, 10), Spacer(8)}); });
  EXPECT_EQ(host->intrinsicContentSize(), (Size{38, 10}));
}

// A hosted view that clips its content (a scroll view, a table) goes on clipping whatever the
// node says; a clip shape clips any view, and taking it away leaves the view as it was made.
TEST_F(Layout, AHostedViewKeepsItsOwnClippingAndAClipShapeAddsToIt) {
  struct Case {
    const char* name;
    bool madeClipped;
    bool rounded;  // the node's clip shape at first; the second render turns it round
    bool clipsFirst, clipsAfter;
  };
  for (const auto& c :
       {Case{"plain view", false, false, false, true}, Case{"plain view, rounded", false, true, true, false},
        Case{"clipping view", true, false, true, true}, Case{"clipping view, rounded", true, true, true, true}}) {
    auto body = [made = c.madeClipped](bool rounded) -> HostingView::Body {
      return [made, rounded] {
        Node hosted = ViewRepresentable([made] {
                        auto v = ui::View::make<ui::View>();
                        v->setClipsToBounds(made);
                        return v;
                      }).accessibilityIdentifier("hosted");
        return (rounded ? hosted.cornerRadius(6) : hosted).frame(40, 30);
      };
    };
    show(body(c.rounded));
    auto v = byId("hosted");
    ASSERT_TRUE(v) << c.name;
    EXPECT_EQ(v->clipsToBounds(), c.clipsFirst) << c.name;
    host->setBody(body(!c.rounded));
    settle();
    EXPECT_EQ(byId("hosted"), v) << c.name << ": the view is kept";
    EXPECT_EQ(v->clipsToBounds(), c.clipsAfter) << c.name;
    host->removeFromSuperview();
  }
  // The framework's own scroll view clips, and goes on clipping once a clip shape leaves it.
  show([] { return ScrollView({box("a", 50, 80)}).cornerRadius(4).accessibilityIdentifier("s"); });
  host->setBody([] { return ScrollView({box("a", 50, 80)}).accessibilityIdentifier("s"); });
  settle();
  EXPECT_TRUE(byId("s")->clipsToBounds());
}

TEST_F(Layout, ClipShapeCircleRoundsToHalfTheShortSide) {
  show([] { return box("a", 40, 30).clipShape(Circle()); });
  auto v = byId("a");
  EXPECT_TRUE(v->clipsToBounds());
  EXPECT_EQ(v->layer().cornerRadius, 15);
}
