#include "ui/CachedAsyncImage/NetworkManager.h"

#include <algorithm>

#include "platform/net/URLSession.h"
#include "platform/runloop/RunLoop.h"

namespace app::cachedasyncimage {

std::shared_ptr<DataPublisher> DataPublisher::failing(NetworkError error) {
  auto p = std::make_shared<DataPublisher>();
  p->started_ = true;
  p->error_ = std::move(error);
  return p;
}

std::shared_ptr<DataPublisher> DataPublisher::deferred(
    std::function<void(const std::shared_ptr<DataPublisher>&)> start) {
  auto p = std::make_shared<DataPublisher>();
  p->start_ = std::move(start);
  return p;
}

runloop::AnyCancellable DataPublisher::subscribe(OnData onData, OnError onError) {
  const std::uint64_t id = ++next_;
  Subscriber s{id, std::move(onData), std::move(onError)};
  if (data_ || error_) {
    auto alive = std::make_shared<bool>(true);
    runloop::RunLoop::main().async([alive, s, data = data_, error = error_] {
      if (!*alive) return;
      if (data && s.onData) s.onData(*data);
      if (error && s.onError) s.onError(*error);
    });
    return runloop::AnyCancellable([alive] { *alive = false; });
  }
  subscribers_.push_back(std::move(s));
  if (!started_) {
    started_ = true;
    if (auto start = std::move(start_)) start(shared_from_this());
  }
  std::weak_ptr<DataPublisher> weak = weak_from_this();
  return runloop::AnyCancellable([weak, id] {
    if (auto self = weak.lock()) std::erase_if(self->subscribers_, [id](const Subscriber& x) { return x.id == id; });
  });
}

void DataPublisher::fulfil(std::string data) {
  if (data_ || error_) return;
  data_ = std::move(data);
  auto subscribers = std::move(subscribers_);
  for (auto& s : subscribers)
    if (s.onData) s.onData(*data_);
}

void DataPublisher::fail(NetworkError error) {
  if (data_ || error_) return;
  error_ = std::move(error);
  auto subscribers = std::move(subscribers_);
  for (auto& s : subscribers)
    if (s.onError) s.onError(*error_);
}

NetworkProtocol::Download NetworkManager::download(const std::optional<std::string>& url) {
  if (!url) return {nullptr, DataPublisher::failing({NetworkError::Kind::badURL, "Bad URL or nil."})};
  auto progress = std::make_shared<DownloadProgress>();
  auto publisher = DataPublisher::deferred([url = *url, progress](const std::shared_ptr<DataPublisher>& publisher) {
    net::DataTaskOptions options;
    options.timeout = kTimeout;
    // The request keeps its publisher until it ends, whoever still listens.
    publisher->task = net::URLSession::shared().dataTask(
        url, options,
        [progress](std::uint64_t received, std::optional<std::uint64_t> expected) {
          if (!expected || *expected == 0) return;
          progress->fractionCompleted = std::min(1.0, double(received) / double(*expected));
        },
        [publisher, progress](const net::DataResult& r) {
          DataPublisher& p = *publisher;
          p.task.reset();
          if (!r.error) {
            progress->fractionCompleted = 1.0;
            p.fulfil(r.data);
            return;
          }
          switch (r.error->kind) {
            case net::TransferErrorKind::badURL:
              p.fail({NetworkError::Kind::badURL, "Bad URL or nil."});
              break;
            case net::TransferErrorKind::badResponse:
              p.fail(
                  {NetworkError::Kind::badResponse, "Bad response. Status code: " + std::to_string(r.error->status)});
              break;
            default:
              p.fail({NetworkError::Kind::transportError, r.error->message});
              break;
          }
        });
  });
  return {progress, publisher};
}

}  // namespace app::cachedasyncimage
