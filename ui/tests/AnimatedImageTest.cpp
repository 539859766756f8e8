// The application's numbered frame images made into one animated image.

#include <gtest/gtest.h>

#include "platform/engine/Skin.h"
#include "ui/AnimatedImage.h"

namespace app {
namespace {

class AnimatedImageTest : public ::testing::Test {
 protected:
  ~AnimatedImageTest() override { engine::Skin::shared().resetToDefault(); }
};

TEST_F(AnimatedImageTest, FramesAreNumberedWithTwoDigitsThroughTheSkinsNames) {
  EXPECT_EQ(animatedFrameName("jackpot_chip_", 7), "jackpot_chip_07");
  EXPECT_EQ(animatedFrameName("jackpot_chip_", 25), "jackpot_chip_25");
  EXPECT_EQ(animatedFrameName("x_", 100), "x_100");
  engine::Skin::shared().imageNames["jackpot_chip_07"] = "gold_chip_7";
  EXPECT_EQ(animatedFrameName("jackpot_chip_", 7), "gold_chip_7");
  EXPECT_EQ(animatedFrameName("jackpot_chip_", 8), "jackpot_chip_08");
}

TEST_F(AnimatedImageTest, TheFramesFoundMakeTheImage) {
  struct Case {
    int frames;
    std::optional<double> duration;
    std::size_t expectedFrames;
    double expectedDuration;
  };
  // The casino button's art has 30 frames.
  const Case cases[] = {{30, std::nullopt, 30, 1.0}, {24, 2.5, 24, 2.5}, {40, std::nullopt, 30, 1.0}};
  for (const auto& c : cases) {
    auto image = makeAnimatedImage("casino_frame_", c.frames, c.duration);
    ASSERT_TRUE(image) << c.frames;
    EXPECT_EQ(image->frames().size(), c.expectedFrames) << c.frames;
    EXPECT_DOUBLE_EQ(image->duration(), c.expectedDuration) << c.frames;
  }
  EXPECT_FALSE(makeAnimatedImage("casino_frame_", 0));  // no frames asked for
  EXPECT_FALSE(makeAnimatedImage("no_such_art_", 10));  // none found
  // A skin that draws a frame under a name it lacks: that frame is left out.
  engine::Skin::shared().imageNames["casino_frame_02"] = "no_such_art_02";
  EXPECT_EQ(makeAnimatedImage("casino_frame_", 3)->frames().size(), 2u);
}

}  // namespace
}  // namespace app
