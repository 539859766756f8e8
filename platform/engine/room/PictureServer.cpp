#include "platform/engine/room/PictureServer.h"

#include <algorithm>
#include <cctype>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <future>
#include <sstream>
#include <tuple>
#include <unordered_map>
#include <utility>

#include <cairo.h>
#include <libsoup/soup.h>
#include <pthread.h>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"

namespace engine::room {

namespace {

constexpr int kMinAvatarSize = 16, kMaxAvatarSize = 1024;

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

std::string encodePNG(cairo_surface_t* surface) {
  std::string out;
  cairo_surface_write_to_png_stream(surface, appendBytes, &out);
  return out;
}

// Hue in degrees to an RGB triple of a bright, slightly muted colour.
std::array<double, 3> hueColor(double hue, double lightness) {
  auto f = [&](double n) {
    double k = std::fmod(n + hue / 30.0, 12.0);
    double a = 0.55 * std::min(lightness, 1 - lightness);
    return lightness - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
  };
  return {f(0), f(8), f(4)};
}

std::string bannerPNG(int number) {
  const int w = 640, h = 160;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(s);
  auto a = hueColor((number * 71) % 360, 0.35), b = hueColor((number * 71 + 60) % 360, 0.55);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, h);
  cairo_pattern_add_color_stop_rgb(p, 0, a[0], a[1], a[2]);
  cairo_pattern_add_color_stop_rgb(p, 1, b[0], b[1], b[2]);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
  for (int i = 0; i < 6; ++i) {
    cairo_arc(cr, 60 + i * 110, 80 + 40 * std::sin(i + number), 30 + 8 * i, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  std::string png = encodePNG(s);
  cairo_surface_destroy(s);
  return png;
}

// GIF's variable-length LZW over palette indices, as the image data of one picture (its code
// size byte first). Codes are packed from the lowest bit; the table starts over when it is full.
std::string lzwIndices(const std::vector<std::uint8_t>& indices) {
  constexpr int kMinCodeSize = 8, kClear = 1 << kMinCodeSize, kEnd = kClear + 1;
  std::string packed;
  std::uint32_t bits = 0;
  int bitCount = 0, codeSize = kMinCodeSize + 1;
  auto emit = [&](int code) {
    bits |= std::uint32_t(code) << bitCount;
    bitCount += codeSize;
    while (bitCount >= 8) {
      packed.push_back(static_cast<char>(bits & 0xff));
      bits >>= 8;
      bitCount -= 8;
    }
  };
  std::unordered_map<std::uint32_t, int> table;  // (prefix code << 8 | index) -> code
  int next = kEnd + 1;
  emit(kClear);
  int prefix = -1;
  for (std::uint8_t k : indices) {
    if (prefix < 0) {
      prefix = k;
      continue;
    }
    const std::uint32_t key = std::uint32_t(prefix) << 8 | k;
    if (auto it = table.find(key); it != table.end()) {
      prefix = it->second;
      continue;
    }
    emit(prefix);
    if (next < 4096) {
      table.emplace(key, next++);
      if (next > (1 << codeSize) && codeSize < 12) ++codeSize;
    } else {
      emit(kClear);
      table.clear();
      next = kEnd + 1;
      codeSize = kMinCodeSize + 1;
    }
    prefix = k;
  }
  if (prefix >= 0) emit(prefix);
  emit(kEnd);
  if (bitCount > 0) packed.push_back(static_cast<char>(bits & 0xff));
  std::string out(1, static_cast<char>(kMinCodeSize));
  for (std::size_t at = 0; at < packed.size(); at += 255) {
    const std::size_t n = std::min<std::size_t>(255, packed.size() - at);
    out.push_back(static_cast<char>(n));
    out.append(packed, at, n);
  }
  out.push_back('\0');
  return out;
}

void putLittleEndian16(std::string& out, int v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>((v >> 8) & 0xff));
}

// The jackpot banner, animated: the banner's gradient with light rings drifting across it, six
// pictures of 150 ms, looping. The palette holds 128 steps of the gradient, then the same steps
// lit by a ring, so each pixel's index is worked out directly rather than matched to a colour.
std::string bannerGIF(int number) {
  const int w = 640, h = 160, steps = 128, frames = 6;
  auto a = hueColor((number * 71) % 360, 0.35), b = hueColor((number * 71 + 60) % 360, 0.55);
  std::string out = "GIF89a";
  putLittleEndian16(out, w);
  putLittleEndian16(out, h);
  out += std::string("\xF7\x00\x00", 3);  // a global table of 256 colours
  for (int lit = 0; lit < 2; ++lit)
    for (int i = 0; i < steps; ++i) {
      const double t = double(i) / (steps - 1);
      for (int c = 0; c < 3; ++c) {
        double v = a[c] + (b[c] - a[c]) * t;
        if (lit) v = v * 0.82 + 0.18;
        out.push_back(static_cast<char>(std::lround(std::clamp(v, 0.0, 1.0) * 255)));
      }
    }
  out += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);  // loop for ever
  std::vector<std::uint8_t> indices(std::size_t(w) * h);
  for (int f = 0; f < frames; ++f) {
    const double shift = 110.0 * f / frames;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Along the diagonal, as the still banner's gradient runs.
        const double t = (double(x) * w + double(y) * h) / (double(w) * w + double(h) * h);
        bool lit = false;
        for (int i = 0; i < 7 && !lit; ++i) {
          const double cx = std::fmod(60 + i * 110 + shift, w + 110) - 55, cy = 80 + 40 * std::sin(i + number);
          const double r = 30 + 8 * (i % 6);
          lit = (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
        }
        indices[std::size_t(y) * w + x] =
            static_cast<std::uint8_t>(std::lround(std::clamp(t, 0.0, 1.0) * (steps - 1)) + (lit ? steps : 0));
      }
    out += std::string("\x21\xF9\x04\x04", 4);  // a graphic control block: keep the picture, then
    putLittleEndian16(out, 15);                 // 15 hundredths of a second
    out += std::string("\x00\x00", 2);
    out.push_back('\x2C');  // the picture, all of the banner
    putLittleEndian16(out, 0);
    putLittleEndian16(out, 0);
    putLittleEndian16(out, w);
    putLittleEndian16(out, h);
    out.push_back('\0');
    out += lzwIndices(indices);
  }
  out.push_back('\x3B');
  return out;
}

uint32_t crc32(const unsigned char* data, std::size_t length, uint32_t crc = 0xffffffffu) {
  for (std::size_t i = 0; i < length; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return crc;
}

void putBigEndian(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xff));
}

}  // namespace

