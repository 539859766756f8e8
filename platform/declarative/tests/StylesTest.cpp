#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/declarative/ButtonView.h"
#include "platform/declarative/ShapeView.h"
#include "platform/declarative/State.h"
#include "platform/declarative/tests/support/HostFixture.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Label.h"
#include "platform/ui/testing/EventGenerator.h"

using namespace declarative;
using declarative::testing::box;

namespace {

const ui::Color kRed = ui::Color::rgb(200, 0, 0);
const ui::Color kBlue = ui::Color::rgb(0, 0, 200);

class Styles : public declarative::testing::HostFixture {
 protected:
  ui::testing::EventGenerator events{*window};
};

// A style that shows the pressed state in the label's place and marks the environment's flag.
Node markingStyle(const ButtonStyleConfiguration& c) {
  return Component([c] {
    return VStack({c.label, Text(c.isPressed ? "pressed" : "up").accessibilityIdentifier("state"),
                   Text(environmentIsEnabled() ? "enabled" : "disabled").accessibilityIdentifier("enabled")})
        .scaleEffect(c.isPressed ? 2 : 1)
        .accessibilityIdentifier("styled");
  });
}

std::string textOf(const std::shared_ptr<ui::View>& v) {
  auto l = std::dynamic_pointer_cast<ui::Label>(v);
  return l ? l->text() : "<not a label>";
}

void collectById(const std::shared_ptr<ui::View>& v, const std::string& id,
                 std::vector<std::shared_ptr<ui::View>>& out) {
  if (v->accessibilityIdentifier() == id) out.push_back(v);
  for (auto& s : v->subviews()) collectById(s, id, out);
}

ButtonView* enclosingButton(ui::View* v) {
  while (v && !dynamic_cast<ButtonView*>(v)) v = v->superview();
  return static_cast<ButtonView*>(v);
}

}  // namespace

TEST_F(Styles, JoinedTextsKeepEachPartsColourAndFont) {
  auto bold = ui::Font::bold(20);
  show([&] {
    return (Text("Hands").foregroundColor(kRed) + Text(": ") + Text("12").foregroundColor(kBlue).font(bold))
        .foregroundColor(ui::Color::white())
        .accessibilityIdentifier("joined");
  });
  auto label = std::dynamic_pointer_cast<ui::Label>(byId("joined"));
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(), "Hands: 12");
  const auto& runs = label->attributedText().runs;
  // The part without a colour of its own has no run: it takes the surrounding one (the label's).
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].start, 0u);
  EXPECT_EQ(runs[0].length, 5u);
  EXPECT_EQ(runs[0].attributes.color, kRed);
  EXPECT_EQ(label->textColor(), ui::Color::white());
  EXPECT_EQ(runs[1].start, 7u);
  EXPECT_EQ(runs[1].length, 2u);
  EXPECT_EQ(runs[1].attributes.color, kBlue);
  EXPECT_EQ(runs[1].attributes.font, bold);
}

TEST_F(Styles, AJoinedTextGoingPlainDropsItsRuns) {
  runloop::Published<bool> joined{true};
  show([&] {
    Node t = observe(joined) ? Text("a").foregroundColor(kRed) + Text("b") : Text("ab");
    return t.accessibilityIdentifier("t");
  });
  auto label = std::dynamic_pointer_cast<ui::Label>(byId("t"));
  EXPECT_EQ(label->attributedText().runs.size(), 1u);
  joined = false;
  settle();
  EXPECT_EQ(label->text(), "ab");
  EXPECT_TRUE(label->attributedText().runs.empty());
}

TEST_F(Styles, RotationTurnsAboutTheCentreAfterTheScaleAndBeforeTheOffset) {
  show([] { return box("b", 40, 20).scaleEffect(2).rotationEffect(M_PI / 2).offset(5, 0); });
  auto t = byId("b")->transform();
  // (1, 0) scaled to (2, 0), turned a quarter clockwise to (0, 2), then moved 5 to the right.
  auto p = t.apply({1, 0});
  EXPECT_NEAR(p.x, 5, 1e-9);
  EXPECT_NEAR(p.y, 2, 1e-9);
}

