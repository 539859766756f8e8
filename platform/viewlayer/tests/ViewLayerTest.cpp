/*
 * Checks the base view, the labels, buttons and panels built on it, the constraint helpers, the
 * orientation announcements, the fade and the link finder. Most tests put views into a 1000 by 600
 * window, run a layout pass and compare frames with values worked out from that size, so a changed
 * constraint has no effect until layout() is called. Animations run on the virtual clock and move
 * only with advance(). The orientation centre is one shared object, so an observer must end with
 * its subscription or it would still be called by later tests.
 */
#include <gtest/gtest.h>

#include "platform/layout/ConstraintMaker.h"
#include "platform/runloop/testing/VirtualTimeTest.h"
#include "platform/ui/Animation.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Window.h"
#include "platform/viewlayer/Animations.h"
#include "platform/viewlayer/AspectFillImage.h"
#include "platform/viewlayer/BaseView.h"
#include "platform/viewlayer/BetButton.h"
#include "platform/viewlayer/HyperlinkLabel.h"
#include "platform/viewlayer/LabelText.h"
#include "platform/viewlayer/LabelWithSymbolView.h"
#include "platform/viewlayer/OrientationCenter.h"
#include "platform/viewlayer/PaddedLabel.h"
#include "platform/viewlayer/PopupBackgroundView.h"
#include "platform/viewlayer/ZarvoButton.h"

namespace viewlayer {
namespace {

using foundation::Rect;
using foundation::Size;

// Counts the hooks that BaseView calls, so a test can tell how often and when they ran.
class CountingView : public BaseView {
 public:
  // ui::View::make supplies the key and passes its own arguments after it, so
  // make<CountingView>(42) arrives here with marker 42.
  explicit CountingView(Passkey key, int marker) : BaseView(key), marker_(marker) {}
  void setupView() override {
    ++setups;
    // Copies the member at the time of the call. If setup ran from the base constructor, this
    // override would not be reached, as marker_ and the subclass would not exist yet.
    markerSeenInSetup = marker_;
    child = ui::View::make<LabelText>("child");
    addSubview(child);
  }
  void handleOrientationChange() override { ++orientationChanges; }
  int setups = 0;
  int markerSeenInSetup = 0;
  int orientationChanges = 0;
  std::shared_ptr<LabelText> child;

