// The view tree: hooks and their order, hit testing, coordinate conversion, dirty regions, dumps.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <type_traits>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

using foundation::AffineTransform;
using foundation::Point;
using foundation::Rect;
using foundation::Size;
using ui::View;
using ui::Window;

namespace {

std::vector<std::string> journal;

class Recorder : public View {
 public:
  explicit Recorder(Passkey key, std::string name) : View(key), name_(std::move(name)) {}
  void willMoveToSuperview(View* s) override {
    journal.push_back(name_ + ".willMoveToSuperview(" + (s ? "view" : "null") + ")");
  }
  void didMoveToSuperview() override { journal.push_back(name_ + ".didMoveToSuperview"); }
  void willMoveToWindow(Window* w) override {
    journal.push_back(name_ + ".willMoveToWindow(" + (w ? "window" : "null") + ")");
  }
  void didMoveToWindow() override { journal.push_back(name_ + ".didMoveToWindow"); }
  void didAddSubview(View*) override { journal.push_back(name_ + ".didAddSubview"); }
  void willRemoveSubview(View*) override { journal.push_back(name_ + ".willRemoveSubview"); }
  void tintColorDidChange() override { journal.push_back(name_ + ".tintColorDidChange"); }
  bool canBecomeFirstResponder() const override { return true; }
  void didBecomeFirstResponder() override { journal.push_back(name_ + ".didBecomeFirstResponder"); }
  void didResignFirstResponder() override { journal.push_back(name_ + ".didResignFirstResponder"); }

 private:
  std::string name_;
};

TEST(ViewTreeTest, HooksRunInThePlatformsOrder) {
  auto window = View::make<Window>(Size{100, 100});
  auto parent = View::make<Recorder>("parent");
  auto kid = View::make<Recorder>("kid");
  journal.clear();
  parent->addSubview(kid);
  EXPECT_EQ(journal, (std::vector<std::string>{"kid.willMoveToSuperview(view)", "kid.didMoveToSuperview",
                                               "parent.didAddSubview"}));

  journal.clear();
  window->addSubview(parent);
  EXPECT_EQ(journal, (std::vector<std::string>{"parent.willMoveToSuperview(view)", "parent.willMoveToWindow(window)",
                                               "kid.willMoveToWindow(window)", "parent.didMoveToWindow",
                                               "kid.didMoveToWindow", "parent.didMoveToSuperview"}));
  EXPECT_EQ(kid->window(), window.get());

  journal.clear();
  kid->removeFromSuperview();
  EXPECT_EQ(journal,
            (std::vector<std::string>{"parent.willRemoveSubview", "kid.willMoveToSuperview(null)",
                                      "kid.willMoveToWindow(null)", "kid.didMoveToWindow", "kid.didMoveToSuperview"}));
  EXPECT_EQ(kid->window(), nullptr);
  EXPECT_EQ(kid->superview(), nullptr);
}

TEST(ViewTreeTest, OrderingFindingAndCycles) {
  auto root = View::make<View>();
  auto a = View::make<View>(), b = View::make<View>(), c = View::make<View>();
  a->setTag(1);
  b->setAccessibilityIdentifier("b");
  c->setTag(3);
  root->addSubview(a);
  root->addSubview(b);
  root->insertSubviewBelow(c, a.get());
  EXPECT_EQ(root->subviews(), (std::vector<std::shared_ptr<View>>{c, a, b}));
  root->bringSubviewToFront(c.get());
  root->sendSubviewToBack(b.get());
  EXPECT_EQ(root->subviews(), (std::vector<std::shared_ptr<View>>{b, a, c}));
  root->insertSubviewAbove(b, a.get());
  EXPECT_EQ(root->subviews(), (std::vector<std::shared_ptr<View>>{a, b, c}));
  EXPECT_EQ(root->viewWithTag(3), c);
  EXPECT_EQ(root->findById("b"), b);
  EXPECT_EQ(root->findById("nope"), nullptr);
  a->addSubview(root);  // an ancestor cannot become a child
  EXPECT_EQ(root->superview(), nullptr);
  b->addSubview(c);  // moving between parents
  EXPECT_EQ(c->superview(), b.get());
  EXPECT_EQ(root->subviews().size(), 2u);
}

TEST(ViewTreeTest, TintIsInheritedAndChangesAreTold) {
  auto parent = View::make<Recorder>("parent");
  auto kid = View::make<Recorder>("kid");
  parent->addSubview(kid);
  journal.clear();
  parent->setTintColor(ui::Color::red());
  EXPECT_EQ(kid->tintColor(), ui::Color::red());
  EXPECT_EQ(journal, (std::vector<std::string>{"parent.tintColorDidChange", "kid.tintColorDidChange"}));
  journal.clear();
  kid->setTintColor(ui::Color::green());
  parent->setTintColor(ui::Color::blue());
  EXPECT_EQ(journal, (std::vector<std::string>{"kid.tintColorDidChange", "parent.tintColorDidChange"}));
  EXPECT_EQ(kid->tintColor(), ui::Color::green());
}

TEST(ViewTreeTest, FirstResponderGoesThroughTheWindow) {
  auto window = View::make<Window>(Size{100, 100});
  auto a = View::make<Recorder>("a"), b = View::make<Recorder>("b");
  window->addSubview(a);
  window->addSubview(b);
  journal.clear();
  EXPECT_TRUE(a->becomeFirstResponder());
  EXPECT_TRUE(b->becomeFirstResponder());
  EXPECT_EQ(window->firstResponder(), b.get());
  EXPECT_FALSE(a->isFirstResponder());
  b->removeFromSuperview();  // leaving the window resigns
  EXPECT_EQ(window->firstResponder(), nullptr);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.didBecomeFirstResponder", "a.didResignFirstResponder",
                                               "b.didBecomeFirstResponder", "b.willMoveToSuperview(null)",
                                               "b.willMoveToWindow(null)", "b.didResignFirstResponder",
                                               "b.didMoveToWindow", "b.didMoveToSuperview"}));
  auto plain = View::make<View>();
  window->addSubview(plain);
  EXPECT_FALSE(plain->becomeFirstResponder());
}

