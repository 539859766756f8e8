#include "platform/net/URLSession.h"

#include <libsoup/soup.h>

#include "platform/foundation/Log.h"
#include "platform/runloop/RunLoop.h"

namespace net {

namespace {
constexpr gsize kChunk = 64 * 1024;
}

struct DataTask::Impl {
  SoupMessage* message = nullptr;
  GCancellable* cancellable = nullptr;
  GInputStream* stream = nullptr;
  runloop::Cancellable timeout;
  bool timedOut = false, cancelledByCaller = false;
  std::optional<std::uint64_t> expected;
  DataResult result;
  std::shared_ptr<DataTask> self;  // the session's hold until the task finishes
  URLSession* session = nullptr;

  ~Impl() {
    if (stream) g_object_unref(stream);
    if (message) g_object_unref(message);
    if (cancellable) g_object_unref(cancellable);
  }
};

// Each pending libsoup call owns one reference to its task, so a task outlives its callbacks.
struct DataTaskGlue {
  using Ref = std::shared_ptr<DataTask>;

  static TransferError errorOf(DataTask& task, GError* error) {
    auto& impl = *task.impl_;
    if (impl.timedOut) return {TransferErrorKind::timedOut, "The request timed out.", 0};
    if (impl.cancelledByCaller || g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED))
      return {TransferErrorKind::cancelled, "cancelled", 0};
    return {TransferErrorKind::transport, error ? error->message : "unknown transport error", 0};
  }

  static void sent(GObject* source, GAsyncResult* res, gpointer data) {
    std::unique_ptr<Ref> ref(static_cast<Ref*>(data));
    DataTask& task = **ref;
    GError* error = nullptr;
    GInputStream* stream = soup_session_send_finish(SOUP_SESSION(source), res, &error);
    if (task.finished_) {
      if (stream) g_object_unref(stream);
      if (error) g_error_free(error);
      return;
    }
    if (!stream) {
      TransferError e = errorOf(task, error);
      if (error) g_error_free(error);
      task.finish(DataResult::failed(std::move(e)));
      return;
    }
    auto& impl = *task.impl_;
    impl.stream = stream;
    const int status = static_cast<int>(soup_message_get_status(impl.message));
    impl.result.status = status;
    SoupMessageHeaders* headers = soup_message_get_response_headers(impl.message);
    if (const char* type = soup_message_headers_get_content_type(headers, nullptr)) impl.result.contentType = type;
    if (status < 200 || status > 299) {
      task.finish(DataResult::failed(
          {TransferErrorKind::badResponse, "Bad response. Status code: " + std::to_string(status), status}, status));
      return;
    }
    if (soup_message_headers_get_encoding(headers) == SOUP_ENCODING_CONTENT_LENGTH)
      impl.expected = static_cast<std::uint64_t>(soup_message_headers_get_content_length(headers));
    if (impl.expected && *impl.expected > task.options_.maxBytes) {
      task.finish(DataResult::failed({TransferErrorKind::tooLarge, "The answer is too large.", 0}, status));
      return;
    }
    if (task.progress_) task.progress_(0, impl.expected);
    readNext(std::move(ref));
  }

  static void readNext(std::unique_ptr<Ref> ref) {
    auto& impl = *(*ref)->impl_;
    g_input_stream_read_bytes_async(impl.stream, kChunk, G_PRIORITY_DEFAULT, impl.cancellable, read, ref.release());
  }

  static void read(GObject* source, GAsyncResult* res, gpointer data) {
    std::unique_ptr<Ref> ref(static_cast<Ref*>(data));
    DataTask& task = **ref;
    GError* error = nullptr;
    GBytes* bytes = g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), res, &error);
    if (task.finished_) {
      if (bytes) g_bytes_unref(bytes);
      if (error) g_error_free(error);
      return;
    }
    if (!bytes) {
      TransferError e = errorOf(task, error);
      if (error) g_error_free(error);
      task.finish(DataResult::failed(std::move(e), task.impl_->result.status));
      return;
    }
    auto& impl = *task.impl_;
    gsize size = 0;
    const char* chunk = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    if (size == 0) {
      g_bytes_unref(bytes);
      DataResult done = std::move(impl.result);
      task.finish(std::move(done));
      return;
    }
    if (impl.result.data.size() + size > task.options_.maxBytes) {
      g_bytes_unref(bytes);
      task.finish(DataResult::failed({TransferErrorKind::tooLarge, "The answer is too large.", 0}, impl.result.status));
      return;
    }
    impl.result.data.append(chunk, size);
    g_bytes_unref(bytes);
    if (task.progress_) task.progress_(impl.result.data.size(), impl.expected);
    readNext(std::move(ref));
  }
};

