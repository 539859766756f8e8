// The image-loading module for declarative screens: placeholder with percentages, the picture,
// and the error with its retry, against the room's picture server.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/declarative/HostingView.h"
#include "platform/ui/Window.h"
#include "ui/CachedAsyncImage/CachedAsyncImage.h"
#include "ui/CachedAsyncImage/FeatureStorage.h"
#include "ui/testing/RemoteImageTest.h"

namespace app {
namespace {

using engine::room::PictureServer;
namespace d = declarative;

class CachedAsyncImageTest : public testing::RemoteImageTest {
 protected:
  void SetUp() override {
    RemoteImageTest::SetUp();
    cachedasyncimage::FeatureStorage::shared().imageCache->removeAll();
    window = ui::View::make<ui::Window>(foundation::Size{300, 300});
    window->setVisible(true);
  }

  // One view of the module with builders that record what they were asked to show.
  struct Shown {
    std::vector<std::string> percents;
    std::vector<ui::ImagePtr> images;
    std::vector<std::string> errors;
    std::function<void()> retry;
  };
  static d::HostingView::Body bodyFor(Shown& shown, std::function<std::string()> url, bool withError = true) {
    return [&shown, url, withError] {
      return CachedAsyncImage(
          url(),
          [&shown](const std::string& p) {
            shown.percents.push_back(p);
            return d::Text(p);
          },
          [&shown](ui::ImagePtr image) {
            shown.images.push_back(image);
            return d::Image(image);
          },
          withError ? CachedAsyncImageError([&shown](const std::string& message, std::function<void()> retry) {
            shown.errors.push_back(message);
            shown.retry = retry;
            return d::Text(message);
          })
                    : CachedAsyncImageError{});
    };
  }
  std::shared_ptr<d::HostingView> show(Shown& shown, std::function<std::string()> url, bool withError = true) {
    auto host = d::HostingView::make(bodyFor(shown, std::move(url), withError));
    host->setFrame({0, 0, 200, 200});
    window->addSubview(host);
    window->layoutPass();
    return host;
  }
  bool settle(const std::function<bool()>& done) {
    return pumpUntil([&] {
      window->layoutPass();
      return done();
    });
  }

  std::shared_ptr<ui::Window> window;
};

TEST_F(CachedAsyncImageTest, CountsUpFromZeroToAHundredThenShowsThePicture) {
  Shown shown;
  auto url = server->avatarURL(1, 1024);  // large enough to arrive in several pieces
  auto host = show(shown, [url] { return url; });
  ASSERT_TRUE(settle([&] { return !shown.images.empty(); }));
  ASSERT_FALSE(shown.percents.empty());
  EXPECT_EQ(shown.percents.front(), "0");
  EXPECT_EQ(shown.percents.back(), "100");
  for (std::size_t i = 1; i < shown.percents.size(); ++i)
    EXPECT_LE(std::stoi(shown.percents[i - 1]), std::stoi(shown.percents[i])) << "the percentage went back";
  EXPECT_EQ(shown.images.back()->size(), (foundation::Size{1024, 1024}));
  EXPECT_TRUE(shown.errors.empty());
}

struct ErrorCase {
  const char* name;
  std::string path;  // under the server's address; empty: the whole text is `text`
  std::string text;
  std::optional<PictureServer::Behaviour> behaviour;
  std::string message;  // empty: any message
  friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }
};

class CachedAsyncImageFailure : public CachedAsyncImageTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(CachedAsyncImageFailure, ShowsTheErrorAndItsRetryDownloadsAgain) {
  const auto& c = GetParam();
  if (c.behaviour) server->setBehaviour(*c.behaviour);
  const std::string url = c.path.empty() ? c.text : server->baseURL() + c.path;
  Shown shown;
  auto host = show(shown, [url] { return url; });
  ASSERT_TRUE(settle([&] { return !shown.errors.empty(); }));
  if (!c.message.empty()) {
    EXPECT_EQ(shown.errors.back(), c.message);
  }
  EXPECT_TRUE(shown.images.empty());
  if (c.path.empty()) return;

  const auto asked = server->requestCount();
  server->clearBehaviours();
  shown.retry();
  ASSERT_TRUE(
      settle([&] { return server->requestCount() > asked && (!shown.images.empty() || shown.errors.size() > 1); }));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CachedAsyncImageFailure,
    ::testing::Values(ErrorCase{"empty", "", "", std::nullopt, "Bad URL or nil."},
                      ErrorCase{"malformed", "", "http://exa mple.com/a b.png", std::nullopt, "Bad URL or nil."},
                      ErrorCase{"notFound", "no-such-picture.png", "", std::nullopt, "Bad response. Status code: 404"},
                      ErrorCase{"serverError", "avatars/1.png", "", PictureServer::Behaviour::fail,
                                "Bad response. Status code: 500"},
                      ErrorCase{"notAnImage", "avatars/1.png", "", PictureServer::Behaviour::notAnImage, ""},
                      ErrorCase{"oversized", "avatars/1.png", "", PictureServer::Behaviour::oversized, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CachedAsyncImageTest, ASecondViewOfTheSamePictureNeedsNoDownload) {
  Shown first, second;
  auto url = server->avatarURL(2);
  auto a = show(first, [url] { return url; });
  ASSERT_TRUE(settle([&] { return !first.images.empty(); }));
  auto b = show(second, [url] { return url; });
  ASSERT_TRUE(settle([&] { return !second.images.empty(); }));
  EXPECT_EQ(server->requestCount(), 1u);
  EXPECT_TRUE(second.percents.empty()) << "a cache hit went through loading";
}

TEST_F(CachedAsyncImageTest, ANewAddressDuringADownloadStartsNoSecondLoad) {
  server->setBehaviour(PictureServer::Behaviour::hold);
  Shown shown;
  std::string url = server->avatarURL(3);
  auto host = show(shown, [&url] { return url; });
  ASSERT_TRUE(settle([&] { return server->heldCount() == 1; }));
  url = server->avatarURL(4);
  host->setBody(bodyFor(shown, [&url] { return url; }));
  pump.turn();
  window->layoutPass();
  pump.turn();
  EXPECT_EQ(server->requestCount(), 1u);
  server->releaseHeld();
  ASSERT_TRUE(settle([&] { return !shown.images.empty(); }));
  EXPECT_EQ(server->requestCount("/avatars/4.png"), 0u);
}

TEST_F(CachedAsyncImageTest, WithoutAnErrorBuilderAFailureShowsNothing) {
  Shown shown;
  auto host = show(
      shown, [] { return std::string(); }, false);
  pumpUntil([&] { return true; });
  for (int i = 0; i < 3; ++i) pump.turn();
  window->layoutPass();
  EXPECT_TRUE(shown.errors.empty());
  EXPECT_TRUE(shown.images.empty());
}

TEST(CachedAsyncImagePercent, TruncatesWholePercents) {
  EXPECT_EQ(cachedAsyncImagePercent(0), "0");
  EXPECT_EQ(cachedAsyncImagePercent(0.459), "45");
  EXPECT_EQ(cachedAsyncImagePercent(1), "100");
  EXPECT_EQ(cachedAsyncImagePercent(-0.2), "0");
}

}  // namespace
}  // namespace app