// A PNG signature and a valid header chunk that claims an enormous picture, then nothing: a
// decoder that believes the header before checking it asks for tens of gigabytes.
std::string PictureServer::oversizedPNG() {
  std::string out("\x89PNG\r\n\x1a\n", 8);
  std::string chunk = "IHDR";
  putBigEndian(chunk, 100000);
  putBigEndian(chunk, 100000);
  chunk += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, default methods
  putBigEndian(out, 13);
  out += chunk;
  putBigEndian(out, crc32(reinterpret_cast<const unsigned char*>(chunk.data()), chunk.size()) ^ 0xffffffffu);
  return out;
}

namespace {

int queryInt(const std::string& query, const std::string& name, int fallback) {
  std::string key = name + "=";
  auto at = query.find(key);
  if (at == std::string::npos || (at > 0 && query[at - 1] != '&')) return fallback;
  try {
    return std::stoi(query.substr(at + key.size()));
  } catch (...) {
    return fallback;
  }
}

// A number made only of digits between the prefix and the extension (".png", ".gif"), or -1.
int pictureNumber(const std::string& path, const std::string& prefix, const char* extension = ".png") {
  if (path.rfind(prefix, 0) != 0 || path.size() <= prefix.size() + 4) return -1;
  if (path.compare(path.size() - 4, 4, extension) != 0) return -1;
  std::string digits = path.substr(prefix.size(), path.size() - prefix.size() - 4);
  if (digits.empty() || digits.size() > 6 || !std::all_of(digits.begin(), digits.end(), ::isdigit)) return -1;
  return std::stoi(digits);
}

// The bundle's file for /images/<relative>, never outside the images folder.
std::optional<std::string> bundleFile(const std::string& relative) {
  if (relative.empty() || relative.front() == '/' || relative.find('\\') != std::string::npos) return std::nullopt;
  std::stringstream parts(relative);
  std::string part;
  while (std::getline(parts, part, '/'))
    if (part.empty() || part == "." || part == "..") return std::nullopt;
  auto path = foundation::Bundle::main().pathForResource("images/" + relative);
  if (!path) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream data;
  data << in.rdbuf();
  return data.str();
}

// The skin's avatar picture a seat names, for /avatar/<name>: letters, digits, "_" and "-"
// only, so no name reaches outside the avatars folder.
std::optional<std::pair<std::string, const char*>> seatAvatar(const std::string& path) {
  static const std::string prefix = "/avatar/";
  if (path.rfind(prefix, 0) != 0) return std::nullopt;
  const std::string name = path.substr(prefix.size());
  if (name.empty() || name.size() > 64 ||
      !std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; }))
    return std::nullopt;
  if (auto svg = bundleFile("avatars/" + name + ".svg")) return std::make_pair(*svg, "image/svg+xml");
  if (auto png = bundleFile("avatars/" + name + ".png")) return std::make_pair(*png, "image/png");
  return std::nullopt;
}