TEST(ViewTreeTest, FrameFollowsCenterBoundsAndTransform) {
  auto v = View::make<View>(Rect{10, 20, 100, 50});
  EXPECT_EQ(v->center(), (Point{60, 45}));
  v->setTransform(AffineTransform::scale(2, 2));
  EXPECT_EQ(v->frame(), Rect(-40, -5, 200, 100));
  EXPECT_EQ(v->bounds(), Rect(0, 0, 100, 50));
  v->setTransform(AffineTransform::identity());
  v->setBounds({5, 5, 40, 40});  // origin scrolls, size keeps the center
  EXPECT_EQ(v->frame(), Rect(40, 25, 40, 40));
}

TEST(ViewTreeTest, ConvertsThroughTransformsAndScrolledBounds) {
  auto window = View::make<Window>(Size{400, 400});
  auto a = View::make<View>(Rect{100, 100, 100, 100});
  auto b = View::make<View>(Rect{10, 10, 20, 20});
  window->addSubview(a);
  a->addSubview(b);
  EXPECT_EQ(b->convertPointTo({0, 0}, nullptr), (Point{110, 110}));
  EXPECT_EQ(a->convertPointFrom({110, 110}, nullptr), (Point{10, 10}));
  a->setBounds({0, 50, 100, 100});  // scrolled by 50
  EXPECT_EQ(b->convertPointTo({0, 0}, nullptr), (Point{110, 60}));
  a->setBounds({0, 0, 100, 100});
  a->setTransform(AffineTransform::scale(2, 2));  // around the center (150,150)
  Point p = b->convertPointTo({0, 0}, window.get());
  EXPECT_DOUBLE_EQ(p.x, 70);
  EXPECT_DOUBLE_EQ(p.y, 70);
  Point back = b->convertPointFrom(p, window.get());
  EXPECT_NEAR(back.x, 0, 1e-9);
  EXPECT_NEAR(back.y, 0, 1e-9);
  EXPECT_EQ(b->convertRectTo({0, 0, 20, 20}, window.get()), Rect(70, 70, 40, 40));
  auto sibling = View::make<View>(Rect{300, 0, 50, 50});
  window->addSubview(sibling);
  EXPECT_EQ(sibling->convertPointFrom({0, 0}, b.get()), (Point{-230, 70}));
}

