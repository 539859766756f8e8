#pragma once
// The image-loading module's downloads: a progress object and a shared, deferred publisher of
// the answer's bytes. The request starts when the first subscriber comes; later subscribers see
// the same request. Everything is delivered on the main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/runloop/Cancellable.h"
#include "platform/runloop/Published.h"

namespace net {
class DataTask;
}

namespace app::cachedasyncimage {

struct NetworkError {
  enum class Kind { badURL, transportError, badResponse };
  Kind kind;
  // For badURL and badResponse their message; for transportError the transport's description.
  std::string payload;
  const std::string& message() const { return payload; }
};

struct DownloadProgress {
  runloop::Published<double> fractionCompleted{0.0};
};

class DataPublisher : public std::enable_shared_from_this<DataPublisher> {
 public:
  using OnData = std::function<void(const std::string&)>;
  using OnError = std::function<void(const NetworkError&)>;
  // Starts the request on the first subscription; a settled publisher answers new subscribers
  // in a later turn.
  runloop::AnyCancellable subscribe(OnData onData, OnError onError);

  static std::shared_ptr<DataPublisher> failing(NetworkError error);
  static std::shared_ptr<DataPublisher> deferred(std::function<void(const std::shared_ptr<DataPublisher>&)> start);

  // For the request: settle once.
  void fulfil(std::string data);
  void fail(NetworkError error);
  // The request's task, kept with the publisher.
  std::shared_ptr<net::DataTask> task;

 private:
  struct Subscriber {
    std::uint64_t id;
    OnData onData;
    OnError onError;
  };
  void deliver(const Subscriber& s) const;

  std::function<void(const std::shared_ptr<DataPublisher>&)> start_;
  bool started_ = false;
  std::optional<std::string> data_;
  std::optional<NetworkError> error_;
  std::vector<Subscriber> subscribers_;
  std::uint64_t next_ = 0;
};

class NetworkProtocol {
 public:
  virtual ~NetworkProtocol() = default;
  struct Download {
    std::shared_ptr<DownloadProgress> progress;  // none for no URL
    std::shared_ptr<DataPublisher> publisher;
  };
  virtual Download download(const std::optional<std::string>& url) = 0;
};

class NetworkManager : public NetworkProtocol {
 public:
  static constexpr double kTimeout = 60;
  Download download(const std::optional<std::string>& url) override;
};

}  // namespace app::cachedasyncimage
