#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/declarative/HostingController.h"
#include "platform/engine/SkinImages.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Image.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "ui/BouncyView.h"
#include "ui/ExpandView.h"
#include "ui/PokerSwitch.h"
#include "ui/RadioView.h"
#include "ui/RadioViewWrapper.h"
#include "ui/SelectableButton.h"
#include "ui/platform/Design.h"
#include "ui/testing/ComponentWindowTest.h"
#include "platform/layout/ConstraintMaker.h"

namespace app {
namespace {

ui::ImagePtr skinImage(const std::string& name) { return ui::Image::named(name); }

class ControlsTest : public testing::ComponentWindowTest {};

// ---- PokerSwitch ----

TEST_F(ControlsTest, ASwitchStartsOffWithItsInsetsAndTheHandCursorOnHover) {
  auto sw = place(ui::View::make<PokerSwitch>(), {10, 10, 60, 40});
  EXPECT_FALSE(sw->isOn());
  EXPECT_EQ(sw->imageEdgeInsets(), (ui::EdgeInsets{8, 6, 8, 6}));
  ASSERT_EQ(sw->interactions().size(), 1u);
  gen->moveMouse({30, 30});
  EXPECT_EQ(window->currentCursor(), ui::Cursor::pointingHand);
  gen->moveMouse({400, 400});
  EXPECT_EQ(window->currentCursor(), ui::Cursor::arrow);
}

TEST_F(ControlsTest, ATappedSwitchDoesNotFlipItselfItsOwnerTogglesItWithImageAndSound) {
  auto sw = place(ui::View::make<PokerSwitch>(), {10, 10, 60, 40});
  std::vector<bool> reported;
  std::weak_ptr<PokerSwitch> weak = sw;
  sw->addAction(ui::ControlEvent::touchUpInside, [weak, &reported](ui::Control&) {
    if (auto s = weak.lock()) reported.push_back(s->toggle());
  });
  auto& sounds = engine::SoundManager::shared();

  ASSERT_TRUE(gen->click(*sw));
  EXPECT_TRUE(sw->isOn());
  EXPECT_EQ(sw->image(ui::ControlState::normal), skinImage(engine::SkinImages::switchOn()));
  ASSERT_TRUE(gen->click(*sw));
  EXPECT_FALSE(sw->isOn());
  EXPECT_EQ(sw->image(ui::ControlState::normal), skinImage(engine::SkinImages::switchOff()));
  EXPECT_EQ(reported, (std::vector<bool>{true, false}));
  ASSERT_EQ(sounds.played().size(), 2u);
  for (const auto& play : sounds.played()) {
    EXPECT_EQ(play.name, "sound15");
    EXPECT_FALSE(play.loop);
  }

  auto bare = place(ui::View::make<PokerSwitch>(), {100, 10, 60, 40});
  ASSERT_TRUE(gen->click(*bare));
  EXPECT_FALSE(bare->isOn()) << "without an owner's action a tap changes nothing";
  EXPECT_EQ(bare->image(ui::ControlState::normal), nullptr);
}

TEST_F(ControlsTest, ConfiguringASwitchSetsValueAndImageSilently) {
  auto sw = ui::View::make<PokerSwitch>();
  for (bool on : {true, false, true}) {
    sw->setOnWithImage(on);
    EXPECT_EQ(sw->isOn(), on);
    EXPECT_EQ(sw->image(ui::ControlState::normal),
              skinImage(on ? engine::SkinImages::switchOn() : engine::SkinImages::switchOff()));
  }
  EXPECT_TRUE(engine::SoundManager::shared().played().empty());
}

TEST_F(ControlsTest, TheKeyboardPressesASwitchAsAClickDoes) {
  auto sw = place(ui::View::make<PokerSwitch>(), {10, 10, 60, 40});
  std::weak_ptr<PokerSwitch> weak = sw;
  sw->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control&) {
    if (auto s = weak.lock()) s->toggle();
  });
  gen->pressKey(ui::Key::tab);
  ASSERT_EQ(window->firstResponder(), sw.get());
  gen->pressKey(ui::Key::enter);
  EXPECT_TRUE(sw->isOn());
}

// ---- SelectableButton ----

