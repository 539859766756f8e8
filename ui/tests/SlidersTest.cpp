#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/SkinImages.h"
#include "platform/ui/Image.h"
#include "ui/CenteredThumbSlider.h"
#include "ui/VerticalSlider.h"
#include "ui/testing/ComponentWindowTest.h"

namespace app {
namespace {

class SlidersTest : public testing::ComponentWindowTest {
 protected:
  // A 0 to 100 slider 200 points wide at (100, 100), with a thumb 20 points wide.
  std::shared_ptr<CenteredThumbSlider> makeSlider() {
    auto s = ui::View::make<CenteredThumbSlider>();
    s->setThumbImage(ui::Image::solid({20, 20}, ui::Color::white()));
    s->setMinimumValue(0);
    s->setMaximumValue(100);
    s->addAction(ui::ControlEvent::valueChanged,
                 [this](ui::Control& c) { changes.push_back(static_cast<ui::Slider&>(c).value()); });
    return place(s, {100, 100, 200, 40});
  }
  std::vector<double> changes;
};

TEST_F(SlidersTest, ATapJumpsToItsPlaceAcrossTheWidthAndReportsOnce) {
  struct Case {
    double x;  // in the slider
    double value;
  };
  for (Case c : {Case{0, 0}, Case{199.99, 99.995}, Case{100, 50}, Case{50, 25}, Case{10, 5}}) {
    SCOPED_TRACE(c.x);
    auto slider = makeSlider();
    slider->setValue(60);
    changes.clear();
    gen->click({100 + c.x, 120});
    advance(1);  // past the double-tap window and the animation
    EXPECT_NEAR(slider->value(), c.value, 1e-9);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_NEAR(changes[0], c.value, 1e-9);
    slider->removeFromSuperview();
  }
}

TEST_F(SlidersTest, TheThumbIsCentredOnItsValuesPointOfTheTrack) {
  auto slider = makeSlider();
  ui::Rect b = slider->bounds(), track = slider->trackRect(b);
  struct Case {
    double value, shift;
  };
  for (Case c : {Case{0, -10}, Case{50, 0}, Case{100, 10}, Case{25, -5}}) {
    SCOPED_TRACE(c.value);
    ui::Rect platform = slider->ui::Slider::thumbRect(b, track, c.value);
    ui::Rect centred = slider->thumbRect(b, track, c.value);
    EXPECT_DOUBLE_EQ(centred.x(), platform.x() + c.shift);
    EXPECT_EQ(centred.y(), platform.y());
    EXPECT_EQ(centred.size, platform.size);
    EXPECT_DOUBLE_EQ(centred.midX(), track.minX() + track.width() * c.value / 100);
  }
}

TEST_F(SlidersTest, ADragFromTheThumbKeepsTheThumbUnderThePointer) {
  auto slider = makeSlider();
  slider->setValue(50);  // the thumb's centre at x 100 of the slider, 200 of the window
  gen->dragFromTo({200, 120}, {250, 120});
  EXPECT_NEAR(slider->value(), 75, 1e-9);
  ASSERT_FALSE(changes.empty());
  EXPECT_NEAR(changes.back(), 75, 1e-9);

  changes.clear();
  gen->dragFromTo({120, 120}, {180, 120});  // begun beside the thumb: no drag
  EXPECT_NEAR(slider->value(), 75, 1e-9);
  EXPECT_TRUE(changes.empty());
}

TEST_F(SlidersTest, AVerticalSliderKeepsThePlatformRangeUntilItsOwnerSetsOne) {
  auto v = ui::View::make<VerticalSlider>();
  EXPECT_EQ(v->minimumValue(), -1);
  EXPECT_EQ(v->maximumValue(), 1);
  EXPECT_TRUE(v->isContinuous());
  EXPECT_FALSE(v->ascending());
  EXPECT_EQ(v->slider()->minimumValue(), 0);
  EXPECT_EQ(v->slider()->maximumValue(), 1);
  v->setMinimumValue(0);
  v->setMaximumValue(100);
  EXPECT_EQ(v->slider()->minimumValue(), 0);
  EXPECT_EQ(v->slider()->maximumValue(), 100);
}

TEST_F(SlidersTest, AVerticalSliderIsSkinnedWithTheTablesSliderImages) {
  auto v = ui::View::make<VerticalSlider>();
  EXPECT_EQ(v->slider()->minimumTrackImage(), ui::Image::named(engine::SkinImages::botomBarSliderBarFull()));
  EXPECT_EQ(v->slider()->maximumTrackImage(), ui::Image::named(engine::SkinImages::bottomBarSliderEmpty()));
  EXPECT_EQ(v->slider()->thumbImage(), ui::Image::named(engine::SkinImages::bottomBarSliderPointer()));
  EXPECT_EQ(v->slider()->alpha(), 1);
}

TEST_F(SlidersTest, AVerticalSliderLaysTheSliderAlongItsHeightCentredOnIt) {
  auto v = place(ui::View::make<VerticalSlider>(), {100, 50, 60, 300});
  v->layoutIfNeeded();
  EXPECT_DOUBLE_EQ(v->slider()->bounds().width(), 300);
  EXPECT_EQ(v->slider()->center(), (ui::Point{30, 150}));
  ui::Rect onScreen = frameInWindow(*v->slider());
  EXPECT_NEAR(onScreen.height(), 300, 1e-9);
  EXPECT_NEAR(onScreen.midX(), 130, 1e-9);
  EXPECT_NEAR(onScreen.midY(), 200, 1e-9);
  ui::Size intrinsic = v->slider()->intrinsicContentSize();
  EXPECT_EQ(v->intrinsicContentSize(), (ui::Size{intrinsic.height, intrinsic.width}));
}

TEST_F(SlidersTest, TheValueGrowsUpwardsOrWhenAscendingDownwards) {
  struct Case {
    bool ascending;
    double yInView;  // tapped at the view's centre line
    double value;
  };
  for (Case c : {Case{false, 300, 0}, Case{false, 0.01, 100}, Case{false, 75, 75}, Case{true, 0.01, 0},
                 Case{true, 300, 100}, Case{true, 75, 25}}) {
    SCOPED_TRACE(::testing::Message() << c.ascending << " at " << c.yInView);
    auto v = ui::View::make<VerticalSlider>();
    v->setAscending(c.ascending);
    v->configureSlider();
    v->setMinimumValue(0);
    v->setMaximumValue(100);
    v->slider()->setValue(40);
    place(v, {100, 50, 60, 300});
    std::vector<double> seen;
    v->slider()->addAction(ui::ControlEvent::valueChanged,
                           [&seen](ui::Control& s) { seen.push_back(static_cast<ui::Slider&>(s).value()); });
    gen->click({130, 50 + std::min(c.yInView, 299.99)});
    advance(1);
    EXPECT_NEAR(v->slider()->value(), c.value, 0.01);
    EXPECT_EQ(seen.size(), 1u);
    v->removeFromSuperview();
  }
}

TEST_F(SlidersTest, InChipSliderModeTheSliderIsAnAlmostInvisibleTouchAreaThatStillReports) {
  engine::SkinControllerDataSource::shared().chipSliderMode = 1;
  auto v = ui::View::make<VerticalSlider>();
  auto& s = *v->slider();
  ASSERT_NE(s.thumbImage(), nullptr);
  EXPECT_EQ(s.thumbImage()->size(), (ui::Size{90, 90}));
  EXPECT_EQ(s.minimumTrackTintColor(), ui::Color::clear());
  EXPECT_EQ(s.maximumTrackTintColor(), ui::Color::clear());
  EXPECT_EQ(s.minimumTrackImage(), nullptr);
  EXPECT_DOUBLE_EQ(s.alpha(), 0.1);

  v->setMinimumValue(0);
  v->setMaximumValue(100);
  place(v, {100, 50, 100, 300});
  std::vector<double> seen;
  s.addAction(ui::ControlEvent::valueChanged,
              [&seen](ui::Control& c) { seen.push_back(static_cast<ui::Slider&>(c).value()); });
  gen->click({150, 50 + 150});  // a tap in the middle
  advance(1);
  EXPECT_NEAR(s.value(), 50, 0.01);
  ASSERT_EQ(seen.size(), 1u);
  gen->dragFromTo({150, 200}, {150, 125});  // from the thumb a quarter up
  EXPECT_NEAR(s.value(), 75, 0.01);
  EXPECT_GT(seen.size(), 1u);
}

}  // namespace
}  // namespace app
