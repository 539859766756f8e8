#pragma once
// Loads one picture by address for the module's view: from the shared cache, else downloaded
// with progress, decoded on the image-processing queue, cached and published as state.

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/declarative/Observation.h"
#include "platform/runloop/Cancellable.h"
#include "platform/runloop/Published.h"
#include "platform/ui/Image.h"
#include "ui/CachedAsyncImage/ImageCacheProtocol.h"
#include "ui/CachedAsyncImage/NetworkManager.h"

namespace app::cachedasyncimage {

class ImageLoader : public declarative::ObservableObject, public std::enable_shared_from_this<ImageLoader> {
 public:
  struct Idle {
    bool operator==(const Idle&) const = default;
  };
  struct Loading {
    double fraction = 0;
    bool operator==(const Loading&) const = default;
  };
  struct Loaded {
    ui::ImagePtr image;
    bool operator==(const Loaded&) const = default;
  };
  struct Failed {
    std::string message;
    bool operator==(const Failed&) const = default;
  };
  using State = std::variant<Idle, Loading, Loaded, Failed>;

  static std::shared_ptr<ImageLoader> create(std::shared_ptr<ImageCacheProtocol> imageCache,
                                             std::shared_ptr<NetworkProtocol> networkManager);
  ImageLoader(std::shared_ptr<ImageCacheProtocol> imageCache, std::shared_ptr<NetworkProtocol> networkManager);

  runloop::Published<State> state{Idle{}};

  // Main thread. Ignored while a load runs, also for another address.
  void load(const std::string& urlString);

  // The debug log's subsystem and category for failures.
  static constexpr const char* kLogCategory = "failure";

 private:
  std::shared_ptr<ImageCacheProtocol> imageCache_;
  std::shared_ptr<NetworkProtocol> networkManager_;
  std::vector<runloop::AnyCancellable> cancellables_;
};

}  // namespace app::cachedasyncimage