TEST_F(ControlsTest, SegmentLooksBySelectionAndTheSkinsDesignFlag) {
  auto& skin = engine::Skin::shared();
  struct Case {
    bool designFlag, selected;
    ui::Color title;
  };
  const ui::Color seventh = ui::Color::from(skin.colors[6]), third = ui::Color::from(skin.colors[2]);
  for (const Case& c : {Case{false, true, seventh}, Case{false, false, design::Colors::inactiveText()},
                        Case{true, true, ui::Color::white()}, Case{true, false, third}}) {
    SCOPED_TRACE(std::string(c.designFlag ? "design flag, " : "") + (c.selected ? "selected" : "not selected"));
    skin.designFlag = c.designFlag;
    auto segment = ui::View::make<SelectableButton>();
    segment->setSelected(!c.selected);  // from the other look, so nothing is left from creation
    segment->setSelected(c.selected);
    EXPECT_EQ(segment->titleLabel()->textColor(), c.title);
    if (c.selected) {
      EXPECT_EQ(segment->bgImageView()->image(), skinImage(engine::SkinImages::ctaMain()));
      EXPECT_EQ(segment->backgroundColor(), ui::Color::clear());
      EXPECT_EQ(segment->layer().cornerRadius, 0);
    } else {
      EXPECT_EQ(segment->bgImageView()->image(), nullptr);
      EXPECT_EQ(segment->backgroundColor(), design::Colors::secondaryBackgroundColor());
      EXPECT_EQ(segment->layer().cornerRadius, 8);
    }
  }
}

TEST_F(ControlsTest, ASegmentedChoiceSelectsOneSegmentAtATime) {
  std::vector<std::shared_ptr<SelectableButton>> segments;
  auto select = [&segments](std::size_t chosen) {
    for (std::size_t i = 0; i < segments.size(); ++i) segments[i]->setSelected(i == chosen);
  };
  for (int i = 0; i < 3; ++i) {
    auto s = place(ui::View::make<SelectableButton>(), {10.0 + 110 * i, 10, 100, 36});
    s->titleLabel()->setText("Segment " + std::to_string(i));
    s->addGestureRecognizer(
        std::make_shared<ui::TapGestureRecognizer>([&select, i](ui::GestureRecognizer&) { select(std::size_t(i)); }));
    segments.push_back(s);
  }
  select(0);
  ASSERT_TRUE(gen->click(*segments[2]));
  EXPECT_FALSE(segments[0]->isSelected());
  EXPECT_FALSE(segments[1]->isSelected());
  EXPECT_TRUE(segments[2]->isSelected());
  EXPECT_EQ(frameInWindow(*segments[2]->bgImageView()), frameInWindow(*segments[2]));
  EXPECT_EQ(frameInWindow(*segments[2]->titleLabel()), frameInWindow(*segments[2]));
}

// ---- RadioView ----