 private:
  int marker_;
};

class ViewLayerTest : public runloop::testing::VirtualTimeTest {
 protected:
  // A landscape window: its centre is at 500, 300, which is where the expected frames below come
  // from.
  std::shared_ptr<ui::Window> window = ui::View::make<ui::Window>(Size{1000, 600});
  void layout() { window->layoutPass(); }
};

TEST_F(ViewLayerTest, SetupViewRunsOnceAfterConstructionAndNotAgainWhenMovedOrLaidOut) {
  auto view = ui::View::make<CountingView>(42);
  EXPECT_EQ(view->setups, 1);
  EXPECT_EQ(view->markerSeenInSetup, 42);  // the subclass was whole when setupView ran
  ASSERT_EQ(view->subviews().size(), 1u);
  // The view enters the window, is laid out, leaves and enters again. A setup tied to any of these
  // steps would raise the count and add a second child.
  window->addSubview(view);
  layout();
  view->removeFromSuperview();
  window->addSubview(view);
  layout();
  EXPECT_EQ(view->setups, 1);
  EXPECT_EQ(view->subviews().size(), 1u);
}

TEST_F(ViewLayerTest, OrientationChangesReachBaseViewsOfThatWindowOnly) {
  auto inWindow = ui::View::make<CountingView>(1);
  auto nested = ui::View::make<CountingView>(2);
  // The nested view is only reachable through its parent, so it shows that the announcement goes
  // down the whole tree and not just to the window's direct children.
  inWindow->addSubview(nested);
  window->addSubview(inWindow);
  auto other = ui::View::make<ui::Window>(Size{400, 400});
  auto elsewhere = ui::View::make<CountingView>(3);
  other->addSubview(elsewhere);
  int observed = 0;
  bool flipped = false;
  auto observation = OrientationCenter::shared().addObserver([&](ui::Window& w, Size oldSize, Size newSize) {
    ++observed;
    // Compares the two shapes, so it becomes true for the turn from 1000 by 600 to 600 by 1000.
    flipped = OrientationCenter::isLandscape(oldSize) != OrientationCenter::isLandscape(newSize);
  });

  // The old size has to be read before setSize, because the announcement is given it to compare
  // with the size the window has by then.
  Size old = window->size();
  window->setSize({600, 1000});
  OrientationCenter::shared().windowDidChangeSize(*window, old);
  EXPECT_EQ(inWindow->orientationChanges, 1);
  EXPECT_EQ(nested->orientationChanges, 1);
  EXPECT_EQ(elsewhere->orientationChanges, 0);
  EXPECT_EQ(observed, 1);
  EXPECT_TRUE(flipped);

  // The same size again is no change.
  OrientationCenter::shared().windowDidChangeSize(*window, window->size());
  EXPECT_EQ(inWindow->orientationChanges, 1);
  observation.cancel();
  old = window->size();
  // From 600 by 1000 to 700 by 1000 the window stays upright, yet the view is told again: any
  // change of size counts, not only a turn. The cancelled observer stays at 1.
  window->setSize({700, 1000});
  OrientationCenter::shared().windowDidChangeSize(*window, old);
  EXPECT_EQ(inWindow->orientationChanges, 2);
  EXPECT_EQ(observed, 1);
}

TEST_F(ViewLayerTest, OrientationObservationsEndWithTheirSubscription) {
  std::vector<std::string> heard;
  // Resizes and announces in one step, keeping the size from before the change for the
  // announcement.
  auto resize = [&](Size size) {
    Size old = window->size();
    window->setSize(size);
    OrientationCenter::shared().windowDidChangeSize(*window, old);
  };
  // Declared before the first observer so that its callback can capture it by reference; it is
  // filled only after that callback has been registered.
  runloop::Subscription second;
  auto first = OrientationCenter::shared().addObserver([&](ui::Window&, Size, Size) {
    heard.push_back("first");
    second.cancel();  // ends the one after it in the middle of this announcement
  });
  second = OrientationCenter::shared().addObserver([&](ui::Window&, Size, Size) { heard.push_back("second"); });
  {
    auto scoped = OrientationCenter::shared().addObserver([&](ui::Window&, Size, Size) { heard.push_back("scoped"); });
    resize({800, 600});
  }
  resize({700, 600});
  first.cancel();
  resize({600, 600});
  // The first resize reaches "first", which cancels "second" before its turn, and then "scoped".
  // The next one reaches only "first", as the scoped subscription ended with its block, and the
  // last one reaches nobody.
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "scoped", "first"}));
}

TEST_F(ViewLayerTest, ChainedSettersReturnTheReceiverAndApplyEverySetting) {
  auto label = ui::View::make<LabelText>();
  const ui::Font font{"DejaVu Sans", 19, ui::FontWeight::bold};
  // Binding the result to a LabelText& compiles only if the last setter returns the label's own
  // type and not a base reference. The address comparison below then rules out a copy.
  LabelText& same = label->color(ui::Color::red())
                        .font(font)
                        .alignment(ui::TextAlignment::center)
                        .lines(0)
                        .string("x")
                        .background(ui::Color::blue())
                        .cornerRadius(8)
                        .visible(false);
  EXPECT_EQ(&same, label.get());
  EXPECT_EQ(label->textColor(), ui::Color::red());
  EXPECT_EQ(label->font(), font);
  EXPECT_EQ(label->textAlignment(), ui::TextAlignment::center);
  EXPECT_EQ(label->numberOfLines(), 0);
  EXPECT_EQ(label->text(), "x");
  EXPECT_EQ(label->backgroundColor(), ui::Color::blue());
  EXPECT_EQ(label->layer().cornerRadius, 8);
  EXPECT_TRUE(label->isHidden());
  label->hidden(false);
  EXPECT_FALSE(label->isHidden());

  auto button = ui::View::make<ZarvoButton>();
  ZarvoButton& b = button->title("Go").color(ui::Color::green()).font(font).background(ui::Color::black());
  EXPECT_EQ(&b, button.get());
  EXPECT_EQ(button->currentTitle(), "Go");
  EXPECT_EQ(button->currentTitleColor(), ui::Color::green());
  EXPECT_EQ(button->titleLabel()->font(), font);

  auto padded = ui::View::make<PaddedLabel>(foundation::EdgeInsets{1, 2, 3, 4}, true);
  PaddedLabel& p = padded->string("pad").color(ui::Color::yellow());
  EXPECT_EQ(&p, padded.get());
  EXPECT_EQ(padded->label()->text(), "pad");
  // The colour set on the padded label has to reach its underline as well as its text.
  EXPECT_EQ(padded->underline()->backgroundColor(), ui::Color::yellow());
}

