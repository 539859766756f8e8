#include "ui/JackpotBannerView.h"

#include <algorithm>

#include "platform/declarative/Elements.h"
#include "platform/design/Fonts.h"
#include "platform/engine/CurrencyDisplayer.h"
#include "platform/engine/SessionManager.h"
#include "platform/layout/LayoutItem.h"
#include "platform/ui/ImageView.h"
#include "ui/CachedAsyncImage/CachedAsyncImage.h"

namespace app {

using namespace declarative;

namespace {

// The banner's picture takes the strip's size, not its own, and fills it.
class JackpotPictureView : public ui::ImageView {
 public:
  using ui::ImageView::ImageView;
  std::string typeName() const override { return "JackpotPictureView"; }
  ui::Size intrinsicContentSize() const override { return {layout::noIntrinsicMetric, layout::noIntrinsicMetric}; }
};

}  // namespace

std::string jackpotAmountText(double amount) {
  auto currency = engine::SessionManager::shared().selectedCurrency();
  if (!currency) return {};
  return engine::CurrencyDisplayer::display(amount / std::max(1.0, currency->divider),
                                            engine::CurrencyDisplayer::configuration(*currency));
}

Node SUJackpotBannerView::body() const {
  const ui::Color shadow = ui::Color::fromHex("#122b52").value_or(ui::Color::black());
  std::vector<Node> layers;
  if (bannerImage && !bannerImage->imageUrl.empty()) {
    layers.push_back(CachedAsyncImage(
        bannerImage->imageUrl,
        [](const std::string&) {
          return ProgressView().frame(FrameSpec{.height = kPictureHeight, .maxWidth = infinity});
        },
        [](ui::ImagePtr image) {
          // Filling the strip with the picture's proportions kept; an animated one plays.
          return ViewRepresentable(
                     [image] {
                       auto view = ui::View::make<JackpotPictureView>();
                       view->setContentMode(ui::ContentMode::scaleAspectFill);
                       view->setClipsToBounds(true);
                       view->setImage(image);
                       return view;
                     },
                     [image](ui::View& view) { static_cast<ui::ImageView&>(view).setImage(image); })
              .accessibilityIdentifier(kPictureId)
              .frame(FrameSpec{.height = kPictureHeight, .maxWidth = infinity});
        },
        [](const std::string&, std::function<void()>) {
          return Text(kFailedText).frame(FrameSpec{.height = kPictureHeight, .maxWidth = infinity});
        }));
  }
  const int count = static_cast<int>(jackpots.size());
  const bool shown = currentIndex >= 0 && currentIndex < count;
  std::vector<Node> entries;
  for (int i = 0; i < count; ++i) {
    const auto& jackpot = jackpots[static_cast<std::size_t>(i)];
    // The shown one at rest; the one before it gone upwards; the others waiting below.
    const bool current = shown && i == currentIndex;
    const bool previous = shown && count > 1 && i == (currentIndex + count - 1) % count;
    auto line = [&](std::string text, double size, const char* id) {
      Node node = Text(std::move(text)).font(design::displayFont(size)).shadow(shadow, 3, 2, 2);
      return current ? node.accessibilityIdentifier(id) : node;
    };
    Node entry = VStack(0, {line(jackpot.name, 16, kNameId), line(jackpotAmountText(jackpot.amount), 20, kAmountId)})
                     .foregroundColor(ui::Color::white())
                     .frame(FrameSpec{.height = kEntryHeight, .maxWidth = infinity})
                     .offset(0, current    ? 0
                                : previous ? -kEntryHeight
                                           : kEntryHeight)
                     .opacity(current ? 1 : 0)
                     .id(jackpot.id);
    entries.push_back(std::move(entry));
  }
  layers.push_back(ZStack(std::move(entries))
                       .frame(FrameSpec{.height = kEntryHeight, .maxWidth = infinity})
                       .clipShape(Rectangle())
                       .animation(Animation::spring(0.5, 1.0, 0), currentIndex)
                       .offset(0.63 * sizeWidth - 0.5 * sizeWidth, -4));
  return ZStack(std::move(layers)).clipShape(Rectangle());
}

}  // namespace app
