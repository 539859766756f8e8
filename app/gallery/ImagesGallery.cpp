#include "app/gallery/ImagesGallery.h"

#include <string>
#include <vector>

#include "platform/declarative/HostingView.h"
#include "platform/design/Colors.h"
#include "platform/ui/Label.h"
#include "ui/CachedAsyncImage/CachedAsyncImage.h"
#include "ui/RemoteImageView.h"
#include "ui/platform/Engine.h"

namespace app {

namespace {

using ui::Font;
using ui::FontWeight;

std::shared_ptr<ui::Label> caption(const std::string& text, double size = 13) {
  auto label = ui::View::make<ui::Label>(text);
  label->setFont(Font::system(size, FontWeight::semibold));
  label->setTextColor(design::Colors::secondaryText());
  return label;
}

std::shared_ptr<ui::View> card(ui::Rect frame) {
  auto v = ui::View::make<ui::View>();
  v->setFrame(frame);
  v->setBackgroundColor(design::Colors::secondaryBackgroundColor());
  v->setCornerRadius(12);
  v->setBorder(1, design::Colors::linesDividers());
  return v;
}

declarative::Node moduleView(const std::string& url) {
  namespace d = declarative;
  return CachedAsyncImage(
      url,
      [](const std::string& percent) {
        return d::VStack(8, {d::ProgressView(), d::Text(percent).foregroundColor(design::Colors::primaryText())});
      },
      [](ui::ImagePtr image) { return d::Image(image).resizable().scaledToFit().cornerRadius(8); },
      [](const std::string& message, std::function<void()> retry) {
        return d::VStack(10, {d::Text(message).foregroundColor(design::Colors::primaryText()).font(Font::system(12)),
                              d::Button(engine::clean("TITLE.TRYAGAIN"), retry)
                                  .padding(8)
                                  .background(design::Colors::tertiaryBackgroundColor())
                                  .cornerRadius(8)});
      });
}

}  // namespace

std::shared_ptr<ui::Window> makeImagesGalleryWindow(const engine::room::PictureServer& server, foundation::Size size) {
  auto window = ui::View::make<ui::Window>(size);
  window->setTitle("Zarvo — remote images");
  window->setBackgroundColor(design::Colors::primaryBackgroundColor());

  auto title = caption("Pictures from the room's server at " + server.baseURL(), 20);
  title->setTextColor(design::Colors::primaryText());
  title->setFrame({28, 20, 900, 30});
  window->addSubview(title);

  // Remote image views: loaded, loading (the server holds the answer), failed.
  const char* states[] = {"LOADED", "LOADING", "FAILED (TAP TO RETRY)"};
  for (int i = 0; i < 3; ++i) {
    auto box = card({28.0 + i * 316, 64, 300, 250});
    window->addSubview(box);
    auto heading = caption(states[i]);
    heading->setFrame({16, 12, 268, 18});
    box->addSubview(heading);
    auto view = ui::View::make<RemoteImageView>();
    view->setFrame({50, 40, 200, 196});
    box->addSubview(view);
    view->load(server.avatarURL(i + 1, 512));
  }

  // Thumbnails through the image-view operation.
  auto strip = card({28, 330, 944, 110});
  window->addSubview(strip);
  auto stripHeading = caption("THUMBNAILS (140 POINTS AT MOST, DECODED OFF THE MAIN THREAD)");
  stripHeading->setFrame({16, 12, 900, 18});
  strip->addSubview(stripHeading);
  for (int i = 0; i < 10; ++i) {
    auto thumb = ui::View::make<ui::ImageView>();
    thumb->setContentMode(ui::ContentMode::scaleAspectFit);
    thumb->setFrame({16.0 + i * 92, 38, 64, 64});
    strip->addSubview(thumb);
    setImage(thumb, server.avatarURL(11 + i % 5, 256));
  }

  // The declarative module: picture, placeholder with its percentage, error with retry.
  const char* moduleStates[] = {"MODULE: LOADED", "MODULE: LOADING", "MODULE: FAILED"};
  for (int i = 0; i < 3; ++i) {
    auto box = card({28.0 + i * 316, 456, 300, 160});
    window->addSubview(box);
    auto heading = caption(moduleStates[i]);
    heading->setFrame({16, 12, 268, 18});
    box->addSubview(heading);
    const std::string url = server.baseURL() + "banners/" + std::to_string(i + 1) + ".png";
    auto host = declarative::HostingView::make([url] { return moduleView(url); });
    host->setFrame({16, 38, 268, 108});
    box->addSubview(host);
  }
  return window;
}

}  // namespace app