TEST_F(ViewLayerTest, FillBackgroundPinsTheEdgesInsideTheSuperview) {
  auto host = ui::View::make<BaseView>();
  window->addSubview(host);
  host->fillBackground(0);
  auto image = ui::View::make<AspectFillImage>();
  host->addSubview(image);
  // The insets are given as top, left, bottom, right. The image therefore starts at 20, 10 and is
  // 1000 - 20 - 40 = 940 wide and 600 - 10 - 30 = 560 high.
  image->fillBackground(foundation::EdgeInsets{10, 20, 30, 40});
  auto plain = ui::View::make<ui::View>();
  host->addSubview(plain);
  viewlayer::makeEdgesEqualToSuperview(*plain);
  layout();
  EXPECT_EQ(host->frame(), (Rect{0, 0, 1000, 600}));
  EXPECT_EQ(image->frame(), (Rect{20, 10, 1000 - 20 - 40, 600 - 10 - 30}));
  EXPECT_EQ(plain->frame(), (Rect{0, 0, 1000, 600}));
}

TEST_F(ViewLayerTest, StickConstraintsLeavesOnlyTheLastLayout) {
  auto root = ui::View::make<BaseView>();
  window->addSubview(root);
  root->fillBackground(0);
  auto button = ui::View::make<ZarvoButton>();
  root->addSubview(button);

  // An earlier layout from another helper, then two stick layouts in turn.
  button->makeConstraints([](layout::ConstraintMaker& make) {
    make.left.top.equalToSuperview().inset(5);
    make.size.equalTo(Size{10, 10});
  });
  // Has to remove the constraints made just above, although another helper made them; a width of
  // 10 left beside the 300 here would conflict with it.
  stickConstraints(*button, {Stick::left().toSuperview().offset(100), Stick::top().toSuperview().offset(50),
                             Stick::width(300), Stick::height(80)});
  layout();
  EXPECT_EQ(button->frame(), (Rect{100, 50, 300, 80}));

  const std::vector<Stick> centred = {Stick::centerX().toSuperview().multipliedBy(1.5), Stick::centerY().toSuperview(),
                                      Stick::width(170), Stick::height(54)};
  stickConstraints(*button, centred);
  layout();
  // The superview's centre x of 500 times 1.5 is 750, less half the width of 170, which puts the
  // left edge at 665. Vertically it is 300 - 27 = 273.
  EXPECT_EQ(button->frame(), (Rect{750 - 85, 300 - 27, 170, 54}));
  // One constraint for each of the four sticks, so nothing is left of the two earlier layouts.
  EXPECT_EQ(button->madeConstraints().size(), 4u);

  // Applied again after the window turned, as an orientation handler does.
  window->setSize({600, 1000});
  // The same list is applied a second time, so a stick must not be used up by its first use. In
  // the turned window the centre is 300, 500, which gives 300 * 1.5 - 85 = 365 and 500 - 27 = 473.
  stickConstraints(*button, centred);
  layout();
  EXPECT_EQ(button->frame(), (Rect{450 - 85, 500 - 27, 170, 54}));
  EXPECT_EQ(button->madeConstraints().size(), 4u);
}