// The bundle's page for /pages/<name>: only the pages the room has, by name.
std::optional<std::string> bundlePage(const std::string& path) {
  static const std::array<const char*, 3> kPages = {"signup", "terms", "help"};
  for (const char* name : kPages)
    if (path == std::string("/pages/") + name)
      return foundation::Bundle::main().readResource(std::string("pages/") + name, "html");
  return std::nullopt;
}

const char* contentTypeFor(const std::string& path) {
  if (path.size() >= 4 && path.compare(path.size() - 4, 4, ".svg") == 0) return "image/svg+xml";
  if (path.size() >= 4 && path.compare(path.size() - 4, 4, ".jpg") == 0) return "image/jpeg";
  if (path.size() >= 4 && path.compare(path.size() - 4, 4, ".gif") == 0) return "image/gif";
  return "image/png";
}

void respond(SoupServerMessage* message, guint status, const char* type, const std::string& body) {
  soup_server_message_set_status(message, status, nullptr);
  soup_server_message_set_response(message, type, SOUP_MEMORY_COPY, body.data(), body.size());
}

}  // namespace

// Work for the server's context, from any thread: each item an idle source on that context. Once
// closed (the server stops, on its own thread) it takes nothing more, and what it took but has
// not run is dropped there, so an item runs only while the server is whole. It holds no
// reference on the context: it attaches only while open, when the server still holds one.
struct PictureServer::Inbox : std::enable_shared_from_this<PictureServer::Inbox> {
  explicit Inbox(GMainContext* context) : context(context) {}

  void post(std::function<void()> fn) {
    struct Item {
      std::shared_ptr<Inbox> inbox;
      std::function<void()> fn;
    };
    std::lock_guard lock(mutex);
    if (!open) return;
    GSource* source = g_idle_source_new();
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(
        source,
        [](gpointer data) -> gboolean {
          auto* item = static_cast<Item*>(data);
          if (item->inbox->isOpen()) item->fn();
          return G_SOURCE_REMOVE;
        },
        new Item{shared_from_this(), std::move(fn)}, [](gpointer data) { delete static_cast<Item*>(data); });
    g_source_attach(source, context);
    g_source_unref(source);
  }
  void close() {
    std::lock_guard lock(mutex);
    open = false;
  }
  bool isOpen() {
    std::lock_guard lock(mutex);
    return open;
  }

  std::mutex mutex;
  GMainContext* const context;
  bool open = true;  // guarded by mutex
};

struct PictureServerGlue {
  static void handle(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*, gpointer data) {
    auto* self = static_cast<PictureServer*>(data);
    std::string p = path ? path : "/";
    GUri* uri = soup_server_message_get_uri(message);
    std::string query = uri && g_uri_get_query(uri) ? g_uri_get_query(uri) : "";
    {
      std::lock_guard lock(self->mutex_);
      ++self->total_;
      ++self->counts_[p];
    }
    const std::string method = soup_server_message_get_method(message);
    if (p == "/pages/signup" && method == "POST") {
      self->answerSignUp(message);
      return;
    }
    if (method != "GET" && method != "HEAD") {
      respond(message, SOUP_STATUS_METHOD_NOT_ALLOWED, "text/plain", "not allowed");
      return;
    }
    if (self->behaviourFor(p) == PictureServer::Behaviour::hold) {
      soup_server_message_pause(message);
      // A client that gives up closes the connection; the message is gone with it.
      g_signal_connect(message, "finished", G_CALLBACK(finished), self);
      std::lock_guard lock(self->mutex_);
      self->held_.push_back({message, p, query});
      return;
    }
    self->answer(message, p, query);
  }