DataTask::~DataTask() = default;

void DataTask::cancel() {
  if (finished_) return;
  impl_->cancelledByCaller = true;
  if (impl_->cancellable) {
    g_cancellable_cancel(impl_->cancellable);
  } else {
    runloop::RunLoop::main().async([self = impl_->self] {
      if (self) self->finish(DataResult::failed({TransferErrorKind::cancelled, "cancelled", 0}));
    });
  }
}

void DataTask::finish(DataResult result) {
  if (finished_) return;
  finished_ = true;
  impl_->timeout.cancel();
  if (impl_->session) --impl_->session->active_;
  auto keep = std::move(impl_->self);
  auto completion = std::move(completion_);
  progress_ = nullptr;
  if (completion) completion(result);
}

URLSession& URLSession::shared() {
  static URLSession* session = new URLSession();  // lives to the end of the process
  return *session;
}

URLSession::URLSession() {
  session_ = soup_session_new_with_options("max-conns", 32, "max-conns-per-host", 12, "user-agent", "Zarvo ", "timeout",
                                           0, "idle-timeout", 30, nullptr);
}

URLSession::~URLSession() {
  if (session_) {
    soup_session_abort(session_);
    g_object_unref(session_);
  }
}

bool isValidURL(const std::string& text) {
  if (text.empty()) return false;
  for (unsigned char c : text)
    if (c <= 0x20 || c >= 0x7f || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' || c == '{' ||
        c == '|' || c == '}')
      return false;
  return g_uri_is_valid(text.c_str(), G_URI_FLAGS_NONE, nullptr);
}

bool isWebAddress(const std::string& url) {
  if (!isValidURL(url)) return false;
  GUri* uri = g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!uri) return false;
  const char* scheme = g_uri_get_scheme(uri);
  const char* host = g_uri_get_host(uri);
  bool ok =
      scheme && (g_ascii_strcasecmp(scheme, "http") == 0 || g_ascii_strcasecmp(scheme, "https") == 0) && host && *host;
  g_uri_unref(uri);
  return ok;
}

std::shared_ptr<DataTask> URLSession::dataTask(const std::string& url, DataTaskOptions options,
                                               DataTask::Progress progress, DataTask::Completion completion) {
  std::shared_ptr<DataTask> task(new DataTask());
  task->url_ = url;
  task->options_ = options;
  task->progress_ = std::move(progress);
  task->completion_ = std::move(completion);
  task->impl_ = std::make_unique<DataTask::Impl>();
  auto& impl = *task->impl_;
  impl.self = task;
  impl.session = this;
  ++active_;
  SoupMessage* message = isWebAddress(url) ? soup_message_new("GET", url.c_str()) : nullptr;
  if (!message) {
    runloop::RunLoop::main().async([task] {
      task->finish(DataResult::failed({TransferErrorKind::badURL, "Bad URL or nil.", 0}));
    });
    return task;
  }
  impl.message = message;
  impl.cancellable = g_cancellable_new();
  std::weak_ptr<DataTask> weak = task;
  impl.timeout = runloop::RunLoop::main().asyncAfter(options.timeout, [weak] {
    auto t = weak.lock();
    if (!t || t->finished_) return;
    t->impl_->timedOut = true;
    g_cancellable_cancel(t->impl_->cancellable);
  });
  soup_session_send_async(session_, message, G_PRIORITY_DEFAULT, impl.cancellable, DataTaskGlue::sent,
                          new DataTaskGlue::Ref(task));
  return task;
}

}  // namespace net
