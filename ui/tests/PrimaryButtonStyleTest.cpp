#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/declarative/ButtonView.h"
#include "platform/declarative/tests/support/HostFixture.h"
#include "platform/design/AppFont.h"
#include "platform/engine/SkinImages.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/testing/EventGenerator.h"
#include "ui/PrimaryButtonStyle.h"

namespace app {
namespace {

using declarative::Button;
using declarative::Node;
using declarative::Text;

class PrimaryButtonStyleTest : public declarative::testing::HostFixture {
 protected:
  void showButton(Node button, double width = 300) {
    window = ui::View::make<ui::Window>(foundation::Size{width, 100});
    events_.reset();
    show([button] { return button; }, {0, 0, width, 100});
  }
  // The label itself (finding by text would give the button, which carries its label's text).
  std::shared_ptr<ui::Label> label(const std::string& text) { return findLabel(host, text); }
  static std::shared_ptr<ui::Label> findLabel(const std::shared_ptr<ui::View>& v, const std::string& text) {
    if (auto l = std::dynamic_pointer_cast<ui::Label>(v); l && l->text() == text) return l;
    for (auto& s : v->subviews())
      if (auto found = findLabel(s, text)) return found;
    return nullptr;
  }
  ui::testing::EventGenerator& events() {
    if (!events_) events_ = std::make_unique<ui::testing::EventGenerator>(*window);
    return *events_;
  }
  double presentedScale() { return ui::presentedTransform(*byId("primaryButton")).a; }

