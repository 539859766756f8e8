#include <gtest/gtest.h>

#include <memory>

#include "app/gallery/Gallery.h"
#include "app/gallery/PopupsGallery.h"
#include "platform/runloop/testing/VirtualTimeTest.h"
#include "platform/ui/testing/EventGenerator.h"
#include "ui/Loader.h"
#include "ui/SlidingMessage.h"

namespace app {
namespace {

class PopupsGalleryTest : public runloop::testing::VirtualTimeTest {
 protected:
  std::shared_ptr<ui::Window> window = makeGalleryWindow();
  ui::testing::EventGenerator events{*window};

  void TearDown() override { Loader::shared().reset(); }
  template <class T>
  std::shared_ptr<T> onTop() const {
    for (auto it = window->subviews().rbegin(); it != window->subviews().rend(); ++it)
      if (auto v = std::dynamic_pointer_cast<T>(*it)) return v;
    return nullptr;
  }
  void settle() {
    advance(0.5);
    window->layoutPass();
  }
};

TEST_F(PopupsGalleryTest, EachLauncherOpensItsComponentOverTheGallery) {
  ASSERT_TRUE(events.tapById(kGalleryAdjustingPopup));
  settle();
  auto details = onTop<AdjustingReusablePopupView>();
  ASSERT_TRUE(details);
  EXPECT_TRUE(details->isShowing());
  details->hide();
  settle();

  ASSERT_TRUE(events.tapById(kGalleryQuestionPopup));
  settle();
  auto question = onTop<QuestionViewPopup>();
  ASSERT_TRUE(question);
  EXPECT_EQ(question->seconds, 10);
  // An answer closes it and comes back as a sliding message with the answer's title.
  ASSERT_TRUE(events.click(*question->answerButtons()[1]));
  settle();
  EXPECT_FALSE(question->isShowing());
  auto message = window->findById(kSlidingMessageId);
  ASSERT_TRUE(message);
  EXPECT_TRUE(events.findByText(question->buttons[1]));
  advance(2);

  ASSERT_TRUE(events.tapById(kGalleryLoader));
  settle();
  EXPECT_EQ(Loader::shared().bgView->superview(), window.get());
  ASSERT_TRUE(events.tapById(kGalleryLoader));
  settle();
  EXPECT_EQ(Loader::shared().bgView->superview(), nullptr);

  ASSERT_TRUE(events.tapById(kGallerySlidingMessage));
  EXPECT_TRUE(window->findById(kSlidingMessageId));
}

TEST_F(PopupsGalleryTest, TheListOpensUnderItsButtonAndAPickBecomesItsTitle) {
  auto button = std::dynamic_pointer_cast<ui::Button>(events.findById(kGalleryListPopup));
  ASSERT_TRUE(button);
  ASSERT_TRUE(events.click(*button));
  settle();
  auto list = onTop<TableViewPopup>();
  ASSERT_TRUE(list);
  const auto anchor = button->convertRectTo(button->bounds(), nullptr);
  EXPECT_EQ(list->table->frame().minY(), anchor.maxY() + 4);
  EXPECT_EQ(list->table->frame().minX(), anchor.minX());
  const auto row = list->table->rectForRow({0, 2});
  events.click(list->table->convertPointTo({row.midX(), row.midY()}, nullptr));
  EXPECT_EQ(button->currentTitle(), list->options[2]);
  EXPECT_EQ(list->superview(), nullptr);
}

}  // namespace
}  // namespace app
