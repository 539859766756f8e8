#include "ui/CachedAsyncImage/ImageLoader.h"

#include "platform/foundation/Log.h"
#include "platform/net/URLSession.h"
#include "platform/runloop/RunLoop.h"
#include "platform/webimage/ImageDecoder.h"
#include "platform/runloop/WorkQueue.h"

namespace app::cachedasyncimage {

namespace {

constexpr const char* kHammer = "\U0001F528";

runloop::WorkQueue& imageProcessingQueue() {
  static auto* queue = new runloop::WorkQueue("com.cachedAsyncImage.imageProcessing", 1);
  return *queue;
}

// An absolute address, or nothing: what a URL made from the text would be.
std::optional<std::string> urlFrom(const std::string& text) {
  if (!net::isValidURL(text)) return std::nullopt;
  return text;
}

void logFailure(const std::string& message, const std::string& url) {
  foundation::logError(ImageLoader::kLogCategory, "{} CachedAsyncImage\nError: {}\nURL: {}", kHammer, message, url);
}

}  // namespace

std::shared_ptr<ImageLoader> ImageLoader::create(std::shared_ptr<ImageCacheProtocol> imageCache,
                                                 std::shared_ptr<NetworkProtocol> networkManager) {
  return std::make_shared<ImageLoader>(std::move(imageCache), std::move(networkManager));
}

ImageLoader::ImageLoader(std::shared_ptr<ImageCacheProtocol> imageCache,
                         std::shared_ptr<NetworkProtocol> networkManager)
    : imageCache_(std::move(imageCache)), networkManager_(std::move(networkManager)) {
  publishes(state);
}

void ImageLoader::load(const std::string& urlString) {
  if (std::holds_alternative<Loading>(state.get())) return;
  const auto url = urlFrom(urlString);
  if (url)
    if (auto image = imageCache_->get(*url)) {
      state = Loaded{image};
      return;
    }
  auto download = networkManager_->download(url);
  std::weak_ptr<ImageLoader> weak = weak_from_this();
  auto& loop = runloop::RunLoop::main();
  if (download.progress) {
    download.progress->fractionCompleted.publisher()
        .sink([weak, &loop](const double& value) {
          loop.async([weak, value] {
            if (auto self = weak.lock()) self->state = Loading{value};
          });
        })
        .store(cancellables_);
  }
  loop.async([weak] {
    if (auto self = weak.lock()) self->state = Loading{0.0};
  });
  auto cache = imageCache_;
  download.publisher
      ->subscribe(
          [weak, cache, url](const std::string& data) {
            imageProcessingQueue().post([weak, cache, url, data] {
              webimage::DecodeRequest request;
              request.scaleDownLargeImages = true;
              auto decoded = webimage::decodeImage(data, request);
              if (decoded.image && url) cache->set(*url, decoded.image);
              runloop::RunLoop::main().async([weak, decoded, url] {
                auto self = weak.lock();
                if (!self) return;
                if (decoded.image) {
                  self->state = Loaded{decoded.image};
                  return;
                }
                // An answer that is no picture ends the load as a failure, so the view can
                // offer its retry instead of showing progress for ever.
                self->state = Failed{decoded.error};
                logFailure(decoded.error, url.value_or(""));
              });
            });
          },
          [weak, urlString](const NetworkError& error) {
            runloop::RunLoop::main().async([weak, error, urlString] {
              auto self = weak.lock();
              if (!self) return;
              self->state = Failed{error.message()};
              logFailure(error.message(), urlString);
            });
          })
      .store(cancellables_);
}

}  // namespace app::cachedasyncimage
