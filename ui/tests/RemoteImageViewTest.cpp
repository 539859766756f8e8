// Pictures by address in image views and in RemoteImageView (spinner, failure button, retry,
// taps), against the room's picture server.

#include <gtest/gtest.h>

#include "platform/ui/Window.h"
#include "platform/ui/testing/EventGenerator.h"
#include "ui/RemoteImageView.h"
#include "ui/testing/RemoteImageTest.h"

namespace app {
namespace {

using engine::room::PictureServer;

class RemoteImageViewTest : public testing::RemoteImageTest {
 protected:
  void SetUp() override {
    RemoteImageTest::SetUp();
    window = ui::View::make<ui::Window>(foundation::Size{300, 300});
    view = ui::View::make<RemoteImageView>();
    view->setFrame({0, 0, 200, 200});
    window->addSubview(view);
    window->setVisible(true);
    window->layoutPass();
  }
  bool settled() { return manager->runningLoads() == 0; }
  void waitForLoads() {
    ASSERT_TRUE(pumpUntil([&] { return settled(); }));
  }
  std::string avatar(int n = 1) const { return server->avatarURL(n); }

  std::shared_ptr<ui::Window> window;
  std::shared_ptr<RemoteImageView> view;
};

TEST_F(RemoteImageViewTest, ShowsASpinnerUntilThePictureArrives) {
  server->setBehaviour(PictureServer::Behaviour::hold);
  view->load(avatar());
  ASSERT_TRUE(pumpUntil([&] { return server->heldCount() == 1; }));
  EXPECT_TRUE(view->activityIndiciator->isAnimating());
  EXPECT_TRUE(view->label->isHidden());
  advance(5);  // the spinner turns on the clock; the loop is not blocked
  pump.turn();
  EXPECT_TRUE(view->activityIndiciator->isAnimating());

  server->releaseHeld();
  waitForLoads();
  EXPECT_FALSE(view->activityIndiciator->isAnimating());
  ASSERT_TRUE(view->imageView->image());
  EXPECT_FALSE(view->isError());
  EXPECT_TRUE(view->imageView->isUserInteractionEnabled());
}

TEST_F(RemoteImageViewTest, TheSameAddressTwiceLoadsOnceAndAFailureWaitsForTheRetry) {
  view->load(avatar());
  view->load(avatar());
  waitForLoads();
  EXPECT_EQ(server->requestCount("/avatars/1.png"), 1u);
  auto first = view->imageView->image();
  ASSERT_TRUE(first);

  server->setBehaviour(PictureServer::Behaviour::fail);
  view->load(avatar(2));
  waitForLoads();
  EXPECT_TRUE(view->isError());
  EXPECT_FALSE(view->label->isHidden());
  EXPECT_EQ(view->imageView->image(), first) << "a failure keeps the picture shown before";
  EXPECT_FALSE(view->imageView->isUserInteractionEnabled()) << "taps must reach the button beneath";

  view->load(avatar(2));  // the same address after a failure: nothing
  pump.turn();
  EXPECT_EQ(server->requestCount("/avatars/2.png"), 1u);
  EXPECT_TRUE(view->isError());

  server->clearBehaviours();
  ui::testing::EventGenerator events(*window);
  ASSERT_TRUE(events.click(*view->label));  // the picture leaves the button's middle clear
  EXPECT_FALSE(view->isError());
  EXPECT_TRUE(view->activityIndiciator->isAnimating());
  waitForLoads();
  EXPECT_EQ(server->requestCount("/avatars/2.png"), 2u);
  EXPECT_NE(view->imageView->image(), first);
  EXPECT_FALSE(view->isError());
}

TEST_F(RemoteImageViewTest, APictureInMemoryShowsWithoutTheNetwork) {
  view->load(avatar());
  waitForLoads();
  auto other = ui::View::make<RemoteImageView>();
  other->load(avatar());
  EXPECT_TRUE(other->imageView->image()) << "not shown at once from memory";
  EXPECT_FALSE(other->activityIndiciator->isAnimating());
  EXPECT_EQ(server->requestCount(), 1u);
}

TEST_F(RemoteImageViewTest, ATapOnThePictureReachesOnTap) {
  int taps = 0;
  view->onTap = [&] { ++taps; };
  view->load(avatar());
  waitForLoads();
  ui::testing::EventGenerator events(*window);
  events.click(ui::Point{100, 100});
  EXPECT_EQ(taps, 1);
}

TEST_F(RemoteImageViewTest, AViewReleasedWhileLoadingDropsTheResult) {
  server->setBehaviour(PictureServer::Behaviour::hold);
  view->load(avatar());
  ASSERT_TRUE(pumpUntil([&] { return server->heldCount() == 1; }));
  std::weak_ptr<RemoteImageView> weak = view;
  view->removeFromSuperview();
  view.reset();
  EXPECT_TRUE(weak.expired());
  server->releaseHeld();
  waitForLoads();  // nothing touches the released view
}

TEST_F(RemoteImageViewTest, AThumbnailOnAScaleTwoScreenIs280Pixels) {
  window->setScaleFactor(2);
  auto imageView = ui::View::make<ui::ImageView>();
  window->addSubview(imageView);
  setImage(imageView, server->avatarURL(4, 512));
  ASSERT_TRUE(pumpUntil([&] { return imageView->image() != nullptr; }));
  EXPECT_EQ(imageView->image()->size(), (foundation::Size{140, 140}));
  EXPECT_EQ(imageView->image()->scale(), 2);
}

TEST_F(RemoteImageViewTest, ACachedImageFailureEmptiesTheView) {
  auto imageView = ui::View::make<ui::ImageView>();
  setCachedImage(imageView, avatar());
  waitForLoads();
  ASSERT_TRUE(imageView->image());
  server->setBehaviour(PictureServer::Behaviour::notAnImage);
  setCachedImage(imageView, avatar(9));
  waitForLoads();
  EXPECT_FALSE(imageView->image());
  setCachedImage(imageView, "not an address");
  pump.turn();
  EXPECT_FALSE(imageView->image());
}

}  // namespace
}  // namespace app
