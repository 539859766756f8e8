// The remote-image loader against the room's picture server: downloads, the memory and disk
// caches, failures and their retry, a slow server, a damaged cache entry, a released view.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/ui/ImageView.h"
#include "platform/webimage/ImageViewLoading.h"
#include "ui/testing/RemoteImageTest.h"

namespace app {
namespace {

using engine::room::PictureServer;
using webimage::CacheType;
using webimage::LoadErrorKind;
using webimage::LoadResult;

class RemoteImageLoader : public testing::RemoteImageTest {
 protected:
  // Starts a load and turns the loops until it completes.
  LoadResult loadAndWait(const std::optional<std::string>& url, webimage::ImageOptions options = {},
                         webimage::ImageContext context = {}) {
    std::optional<LoadResult> got;
    (void)manager->loadImage(url, options, context, [&](const LoadResult& r) { got = r; });
    EXPECT_TRUE(pumpUntil([&] { return got.has_value(); })) << "no answer for " << url.value_or("(none)");
    return got.value_or(LoadResult{});
  }
  std::string avatar(int n = 1) const { return server->avatarURL(n); }
};

TEST_F(RemoteImageLoader, DownloadsThenAnswersFromMemoryThenFromDisk) {
  auto first = loadAndWait(avatar());
  ASSERT_TRUE(first.image);
  EXPECT_EQ(first.cacheType, CacheType::none);
  EXPECT_EQ(first.image->size(), (foundation::Size{256, 256}));
  EXPECT_EQ(server->requestCount("/avatars/1.png"), 1u);

  // A memory hit answers inside the call, without the network.
  std::optional<LoadResult> hit;
  (void)manager->loadImage(avatar(), {}, {}, [&](const LoadResult& r) { hit = r; });
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->cacheType, CacheType::memory);
  EXPECT_EQ(hit->image, first.image);

  manager->memoryCache().clearMemory();
  auto fromDisk = loadAndWait(avatar());
  ASSERT_TRUE(fromDisk.image);
  EXPECT_EQ(fromDisk.cacheType, CacheType::disk);
  EXPECT_EQ(server->requestCount("/avatars/1.png"), 1u);