TEST(ViewTreeTest, HitTestingTable) {
  auto window = View::make<Window>(Size{300, 300});
  auto panel = View::make<View>(Rect{0, 0, 100, 100});
  panel->setAccessibilityIdentifier("panel");
  auto badge = View::make<View>(Rect{90, 90, 30, 30});  // sticks out of the panel
  badge->setAccessibilityIdentifier("badge");
  auto clipper = View::make<View>(Rect{150, 0, 100, 100});
  clipper->setAccessibilityIdentifier("clipper");
  clipper->setClipsToBounds(true);
  auto clipped = View::make<View>(Rect{80, 80, 40, 40});
  clipped->setAccessibilityIdentifier("clipped");
  auto top = View::make<View>(Rect{0, 0, 50, 50});
  top->setAccessibilityIdentifier("top");
  window->addSubview(panel);
  panel->addSubview(badge);
  window->addSubview(clipper);
  clipper->addSubview(clipped);
  panel->addSubview(top);

  struct Case {
    const char* name;
    std::function<void()> setUp;
    Point point;
    std::string expected;
  };
  std::vector<Case> cases = {
      {"front child wins", [] {}, {10, 10}, "top"},
      {"parent under no child", [] {}, {70, 10}, "panel"},
      {"child sticking out of a non-clipping parent", [] {}, {115, 115}, "badge"},
      {"clipped part not hit", [] {}, {245, 90}, "clipped"},
      {"outside clipping parent", [] {}, {260, 110}, "window"},
      {"hidden is skipped", [&] { top->setHidden(true); }, {10, 10}, "panel"},
      {"nearly transparent is skipped", [&] { top->setAlpha(0.005); }, {10, 10}, "panel"},
      {"alpha at 0.01 still hit", [&] { top->setAlpha(0.01); }, {10, 10}, "top"},
      {"interaction off hides the subtree", [&] { panel->setUserInteractionEnabled(false); }, {115, 115}, "window"},
      {"transformed view hit where it is drawn",
       [&] { top->setTransform(AffineTransform::translation(100, 100)); },
       {105, 105},
       "top"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    top->setHidden(false);
    top->setAlpha(1);
    top->setTransform(AffineTransform::identity());
    panel->setUserInteractionEnabled(true);
    c.setUp();
    auto hit = window->hitTest(c.point);
    std::string got = !hit ? "null" : hit == window ? "window" : hit->accessibilityIdentifier();
    EXPECT_EQ(got, c.expected);
  }
  EXPECT_EQ(window->hitTest({-1, 5}), nullptr);
}

TEST(ViewTreeTest, ChangesMarkOldAndNewPlacesDirty) {
  auto window = View::make<Window>(Size{300, 300});
  int frames = 0;
  window->onNeedsFrame = [&] { ++frames; };
  auto v = View::make<View>(Rect{10, 10, 20, 20});
  window->addSubview(v);
  window->layoutPass();
  window->clearDirty();
  frames = 0;
  v->setFrame({100, 100, 20, 20});
  EXPECT_EQ(window->dirtyRegion(), Rect(10, 10, 110, 110));
  v->setBackgroundColor(ui::Color::red());
  EXPECT_EQ(frames, 1);  // one request until the next pass
  window->layoutPass();
  window->clearDirty();
  v->setNeedsDisplayInRect({0, 0, 5.5, 5});
  EXPECT_EQ(window->dirtyRegion(), Rect(100, 100, 6, 5));
  EXPECT_EQ(frames, 2);
  window->clearDirty();
  v->setHidden(true);
  v->setBackgroundColor(ui::Color::blue());  // hidden: nothing to repaint
  EXPECT_EQ(window->dirtyRegion(), Rect(100, 100, 20, 20));
}

// Setting what a view already shows repaints nothing; setting something else repaints it. A
// window of many views sets most of them to the same values at every refresh of its model.
TEST(ViewTreeTest, SettersRepaintOnlyWhenTheValueChanges) {
  auto window = View::make<Window>(Size{300, 300});
  auto view = View::make<View>(Rect{10, 10, 40, 40});
  auto label = View::make<ui::Label>();
  label->setFrame({60, 10, 120, 30});
  auto image = View::make<ui::ImageView>();
  image->setFrame({10, 100, 40, 40});
  for (const auto& v : std::vector<std::shared_ptr<View>>{view, label, image}) window->addSubview(v);
  const auto red = ui::Image::solid({10, 10}, ui::Color::red());
  const auto blue = ui::Image::solid({10, 10}, ui::Color::blue());
  ui::AttributedString runs;
  runs.append("12", {});
  ui::TextAttributes redText;
  redText.color = ui::Color::red();
  runs.append("50", redText);
  struct Case {
    const char* name;
    std::function<void(bool)> set;  // the first value, or another one
  } cases[] = {
      {"view frame",
       [&](bool b) {
         view->setFrame({10, 10, b ? 41.0 : 40.0, 40});
       }},
      {"view alpha", [&](bool b) { view->setAlpha(b ? 0.5 : 1); }},
      {"view background", [&](bool b) { view->setBackgroundColor(b ? ui::Color::red() : ui::Color::blue()); }},
      {"view corner radius", [&](bool b) { view->setCornerRadius(b ? 6 : 4); }},
      {"view border", [&](bool b) { view->setBorder(1, b ? ui::Color::red() : ui::Color::blue()); }},
      {"view transform",
       [&](bool b) { view->setTransform(b ? AffineTransform::rotation(0.1) : AffineTransform::identity()); }},
      {"label text", [&](bool b) { label->setText(b ? "1250" : "1200"); }},
      {"label runs",
       [&](bool b) { b ? label->setAttributedText(runs) : label->setAttributedText(ui::AttributedString("1250")); }},
      {"label font", [&](bool b) { label->setFont(ui::Font::system(b ? 13 : 12)); }},
      {"label colour", [&](bool b) { label->setTextColor(b ? ui::Color::red() : ui::Color::white()); }},
      {"label alignment",
       [&](bool b) { label->setTextAlignment(b ? ui::TextAlignment::center : ui::TextAlignment::left); }},
      {"label lines", [&](bool b) { label->setNumberOfLines(b ? 2 : 1); }},
      {"label enabled", [&](bool b) { label->setEnabled(!b); }},
      {"label shrinks to fit", [&](bool b) { label->setAdjustsFontSizeToFitWidth(b); }},
      {"label minimum scale", [&](bool b) { label->setMinimumScaleFactor(b ? 0.5 : 0.7); }},
      {"image", [&](bool b) { image->setImage(b ? blue : red); }},
      {"image content mode",
       [&](bool b) { image->setContentMode(b ? ui::ContentMode::scaleAspectFit : ui::ContentMode::center); }},
      {"highlighted image",
       [&](bool b) {
         image->setHighlighted(true);
         image->setHighlightedImage(b ? red : blue);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.set(false);
    window->layoutPass();
    window->clearDirty();
    c.set(false);
    window->layoutPass();
    EXPECT_TRUE(window->damage().isEmpty())
        << "the same value repainted " << window->dirtyRegion().size.width << "x" << window->dirtyRegion().size.height;
    c.set(true);
    window->layoutPass();
    EXPECT_FALSE(window->damage().isEmpty()) << "a new value repainted nothing";
    c.set(false);
  }
}

// Nothing under a hidden view shows, so nothing there repaints until the view shows again; then
// all it holds does, at the places its views moved to meanwhile.
TEST(ViewTreeTest, ChangesUnderAHiddenViewRepaintNothingUntilItShows) {
  auto window = View::make<Window>(Size{300, 300});
  auto panel = View::make<View>(Rect{100, 100, 100, 100});
  auto inner = View::make<View>(Rect{10, 10, 50, 50});
  auto deep = View::make<ui::Label>();
  deep->setFrame({0, 0, 40, 20});
  window->addSubview(panel);
  panel->addSubview(inner);
  inner->addSubview(deep);
  window->layoutPass();
  panel->setHidden(true);
  window->clearDirty();
  inner->setBackgroundColor(ui::Color::red());
  inner->setFrame({20, 20, 50, 50});
  deep->setText("hidden");
  deep->setNeedsDisplay();
  window->layoutPass();
  EXPECT_TRUE(window->damage().isEmpty());
  panel->setHidden(false);
  EXPECT_TRUE(window->damage().covers(Rect(120, 120, 50, 50)));
}

// What a view shows beyond its bounds (unclipped subviews) is repainted where it was and where
// it goes, however deep it sits and after whatever changed inside.
TEST(ViewTreeTest, DirtyRegionCoversUnclippedDescendants) {
  auto window = View::make<Window>(Size{400, 400});
  auto parent = View::make<View>(Rect{10, 10, 50, 50});
  auto child = View::make<View>(Rect{40, 40, 30, 30});
  window->addSubview(parent);
  parent->addSubview(child);
  window->layoutPass();
  window->clearDirty();
  child->setFrame({60, 0, 10, 10});
  EXPECT_EQ(window->dirtyRegion(), Rect(50, 10, 30, 70));
  window->clearDirty();
  parent->setFrame({100, 100, 50, 50});  // sticks out by the child's new place, not its old one
  EXPECT_EQ(window->dirtyRegion(), Rect(10, 10, 160, 140));

  child->setHidden(true);
  window->clearDirty();
  parent->setFrame({200, 200, 50, 50});
  EXPECT_EQ(window->dirtyRegion(), Rect(100, 100, 150, 150));

  child->setHidden(false);
  parent->setClipsToBounds(true);
  window->clearDirty();
  parent->setFrame({0, 0, 50, 50});
  EXPECT_EQ(window->dirtyRegion(), Rect(0, 0, 250, 250));

  parent->setClipsToBounds(false);
  child->addSubview(View::make<View>(Rect{20, 20, 5, 5}));
  window->clearDirty();
  parent->setFrame({10, 0, 50, 50});
  EXPECT_EQ(window->dirtyRegion(), Rect(0, 0, 95, 50));
}

TEST(ViewTreeTest, DumpTreeText) {
  class Tagged : public View {
   public:
    using View::View;
    std::string typeName() const override { return "Label"; }
    std::string describeState() const override { return "text=\"Hi\""; }
  };
  auto window = View::make<Window>(Size{480, 380});
  auto box = View::make<View>(Rect{20, 20, 200.5, 1.0 / 3});
  box->setAccessibilityIdentifier("box");
  box->setAlpha(0.5);
  auto label = View::make<Tagged>();
  label->setFrame({-4, 0, 10, 21});
  label->setHidden(true);
  window->addSubview(box);
  box->addSubview(label);
  EXPECT_EQ(ui::dumpTree(window),
            "Window (0,0 480x380)\n"
            "  View #box (20,20 200.5x0.333) alpha=0.5\n"
            "    Label (-4,0 10x21) text=\"Hi\" hidden\n");
}

// Views are built one way: View::make, which runs didInit. No other path compiles, so a button
// without its title label cannot exist.
template <typename T, typename... Args>
constexpr bool buildsOnlyThroughMake =
    !std::is_constructible_v<T, Args...> && std::is_constructible_v<T, View::Passkey, Args...>;
static_assert(!std::is_default_constructible_v<View::Passkey>);
static_assert(buildsOnlyThroughMake<View>);
static_assert(buildsOnlyThroughMake<View, Rect>);
static_assert(buildsOnlyThroughMake<ui::Button>);
static_assert(buildsOnlyThroughMake<ui::Button, ui::ButtonType>);
static_assert(buildsOnlyThroughMake<ui::Label, std::string>);
static_assert(buildsOnlyThroughMake<ui::ScrollView>);
static_assert(buildsOnlyThroughMake<Window, Size>);
static_assert(buildsOnlyThroughMake<Recorder, std::string>);

TEST(ViewTreeTest, MakeRunsTheSetUpHook) {
  auto button = View::make<ui::Button>();
  ASSERT_TRUE(button->titleLabel());
  EXPECT_EQ(button->titleLabel()->superview(), button.get());
  EXPECT_EQ(button->imageView()->superview(), button.get());
}

class Delegating : public ui::ScrollView, public ui::ScrollViewDelegate {
 public:
  using ui::ScrollView::ScrollView;
};

TEST(ViewTreeTest, SelfReferencesAreTypedAndCheckedAndWeak) {
  std::shared_ptr<View> view = View::make<Delegating>();
  EXPECT_EQ(view->sharedSelf<Delegating>(), view);
  EXPECT_EQ(view->sharedSelf<ui::ScrollViewDelegate>().get(),
            static_cast<ui::ScrollViewDelegate*>(static_cast<Delegating*>(view.get())));
  EXPECT_EQ(view->sharedSelf<ui::Button>(), nullptr);  // not a button: null, not a bad cast
  std::weak_ptr<ui::ScrollView> weak = view->weakSelf<ui::ScrollView>();
  EXPECT_EQ(weak.lock(), view);
  view.reset();
  EXPECT_TRUE(weak.expired());  // weak: the reference did not keep it alive

  auto controller = std::make_shared<ui::ViewController>();
  EXPECT_EQ(controller->weakSelf<ui::ViewController>().lock(), controller);
}

}  // namespace