TEST_F(ViewLayerTest, StickToAnotherViewAndRelativeWidths) {
  auto root = ui::View::make<BaseView>();
  window->addSubview(root);
  root->fillBackground(0);
  auto text = ui::View::make<LabelText>("Disconnected");
  auto below = ui::View::make<ui::View>();
  root->addSubview(text);
  root->addSubview(below);
  // Half of the centre x of 500 is 250 and half of the width is 500, so the label reaches from 0
  // to 500 and covers the left half of the window.
  stickConstraints(*text, {Stick::centerX().toSuperview().multipliedBy(0.5), Stick::centerY().toSuperview(),
                           Stick::width().toSuperview().multipliedBy(0.5)});
  // The height is taken from the superview's width and not its height: 1000 * 0.1 = 100. The top
  // hangs on the label's bottom edge, 8 below it, so it moves with the label's text height.
  stickConstraints(*below, {Stick::top().to(text->bottomAnchor()).offset(8), Stick::left().toSuperview(),
                            Stick::width(20), Stick::height().toSuperview(layout::Attribute::width).multipliedBy(0.1)});
  layout();
  Rect t = text->frame();
  EXPECT_EQ(t.x(), 0);
  EXPECT_EQ(t.width(), 500);
  EXPECT_NEAR(t.y() + t.height() / 2, 300, 0.5);
  EXPECT_EQ(below->frame(), (Rect{0, t.y() + t.height() + 8, 20, 100}));
}

TEST_F(ViewLayerTest, PaddedLabelSizesToItsTextPlusPadding) {
  auto padded = ui::View::make<PaddedLabel>(foundation::EdgeInsets{8, 14, 8, 14}, false);
  padded->string("Banner").font(ui::Font{"DejaVu Sans", 20});
  window->addSubview(padded);
  padded->makeConstraints([](layout::ConstraintMaker& make) { make.center.equalToSuperview(); });
  layout();
  Size text = padded->label()->intrinsicContentSize();
  // The padding adds 14 + 14 = 28 to the width and 8 + 8 = 16 to the height, and the inner label
  // starts at 14, 8.
  EXPECT_EQ(padded->frame().size, (Size{text.width + 28, text.height + 16}));
  EXPECT_EQ(padded->label()->frame(), (Rect{14, 8, text.width, text.height}));
  EXPECT_FALSE(padded->hasUnderline());

  auto underlined = ui::View::make<PaddedLabel>(foundation::EdgeInsets{}, true);
  underlined->string("u");
  window->addSubview(underlined);
  underlined->makeConstraints([](layout::ConstraintMaker& make) { make.left.top.equalToSuperview(); });
  layout();
  Rect line = underlined->underline()->frame();
  EXPECT_EQ(line.height(), PaddedLabel::kUnderlineHeight);
  // The line ends exactly at the bottom edge, so it lies inside the label's own frame and does not
  // stick out below it.
  EXPECT_EQ(line.y() + line.height(), underlined->frame().height());
  EXPECT_EQ(line.width(), underlined->frame().width());
}

