#include "ui/RemoteImageView.h"

#include "platform/design/Colors.h"
#include "platform/foundation/Log.h"
#include "platform/layout/ConstraintMaker.h"
#include "platform/ui/Window.h"
#include "platform/viewlayer/LayoutHelpers.h"
#include "platform/webimage/ImageViewLoading.h"
#include "ui/platform/Engine.h"

namespace app {

namespace {

constexpr double kThumbnailSide = 140;
constexpr double kSpinnerSide = 44;

// The screen the view is on; a view in no window counts as on a screen of scale 1.
double screenScale(const ui::View& view) {
  if (auto* window = view.window()) return window->scaleFactor();
  return 1;
}

RemoteImageResult completed(const std::string& urlString, const webimage::LoadResult& result) {
  if (result.image) return {result.image, std::nullopt};
  webimage::LoadError error = result.error.value_or(webimage::LoadError{webimage::LoadErrorKind::network, "error"});
  foundation::printLine(std::string("[") + webimage::ImageManager::kName + "]: " + error.message);
  foundation::printLine("Failed to load image with name: " + urlString);
  return {nullptr, std::move(error)};
}

}  // namespace

void setImage(const std::shared_ptr<ui::ImageView>& imageView, const std::string& urlString) {
  if (!imageView) return;
  const double s = screenScale(*imageView);
  webimage::ImageContext context;
  context.transformer = std::make_shared<webimage::ResizingTransformer>(ui::Size{kThumbnailSide, kThumbnailSide},
                                                                        webimage::ScaleMode::aspectFit);
  context.thumbnailPixelSize = ui::Size{kThumbnailSide * s, kThumbnailSide * s};
  context.screenScale = s;
  webimage::ImageOptions options;
  options.scaleDownLargeImages = true;
  webimage::setImage(imageView, urlString, nullptr, options, std::move(context));
}

void loadRemoteImage(const std::string& urlString, std::function<void(const RemoteImageResult&)> completion) {
  webimage::ImageOptions options;
  options.retryFailed = true;
  (void)webimage::ImageManager::shared().loadImage(
      urlString, options, {}, [urlString, completion = std::move(completion)](const webimage::LoadResult& result) {
        auto r = completed(urlString, result);
        if (completion) completion(r);
      });
}

void setCachedImage(const std::shared_ptr<ui::ImageView>& imageView, const std::string& urlString) {
  if (!imageView) return;
  if (auto hit = webimage::ImageManager::shared().memoryCache().image(urlString)) {
    imageView->setImage(hit);
    return;
  }
  // The view is held until its load completes.
  loadRemoteImage(urlString, [imageView](const RemoteImageResult& r) { imageView->setImage(r.image); });
}

void RemoteImageView::setupView() {
  addSubview(label);
  addSubview(imageView);
  addSubview(activityIndiciator);

  imageView->setContentMode(ui::ContentMode::scaleAspectFit);
  imageView->fillBackground(0);
  auto weak = weakSelf<RemoteImageView>();
  imageView->tapAction = [weak] {
    if (auto self = weak.lock())
      if (self->onTap) self->onTap();
  };
  imageView->makeTappableForAction();

  activityIndiciator->setColor(design::Colors::primaryText());
  activityIndiciator->setHidesWhenStopped(true);
  activityIndiciator->makeConstraints([](layout::ConstraintMaker& make) {
    make.center.equalToSuperview();
    make.width.height.equalTo(kSpinnerSide);
  });

  label->setTitle(engine::clean("LABEL.IMAGE_LOAD_FAILED"), design::Colors::primaryText());
  label->setBackgroundColor(design::Colors::tertiaryBackgroundColor());
  label->setCornerRadius(8);
  label->fillBackground(8);
  label->setHidden(true);
  label->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control&) {
    if (auto self = weak.lock()) self->retry();
  });
}

void RemoteImageView::load(const std::string& urlString) {
  if (lastUrl_ == urlString) return;
  lastUrl_ = urlString;
  isError_ = false;
  label->setHidden(true);
  activityIndiciator->startAnimating();

  if (auto hit = webimage::ImageManager::shared().memoryCache().image(urlString)) {
    showImage(hit);
    return;
  }
  auto weak = weakSelf<RemoteImageView>();
  loadRemoteImage(urlString, [weak](const RemoteImageResult& r) {
    auto self = weak.lock();
    if (!self) return;  // released before the picture came
    if (r.image)
      self->showImage(r.image);
    else
      self->showFailure();
  });
}

void RemoteImageView::retry() {
  if (!lastUrl_) return;
  std::string url = *lastUrl_;
  lastUrl_.reset();
  load(url);
}

void RemoteImageView::showImage(const ui::ImagePtr& image) {
  isError_ = false;
  label->setHidden(true);
  imageView->setUserInteractionEnabled(true);
  activityIndiciator->stopAnimating();
  imageView->setImage(image);
}

void RemoteImageView::showFailure() {
  isError_ = true;
  label->setHidden(false);
  imageView->setUserInteractionEnabled(false);  // taps reach the button beneath
  activityIndiciator->stopAnimating();
}

}  // namespace app