  int taps = 0;
  std::unique_ptr<ui::testing::EventGenerator> events_;
};

TEST_F(PrimaryButtonStyleTest, TakesTheWholeWidthAt44PointsWithTheImageAtItsOwnSizeInTheMiddle) {
  showButton(Button("Next", [this] { ++taps; }).buttonStyle(PrimaryButtonStyle{ButtonImageType::main}));
  EXPECT_EQ(frameOf("primaryButton"), (foundation::Rect{0, 28, 300, 44}));
  auto image = std::dynamic_pointer_cast<ui::ImageView>(byId("primaryButton.image"));
  ASSERT_TRUE(image && image->image());
  EXPECT_EQ(image->image(), ui::Image::named(engine::SkinImages::ctaMain()));
  auto natural = image->image()->size();
  auto f = frameOf("primaryButton.image");
  EXPECT_EQ(f.size, natural) << "neither resized nor stretched";
  EXPECT_NEAR(f.midX(), 150, 0.5);
  EXPECT_NEAR(f.midY(), 50, 0.5);
  ASSERT_TRUE(events().tapByText("Next"));
  EXPECT_EQ(taps, 1) << "the action stays the button's";
}

TEST_F(PrimaryButtonStyleTest, EachLookShowsItsImageBehindTheSameWhiteLabel) {
  struct Case {
    ButtonImageType type;
    std::string image;
  };
  for (const auto& c : {Case{ButtonImageType::main, engine::SkinImages::ctaMain()},
                        Case{ButtonImageType::accented, engine::SkinImages::ctaAccent()},
                        Case{ButtonImageType::side, engine::SkinImages::ctaSide()}}) {
    showButton(Button("Close", [] {}).buttonStyle(PrimaryButtonStyle{c.type}));
    auto image = std::dynamic_pointer_cast<ui::ImageView>(byId("primaryButton.image"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->image(), ui::Image::named(c.image)) << c.image;
    auto text = label("Close");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->textColor(), ui::Color::white());
    EXPECT_EQ(text->font(), design::AppFont::customFont(13));
    // Behind: the image is drawn first.
    EXPECT_EQ(image->superview()->subviews().front(), image);
  }
  EXPECT_NE(ui::Image::named(engine::SkinImages::ctaMain()), ui::Image::named(engine::SkinImages::ctaSide()));
}

TEST_F(PrimaryButtonStyleTest, ALabelThatSetsItsOwnFontAndColourKeepsThem) {
  auto own = ui::Font::bold(20);
  showButton(Button([] {}, Text("Upload").font(own).foregroundColor(ui::Color::rgb(255, 0, 0)))
                 .buttonStyle(PrimaryButtonStyle{ButtonImageType::accented}));
  EXPECT_EQ(label("Upload")->font(), own);
  EXPECT_EQ(label("Upload")->textColor(), ui::Color::rgb(255, 0, 0));
}

TEST_F(PrimaryButtonStyleTest, APressGrowsTheButtonEasedOutAndTheReleaseShrinksItBack) {
  showButton(Button("Previous", [this] { ++taps; }).buttonStyle(PrimaryButtonStyle{ButtonImageType::main}));
  auto center = foundation::Point{150, 50};
  events().press(center);
  settle();
  EXPECT_EQ(byId("primaryButton")->transform(), foundation::AffineTransform::scale(1.05, 1.05));
  EXPECT_EQ(byId("primaryButton")->bounds().size, (foundation::Size{300, 44})) << "a drawing effect: the layout stays";
  // Eased out: ahead of a straight line a quarter of the way in.
  advance(declarative::Animation::easeOut().duration / 4);
  double early = presentedScale();
  EXPECT_GT(early, 1.0 + 0.05 / 4);
  EXPECT_LT(early, 1.05);
  advance(1);
  EXPECT_DOUBLE_EQ(presentedScale(), 1.05);

  events().release(center);
  settle();
  EXPECT_EQ(byId("primaryButton")->transform(), foundation::AffineTransform::identity());
  advance(declarative::Animation::easeOut().duration / 4);
  EXPECT_LT(presentedScale(), 1.05 - 0.05 / 4);
  EXPECT_GT(presentedScale(), 1.0);
  advance(1);
  EXPECT_DOUBLE_EQ(presentedScale(), 1.0);
  EXPECT_EQ(taps, 1);
}

TEST_F(PrimaryButtonStyleTest, ADisabledButtonLooksLikeAnEnabledOneAndDoesNotAct) {
  struct Look {
    foundation::Rect frame, imageFrame;
    double labelAlpha;
    ui::Color labelColour;
  };
  auto look = [&](const std::string& title) {
    auto text = label(title);
    double alpha = 1;
    for (ui::View* v = text.get(); v; v = v->superview()) alpha *= v->alpha();
    return Look{frameOf("primaryButton"), frameOf("primaryButton.image"), alpha, text->textColor()};
  };
  showButton(Button("Go", [this] { ++taps; }).buttonStyle(PrimaryButtonStyle{ButtonImageType::main}));
  auto enabled = look("Go");
  showButton(Button("Go", [this] { ++taps; }).disabled().buttonStyle(PrimaryButtonStyle{ButtonImageType::main}));
  auto disabled = look("Go");
  EXPECT_EQ(disabled.frame, enabled.frame);
  EXPECT_EQ(disabled.imageFrame, enabled.imageFrame);
  EXPECT_EQ(disabled.labelAlpha, 1.0);
  EXPECT_EQ(disabled.labelAlpha, enabled.labelAlpha);
  EXPECT_EQ(disabled.labelColour, enabled.labelColour);
  events().tapByText("Go");
  EXPECT_EQ(taps, 0);
}

TEST(PrimaryButtonStyle, PropButtonTakesTheEnvironmentsFlagAndTheStylesLook) {
  // makeBody hands the drawing to a component, which reads the flag where it sits.
  auto body = PrimaryButtonStyle{ButtonImageType::side}.makeBody({Text("x"), true});
  EXPECT_EQ(body.kind(), declarative::NodeKind::component);
  PrimaryButtonStyle::PropButton prop{false, {Text("x"), true}, ButtonImageType::side};
  EXPECT_EQ(prop.body().data().scaleX, PrimaryButtonStyle::kPressedScale);
}

}  // namespace
}  // namespace app
