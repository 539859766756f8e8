#include <gtest/gtest.h>

#include "app/gallery/ComponentsGallery.h"
#include "app/gallery/Gallery.h"
#include "platform/runloop/testing/VirtualTimeTest.h"
#include "platform/ui/Label.h"
#include "platform/ui/testing/EventGenerator.h"

namespace app {
namespace {

using ComponentsGalleryTest = runloop::testing::VirtualTimeTest;

TEST_F(ComponentsGalleryTest, TheGalleryOpensBothPanesOverItselfAndClosesThem) {
  auto window = makeGalleryWindow();
  window->makeKeyAndVisible();
  advance(0.1);
  ui::testing::EventGenerator events(*window);
  ASSERT_TRUE(events.tapById(kGalleryComponentsButton));
  advance(0.1);
  window->layoutPass();
  auto overlay = window->findById(kComponentsOverlay);
  ASSERT_TRUE(overlay);
  EXPECT_EQ(overlay->frame(), window->bounds());
  EXPECT_TRUE(overlay->findById(kComponentsRowsPane));
  EXPECT_TRUE(overlay->findById(kComponentsCarouselPane));
  ASSERT_TRUE(events.tapById("components.close"));
  EXPECT_FALSE(window->findById(kComponentsOverlay));
}

TEST_F(ComponentsGalleryTest, TheCounterRunsOnTheDisplayLinkToItsEnd) {
  auto window = makeComponentsWindow(makeCarouselComponentsPane());
  window->makeKeyAndVisible();
  auto counter = [&] { return std::dynamic_pointer_cast<ui::Label>(window->findById(kComponentsCounter))->text(); };
  advance(1);
  window->layoutPass();
  EXPECT_EQ(counter(), "500");
  advance(1.5);
  window->layoutPass();
  EXPECT_EQ(counter(), "1000");
}

}  // namespace
}  // namespace app