TEST_F(Styles, StrokeStyleReachesTheShape) {
  StrokeStyle style;
  style.lineWidth = 3;
  style.lineCap = LineCap::round;
  style.lineJoin = LineJoin::bevel;
  style.miterLimit = 4;
  style.dash = {2, 1};
  show([&] { return Circle().trim(0, 0.5).stroke(kRed, style).frame(20, 20).accessibilityIdentifier("ring"); });
  // The identifier sits on the frame's view; the shape is inside it.
  auto frame = byId("ring");
  ASSERT_EQ(frame->subviews().size(), 1u);
  auto shape = std::dynamic_pointer_cast<ShapeView>(frame->subviews()[0]);
  ASSERT_TRUE(shape);
  const auto& s = shape->style();
  EXPECT_EQ(s.stroke, kRed);
  EXPECT_EQ(s.lineWidth, 3);
  EXPECT_EQ(s.lineCap, LineCap::round);
  EXPECT_EQ(s.lineJoin, LineJoin::bevel);
  EXPECT_EQ(s.miterLimit, 4);
  EXPECT_EQ(s.dash, (std::vector<double>{2, 1}));
  EXPECT_EQ(s.trimTo, 0.5);
  // The plain width form keeps the defaults: butt caps, miter joins, limit 10, no dashes.
  show([&] { return Circle().stroke(kRed, 2).frame(20, 20).accessibilityIdentifier("plain"); });
  auto plain = std::dynamic_pointer_cast<ShapeView>(byId("plain")->subviews()[0]);
  EXPECT_EQ(plain->style().lineCap, LineCap::butt);
  EXPECT_EQ(plain->style().lineJoin, LineJoin::miter);
  EXPECT_EQ(plain->style().miterLimit, 10);
  EXPECT_TRUE(plain->style().dash.empty());
  EXPECT_EQ(plain->style().lineWidth, 2);
}

TEST_F(Styles, AStyledButtonRedrawsWhilePressedWithoutDimmingAndStillActs) {
  int taps = 0;
  show([&] { return Button("Go", [&] { ++taps; }).buttonStyle(markingStyle); }, {0, 0, 200, 100});
  EXPECT_EQ(textOf(byId("state")), "up");
  auto button = events.findByText("Go");
  ASSERT_TRUE(button);
  auto center = button->superview()->convertPointTo(button->center(), window.get());
  events.press(center);
  settle();
  EXPECT_EQ(textOf(byId("state")), "pressed");
  EXPECT_EQ(byId("styled")->transform().a, 2);
  auto* buttonView = enclosingButton(byId("state").get());
  ASSERT_TRUE(buttonView);
  for (auto& v : buttonView->subviews()) EXPECT_EQ(v->alpha(), 1.0) << "a styled button's label is not faded";
  events.release(center);
  settle();
  EXPECT_EQ(textOf(byId("state")), "up");
  EXPECT_EQ(byId("styled")->transform().a, 1);
  EXPECT_EQ(taps, 1);
}

TEST_F(Styles, TheStyleReadsTheEnabledFlagFromTheEnvironment) {
  int taps = 0;
  show([&] {
    return VStack({Button("On", [&] { ++taps; }).accessibilityIdentifier("on"),
                   Button("Off", [&] { ++taps; }).disabled().accessibilityIdentifier("off")})
        .buttonStyle(markingStyle);
  });
  std::vector<std::shared_ptr<ui::View>> flags;
  collectById(host, "enabled", flags);
  ASSERT_EQ(flags.size(), 2u);
  EXPECT_EQ(textOf(flags[0]), "enabled");
  EXPECT_EQ(textOf(flags[1]), "disabled");
  events.tapByText("Off");
  EXPECT_EQ(taps, 0);
  events.tapByText("On");
  EXPECT_EQ(taps, 1);
}