  static void finished(SoupServerMessage* message, gpointer data) {
    auto* self = static_cast<PictureServer*>(data);
    std::lock_guard lock(self->mutex_);
    std::erase_if(self->held_, [message](const PictureServer::Held& h) { return h.message == message; });
  }

  static void signUpFinished(SoupServerMessage* message, gpointer data) {
    std::erase(static_cast<PictureServer*>(data)->signUps_, message);
  }
};

namespace {

foundation::Json signUpError(const std::string& code, const std::string& message) {
  return foundation::Json{{"error", code}, {"message", message}};
}

void respondJson(SoupServerMessage* message, guint status, const foundation::Json& body) {
  respond(message, status, "application/json", body.dump());
}

}  // namespace

void PictureServer::answerSignUp(SoupServerMessage* message) {
  // Only the room's own page signs up: a page of another site may post here too (a plain form
  // needs no permission), and the browser says which site it came from.
  SoupMessageHeaders* headers = soup_server_message_get_request_headers(message);
  const char* origin = headers ? soup_message_headers_get_one(headers, "Origin") : nullptr;
  std::string own = baseURL_.empty() ? std::string() : baseURL_.substr(0, baseURL_.size() - 1);
  if (origin && own != origin) {
    respondJson(message, SOUP_STATUS_FORBIDDEN, signUpError("forbidden", "sign-up from another site"));
    return;
  }
  SoupMessageBody* request = soup_server_message_get_request_body(message);
  const std::size_t length = request && request->length > 0 ? static_cast<std::size_t>(request->length) : 0;
  if (length > kMaxRequestBody) {
    respondJson(message, SOUP_STATUS_REQUEST_ENTITY_TOO_LARGE, signUpError("bad_payload", "request too large"));
    return;
  }
  auto body = foundation::parseJson(length ? std::string(request->data, length) : std::string());
  if (!body || !body->is_object()) {
    respondJson(message, SOUP_STATUS_BAD_REQUEST, signUpError("bad_payload", "the request is not a JSON object"));
    return;
  }
  Registrar registrar;
  {
    std::lock_guard lock(mutex_);
    registrar = registrar_;
  }
  if (!registrar) {
    respondJson(message, SOUP_STATUS_SERVICE_UNAVAILABLE, signUpError("unavailable", "sign-up is closed"));
    return;
  }
  soup_server_message_pause(message);
  g_signal_connect(message, "finished", G_CALLBACK(PictureServerGlue::signUpFinished), this);
  signUps_.push_back(message);
  const std::string name = foundation::jsonString(*body, "username");
  // The answer may come from any thread: it crosses to this server's context, where it runs only
  // while the server stands (the inbox drops it once the server stops).
  registrar(*body, [this, inbox = inbox_, message, name](RegistrationResult result) {
    inbox->post([this, message, name, result = std::move(result)] {
      // The page gave up waiting: nobody to answer.
      if (std::find(signUps_.begin(), signUps_.end(), message) == signUps_.end()) return;
      std::erase(signUps_, message);
      g_signal_handlers_disconnect_by_data(message, this);
      if (result.error.empty()) {
        respondJson(message, SOUP_STATUS_OK, foundation::Json{{"username", name}});
      } else {
        const guint status = result.error == "name_taken" || result.error == "email_taken" ? SOUP_STATUS_CONFLICT
                                                                                           : SOUP_STATUS_BAD_REQUEST;
        respondJson(message, status, signUpError(result.error, result.message));
      }
      soup_server_message_unpause(message);
    });
  });
}

