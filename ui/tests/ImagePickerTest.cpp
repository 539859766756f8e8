// Choosing a picture from the disk: a picture, a cancel, and the files that are refused.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/engine/room/PictureServer.h"
#include "platform/net/testing/MainContextPump.h"
#include "platform/runloop/testing/VirtualTimeTest.h"
#include "platform/ui/testing/ScriptedFilePicker.h"
#include "ui/ImagePicker.h"
#include "ui/platform/Engine.h"

namespace app {
namespace {

class ImagePickerTest : public runloop::testing::VirtualTimeTest {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("zarvo-picker-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string file(const std::string& name, const std::string& bytes) {
    auto path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // Presents the wrapper and waits (on the worker, not the clock) for its one answer.
  void present(int& calls, ui::ImagePtr& image, std::string& refusal) {
    ImagePickerView view{[&](ui::ImagePtr picked) {
                           ++calls;
                           image = picked;
                         },
                         [&](const std::string& message) { refusal = message; }};
    view.present(nullptr, picker);
    EXPECT_TRUE(pump.until([&] { return calls > 0; }));
    runUntilIdle();
  }

  net::testing::MainContextPump pump;  // the file is read on a worker
  std::filesystem::path dir;
  ui::testing::ScriptedFilePicker picker;
};

TEST_F(ImagePickerTest, HandsOverThePictureNotThePath) {
  picker.answer(file("avatar.png", engine::room::PictureServer::avatarPNG(1, 64)));
  int calls = 0;
  ui::ImagePtr image;
  std::string refusal;
  present(calls, image, refusal);
  EXPECT_EQ(calls, 1);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size(), (foundation::Size{64, 64}));
  EXPECT_TRUE(refusal.empty());
  ASSERT_EQ(picker.requests().size(), 1u);
  EXPECT_EQ(picker.requests()[0].kind, ui::FilePickerKind::image);
}

TEST_F(ImagePickerTest, ACancelReportsNoPictureOnce) {
  picker.answerCancel();
  int calls = 0;
  ui::ImagePtr image;
  std::string refusal;
  present(calls, image, refusal);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(image);
  EXPECT_TRUE(refusal.empty());
}

struct Refused {
  const char* name;
  std::string bytes;
  const char* key;
  friend void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }
};

class ImagePickerRefusal : public ImagePickerTest, public ::testing::WithParamInterface<Refused> {};

TEST_P(ImagePickerRefusal, RefusesWithAMessage) {
  picker.answer(file("chosen", GetParam().bytes));
  int calls = 0;
  ui::ImagePtr image;
  std::string refusal;
  present(calls, image, refusal);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(image);
  EXPECT_EQ(refusal, engine::clean(GetParam().key));
  EXPECT_NE(refusal, GetParam().key) << "the message is not in the string tables";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImagePickerRefusal,
    ::testing::Values(Refused{"text", "just some words", "LABEL.IMAGE_NOT_A_PICTURE"},
                      Refused{"empty", "", "LABEL.IMAGE_NOT_A_PICTURE"},
                      Refused{"truncatedPng", engine::room::PictureServer::avatarPNG(1, 64).substr(0, 60),
                              "LABEL.IMAGE_NOT_A_PICTURE"},
                      Refused{"tooManyBytes", std::string(kMaxPickedFileBytes + 1, 'x'), "LABEL.IMAGE_TOO_LARGE"},
                      Refused{"tooManyPixels", engine::room::PictureServer::oversizedPNG(), "LABEL.IMAGE_TOO_LARGE"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImagePickerTest, AMissingFileIsRefused) {
  auto picked = readPickedPicture((dir / "gone.png").string());
  EXPECT_FALSE(picked.image);
  EXPECT_TRUE(picked.refusal);
}

}  // namespace
}  // namespace app