TEST_F(ViewLayerTest, LabelWithSymbolPlacesTheSymbolAfterTheTextByAlignment) {
  auto symbol = ui::Image::solid({20, 10}, ui::Color::red());
  int taps = 0;
  struct Case {
    ui::TextAlignment alignment;
    double expectedStart;  // where the text starts, as a share of the free room
  };
  for (Case c :
       {Case{ui::TextAlignment::left, 0}, Case{ui::TextAlignment::center, 0.5}, Case{ui::TextAlignment::right, 1}}) {
    auto view = ui::View::make<LabelWithSymbolView>(c.alignment);
    view->setFont(ui::Font{"DejaVu Sans", 12});
    view->setString("1,250", TextWithSymbol::Symbol{symbol, [&] { ++taps; }});
    window->addSubview(view);
    view->setFrame({0, 0, 300, 30});
    layout();
    Size natural = view->intrinsicContentSize();
    double lineHeight = view->font().lineHeight();
    // The symbol is scaled to the height of a text line. Its image is 20 by 10, so it comes out
    // two line heights wide, with the spacing between it and the text.
    EXPECT_NEAR(natural.width,
                view->label()->intrinsicContentSize().width + LabelWithSymbolView::kSpacing + 2 * lineHeight, 0.01);
    Rect text = view->label()->frame();
    Rect sym = view->symbolView()->frame();
    // The free room is what 300 leaves beside text and symbol together. It all goes after them for
    // left, is split in half for center and goes before them for right, so the pair moves as one.
    EXPECT_NEAR(text.x(), (300 - natural.width) * c.expectedStart, 0.01);
    EXPECT_NEAR(sym.x(), text.x() + text.width() + LabelWithSymbolView::kSpacing, 0.01);
    EXPECT_NEAR(sym.width(), 2 * lineHeight, 0.01);  // the image's 2:1 aspect at line height
    EXPECT_FALSE(view->symbolView()->isHidden());

    view->setString("plain");
    EXPECT_TRUE(view->symbolView()->isHidden());
    // Without a symbol its width and the spacing both drop out of the natural size, so a view that
    // is used again does not keep an empty gap.
    EXPECT_EQ(view->intrinsicContentSize().width, view->label()->intrinsicContentSize().width);
    // Takes this view out so that the next alignment is laid out in an empty window.
    view->removeFromSuperview();
  }
}

TEST_F(ViewLayerTest, ButtonLooks) {
  auto button = ui::View::make<BetButton>(false, false, 2);
  EXPECT_TRUE(button->isOn());
  button->setTitle("Leave", ui::Color::white());
  EXPECT_EQ(button->currentTitle(), "Leave");
  // Switching off also disables the button and dims it, and switching on below has to undo both.
  button->setOn(false);
  EXPECT_FALSE(button->isEnabled());
  EXPECT_EQ(button->alpha(), BetButton::kOffAlpha);
  button->setOn(true);
  EXPECT_TRUE(button->isEnabled());
  EXPECT_EQ(button->alpha(), 1);

  auto zarvo = ui::View::make<ZarvoButton>();
  // Two font sizes are passed, and the second one is used when the window is not compact.
  zarvo->setTitle("OK", ui::Color::red(), 12, 18);
  EXPECT_EQ(zarvo->titleLabel()->font().size, 18);  // no desktop window is compact
  EXPECT_EQ(zarvo->currentTitleColor(), ui::Color::red());
  auto image = ui::Image::solid({4, 4}, ui::Color::blue());
  zarvo->setBackgroundImg(image);
  zarvo->setBackgroundHighlightImg(image);
  EXPECT_EQ(zarvo->backgroundImage(ui::ControlState::normal), image);
  EXPECT_EQ(zarvo->backgroundImage(ui::ControlState::highlighted), image);

  auto panel = ui::View::make<PopupBackgroundView>();
  panel->setShadowOffset({-4, 0});
  panel->cornerRadius(0);
  EXPECT_EQ(panel->shadowOffset(), (Size{-4, 0}));
  EXPECT_EQ(panel->cornerRadiusValue(), 0);
}

