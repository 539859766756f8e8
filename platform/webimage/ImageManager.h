#pragma once
// The remote-image loader: pictures by address, from the memory cache, else the disk cache,
// else the network (net::URLSession), decoded off the main thread and handed back on it.
// Loads of the same picture at once share one download. An address that failed is not asked
// again until a load says retryFailed.

#include <chrono>
#include <cstddef>
#include <functional>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/runloop/Cancellable.h"
#include "platform/ui/Image.h"
#include "platform/webimage/DiskImageCache.h"
#include "platform/webimage/ImageDecoder.h"
#include "platform/webimage/ImageTransformer.h"
#include "platform/webimage/MemoryImageCache.h"
#include "platform/runloop/WorkQueue.h"

namespace webimage {

enum class CacheType { none, memory, disk };

struct ImageOptions {
  bool retryFailed = false;
  bool scaleDownLargeImages = false;
};

struct ImageContext {
  std::shared_ptr<const ImageTransformer> transformer;
  std::optional<foundation::Size> thumbnailPixelSize;
  double screenScale = 1;
};

enum class LoadErrorKind { badURL, failedBefore, network, timedOut, badResponse, notAnImage, cancelled };

struct LoadError {
  LoadErrorKind kind = LoadErrorKind::network;
  std::string message;  // in words, for a log line
};

struct LoadResult {
  ui::ImagePtr image;
  std::optional<LoadError> error;
  CacheType cacheType = CacheType::none;
  bool finished = true;
  std::string url;
};

class ImageManager : public std::enable_shared_from_this<ImageManager> {
 public:
  using Completion = std::function<void(const LoadResult&)>;
  // The loader's name in log lines.
  static constexpr const char* kName = "WebImage";

  struct Config {
    std::string diskDirectory = DiskImageCache::defaultDirectory();
    std::size_t memoryBytes = 128u * 1024u * 1024u;
    double timeout = 20;  // seconds of the run loop's clock for one download
    int decodeThreads = 2;
    // Downloads at once; the rest wait their turn, so no turn of the main loop starts many.
    int maxConcurrentDownloads = 6;
    DecodeLimits limits;
  };

  static std::shared_ptr<ImageManager> create(Config config);
  // The process's loader, made on first use with the default config.
  static ImageManager& shared();
  static std::shared_ptr<ImageManager> sharedPtr();
  static void setShared(std::shared_ptr<ImageManager> manager);
  ~ImageManager();

  MemoryImageCache& memoryCache() { return memory_; }
  const DiskImageCache& diskCache() const { return disk_; }
  const Config& config() const { return config_; }
  // The memory cache's key for a load: the address, plus the transformation when there is one.
  static std::string cacheKey(const std::string& url, const ImageContext& context);

  // Main thread. A memory hit completes inside the call; anything else completes later on the
  // main thread, exactly once, unless the returned handle is cancelled first.
  runloop::Cancellable loadImage(std::optional<std::string> url, ImageOptions options, ImageContext context,
                                 Completion completion);

  // The launch's pruning: entries unused for longer than maxAge go, then the least recently
  // used beyond maxBytes; on a worker, `done` on the main thread.
  static constexpr std::chrono::hours kDiskMaxAge{24 * 30};
  static constexpr std::uint64_t kDiskMaxBytes = 256ull * 1024 * 1024;
  void pruneDiskCache(std::chrono::seconds maxAge = kDiskMaxAge, std::uint64_t maxBytes = kDiskMaxBytes,
                      std::function<void(DiskImageCache::PruneResult)> done = {});

  bool hasFailed(const std::string& url) const { return failed_.count(url) != 0; }
  void clearFailedURLs() { failed_.clear(); }
  // Downloads or decodes under way (shared loads count once).
  std::size_t runningLoads() const { return operations_.size(); }

 private:
  struct Operation;
  explicit ImageManager(Config config);
  void startDisk(const std::shared_ptr<Operation>& op);
  void startNetwork(const std::shared_ptr<Operation>& op);
  void startWaitingDownloads();
  void finish(const std::shared_ptr<Operation>& op, LoadResult result);
  void post(std::function<void()> job);

  Config config_;
  MemoryImageCache memory_;
  DiskImageCache disk_;
  std::set<std::string> failed_;
  std::map<std::string, std::shared_ptr<Operation>> operations_;  // by cache key
  std::uint64_t nextWaiter_ = 0;
  std::deque<std::weak_ptr<Operation>> waitingDownloads_;
  int activeDownloads_ = 0;
  std::unique_ptr<runloop::WorkQueue> workers_;
};

}  // namespace webimage