bool PictureServer::listen(int port) {
  server_ = soup_server_new("server-header", "zarvo-room ", nullptr);
  soup_server_add_handler(server_, nullptr, PictureServerGlue::handle, this, nullptr);
  GError* error = nullptr;
  GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
  auto listenAt = [&](int at) {
    GSocketAddress* address = g_inet_socket_address_new(loopback, static_cast<guint16>(at));
    const bool ok = soup_server_listen(server_, address, SoupServerListenOptions(0), &error);
    g_object_unref(address);
    return ok;
  };
  bool listening = port > 0 && port <= 65535 && listenAt(port);
  if (!listening && port != 0) {
    foundation::logWarning("room", "picture server cannot listen at port {} ({}); the system picks one", port,
                           error ? error->message : "not a port");
    g_clear_error(&error);
  }
  if (!listening) listening = listenAt(0);
  g_object_unref(loopback);
  if (!listening) {
    foundation::logError("room", "picture server cannot listen: {}", error ? error->message : "unknown error");
    if (error) g_error_free(error);
    return false;
  }
  GSList* uris = soup_server_get_uris(server_);
  if (uris) {
    auto* uri = static_cast<GUri*>(uris->data);
    baseURL_ = "http://127.0.0.1:" + std::to_string(g_uri_get_port(uri)) + "/";
  }
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
  foundation::logInfo("room", "pictures served at {}", baseURL_);
  return true;
}

std::unique_ptr<PictureServer> PictureServer::start(GMainContext* context, int port) {
  std::unique_ptr<PictureServer> server(new PictureServer());
  server->context_ = context ? g_main_context_ref(context) : g_main_context_ref_thread_default();
  server->inbox_ = std::make_shared<Inbox>(server->context_);
  // The listening socket attaches to the thread-default context at the time of listening.
  g_main_context_push_thread_default(server->context_);
  const bool listening = server->listen(port);
  g_main_context_pop_thread_default(server->context_);
  if (!listening) return nullptr;
  return server;
}

std::unique_ptr<PictureServer> PictureServer::startOnOwnThread(int port) {
  std::unique_ptr<PictureServer> server(new PictureServer());
  server->context_ = g_main_context_new();
  server->inbox_ = std::make_shared<Inbox>(server->context_);
  server->loop_ = g_main_loop_new(server->context_, FALSE);
  std::promise<bool> listening;
  auto listened = listening.get_future();
  server->thread_ = std::thread([self = server.get(), port, listening = std::move(listening)]() mutable {
    pthread_setname_np(pthread_self(), "pictures");
    // The thread's default context while it lives: the sockets soup makes attach to it.
    g_main_context_push_thread_default(self->context_);
    const bool ok = self->listen(port);
    listening.set_value(ok);
    if (ok) g_main_loop_run(self->loop_);
    self->shutDown();
    // What the closed connections still have to do, while their objects are whole; bounded, so
    // a client that keeps writing cannot hold the thread.
    for (int i = 0; i < 100 && g_main_context_iteration(self->context_, FALSE); ++i) {
    }
    g_main_context_pop_thread_default(self->context_);
  });
  // A server that cannot listen ends its thread by itself; the destructor joins it.
  if (!listened.get()) return nullptr;
  return server;
}

// On the server's context: nothing handed over runs from now on, nothing waits, the port closes.
void PictureServer::shutDown() {
  if (inbox_) inbox_->close();
  std::vector<Held> held;
  {
    std::lock_guard lock(mutex_);
    held.swap(held_);
  }
  for (auto& h : held) g_signal_handlers_disconnect_by_data(h.message, this);
  for (auto* m : signUps_) g_signal_handlers_disconnect_by_data(m, this);
  signUps_.clear();
  if (server_) {
    soup_server_disconnect(server_);
    g_object_unref(server_);
    server_ = nullptr;
  }
}

PictureServer::~PictureServer() {
  if (thread_.joinable()) {
    // Quit from the loop's own thread: an idle on its context runs even if the loop has not
    // started turning yet, where a quit from here would be lost.
    inbox_->post([loop = loop_] { g_main_loop_quit(loop); });
    thread_.join();
  } else {
    shutDown();
  }
  if (loop_) g_main_loop_unref(loop_);
  if (context_) g_main_context_unref(context_);
}

std::string PictureServer::avatarURL(int number, int size) const {
  return baseURL_ + "avatars/" + std::to_string(number) + ".png?size=" + std::to_string(size);
}

void PictureServer::setRegistrar(Registrar registrar) {
  std::lock_guard lock(mutex_);
  registrar_ = std::move(registrar);
}

void PictureServer::setBehaviour(Behaviour behaviour, std::string prefix) {
  std::lock_guard lock(mutex_);
  behaviours_[std::move(prefix)] = behaviour;
}

