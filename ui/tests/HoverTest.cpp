#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Animation.h"
#include "platform/ui/HoverGestureRecognizer.h"
#include "platform/ui/PointerInteraction.h"
#include "ui/HoverHighlight.h"
#include "ui/PointerInteractionDelegate.h"
#include "ui/testing/ComponentWindowTest.h"

namespace app {
namespace {

const ui::Color kHover = ui::Color::rgb(40, 60, 80);
const ui::Color kNormal = ui::Color::rgb(10, 20, 30);

class HoverTest : public testing::ComponentWindowTest {
 protected:
  void SetUp() override {
    row = place(ui::View::make<ui::View>(), {100, 100, 200, 50});
    inside = place(ui::View::make<ui::View>(), {0, 0, 20, 20});
    inside->removeFromSuperview();
    row->addSubview(inside);
  }
  std::shared_ptr<ui::View> row, inside;
};

// ---- Pointer interaction delegate ----

TEST_F(HoverTest, TheDelegatesCallbacksRunOnEnterAndExitTheAnimatedOnesInThePointersAnimation) {
  auto delegate = std::make_shared<PointerInteractionDelegate>();
  std::vector<std::string> log;
  delegate->onEnter = [&] { log.push_back("enter"); };
  delegate->onExit = [&] { log.push_back("exit"); };
  delegate->onEnterAnimated = [&, r = row.get()] {
    log.push_back("enter animated");
    r->setBackgroundColor(kHover);
  };
  delegate->onExitAnimated = [&, r = row.get()] {
    log.push_back("exit animated");
    r->setBackgroundColor(kNormal);
  };
  delegate->attach(*row);

  gen->moveMouse({150, 120});
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "enter animated"}));
  EXPECT_EQ(window->currentCursor(), ui::Cursor::pointingHand);
  EXPECT_EQ(row->backgroundColor(), kHover);
  EXPECT_NE(ui::presentedBackgroundColor(*row), kHover) << "animated, not set at once";
  advance(ui::PointerInteractionAnimating::kDuration);
  EXPECT_EQ(ui::presentedBackgroundColor(*row), kHover);

  gen->moveMouse({105, 105});  // over a subview: still inside
  gen->moveMouse({500, 500});
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "enter animated", "exit", "exit animated"}));
  EXPECT_EQ(window->currentCursor(), ui::Cursor::arrow);
  EXPECT_EQ(row->cursor(), ui::Cursor::arrow);
}

TEST_F(HoverTest, AFreshDelegateDoesNothingButTheCursorAndAGoneOneNothingAtAll) {
  auto delegate = std::make_shared<PointerInteractionDelegate>();
  auto interaction = delegate->attach(*row);
  gen->moveMouse({150, 120});  // empty callbacks: nothing to run
  EXPECT_EQ(window->currentCursor(), ui::Cursor::pointingHand);
  gen->exitWindow();

  bool ran = false;
  delegate->onEnterAnimated = [&ran] { ran = true; };
  delegate.reset();
  row->setCursor(std::nullopt);
  gen->moveMouse({150, 120});
  EXPECT_FALSE(ran);
  EXPECT_EQ(window->currentCursor(), ui::Cursor::arrow);
}

// ---- Hover highlighting ----

TEST_F(HoverTest, APreparedViewTakesTheHoverColourAndHandWhileHoveredAndItsOwnColourAndArrowAfter) {
  row->setBackgroundColor(kNormal);
  addHoverHighlight(*row, kHover);
  EXPECT_EQ(hoverBackgroundColor(*row), kHover);
  EXPECT_EQ(normalBackgroundColor(*row), kNormal);

  gen->moveMouse({150, 120});
  EXPECT_EQ(row->backgroundColor(), kHover);
  EXPECT_EQ(window->currentCursor(), ui::Cursor::pointingHand);
  gen->moveMouse({160, 130});  // moving over it keeps the highlight
  gen->moveMouse({105, 105});
  EXPECT_EQ(row->backgroundColor(), kHover);
  gen->moveMouse({500, 500});
  EXPECT_EQ(row->backgroundColor(), kNormal);
  EXPECT_EQ(window->currentCursor(), ui::Cursor::arrow);
  gen->moveMouse({150, 120});
  gen->exitWindow();  // leaving the window ends the hover too
  EXPECT_EQ(row->backgroundColor(), kNormal);
}

TEST_F(HoverTest, AViewWithoutABackgroundReturnsToClear) {
  addHoverHighlight(*row, kHover);
  EXPECT_EQ(normalBackgroundColor(*row), ui::Color::clear());
  gen->moveMouse({150, 120});
  gen->moveMouse({500, 500});
  EXPECT_EQ(row->backgroundColor(), ui::Color::clear());
}

TEST_F(HoverTest, AMissingStoredColourLeavesTheBackgroundAsItIs) {
  struct Case {
    const char* name;
    std::optional<ui::Color> hover, normal;
    ui::Color whileHovered, afterwards;
  };
  const ui::Color start = ui::Color::rgb(1, 2, 3);
  for (const Case& c : {Case{"no normal colour: the hover colour stays", kHover, std::nullopt, kHover, kHover},
                        Case{"no hover colour: nothing changes on entry", std::nullopt, kNormal, start, kNormal}}) {
    SCOPED_TRACE(c.name);
    auto view = place(ui::View::make<ui::View>(), {400, 100, 100, 50});
    view->setBackgroundColor(start);
    setHoverBackgroundColor(*view, c.hover);
    setNormalBackgroundColor(*view, c.normal);
    std::weak_ptr<ui::View> weak = view;
    view->addGestureRecognizer(std::make_shared<ui::HoverGestureRecognizer>([weak](ui::GestureRecognizer& g) {
      if (auto v = weak.lock()) handleGesture(*v, g);
    }));
    gen->moveMouse({450, 120});
    EXPECT_EQ(view->backgroundColor(), c.whileHovered);
    gen->moveMouse({700, 500});
    EXPECT_EQ(view->backgroundColor(), c.afterwards);
    view->removeFromSuperview();
  }
}

TEST_F(HoverTest, StoredColoursBelongToTheirViewAndCanBeCleared) {
  auto other = ui::View::make<ui::View>();
  setHoverBackgroundColor(*row, kHover);
  setNormalBackgroundColor(*other, kNormal);
  EXPECT_EQ(hoverBackgroundColor(*other), std::nullopt);
  EXPECT_EQ(normalBackgroundColor(*row), std::nullopt);
  setHoverBackgroundColor(*row, std::nullopt);
  EXPECT_EQ(hoverBackgroundColor(*row), std::nullopt);
}

}  // namespace
}  // namespace app
