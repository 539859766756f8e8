// The jackpot banner's picture behind its entries, loaded from the room's picture server.

#include <gtest/gtest.h>

#include "platform/declarative/Elements.h"
#include "platform/declarative/HostingView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"
#include "ui/CachedAsyncImage/FeatureStorage.h"
#include "ui/JackpotBannerView.h"
#include "ui/testing/RemoteImageTest.h"

namespace app {
namespace {

namespace d = declarative;

class JackpotBannerViewTest : public testing::RemoteImageTest {
 protected:
  void SetUp() override {
    RemoteImageTest::SetUp();
    cachedasyncimage::FeatureStorage::shared().imageCache->removeAll();
    window = ui::View::make<ui::Window>(foundation::Size{400, 300});
    window->setVisible(true);
  }
  std::shared_ptr<d::HostingView> show(std::optional<engine::Banner> banner, int variant = 0) {
    auto host = d::HostingView::make([banner, variant] {
      auto body = SUJackpotBannerView{{{1, "Aurora", 250000}}, 0, banner, 400}.body();
      if (variant == 1) return d::ScrollView(d::Axis::vertical, {d::VStack(0, {body})}, true);
      if (variant == 2)
        return d::GeometryReader(
            [body](d::Size) { return d::ScrollView(d::Axis::vertical, {d::VStack(0, {body})}, true); });
      if (variant == 3) return d::GeometryReader([body](d::Size) { return body; });
      if (variant == 4) return d::GeometryReader([body](d::Size) { return d::Component([body] { return body; }); });
      return body;
    });
    host->setFrame({0, 0, 400, 200});
    window->addSubview(host);
    window->layoutPass();
    return host;
  }
  std::shared_ptr<ui::ImageView> picture(const ui::View& root) {
    std::shared_ptr<ui::ImageView> found;
    std::function<void(const ui::View&)> walk = [&](const ui::View& v) {
      for (const auto& child : v.subviews()) {
        if (auto iv = std::dynamic_pointer_cast<ui::ImageView>(child); iv && iv->image()) found = iv;
        walk(*child);
      }
    };
    walk(root);
    return found;
  }
  std::shared_ptr<ui::Window> window;
};

TEST_F(JackpotBannerViewTest, ShowsTheBannersPictureBehindTheJackpot) {
  engine::Banner banner;
  banner.id = 10;
  banner.imageUrl = server->baseURL() + "banners/10.png";
  for (int variant : {0, 1, 2, 3, 4}) {
    auto host = show(banner, variant);
    const bool arrived = pumpUntil([&] {
      window->layoutPass();
      return picture(*host) != nullptr;
    });
    std::fprintf(stderr, "requests %d\n", (int)server->requestCount());
    EXPECT_TRUE(arrived) << variant;
    host->removeFromSuperview();
    cachedasyncimage::FeatureStorage::shared().imageCache->removeAll();
  }
}

}  // namespace
}  // namespace app