void PictureServer::clearBehaviours() {
  std::lock_guard lock(mutex_);
  behaviours_.clear();
}

PictureServer::Behaviour PictureServer::behaviourFor(const std::string& path) const {
  std::lock_guard lock(mutex_);
  Behaviour found = Behaviour::normal;
  std::size_t longest = 0;
  for (const auto& [prefix, b] : behaviours_)
    if (path.rfind(prefix, 0) == 0 && prefix.size() >= longest) {
      longest = prefix.size();
      found = b;
    }
  return found;
}

void PictureServer::releaseHeld() {
  if (thread_.joinable())
    inbox_->post([this] { sendHeld(); });
  else
    sendHeld();
}

void PictureServer::sendHeld() {
  std::vector<Held> held;
  {
    std::lock_guard lock(mutex_);
    held.swap(held_);
  }
  for (auto& h : held) {
    g_signal_handlers_disconnect_by_data(h.message, this);
    answer(h.message, h.path, h.query);
    soup_server_message_unpause(h.message);
  }
}

std::size_t PictureServer::heldCount() const {
  std::lock_guard lock(mutex_);
  return held_.size();
}

std::size_t PictureServer::requestCount() const {
  std::lock_guard lock(mutex_);
  return total_;
}

std::size_t PictureServer::requestCount(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto it = counts_.find(path);
  return it == counts_.end() ? 0 : it->second;
}

void PictureServer::answer(SoupServerMessage* message, const std::string& path, const std::string& query) {
  switch (behaviourFor(path)) {
    case Behaviour::fail:
      respond(message, SOUP_STATUS_INTERNAL_SERVER_ERROR, "text/plain", "the room is unwell");
      return;
    case Behaviour::notAnImage:
      respond(message, SOUP_STATUS_OK, "text/html", "<html><body>Not a picture</body></html>");
      return;
    case Behaviour::oversized:
      respond(message, SOUP_STATUS_OK, "image/png", PictureServer::oversizedPNG());
      return;
    case Behaviour::normal:
    case Behaviour::hold:
      break;
  }
  const std::string key = path + "?" + query;
  if (auto it = pictures_.find(key); it != pictures_.end()) {
    respond(message, SOUP_STATUS_OK, it->second.type, it->second.body);
    return;
  }
  std::string body;
  const char* type = contentTypeFor(path);
  if (auto avatar = seatAvatar(path)) {
    std::tie(body, type) = *avatar;
  } else if (int n = pictureNumber(path, "/avatars/"); n >= 0) {
    body = avatarPNG(n, std::clamp(queryInt(query, "size", 256), kMinAvatarSize, kMaxAvatarSize));
  } else if (int b = pictureNumber(path, "/banners/"); b >= 0) {
    body = bannerPNG(b);
  } else if (int g = pictureNumber(path, "/banners/", ".gif"); g >= 0) {
    body = bannerGIF(g);
  } else if (path.rfind("/images/", 0) == 0) {
    if (auto file = bundleFile(path.substr(8))) body = *file;
  } else if (auto page = bundlePage(path)) {
    respond(message, SOUP_STATUS_OK, "text/html; charset=utf-8", *page);
    return;
  }
  if (body.empty()) {
    respond(message, SOUP_STATUS_NOT_FOUND, "text/plain", "no such picture");
    return;
  }
  pictures_.emplace(key, Picture{body, type});
  respond(message, SOUP_STATUS_OK, type, body);
}

std::string PictureServer::avatarPNG(int number, int size) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(s);
  const double r = size / 2.0;
  auto back = hueColor((number * 47) % 360, 0.45), face = hueColor((number * 47 + 180) % 360, 0.8);
  cairo_arc(cr, r, r, r, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, back[0], back[1], back[2]);
  cairo_fill_preserve(cr);
  cairo_clip(cr);
  cairo_set_source_rgb(cr, face[0], face[1], face[2]);
  cairo_arc(cr, r, r * 0.8, r * 0.36, 0, 2 * M_PI);  // head
  cairo_fill(cr);
  cairo_arc(cr, r, r * 2.05, r * 0.82, 0, 2 * M_PI);  // shoulders
  cairo_fill(cr);
  cairo_destroy(cr);
  std::string png = encodePNG(s);
  cairo_surface_destroy(s);
  return png;
}

}  // namespace engine::room
