#pragma once
// The room's pictures (avatars, banners, the bundle's images) and its pages (sign-up, terms,
// help) over HTTP on 127.0.0.1, on the port asked for or one the system picks. It serves either
// from a thread of its own, on a GLib main context made for it (the room: the client's main thread
// never turns it), or on a GLib main context it is given, whose thread then makes every call
// below. It reads only its own state and the bundle's files; the room is reached through the
// registrar alone.
//
// Paths: /avatar/<name> (the skin's avatar picture a seat names: the client asks for the
// resource base URL, "avatar/", then the seat's avatar name), /avatars/<n>.png[?size=<pixels>],
// /banners/<n>.png, /banners/<n>.gif (the same banner, animated), /images/<file in the bundle>, /pages/signup,
// /pages/terms, /pages/help (the bundle's pages/*.html); a POST of {username, password, email} to /pages/signup
// registers an account through the registrar. Tests make it misbehave through setBehaviour().

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Json.h"

typedef struct _GMainContext GMainContext;
typedef struct _GMainLoop GMainLoop;
typedef struct _SoupServer SoupServer;
typedef struct _SoupServerMessage SoupServerMessage;

namespace engine::room {

class PictureServer {
 public:
  enum class Behaviour {
    normal,
    hold,        // the answer waits until releaseHeld(): a slow server
    fail,        // 500 Internal Server Error
    notAnImage,  // 200 with an HTML page
    oversized,   // 200 with a PNG whose header claims 100000 x 100000 pixels
  };

  // Listens on 127.0.0.1 at `port`; at 0, or when that port is taken (logged), at one the system
  // picks. Null context: the calling thread's default. Null when no port opens.
  static std::unique_ptr<PictureServer> start(GMainContext* context = nullptr, int port = 0);
  // The same, serving from a thread of its own, on a context of its own: it answers while the
  // caller's thread is busy or blocked. The test hooks, the registrar and the destructor may then
  // be used from any one thread; the destructor stops and joins the thread.
  static std::unique_ptr<PictureServer> startOnOwnThread(int port = 0);
  ~PictureServer();
  PictureServer(const PictureServer&) = delete;
  PictureServer& operator=(const PictureServer&) = delete;

  // "http://127.0.0.1:<port>/"
  const std::string& baseURL() const { return baseURL_; }
  std::string avatarURL(int number, int size = 256) const;
  // "http://127.0.0.1:<port>/pages/<name>"
  std::string pageURL(const std::string& name) const { return baseURL_ + "pages/" + name; }

  // Creates an account from a sign-up request and answers it later, from any thread (the server
  // takes the answer over to its own context): with an empty error on success, else the room's
  // error code and message. It is called on the server's thread and must not block it.
  struct RegistrationResult {
    std::string error;
    std::string message;
  };
  using Registrar =
      std::function<void(const foundation::Json& request, std::function<void(RegistrationResult)> answer)>;
  // Without a registrar a sign-up is refused with 503.
  void setRegistrar(Registrar registrar);
  // Bodies beyond this are refused unread (413): a sign-up is a few hundred bytes.
  static constexpr std::size_t kMaxRequestBody = 16 * 1024;

  // --- Test hook ---
  // Paths beginning with `prefix` answer this way from now on; the longest prefix wins.
  void setBehaviour(Behaviour behaviour, std::string prefix = "/");
  void clearBehaviours();
  // Sends the answers held back so far, as the normal behaviour would have (on a server of its own
  // thread: soon after, from there).
  void releaseHeld();
  std::size_t heldCount() const;
  // Requests received for a path (without its query), and in all.
  std::size_t requestCount(const std::string& path) const;
  std::size_t requestCount() const;

  // The PNG an avatar path serves: a deterministic picture per number.
  static std::string avatarPNG(int number, int size);
  // What the oversized behaviour serves: a valid PNG header claiming 100000 x 100000 pixels.
  static std::string oversizedPNG();

 private:
  PictureServer() = default;
  friend struct PictureServerGlue;
  struct Inbox;
  // On the server's context: opens the port, and closes it with what waits on it.
  bool listen(int port);
  void shutDown();
  void sendHeld();
  void answer(SoupServerMessage* message, const std::string& path, const std::string& query);
  void answerSignUp(SoupServerMessage* message);
  Behaviour behaviourFor(const std::string& path) const;

  SoupServer* server_ = nullptr;
  GMainContext* context_ = nullptr;
  // Work handed to the server's context from other threads; refused once the server stops.
  std::shared_ptr<Inbox> inbox_;
  // A server of its own thread: that thread and the loop turning its context.
  std::thread thread_;
  GMainLoop* loop_ = nullptr;
  std::string baseURL_;  // set before start() returns, read-only after

  // What the test hooks and the registrar share with the server's thread.
  mutable std::mutex mutex_;
  std::map<std::string, Behaviour> behaviours_;
  struct Held {
    SoupServerMessage* message;
    std::string path, query;
  };
  std::vector<Held> held_;
  std::map<std::string, std::size_t> counts_;
  std::size_t total_ = 0;
  Registrar registrar_;

  // The server's thread alone.
  struct Picture {
    std::string body;
    const char* type;
  };
  std::map<std::string, Picture> pictures_;  // encoded once per path and query
  // Sign-ups waiting for the room; a message leaves when answered or when its client goes.
  std::vector<SoupServerMessage*> signUps_;
};

}  // namespace engine::room