// Fixed-width children, so a row that did not share its width equally would show it.
TEST_F(ViewLayerTest, StackSetupsMakeAColumnOfFullWidthViewsAndARowOfEqualOnes) {
  // The sizes have a low priority, so the stack can stretch a view without breaking a required
  // constraint; a width that the stack leaves alone still shows as 40, 120 or 50.
  auto sized = [](double width, double height) {
    auto v = ui::View::make<ui::View>();
    v->makeConstraints([&](layout::ConstraintMaker& make) {
      make.width.equalTo(width).priority(layout::priority::defaultLow);
      make.height.equalTo(height).priority(layout::priority::defaultLow);
    });
    return v;
  };
  auto row = ui::View::make<ui::StackView>(std::vector<std::shared_ptr<ui::View>>{sized(40, 20), sized(120, 20)});
  setupHorizontal(*row, 8);
  auto column = ui::View::make<ui::StackView>(std::vector<std::shared_ptr<ui::View>>{sized(50, 30), row});
  setupVertical(*column, 12);
  window->addSubview(column);
  column->makeConstraints([](layout::ConstraintMaker& make) {
    make.top.left.equalToSuperview();
    make.width.equalTo(300);
  });
  layout();
  const auto& top = column->arrangedSubviews()[0];
  EXPECT_EQ(top->frame(), (Rect{0, 0, 300, 30}));
  // The row starts below the first view and the spacing, 30 + 12 = 42.
  EXPECT_EQ(row->frame(), (Rect{0, 42, 300, 20}));
  // The row shares 300 less its spacing of 8, so each view gets 292 / 2 = 146 and the second
  // starts at 146 + 8 = 154.
  EXPECT_EQ(row->arrangedSubviews()[0]->frame(), (Rect{0, 0, 146, 20}));
  EXPECT_EQ(row->arrangedSubviews()[1]->frame(), (Rect{154, 0, 146, 20}));
}

TEST_F(ViewLayerTest, AnAlphaFadeRunsTheStandardDurationAndVisibilitySetsAlphaAtOnce) {
  auto view = ui::View::make<BaseView>();
  window->addSubview(view);
  view->visibility(0);
  EXPECT_EQ(view->alpha(), 0);
  bool ended = false;
  // From here alpha() and presentedAlpha() differ: the first is the target, the second is what the
  // running fade shows at the current virtual time.
  animateAlphaTo(*view, 1, [&](bool finished) { ended = finished; });
  EXPECT_EQ(view->alpha(), 1);  // the model value moves at once
  advance(kStandardAnimationDuration / 2);
  // The bounds are wide because only being under way matters here, not the exact curve of the
  // fade.
  EXPECT_GT(ui::presentedAlpha(*view), 0.1);
  EXPECT_LT(ui::presentedAlpha(*view), 0.9);
  EXPECT_FALSE(ended);
  // The extra 0.01 carries the clock past the end, so the finish does not depend on two halves
  // adding up exactly to the full duration.
  advance(kStandardAnimationDuration / 2 + 0.01);
  EXPECT_DOUBLE_EQ(ui::presentedAlpha(*view), 1);
  EXPECT_TRUE(ended);
}

}  // namespace
}  // namespace viewlayer

namespace viewlayer {
namespace {

// Collects the links in the order of the runs and skips runs without one, so the result can be
// compared with the list expected for an input.
std::vector<std::string> linksOf(const ui::AttributedString& text) {
  std::vector<std::string> links;
  for (const auto& run : text.runs)
    if (run.attributes.link) links.push_back(*run.attributes.link);
  return links;
}

// Web addresses, and nothing else, become links; the text reads as it came.
TEST(HyperlinkLabelTest, PrepareStringLinksWebAddressesOnly) {
  struct Case {
    std::string input;
    std::vector<std::string> links;
  };
  // Punctuation after an address stays outside the link, as with the comma and the closing bracket
  // with its full stop, while a query or a letter such as ü stays inside. Other schemes give no
  // link at all.
  const std::vector<Case> cases = {
      {"No links here.", {}},
      {"Help: http://127.0.0.1:8123/pages/help", {"http://127.0.0.1:8123/pages/help"}},
      {"See https://zarvo.test/a?b=1, then (https://zarvo.test/c).",
       {"https://zarvo.test/a?b=1", "https://zarvo.test/c"}},
      {"Grüße: https://zarvo.test/ü ende", {"https://zarvo.test/ü"}},
      {"javascript:alert('x') file:///etc/passwd zarvo://open mailto:a@b.c", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    // Adds the input to the message of a failed check, since all cases share the same two checks.
    SCOPED_TRACE(c.input);
    auto text = HyperlinkLabel::prepareString(c.input);
    EXPECT_EQ(text.text, c.input);
    EXPECT_EQ(linksOf(text), c.links);
  }
}

}  // namespace
}  // namespace viewlayer
