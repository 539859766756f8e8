#pragma once
// HTTP downloads with libsoup on the GLib main context of the main thread: nothing blocks, the
// answer arrives in chunks while the loop turns, and every callback runs on the main thread.
// The time-out runs on the run loop's clock, so tests reach it by advancing their virtual clock.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

typedef struct _SoupSession SoupSession;

namespace net {

enum class TransferErrorKind {
  badURL,       // not an http or https address
  transport,    // no connection, refused, reset
  timedOut,     // no complete answer within the time-out
  badResponse,  // a status outside 200...299
  tooLarge,     // more bytes than the task accepts
  cancelled,
};

struct TransferError {
  TransferErrorKind kind = TransferErrorKind::transport;
  std::string message;  // the library's description, or ours
  int status = 0;       // for badResponse
};

struct DataResult {
  std::optional<TransferError> error;
  int status = 0;
  std::string contentType;
  std::string data;
  bool ok() const { return !error; }
  static DataResult failed(TransferError error, int status = 0) {
    DataResult r;
    r.error = std::move(error);
    r.status = status;
    return r;
  }
};

struct DataTaskOptions {
  double timeout = 60;                         // seconds of the run loop's clock
  std::size_t maxBytes = 32u * 1024u * 1024u;  // answers beyond this fail as tooLarge
};

// An absolute address made only of the characters an address may hold (no blanks, no
// controls, nothing beyond ASCII): what a URL made from the text would be.
bool isValidURL(const std::string& text);
// A valid address with the http or https scheme and a host.
bool isWebAddress(const std::string& text);

class DataTask {
 public:
  // Received bytes, and the expected total when the server said it.
  using Progress = std::function<void(std::uint64_t received, std::optional<std::uint64_t> expected)>;
  using Completion = std::function<void(const DataResult&)>;

  ~DataTask();
  // Main thread. The completion runs once with a cancelled error, in a later turn.
  void cancel();
  bool isFinished() const { return finished_; }
  const std::string& url() const { return url_; }

 private:
  friend class URLSession;
  friend struct DataTaskGlue;
  DataTask() = default;
  void finish(DataResult result);

  std::string url_;
  DataTaskOptions options_;
  Progress progress_;
  Completion completion_;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool finished_ = false;
};

class URLSession {
 public:
  // The process's session, made on first use on the main thread.
  static URLSession& shared();
  URLSession();
  ~URLSession();
  URLSession(const URLSession&) = delete;
  URLSession& operator=(const URLSession&) = delete;

  // Main thread. Starts a GET at once; the completion runs exactly once on the main thread,
  // never inside this call (a bad address fails in a later turn too). The session keeps the
  // task alive until it finishes; dropping the handle does not cancel it.
  std::shared_ptr<DataTask> dataTask(const std::string& url, DataTaskOptions options, DataTask::Progress progress,
                                     DataTask::Completion completion);

  // Tasks started and not finished yet.
  std::size_t activeTasks() const { return active_; }

 private:
  friend class DataTask;
  friend struct DataTaskGlue;
  SoupSession* session_ = nullptr;
  std::size_t active_ = 0;
};

}  // namespace net