TEST_F(ControlsTest, ARadioRowShowsItsModel) {
  struct Case {
    bool isOn, hideBox;
  };
  auto radio = place(ui::View::make<RadioView>(), {0, 0, 300, 40});
  for (Case c : {Case{true, false}, Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(::testing::Message() << c.isOn << c.hideBox);
    radio->setViewModel(RadioViewViewModel{c.isOn, c.hideBox, "English", {}});
    EXPECT_EQ(radio->textView()->text(), "English");
    EXPECT_EQ(radio->checkMarkView()->image(), c.isOn ? skinImage(engine::SkinImages::loginCheckboxOn()) : nullptr);
    EXPECT_EQ(radio->checkMarkView()->isHidden(), c.hideBox);
  }
}

TEST_F(ControlsTest, TheWholeRadioRowIsTappableAndRunsTheActionWithoutTickingItself) {
  auto radio = place(ui::View::make<RadioView>(), {0, 0, 300, 40});
  int runs = 0;
  radio->setViewModel(RadioViewViewModel{false, false, "Mute emoticons", [&runs] { ++runs; }});
  for (ui::Point p : {ui::Point{12, 20}, ui::Point{150, 20}, ui::Point{295, 5}}) {  // box, text, empty end
    gen->click(p);
  }
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(radio->checkMarkView()->image(), nullptr) << "the box changes only with a new model";

  radio->setViewModel(RadioViewViewModel{false, true, "Hidden box", [&runs] { ++runs; }});
  gen->click({150, 20});
  EXPECT_EQ(runs, 4) << "a hidden box still leaves the row tappable";
}

TEST_F(ControlsTest, ARadioRowWithoutAModelIgnoresTaps) {
  auto radio = place(ui::View::make<RadioView>(), {0, 0, 300, 40});
  gen->click({150, 20});
  radio->tapped();
  EXPECT_FALSE(radio->viewModel().has_value());
}

TEST_F(ControlsTest, TabReachesARadioRowWithAModelAndSpaceOrReturnPressesIt) {
  auto empty = place(ui::View::make<RadioView>(), {0, 0, 300, 40});
  auto radio = place(ui::View::make<RadioView>(), {0, 50, 300, 40});
  int runs = 0;
  radio->setViewModel(RadioViewViewModel{false, false, "Sounds", [&runs] { ++runs; }});
  window->setKeyWindow(true);
  gen->pressKey(ui::Key::tab);
  ASSERT_EQ(window->firstResponder(), radio.get()) << "a row without a model is no stop";
  EXPECT_TRUE(radio->drawsFocusRing());
  gen->pressKey(ui::Key::space);
  gen->pressKey(ui::Key::enter);
  EXPECT_EQ(runs, 2);
}

TEST_F(ControlsTest, TheRadioBoxIsASquareOfTheRowsHeightLessEightInsideTheRow) {
  auto radio = place(ui::View::make<RadioView>(), {0, 0, 300, 40});
  radio->setViewModel(RadioViewViewModel{true, false, "Sounds", {}});
  ui::Rect box = frameInWindow(*radio->checkMarkView());
  EXPECT_EQ(box.size, (ui::Size{32, 32}));
  EXPECT_DOUBLE_EQ(box.x(), 12);  // the stack 6 in, the box 6 into its container
  EXPECT_DOUBLE_EQ(box.midY(), 20);
  ui::Rect text = frameInWindow(*radio->textView());
  EXPECT_DOUBLE_EQ(text.x(), box.maxX() + 8);
  EXPECT_EQ(radio->checkMarkView()->backgroundColor(), design::Colors::linesDividers());
  EXPECT_EQ(radio->checkMarkView()->layer().cornerRadius, 6);
  EXPECT_EQ(radio->textView()->textColor(), ui::Color::white().withAlpha(0.8));
}

TEST_F(ControlsTest, TheDeclarativeWrapperAppliesItsModelOnCreationAndOnEveryUpdate) {
  int runs = 0;
  auto model = std::make_shared<RadioViewViewModel>(RadioViewViewModel{false, false, "Off", [&runs] { ++runs; }});
  auto host = declarative::HostingController::make([model] { return RadioViewWrapper{*model}.body(); });
  host->view()->setFrame({0, 0, 300, 40});
  window->addSubview(host->view());
  window->layoutIfNeeded();
  auto findRadio = [&]() -> std::shared_ptr<RadioView> {
    std::vector<std::shared_ptr<ui::View>> todo{host->view()};
    while (!todo.empty()) {
      auto v = todo.back();
      todo.pop_back();
      if (auto r = std::dynamic_pointer_cast<RadioView>(v)) return r;
      for (auto& s : v->subviews()) todo.push_back(s);
    }
    return nullptr;
  };
  auto radio = findRadio();
  ASSERT_NE(radio, nullptr);
  EXPECT_EQ(radio->textView()->text(), "Off");
  *model = RadioViewViewModel{true, false, "On", [&runs] { ++runs; }};
  host->setRootView([model] { return RadioViewWrapper{*model}.body(); });
  window->layoutIfNeeded();
  EXPECT_EQ(findRadio(), radio) << "the platform row is made once";
  EXPECT_EQ(radio->textView()->text(), "On");
  EXPECT_EQ(radio->checkMarkView()->image(), skinImage(engine::SkinImages::loginCheckboxOn()));
  radio->tapped();
  EXPECT_EQ(runs, 1);
}

// ---- BouncyView ----

class BouncyViewTest : public testing::ComponentWindowTest {
 protected:
  void SetUp() override { bouncy = place(ui::View::make<BouncyView>(), {100, 100, 100, 100}); }
  bool shrunk() const { return bouncy->transform() == ui::AffineTransform::scale(0.8, 0.8); }
  std::shared_ptr<BouncyView> bouncy;
};

TEST_F(BouncyViewTest, APressShrinksTheViewOverAQuarterSecondAndTheReleaseSpringsItBack) {
  gen->press({150, 150});
  EXPECT_TRUE(bouncy->highlighted());
  EXPECT_TRUE(shrunk());
  EXPECT_TRUE(ui::hasAnimations(*bouncy));
  advance(0.2);
  EXPECT_TRUE(ui::hasAnimations(*bouncy));
  advance(0.06);
  EXPECT_FALSE(ui::hasAnimations(*bouncy));
  gen->release();
  EXPECT_FALSE(bouncy->highlighted());
  EXPECT_EQ(bouncy->transform(), ui::AffineTransform::identity());
  EXPECT_TRUE(ui::hasAnimations(*bouncy));
}

TEST_F(BouncyViewTest, NoSecondAnimationForASecondPressNorForAReleaseAtRest) {
  bouncy->pressDown();
  advance(0.3);
  bouncy->pressDown();
  EXPECT_FALSE(ui::hasAnimations(*bouncy));
  bouncy->release();
  advance(0.3);
  bouncy->release();
  EXPECT_FALSE(ui::hasAnimations(*bouncy));
  EXPECT_FALSE(bouncy->highlighted());
}

TEST_F(BouncyViewTest, NotAnimateableWhilePressedItStaysShrunkUntilAnimateableAgainAndReleased) {
  gen->press({150, 150});
  bouncy->setAnimateable(false);
  gen->release();
  EXPECT_TRUE(bouncy->highlighted());
  EXPECT_TRUE(shrunk());
  gen->press({150, 150});
  gen->release();
  EXPECT_TRUE(shrunk());
  bouncy->setAnimateable(true);
  gen->press({150, 150});  // already pressed: nothing new
  gen->release();
  EXPECT_FALSE(bouncy->highlighted());
  EXPECT_EQ(bouncy->transform(), ui::AffineTransform::identity());
}

TEST_F(BouncyViewTest, APressTakenOverByATapRecogniserStillSpringsBack) {
  int taps = 0;
  bouncy->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([&taps](ui::GestureRecognizer&) { ++taps; }));
  gen->click({150, 150});
  EXPECT_EQ(taps, 1);
  EXPECT_FALSE(bouncy->highlighted());
  EXPECT_EQ(bouncy->transform(), ui::AffineTransform::identity());
}

