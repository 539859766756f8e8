#include "lobby/HomeView.h"

#include "lobby/LobbyTabbedViews.h"
#include "platform/declarative/Elements.h"
#include "platform/declarative/Gradients.h"
#include "platform/design/Colors.h"
#include "platform/design/Fonts.h"
#include "platform/engine/Skin.h"
#include "ui/CachedAsyncImage/CachedAsyncImage.h"
#include "ui/JackpotBannerView.h"

namespace app {

using namespace declarative;
using design::Colors;

namespace {

Node tileImage(const HomeModel::HomeItem& item) {
  auto look = [](Node image) {
    return image.resizable()
        .frame(FrameSpec{.height = HomeView::kTileImageHeight, .maxWidth = infinity})
        .clipShape(RoundedRectangle(8));
  };
  if (const auto* local = std::get_if<HomeModel::HomeItem::Local>(&item.image)) return look(Image(local->name));
  const auto& remote = std::get<HomeModel::HomeItem::Remote>(item.image);
  return CachedAsyncImage(
      remote.url,
      [](const std::string&) {
        return ProgressView().frame(FrameSpec{.height = HomeView::kTileImageHeight, .maxWidth = infinity});
      },
      [look](ui::ImagePtr image) { return look(Image(std::move(image))); });
}

Node tile(const HomeModel::HomeItem& item) {
  return VStack(8,
                {tileImage(item), Text(item.name).font(design::appCaption()).foregroundColor(Colors::secondaryText())})
      .frame(FrameSpec{.maxWidth = infinity})
      .accessibilityIdentifier(HomeView::tileId(item.name))
      .onTapGesture([action = item.onAction] {
        if (action) action();
      })
      .id(item.name);
}

// Two flexible columns; an odd last cell leaves the right half empty.
Node grid(std::vector<Node> cells) {
  std::vector<Node> rows;
  for (std::size_t i = 0; i < cells.size(); i += 2) {
    Node right = i + 1 < cells.size() ? cells[i + 1] : Spacer().frame(FrameSpec{.maxWidth = infinity});
    rows.push_back(HStack(VerticalAlignment::top, HomeView::kColumnSpacing, {cells[i], right}));
  }
  return VStack(HomeView::kRowSpacing, std::move(rows)).padding(Edge::horizontal, 18);
}

// The jackpots over their banner, as wide as the screen. Its coming into view starts the
// rotation again; its leaving (the tab left, the screen gone) stops it.
Node jackpotStrip(const std::shared_ptr<HomeModel>& model, double width) {
  std::weak_ptr<HomeModel> weak = model;
  SUJackpotBannerView banner{model->jackpotInfos.get(), model->currentIndex.get(), model->jackpotBanner.get(), width};
  return banner.body()
      .accessibilityIdentifier(HomeView::kJackpotStripId)
      .onTapGesture([weak] {
        // Without a banner there is nothing to report.
        if (auto self = weak.lock(); self && self->onEvent && self->jackpotBanner.get())
          self->onEvent({HomeEvent::TappedBanner{*self->jackpotBanner.get()}});
      })
      .onAppear([weak] {
        if (auto self = weak.lock()) self->resumeTimer();
      })
      .onDisappear([weak] {
        if (auto self = weak.lock()) self->pauseTimer();
      })
      .padding(Edge::horizontal, 18);
}

}  // namespace

Node BackgroundGradientView() {
  const int skin = engine::Skin::shared().skinID;
  const ui::Color second =
      skin == 240 || skin == 241 ? ui::Color::rgb(0x1C, 0x23, 0x2E) : Colors::secondaryBackgroundColor();
  return LinearGradient({Colors::primaryBackgroundColor(), second});
}

Node HomeView::body() const {
  auto model = model_;
  return GeometryReader([model](Size size) { return content(model, size.width); });
}

Node HomeView::content(const std::shared_ptr<HomeModel>& model, double width) {
  return Component([model, width] {
    const auto& m = observe(*model);
    std::weak_ptr<HomeModel> weak = model;
    std::vector<Node> column;
    if (!m.urls.empty()) {
      column.push_back(ViewRepresentable([weak, banners = m.urls] {
                         auto carousel = ui::View::make<InfiniteCarouselView>(banners);
                         carousel->setAccessibilityIdentifier("home.carousel");
                         carousel->onAction = [weak](const engine::Banner& banner) {
                           if (auto self = weak.lock(); self && self->onEvent)
                             self->onEvent({HomeEvent::TappedBanner{banner}});
                         };
                         return carousel;
                       })
                           .frame(FrameSpec{.height = kCarouselHeight, .maxWidth = infinity})
                           .padding(Edge::horizontal, 16)
                           .padding(Edge::bottom, 12));
    }
    if (!m.jackpotInfos->empty()) column.push_back(jackpotStrip(model, width));
    std::vector<Node> cells;
    for (const auto& item : m.items.get()) cells.push_back(tile(item));
    if (m.loadingCasinos.get())
      cells.push_back(ProgressView()
                          .frame(FrameSpec{.height = kTileImageHeight, .maxWidth = infinity})
                          .accessibilityIdentifier(kLoaderId)
                          .id("CasinoLoader"));
    column.push_back(grid(std::move(cells)));
    return ZStack({BackgroundGradientView(),
                   ScrollView(Axis::vertical, {VStack(0, std::move(column)).padding(Edge::vertical, 6)}, true)});
  });
}

}  // namespace app
