// The jackpot banner over its picture from the room's picture server: the room's animated GIF
// playing behind the jackpot, a still picture, the failure text where no picture can be had, and
// the jackpot alone without a banner.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/declarative/HostingView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "ui/CachedAsyncImage/FeatureStorage.h"
#include "ui/JackpotBannerView.h"
#include "ui/testing/RemoteImageTest.h"

namespace app {
namespace {

using engine::room::PictureServer;
namespace d = declarative;

class JackpotBannerViewTest : public testing::RemoteImageTest {
 protected:
  void SetUp() override {
    RemoteImageTest::SetUp();
    cachedasyncimage::FeatureStorage::shared().imageCache->removeAll();
    window = ui::View::make<ui::Window>(foundation::Size{400, 300});
    window->setVisible(true);
  }
  void show(std::optional<engine::Banner> banner) {
    host = d::HostingView::make([banner] {
      return SUJackpotBannerView{{{1, "Aurora", 250000}}, 0, banner, 400}.body();
    });
    host->setFrame({0, 0, 400, 200});
    window->addSubview(host);
    window->layoutPass();
  }
  bool settle(const std::function<bool()>& done) {
    return pumpUntil([&] {
      window->layoutPass();
      return done();
    });
  }
  std::shared_ptr<ui::ImageView> picture() {
    return std::dynamic_pointer_cast<ui::ImageView>(window->findById(SUJackpotBannerView::kPictureId));
  }
  bool showsFailure() {
    std::function<bool(const ui::View&)> walk = [&](const ui::View& v) {
      if (auto* label = dynamic_cast<const ui::Label*>(&v); label && label->text() == SUJackpotBannerView::kFailedText)
        return true;
      for (const auto& child : v.subviews())
        if (walk(*child)) return true;
      return false;
    };
    return walk(*host);
  }
  bool showsJackpot() { return window->findById(SUJackpotBannerView::kNameId) != nullptr; }

  std::shared_ptr<ui::Window> window;
  std::shared_ptr<d::HostingView> host;
};

engine::Banner bannerAt(const std::string& url) {
  engine::Banner banner;
  banner.id = 10;
  banner.imageUrl = url;
  return banner;
}

TEST_F(JackpotBannerViewTest, TheRoomsAnimatedBannerPlaysBehindTheJackpot) {
  show(bannerAt(server->baseURL() + "banners/10.gif"));
  ASSERT_TRUE(settle([&] { return picture() && picture()->image(); }));
  auto image = picture()->image();
  // Six pictures of 150 ms each, the room's banner size.
  EXPECT_TRUE(image->isAnimated());
  EXPECT_EQ(image->frames().size(), 6u);
  EXPECT_NEAR(image->duration(), 0.9, 1e-9);
  EXPECT_EQ(image->size(), (foundation::Size{640, 160}));
  EXPECT_NE(image->frames()[0], image->frames()[1]);
  EXPECT_EQ(picture()->contentMode(), ui::ContentMode::scaleAspectFill);
  EXPECT_TRUE(picture()->clipsToBounds()) << "the filled picture stays within its strip";
  EXPECT_EQ(picture()->frame().height(), SUJackpotBannerView::kPictureHeight);
  EXPECT_LE(picture()->frame().width(), 400);
  EXPECT_TRUE(showsJackpot());
  EXPECT_EQ(picture()->currentFrame(), 0u);
  advance(0.16);
  EXPECT_EQ(picture()->currentFrame(), 1u);
  advance(0.15 * 5);
  EXPECT_EQ(picture()->currentFrame(), 0u);  // round again
}

TEST_F(JackpotBannerViewTest, AStillBannerShowsStill) {
  show(bannerAt(server->baseURL() + "banners/10.png"));
  ASSERT_TRUE(settle([&] { return picture() && picture()->image(); }));
  EXPECT_FALSE(picture()->image()->isAnimated());
  EXPECT_EQ(picture()->image()->size(), (foundation::Size{640, 160}));
}

struct NoPictureCase {
  const char* name;
  std::optional<std::string> path;  // under the server's address; none: no banner at all
  std::optional<PictureServer::Behaviour> behaviour;
  bool failure;  // the failure text stands where the picture would be
  friend void PrintTo(const NoPictureCase& c, std::ostream* os) { *os << c.name; }
};

class JackpotBannerWithoutPicture : public JackpotBannerViewTest,
                                    public ::testing::WithParamInterface<NoPictureCase> {};

TEST_P(JackpotBannerWithoutPicture, TheJackpotStillShows) {
  const auto& c = GetParam();
  if (c.behaviour) server->setBehaviour(*c.behaviour);
  show(c.path ? std::optional(bannerAt(server->baseURL() + *c.path)) : std::nullopt);
  if (c.failure) {
    ASSERT_TRUE(settle([&] { return showsFailure(); }));
  } else {
    for (int i = 0; i < 5; ++i) pump.turn();
    window->layoutPass();
    EXPECT_FALSE(showsFailure());
  }
  EXPECT_FALSE(picture());
  EXPECT_TRUE(showsJackpot());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JackpotBannerWithoutPicture,
    ::testing::Values(NoPictureCase{"not a picture", "banners/10.gif", PictureServer::Behaviour::notAnImage, true},
                      NoPictureCase{"too large to decode", "banners/10.gif", PictureServer::Behaviour::oversized, true},
                      NoPictureCase{"the server fails", "banners/10.gif", PictureServer::Behaviour::fail, true},
                      NoPictureCase{"no banner", std::nullopt, std::nullopt, false}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

}  // namespace
}  // namespace app