// ---- ExpandView ----

TEST_F(ControlsTest, AnExpandRowShowsTheChevronForItsStateAndTitleAndChevronRunTheActionOnceEach) {
  auto row = place(ui::View::make<ExpandView>(), {0, 0, 400, 52});
  int runs = 0;
  for (bool expanded : {false, true}) {
    SCOPED_TRACE(expanded);
    row->configure(expanded ? "Close" : "More", expanded, [&runs] { ++runs; });
    EXPECT_EQ(row->label()->text(), expanded ? "Close" : "More");
    EXPECT_EQ(row->chevronName(), expanded ? "chevron.up" : "chevron.down");
    ASSERT_NE(row->expandButton()->image(ui::ControlState::normal), nullptr);
    EXPECT_EQ(row->expandButton()->image(ui::ControlState::normal)->renderingMode(),
              ui::ImageRenderingMode::alwaysTemplate);
  }
  window->layoutIfNeeded();  // the new title's width
  ASSERT_TRUE(gen->click(*row->label()));
  EXPECT_EQ(runs, 1);
  ASSERT_TRUE(gen->click(*row->expandButton()));
  EXPECT_EQ(runs, 2);
}

TEST_F(ControlsTest, AnExpandRowIsFiftyTwoHighWithTheChevronAtItsRightEnd) {
  auto row = ui::View::make<ExpandView>();
  window->addSubview(row);
  row->makeConstraints([](layout::ConstraintMaker& make) {
    make.top.left.equalToSuperview();
    make.width.equalTo(400);
  });
  row->configure("More", false, [] {});
  EXPECT_DOUBLE_EQ(frameInWindow(*row).height(), 52);
  EXPECT_EQ(frameInWindow(*row->expandButton()), (ui::Rect{352, 6, 40, 40}));
  EXPECT_EQ(frameInWindow(*row->label()).x(), 8);
  EXPECT_EQ(row->expandButton()->tintColor(), ui::Color::white());
  EXPECT_EQ(row->label()->textColor(), ColorManager::colors()[6]);
  EXPECT_EQ(row->backgroundColor(), design::Colors::primaryBackgroundColor());
}

}  // namespace
}  // namespace app