  // A new process (a new loader) finds the picture on disk too.
  makeManager();
  auto again = loadAndWait(avatar());
  EXPECT_EQ(again.cacheType, CacheType::disk);
  EXPECT_EQ(server->requestCount(), 1u);
}

TEST_F(RemoteImageLoader, TheBundlesImagesAreServedButNothingOutsideThem) {
  struct Case {
    const char* path;
    bool served;
  };
  const Case cases[] = {
      {"images/check.svg", true},
      {"images/%2E%2E/strings/en.json", false},
      {"images/..%2Fstrings%2Fen.json", false},
      {"images/avatars/%2E%2E/%2E%2E/countries.json", false},
      {"images/no-such.png", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto r = loadAndWait(server->baseURL() + c.path, {.retryFailed = true});
    EXPECT_EQ(r.image != nullptr, c.served);
    if (!c.served) {
      ASSERT_TRUE(r.error);
      EXPECT_EQ(r.error->kind, LoadErrorKind::badResponse) << r.error->message;
    }
  }
}

TEST_F(RemoteImageLoader, LoadsOfOnePictureAtOnceShareOneDownload) {
  int answers = 0;
  for (int i = 0; i < 3; ++i)
    (void)manager->loadImage(avatar(7), {}, {}, [&](const LoadResult& r) { answers += r.image ? 1 : 0; });
  ASSERT_TRUE(pumpUntil([&] { return answers == 3; }));
  EXPECT_EQ(server->requestCount("/avatars/7.png"), 1u);
}

struct FailureCase {
  const char* name;
  std::optional<PictureServer::Behaviour> behaviour;  // none: the address itself is bad
  std::optional<std::string> url;                     // for bad addresses
  LoadErrorKind kind;
  friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class RemoteImageFailure : public RemoteImageLoader, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RemoteImageFailure, FailsThenIsNotAskedAgainUntilRetried) {
  const auto& c = GetParam();
  if (c.behaviour) server->setBehaviour(*c.behaviour, "/avatars/");
  const std::optional<std::string> url = c.url ? c.url : std::optional<std::string>(avatar(3));
  auto failed = loadAndWait(url);
  EXPECT_FALSE(failed.image);
  ASSERT_TRUE(failed.error);
  EXPECT_EQ(failed.error->kind, c.kind) << failed.error->message;
  if (!c.behaviour) return;  // nothing more to ask a bad address

  EXPECT_TRUE(manager->hasFailed(*url));
  const auto asked = server->requestCount();
  auto refused = loadAndWait(url);
  ASSERT_TRUE(refused.error);
  EXPECT_EQ(refused.error->kind, LoadErrorKind::failedBefore);
  EXPECT_EQ(server->requestCount(), asked) << "a failed address was asked again without a retry";

  server->clearBehaviours();
  webimage::ImageOptions retry;
  retry.retryFailed = true;
  auto retried = loadAndWait(url, retry);
  EXPECT_TRUE(retried.image);
  EXPECT_FALSE(manager->hasFailed(*url));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteImageFailure,
    ::testing::Values(
        FailureCase{"serverError", PictureServer::Behaviour::fail, std::nullopt, LoadErrorKind::badResponse},
        FailureCase{"notAnImage", PictureServer::Behaviour::notAnImage, std::nullopt, LoadErrorKind::notAnImage},
        FailureCase{"oversized", PictureServer::Behaviour::oversized, std::nullopt, LoadErrorKind::notAnImage},
        FailureCase{"noAddress", std::nullopt, std::string(), LoadErrorKind::badURL},
        FailureCase{"notAnAddress", std::nullopt, std::string("not an address"), LoadErrorKind::badURL},
        FailureCase{"notHttp", std::nullopt, std::string("file:///etc/passwd"), LoadErrorKind::badURL}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteImageLoader, ASlowServerKeepsTheLoopTurningAndTimesOutOnTheClock) {
  server->setBehaviour(PictureServer::Behaviour::hold);
  std::optional<LoadResult> got;
  (void)manager->loadImage(avatar(), {}, {}, [&](const LoadResult& r) { got = r; });
  ASSERT_TRUE(pumpUntil([&] { return server->heldCount() == 1; }));

  bool turned = false;
  loop().async([&] { turned = true; });
  pump.turn();
  EXPECT_TRUE(turned) << "the main loop waited for the download";
  EXPECT_FALSE(got);

  advance(kTimeout - 1);
  pump.turn();
  EXPECT_FALSE(got) << "gave up before the time-out";
  advance(1);
  ASSERT_TRUE(pumpUntil([&] { return got.has_value(); }));
  ASSERT_TRUE(got->error);
  EXPECT_EQ(got->error->kind, LoadErrorKind::timedOut);
}

TEST_F(RemoteImageLoader, ADamagedDiskEntryIsSetAsideAndFetchedAgain) {
  ASSERT_TRUE(loadAndWait(avatar()).image);
  const std::string path = manager->diskCache().pathFor(avatar());
  ASSERT_TRUE(std::filesystem::exists(path));
  std::ofstream(path, std::ios::binary | std::ios::trunc) << "\x89PNG garbage";
  manager->memoryCache().clearMemory();

  auto again = loadAndWait(avatar());
  ASSERT_TRUE(again.image);
  EXPECT_EQ(again.cacheType, CacheType::none);
  EXPECT_EQ(server->requestCount("/avatars/1.png"), 2u);
  int aside = 0;
  for (const auto& f : std::filesystem::directory_iterator(cacheDir))
    if (f.path().string().find(".damaged-") != std::string::npos) ++aside;
  EXPECT_EQ(aside, 1);
  EXPECT_GT(std::filesystem::file_size(path), 100u) << "the fresh download replaces the damaged entry";
}

TEST_F(RemoteImageLoader, TheMemoryCacheStaysWithinItsBytes) {
  const std::size_t onePicture = 256u * 256u * 4u;
  makeManager(onePicture * 2 + onePicture / 2);
  for (int n = 1; n <= 3; ++n) ASSERT_TRUE(loadAndWait(avatar(n)).image);
  EXPECT_LE(manager->memoryCache().totalBytes(), manager->memoryCache().byteLimit());
  EXPECT_EQ(manager->memoryCache().count(), 2u);
  EXPECT_FALSE(manager->memoryCache().contains(avatar(1))) << "the least recently used leaves first";
  EXPECT_TRUE(manager->memoryCache().contains(avatar(3)));
}

TEST_F(RemoteImageLoader, AViewReleasedBeforeItsPictureArrivesDropsTheResult) {
  server->setBehaviour(PictureServer::Behaviour::hold);
  auto view = ui::View::make<ui::ImageView>();
  bool completed = false;
  webimage::setImage(view, avatar(), nullptr, {}, {}, [&](const LoadResult&) { completed = true; });
  ASSERT_TRUE(pumpUntil([&] { return server->heldCount() == 1; }));
  std::weak_ptr<ui::ImageView> weak = view;
  view.reset();
  EXPECT_TRUE(weak.expired()) << "the load keeps the view alive";
  server->releaseHeld();
  ASSERT_TRUE(pumpUntil([&] { return manager->runningLoads() == 0; }));
  EXPECT_FALSE(completed);
}

TEST_F(RemoteImageLoader, ANewerLoadOnAViewWins) {
  server->setBehaviour(PictureServer::Behaviour::hold, "/avatars/1");
  auto view = ui::View::make<ui::ImageView>();
  webimage::setImage(view, avatar(1), nullptr, {}, {});
  webimage::setImage(view, avatar(2), nullptr, {}, {});
  ASSERT_TRUE(pumpUntil([&] { return view->image() != nullptr; }));
  auto second = view->image();
  server->releaseHeld();
  pump.until([&] { return manager->runningLoads() == 0; });
  EXPECT_EQ(view->image(), second) << "the older answer replaced the newer picture";
}

TEST_F(RemoteImageLoader, AResizingTransformerDecodesSmallerAndCachesApart) {
  webimage::ImageContext context;
  context.transformer =
      std::make_shared<webimage::ResizingTransformer>(foundation::Size{40, 20}, webimage::ScaleMode::aspectFit);
  context.screenScale = 2;
  auto small = loadAndWait(avatar(), {}, context);
  ASSERT_TRUE(small.image);
  EXPECT_EQ(small.image->size(), (foundation::Size{20, 20}));  // 40 x 40 pixels at scale 2
  EXPECT_EQ(small.image->scale(), 2);
  auto full = loadAndWait(avatar());
  ASSERT_TRUE(full.image);
  EXPECT_EQ(full.image->size(), (foundation::Size{256, 256}));
}

}  // namespace
}  // namespace app
