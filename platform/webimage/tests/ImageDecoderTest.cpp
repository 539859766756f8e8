// Animated GIFs: every frame, composed as the file builds it, played for its own delay; a GIF of
// one picture is a still; a broken one is refused.

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/runloop/testing/VirtualTimeTest.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"
#include "platform/webimage/ImageDecoder.h"

namespace webimage {
namespace {

// 4 x 2 pixel GIFs over the colours red, green, blue and white. kThreeFrames: red for 10
// hundredths of a second, green for 20, blue for 30, looping. kOneFrame: white. kQuickFrames: red
// with no delay given, then green for 1 hundredth. kPartFrame: red, then green over the left
// 2 x 2 pixels only, the rest kept.
const std::string kThreeFrames(
    "\x47\x49\x46\x38\x39\x61\x04\x00\x02\x00\x81\x00\x00\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\xff\x21\xff\x0b"
    "\x4e\x45\x54\x53\x43\x41\x50\x45\x32\x2e\x30\x03\x01\x00\x00\x00\x21\xf9\x04\x04\x0a\x00\x00\x00\x2c\x00\x00\x00"
    "\x00\x04\x00\x02\x00\x00\x02\x03\x84\x6f\x05\x00\x21\xf9\x04\x04\x14\x00\x00\x00\x2c\x00\x00\x00\x00\x04\x00\x02"
    "\x00\x00\x02\x03\x8c\x6f\x05\x00\x21\xf9\x04\x04\x1e\x00\x00\x00\x2c\x00\x00\x00\x00\x04\x00\x02\x00\x00\x02\x03"
    "\x94\x6f\x05\x00\x3b",
    117);
const std::string kOneFrame(
    "\x47\x49\x46\x38\x39\x61\x04\x00\x02\x00\x81\x00\x00\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\xff\x21\xf9\x04"
    "\x04\x00\x00\x00\x00\x2c\x00\x00\x00\x00\x04\x00\x02\x00\x00\x02\x03\x9c\x6f\x05\x00\x3b",
    50);
const std::string kQuickFrames(
    "\x47\x49\x46\x38\x39\x61\x04\x00\x02\x00\x81\x00\x00\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\xff\x21\xff\x0b"
    "\x4e\x45\x54\x53\x43\x41\x50\x45\x32\x2e\x30\x03\x01\x00\x00\x00\x21\xf9\x04\x04\x00\x00\x00\x00\x2c\x00\x00\x00"
    "\x00\x04\x00\x02\x00\x00\x02\x03\x84\x6f\x05\x00\x21\xf9\x04\x04\x01\x00\x00\x00\x2c\x00\x00\x00\x00\x04\x00\x02"
    "\x00\x00\x02\x03\x8c\x6f\x05\x00\x3b",
    93);
const std::string kPartFrame(
    "\x47\x49\x46\x38\x39\x61\x04\x00\x02\x00\x81\x00\x00\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\xff\x21\xff\x0b"
    "\x4e\x45\x54\x53\x43\x41\x50\x45\x32\x2e\x30\x03\x01\x00\x00\x00\x21\xf9\x04\x04\x0a\x00\x00\x00\x2c\x00\x00\x00"
    "\x00\x04\x00\x02\x00\x00\x02\x03\x84\x6f\x05\x00\x21\xf9\x04\x04\x0a\x00\x00\x00\x2c\x00\x00\x00\x00\x02\x00\x02"
    "\x00\x00\x02\x02\x8c\x53\x00\x3b",
    92);

// The colour of one pixel, as 0xRRGGBB.
std::uint32_t colourAt(const ui::Image& image, int x, int y) {
  cairo_surface_t* s = image.surface();
  cairo_surface_flush(s);
  const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
}

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

struct AnimationCase {
  const char* name;
  const std::string* bytes;
  std::size_t pictures;               // in the file
  double duration;                    // seconds for all frames once
  std::vector<std::uint32_t> frames;  // the colour at the top left of each equal step
};

TEST(GifAnimation, EachPictureIsShownForItsOwnDelay) {
  const AnimationCase cases[] = {
      {"three frames, 100, 200 and 300 ms", &kThreeFrames, 3, 0.6, {kRed, kGreen, kGreen, kBlue, kBlue, kBlue}},
      // No delay plays as 100 ms, one hundredth as the shortest, 20 ms.
      {"no delay and a too short one", &kQuickFrames, 2, 0.12, {kRed, kRed, kRed, kRed, kRed, kGreen}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = decodeImage(*c.bytes, {});
    ASSERT_TRUE(r.image) << r.error;
    EXPECT_TRUE(r.image->isAnimated());
    EXPECT_EQ(r.image->size(), (foundation::Size{4, 2}));
    EXPECT_NEAR(r.image->duration(), c.duration, 1e-9);
    std::vector<std::uint32_t> colours;
    for (const auto& frame : r.image->frames()) colours.push_back(colourAt(*frame, 0, 0));
    EXPECT_EQ(colours, c.frames);
    // A repeated step is the same picture, not another copy of its pixels, and caches count each
    // picture once.
    EXPECT_EQ(r.image->byteCost(), c.pictures * r.image->frames()[0]->byteCost());
    for (std::size_t i = 1; i < r.image->frames().size(); ++i)
      if (colours[i] == colours[i - 1]) {
        EXPECT_EQ(r.image->frames()[i], r.image->frames()[i - 1]);
      }
  }
}

TEST(GifAnimation, AFrameCoveringPartOfThePictureKeepsTheRest) {
  auto r = decodeImage(kPartFrame, {});
  ASSERT_TRUE(r.image) << r.error;
  ASSERT_EQ(r.image->frames().size(), 2u);
  const auto& second = *r.image->frames()[1];
  EXPECT_EQ(colourAt(second, 0, 0), kGreen);
  EXPECT_EQ(colourAt(second, 1, 1), kGreen);
  EXPECT_EQ(colourAt(second, 2, 0), kRed);
  EXPECT_EQ(colourAt(second, 3, 1), kRed);
}

TEST(GifAnimation, OnePictureIsAStill) {
  auto r = decodeImage(kOneFrame, {});
  ASSERT_TRUE(r.image) << r.error;
  EXPECT_FALSE(r.image->isAnimated());
  EXPECT_TRUE(r.image->frames().empty());
  EXPECT_EQ(colourAt(*r.image, 3, 1), kWhite);
}

TEST(GifAnimation, AnAnimationBeyondItsPixelBudgetIsShownStill) {
  DecodeRequest request;
  request.limits.maxAnimationPixels = 4 * 2 * 2;  // two of the three frames
  auto r = decodeImage(kThreeFrames, request);
  ASSERT_TRUE(r.image) << r.error;
  EXPECT_FALSE(r.image->isAnimated());
  EXPECT_EQ(colourAt(*r.image, 0, 0), kRed);
}

TEST(GifAnimation, SoManyPicturesShowStillHoweverSmallTheyAre) {
  // kOneFrame's picture (its control block and image) again and again after its header.
  auto gifOf = [](std::size_t pictures) {
    const std::string head = kOneFrame.substr(0, 25), picture = kOneFrame.substr(25, kOneFrame.size() - 26);
    std::string out = head;
    for (std::size_t i = 0; i < pictures; ++i) out += picture;
    return out + ";";
  };
  auto some = decodeImage(gifOf(3), {});
  ASSERT_TRUE(some.image) << some.error;
  EXPECT_EQ(some.image->frames().size(), 3u);
  auto many = decodeImage(gifOf(1001), {});
  ASSERT_TRUE(many.image) << many.error;
  EXPECT_FALSE(many.image->isAnimated());
}

TEST(GifAnimation, ABrokenGifIsRefusedWithAReason) {
  // Cut inside the second picture's data, cut after the header, and a header over noise.
  const std::string cutInFrame = kThreeFrames.substr(0, kThreeFrames.size() - 30);
  const std::string cutAfterHeader = kThreeFrames.substr(0, 13);
  const std::string noise = kThreeFrames.substr(0, 25) + std::string(40, '\x2c');
  for (const std::string* bytes : {&cutInFrame, &cutAfterHeader, &noise}) {
    SCOPED_TRACE(bytes->size());
    auto r = decodeImage(*bytes, {});
    EXPECT_FALSE(r.image);
    EXPECT_FALSE(r.error.empty());
  }
}

class GifAnimationPlayback : public runloop::testing::VirtualTimeTest {};

TEST_F(GifAnimationPlayback, AnImageViewPlaysTheFramesOnTheRunLoopsClock) {
  auto window = ui::View::make<ui::Window>(foundation::Size{100, 100});
  auto view = ui::View::make<ui::ImageView>();
  view->setFrame({0, 0, 4, 2});
  window->addSubview(view);
  auto image = decodeImage(kThreeFrames, {}).image;
  ASSERT_TRUE(image);
  view->setImage(image);
  auto shown = [&] { return colourAt(*image->frames()[view->currentFrame() % image->frames().size()], 0, 0); };
  // Red for 100 ms, green for 200, blue for 300, then red again.
  const std::pair<double, std::uint32_t> steps[] = {{0.05, kRed}, {0.1, kGreen}, {0.1, kGreen},
                                                    {0.1, kBlue}, {0.2, kBlue},  {0.1, kRed}};
  for (const auto& [by, colour] : steps) {
    advance(by);
    EXPECT_EQ(shown(), colour) << "at " << now();
  }
}

}  // namespace
}  // namespace webimage
