// The caches and the decoder of the remote-image loader, without a network.

#include <gtest/gtest.h>

#include <cairo.h>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/webimage/DiskImageCache.h"
#include "platform/webimage/ImageDecoder.h"
#include "platform/webimage/ImageTransformer.h"
#include "platform/webimage/MemoryImageCache.h"

namespace webimage {
namespace {

namespace fs = std::filesystem;

cairo_status_t append(void* out, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

std::string png(int w, int h) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  std::string out;
  cairo_surface_write_to_png_stream(s, append, &out);
  cairo_surface_destroy(s);
  return out;
}

ui::ImagePtr picture(int side) { return decodeImage(png(side, side), {}).image; }

TEST(MemoryImageCache, DropsTheLeastRecentlyUsedToStayWithinItsBytes) {
  const std::size_t one = 32 * 32 * 4;
  MemoryImageCache cache(one * 2);
  cache.store("a", picture(32));
  cache.store("b", picture(32));
  ASSERT_TRUE(cache.image("a"));  // a is now the most recent
  cache.store("c", picture(32));
  EXPECT_TRUE(cache.contains("a"));
  EXPECT_FALSE(cache.contains("b"));
  EXPECT_TRUE(cache.contains("c"));
  EXPECT_EQ(cache.totalBytes(), one * 2);

  cache.store("huge", picture(64));  // larger than the whole bound: not kept, nothing evicted
  EXPECT_FALSE(cache.contains("huge"));
  EXPECT_EQ(cache.count(), 2u);

  cache.store("a", nullptr);  // storing no picture removes the entry
  EXPECT_FALSE(cache.contains("a"));
  cache.setByteLimit(one / 2);
  EXPECT_EQ(cache.count(), 0u);
  EXPECT_EQ(cache.totalBytes(), 0u);
}

class DiskImageCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::remove_all(dir); }
  void TearDown() override { fs::remove_all(dir); }
  void age(const std::string& url, std::chrono::hours by) {
    fs::last_write_time(cache.pathFor(url), fs::file_time_type::clock::now() - by);
  }
  fs::path dir = fs::temp_directory_path() / ("zarvo-disk-cache-test-" + std::to_string(::getpid()));
  DiskImageCache cache{dir.string()};
};

TEST_F(DiskImageCacheTest, KeepsBytesPerAddressAndPrunesByAgeThenSize) {
  const std::string kb(1000, 'x');
  for (const char* url : {"http://h/old", "http://h/a", "http://h/b", "http://h/c"}) ASSERT_TRUE(cache.write(url, kb));
  EXPECT_EQ(cache.read("http://h/a"), kb);
  EXPECT_FALSE(cache.read("http://h/never"));
  age("http://h/old", std::chrono::hours(24 * 40));
  age("http://h/a", std::chrono::hours(3));
  age("http://h/b", std::chrono::hours(2));
  age("http://h/c", std::chrono::hours(1));
  cache.setAside("http://h/c");  // damaged: moved aside, gone at the next prune
  ASSERT_TRUE(cache.write("http://h/c", kb));
  age("http://h/c", std::chrono::hours(1));

  auto result = cache.prune(std::chrono::hours(24 * 30), 2500);
  EXPECT_EQ(result.removed, 3u);  // the old one, the set-aside copy, the least recently used
  EXPECT_EQ(result.bytesLeft, 2000u);
  EXPECT_FALSE(cache.read("http://h/old"));
  EXPECT_FALSE(cache.read("http://h/a"));
  EXPECT_TRUE(cache.read("http://h/b"));
  EXPECT_TRUE(cache.read("http://h/c"));
  std::size_t files = 0;
  for (const auto& f : fs::directory_iterator(dir)) files += f.is_regular_file();
  EXPECT_EQ(files, 2u);
}

TEST_F(DiskImageCacheTest, AReadRefreshesTheEntrysAge) {
  ASSERT_TRUE(cache.write("http://h/a", "12345"));
  ASSERT_TRUE(cache.write("http://h/b", "12345"));
  age("http://h/a", std::chrono::hours(5));
  age("http://h/b", std::chrono::hours(4));
  ASSERT_TRUE(cache.read("http://h/a"));
  cache.prune(std::chrono::hours(24), 5);
  EXPECT_TRUE(cache.read("http://h/a"));
  EXPECT_FALSE(cache.read("http://h/b"));
}

TEST(ImageDecoder, SizesAndRefusals) {
  struct Case {
    const char* name;
    std::string bytes;
    DecodeRequest request;
    foundation::Size pixels;  // empty: refused
    bool tooLarge;
  };
  ResizingTransformer fit({50, 25}, ScaleMode::aspectFit);
  DecodeRequest thumb;
  thumb.transformer = &fit;
  thumb.screenScale = 2;
  DecodeRequest scaleDown;
  scaleDown.scaleDownLargeImages = true;
  scaleDown.limits.scaleDownPixels = 100 * 100;
  DecodeRequest strict;
  strict.limits.maxSide = 150;
  DecodeRequest box;
  box.thumbnailPixels = foundation::Size{40, 40};
  const Case cases[] = {
      {"plain", png(200, 100), {}, {200, 100}, false},
      {"transformer", png(200, 100), thumb, {100, 50}, false},
      {"neverEnlarged", png(20, 10), thumb, {20, 10}, false},
      {"thumbnailBox", png(200, 100), box, {40, 20}, false},
      {"scaledDown", png(400, 400), scaleDown, {100, 100}, false},
      {"sideTooLong", png(200, 100), strict, {}, true},
      {"text", "hello", {}, {}, false},
      {"empty", "", {}, {}, false},
      {"truncated", png(64, 64).substr(0, 40), {}, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = decodeImage(c.bytes, c.request);
    if (c.pixels.isEmpty()) {
      EXPECT_FALSE(r.image);
      EXPECT_FALSE(r.error.empty());
      EXPECT_EQ(r.tooLarge, c.tooLarge);
      continue;
    }
    ASSERT_TRUE(r.image) << r.error;
    EXPECT_EQ(r.image->size().width * r.image->scale(), c.pixels.width);
    EXPECT_EQ(r.image->size().height * r.image->scale(), c.pixels.height);
  }
}

}  // namespace
}  // namespace webimage
