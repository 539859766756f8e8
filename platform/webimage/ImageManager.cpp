/*
 * Looks for a picture in memory, then has a worker read and decode the disk copy, and downloads it
 * when neither gives a picture. Loads with equal keys join one Operation, which operations_ owns
 * between steps; callbacks hold it weakly, so erasing the map entry abandons the work. The maps,
 * the counters and the failure set have no lock, so worker jobs take copies and return to the main
 * loop before touching them. finish ends an operation with a picture or an error and tells its
 * waiters.
 */
#include "platform/webimage/ImageManager.h"

#include "platform/foundation/Log.h"
#include "platform/net/URLSession.h"
#include "platform/runloop/RunLoop.h"

namespace webimage {

struct ImageManager::Operation {
  // url names the disk entry, the download and the failure record; key names the memory entry and
  // the slot in operations_, so one address can have several operations, one per size.
  std::string url, key;
  DecodeRequest request;
  std::shared_ptr<const ImageTransformer> transformer;  // kept alive for the request
  std::vector<std::pair<std::uint64_t, Completion>> waiters;
  // Null until the network step and again once the transfer has ended, so a cancel during a disk
  // read or a decode finds nothing to stop here.
  std::shared_ptr<net::DataTask> download;
};

namespace {

std::shared_ptr<ImageManager>& sharedSlot() {
  static std::shared_ptr<ImageManager> manager;
  return manager;
}

LoadResult failure(const std::string& url, LoadErrorKind kind, std::string message) {
  LoadResult r;
  r.url = url;
  r.error = LoadError{kind, std::move(message)};
  return r;
}

// An answer over the transfer's size limit counts as notAnImage; transport errors, and a value
// with no case here, come out as network.
LoadErrorKind kindOf(net::TransferErrorKind k) {
  switch (k) {
    case net::TransferErrorKind::badURL:
      return LoadErrorKind::badURL;
    case net::TransferErrorKind::timedOut:
      return LoadErrorKind::timedOut;
    case net::TransferErrorKind::badResponse:
      return LoadErrorKind::badResponse;
    case net::TransferErrorKind::cancelled:
      return LoadErrorKind::cancelled;
    case net::TransferErrorKind::tooLarge:
      return LoadErrorKind::notAnImage;
    case net::TransferErrorKind::transport:
      break;
  }
  return LoadErrorKind::network;
}

}  // namespace

std::shared_ptr<ImageManager> ImageManager::create(Config config) {
  // make_shared cannot reach the private constructor. The object must live in a shared_ptr,
  // because the loading steps call weak_from_this.
  return std::shared_ptr<ImageManager>(new ImageManager(std::move(config)));
}

ImageManager::ImageManager(Config config)
    : config_(std::move(config)),
      memory_(config_.memoryBytes),
      disk_(config_.diskDirectory),
      workers_(std::make_unique<runloop::WorkQueue>("webimage.decode", config_.decodeThreads)) {}

ImageManager::~ImageManager() {
  for (auto& [key, op] : operations_)
    if (op->download) op->download->cancel();
}

ImageManager& ImageManager::shared() { return *sharedPtr(); }

// The slot is filled again whenever it is empty, so after setShared(nullptr) the next call makes a
// new default loader. Nothing locks the slot, and a reference from shared() lasts only as long as
// some shared_ptr keeps that loader.
std::shared_ptr<ImageManager> ImageManager::sharedPtr() {
  auto& slot = sharedSlot();
  if (!slot) slot = create(Config{});
  return slot;
}

void ImageManager::setShared(std::shared_ptr<ImageManager> manager) { sharedSlot() = std::move(manager); }

std::string ImageManager::cacheKey(const std::string& url, const ImageContext& context) {
  std::string key = url;
  if (context.transformer) key += "#" + context.transformer->key() + "@" + std::to_string(context.screenScale);
  if (context.thumbnailPixelSize)
    key += "#thumb-" + std::to_string(int(context.thumbnailPixelSize->width)) + "x" +
           std::to_string(int(context.thumbnailPixelSize->height));
  return key;
}

void ImageManager::pruneDiskCache(std::chrono::seconds maxAge, std::uint64_t maxBytes,
                                  std::function<void(DiskImageCache::PruneResult)> done) {
  // The job takes its own copy of the disk cache and no pointer to the manager, so pruning can
  // finish and report after the manager is gone.
  post([disk = disk_, maxAge, maxBytes, done = std::move(done)] {
    auto result = disk.prune(maxAge, maxBytes);
    if (result.removed > 0) foundation::logInfo("webimage", "pruned {} cached pictures", result.removed);
    if (done) runloop::RunLoop::main().async([done, result] { done(result); });
  });
}

void ImageManager::post(std::function<void()> job) { workers_->post(std::move(job)); }

runloop::Cancellable ImageManager::loadImage(std::optional<std::string> url, ImageOptions options, ImageContext context,
                                             Completion completion) {
  auto& loop = runloop::RunLoop::main();
  auto cancelled = std::make_shared<bool>(false);
  runloop::Cancellable handle([cancelled] { *cancelled = true; });
  // Copies the completion now, since it is moved into the waiter list further down, and looks at
  // the flag when the loop runs it, so a cancel made in between still counts.
  auto later = [&loop, cancelled, completion](LoadResult r) {
    loop.async([cancelled, completion, r = std::move(r)] {
      if (!*cancelled && completion) completion(r);
    });
  };
  if (!url || url->empty()) {
    later(failure(url.value_or(""), LoadErrorKind::badURL, "Bad URL or nil."));
    return handle;
  }
  const std::string key = cacheKey(*url, context);
  if (auto image = memory_.image(key)) {
    LoadResult r;
    r.image = std::move(image);
    r.cacheType = CacheType::memory;
    r.url = *url;
    if (completion) completion(r);
    return {};
  }
  // Checked after memory, so a picture held there is shown even if its address is marked as
  // failed.
  if (failed_.count(*url) && !options.retryFailed) {
    later(failure(*url, LoadErrorKind::failedBefore, "The address failed before."));
    return handle;
  }

  // Indexing inserts a null pointer for an unknown key, which is how a fresh operation is told
  // from one to join.
  auto& op = operations_[key];
  const bool fresh = !op;
  if (fresh) {
    op = std::make_shared<Operation>();
    op->url = *url;
    op->key = key;
    op->transformer = context.transformer;
    op->request.transformer = op->transformer.get();
    op->request.screenScale = context.screenScale;
    op->request.thumbnailPixels = context.thumbnailPixelSize;
    op->request.scaleDownLargeImages = options.scaleDownLargeImages;
    op->request.limits = config_.limits;
  }
  const std::uint64_t id = ++nextWaiter_;
  op->waiters.emplace_back(id, std::move(completion));
  std::weak_ptr<ImageManager> weakSelf = weak_from_this();
  std::weak_ptr<Operation> weakOp = op;
  // Cancelling takes the waiter out; the last one out stops the download.
  handle = runloop::Cancellable([cancelled, weakSelf, weakOp, id] {
    *cancelled = true;
    auto self = weakSelf.lock();
    auto o = weakOp.lock();
    if (!self || !o) return;
    // Removes this waiter alone; the others keep the shared work going.
    std::erase_if(o->waiters, [id](const auto& w) { return w.first == id; });
    if (!o->waiters.empty()) return;
    if (o->download) o->download->cancel();
    // Drops the map's reference, so steps still queued find the operation gone and do nothing.
    self->operations_.erase(o->key);
  });
  if (fresh) startDisk(op);
  return handle;
}

void ImageManager::startDisk(const std::shared_ptr<Operation>& op) {
  std::weak_ptr<ImageManager> weakSelf = weak_from_this();
  std::weak_ptr<Operation> weakOp = op;
  // request holds a bare pointer to the transformer; capturing the shared_ptr beside it keeps it
  // valid on the worker even if the operation is cancelled meanwhile.
  post([disk = disk_, url = op->url, request = op->request, transformer = op->transformer, weakSelf, weakOp] {
    auto bytes = disk.read(url);
    ui::ImagePtr image;
    if (bytes) {
      image = decodeImage(*bytes, request).image;
      if (!image) disk.setAside(url);  // fetched again below
    }
    runloop::RunLoop::main().async([weakSelf, weakOp, image] {
      auto self = weakSelf.lock();
      auto op = weakOp.lock();
      if (!self || !op) return;
      // After a cancel, a new load may have put another operation under the same key, so the
      // pointer is compared and not just the key.
      if (auto it = self->operations_.find(op->key); it == self->operations_.end() || it->second != op) return;
      if (!image) {
        self->waitingDownloads_.push_back(op);
        self->startWaitingDownloads();
        return;
      }
      LoadResult r;
      r.image = image;
      r.cacheType = CacheType::disk;
      r.url = op->url;
      self->finish(op, std::move(r));
    });
  });
}

void ImageManager::startWaitingDownloads() {
  // At least one download may run even when the config says 0 or less, otherwise the queue would
  // never move.
  while (activeDownloads_ < std::max(1, config_.maxConcurrentDownloads) && !waitingDownloads_.empty()) {
    auto op = waitingDownloads_.front().lock();
    waitingDownloads_.pop_front();
    if (!op) continue;  // cancelled while waiting
    if (auto it = operations_.find(op->key); it == operations_.end() || it->second != op) continue;
    startNetwork(op);
  }
}

void ImageManager::startNetwork(const std::shared_ptr<Operation>& op) {
  ++activeDownloads_;
  std::weak_ptr<ImageManager> weakSelf = weak_from_this();
  std::weak_ptr<Operation> weakOp = op;
  net::DataTaskOptions options;
  options.timeout = config_.timeout;
  op->download =
      net::URLSession::shared().dataTask(op->url, options, nullptr, [weakSelf, weakOp](const net::DataResult& result) {
        auto self = weakSelf.lock();
        if (!self) return;
        // The slot is given back before the operation is looked up, so a cancelled load does not
        // keep it. It covers the transfer alone; decoding does not hold up the next download.
        --self->activeDownloads_;
        self->startWaitingDownloads();
        auto op = weakOp.lock();
        if (!op) return;
        op->download.reset();
        if (result.error) {
          self->finish(op, failure(op->url, kindOf(result.error->kind), result.error->message));
          return;
        }
        self->post([disk = self->disk_, url = op->url, request = op->request, transformer = op->transformer,
                    data = result.data, weakSelf, weakOp] {
          DecodeResult decoded = decodeImage(data, request);
          // Stores the bytes as downloaded, not the resized picture, so another size of the same
          // address can be decoded from the same file. Bytes that do not decode are not stored.
          if (decoded.image) disk.write(url, data);
          runloop::RunLoop::main().async([weakSelf, weakOp, decoded] {
            auto self = weakSelf.lock();
            auto op = weakOp.lock();
            if (!self || !op) return;
            LoadResult r = decoded.image ? LoadResult{} : failure(op->url, LoadErrorKind::notAnImage, decoded.error);
            r.image = decoded.image;
            r.url = op->url;
            self->finish(op, std::move(r));
          });
        });
      });
}

void ImageManager::finish(const std::shared_ptr<Operation>& op, LoadResult result) {
  auto it = operations_.find(op->key);
  if (it == operations_.end() || it->second != op) return;
  // Erased before the completions run, so one that asks for the same picture again starts anew
  // instead of joining a finished operation.
  operations_.erase(it);
  if (result.image) {
    memory_.store(op->key, result.image);
    failed_.erase(op->url);
  } else if (result.error && result.error->kind != LoadErrorKind::cancelled) {
    // Recorded by address, not by key: a failure at one size also turns away loads at other sizes
    // until retryFailed, a later success or clearFailedURLs.
    failed_.insert(op->url);
  }
  auto waiters = std::move(op->waiters);
  for (auto& [id, completion] : waiters)
    if (completion) completion(result);
}

}  // namespace webimage
