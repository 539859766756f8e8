// The room's picture server reaches the client as the settings' resource base URL, and serves
// from a thread of its own: the client's main context is never turned for it.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <atomic>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/LocalRoom.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Skin.h"
#include "platform/engine/room/SecureRandom.h"
#include "platform/engine/room/ServerInfo.h"
#include "platform/foundation/Preferences.h"
#include "platform/runloop/testing/VirtualTimeTest.h"

namespace engine {
namespace {

class PictureServerTest : public runloop::testing::VirtualTimeTest {};

TEST_F(PictureServerTest, TheRoomsSettingsCarryThePictureAddressToTheSkin) {
  room::RoomConfig config;
  config.cashTables = config.sitAndGos = config.tournaments = config.spinAndGos = 1;
  auto local = LocalRoom::start(config);
  ASSERT_TRUE(local->pictures());
  const std::string base = local->pictures()->baseURL();
  EXPECT_EQ(base.rfind("http://127.0.0.1:", 0), 0u) << base;
  EXPECT_EQ(base.back(), '/');
  EXPECT_EQ(local->room()->config().resourceBaseURL, base);

  auto settings = local->room()->serverInfo().gameSettings();
  EXPECT_EQ(foundation::jsonString(settings, protocol::setting::kResourceBaseURL), base);
  Skin::shared().resourceBaseURL.clear();
  SessionManager::shared().setSetting(Setting::fromJson(settings));
  ASSERT_TRUE(SessionManager::shared().setting());
  EXPECT_EQ(SessionManager::shared().setting()->resourceBaseURL, base);
  EXPECT_EQ(Skin::shared().resourceBaseURL, base);
  Skin::shared().resourceBaseURL.clear();
}

// A plain HTTP/1.0 client on a blocking socket: nothing here touches a GLib context.
class RawHTTP {
 public:
  static constexpr double kPatience = 10;  // seconds of real time before a request counts as unanswered

  explicit RawHTTP(const std::string& baseURL) : port_(portOf(baseURL)) {}
  ~RawHTTP() {
    if (fd_ >= 0) ::close(fd_);
  }
  RawHTTP(const RawHTTP&) = delete;
  RawHTTP& operator=(const RawHTTP&) = delete;

  static int portOf(const std::string& baseURL) {
    const auto colon = baseURL.rfind(':');
    return colon == std::string::npos ? 0 : std::atoi(baseURL.c_str() + colon + 1);
  }
  // False when nothing listens on the port.
  bool send(const std::string& method, const std::string& path, const std::string& body = {}) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port_));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return false;
    std::string request = method + " " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    if (!body.empty())
      request += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    request += "\r\n" + body;
    return ::write(fd_, request.data(), request.size()) == static_cast<ssize_t>(request.size());
  }
  struct Reply {
    int status = 0;
    std::string head, body;
  };
  // Reads until the server closes or resets the connection; `between` runs while waiting. Nothing
  // when it stays open past the patience; status 0 when it closed without an answer.
  std::optional<Reply> receive(const std::function<void()>& between = {}) {
    std::string all;
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::duration<double>(kPatience);
    while (std::chrono::steady_clock::now() < giveUpAt) {
      if (between) between();
      pollfd ready{fd_, POLLIN, 0};
      if (::poll(&ready, 1, 20) <= 0) continue;
      char chunk[4096];
      const ssize_t n = ::read(fd_, chunk, sizeof chunk);
      if (n <= 0) return parse(all);  // closed, or reset
      all.append(chunk, static_cast<std::size_t>(n));
    }
    return std::nullopt;
  }
  // The connection ended with no answer at all (the server went away).
  bool closedUnanswered() {
    auto reply = receive();
    return reply && reply->status == 0;
  }
  // Waits on this connection (which must stay unanswered) until `done` holds; false when it does
  // not within the patience.
  bool waitUntil(const std::function<bool()>& done) {
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::duration<double>(kPatience);
    while (!done()) {
      if (std::chrono::steady_clock::now() > giveUpAt) return false;
      pollfd ready{fd_, POLLIN, 0};
      if (::poll(&ready, 1, 5) > 0) return done();
    }
    return true;
  }

 private:
  static Reply parse(const std::string& all) {
    Reply reply;
    const auto end = all.find("\r\n\r\n");
    if (end == std::string::npos || all.rfind("HTTP/1.", 0) != 0) return reply;
    reply.head = all.substr(0, end);
    reply.body = all.substr(end + 4);
    reply.status = std::atoi(all.c_str() + 9);
    return reply;
  }
  int port_;
  int fd_ = -1;
};

// Threads of this process named as the picture server names its own.
int pictureThreads() {
  int count = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    if (name == "pictures") ++count;
  }
  return count;
}

class PictureServerThreadTest : public runloop::testing::VirtualTimeTest {
 protected:
  void SetUp() override { start(LocalRoom::Threading::automatic); }
  void start(LocalRoom::Threading threading) {
    local.reset();
    room::RoomConfig config;
    config.cashTables = config.sitAndGos = config.tournaments = config.spinAndGos = 1;
    config.passwordIterations = 10;
    local = LocalRoom::start(config, std::nullopt, threading);
    ASSERT_TRUE(local->pictures());
  }
  std::shared_ptr<LocalRoom> local;
};

TEST_F(PictureServerThreadTest, TheRoomServesWhileTheMainContextIsNeverTurned) {
  ASSERT_FALSE(local->hasOwnThread()) << "the room's loop is meant to be driven by the main loop here";
  struct Case {
    const char* path;
    int status;
    const char* type;
    std::string bodyStart;
  };
  const Case cases[] = {
      {"/avatars/1.png?size=32", 200, "image/png", std::string("\x89PNG\r\n\x1a\n", 8)},
      {"/banners/2.gif", 200, "image/gif", "GIF89a"},
      {"/images/check.svg", 200, "image/svg+xml", ""},
      {"/pages/terms", 200, "text/html", ""},
      {"/avatars/x.png", 404, "text/plain", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    RawHTTP http(local->pictures()->baseURL());
    ASSERT_TRUE(http.send("GET", c.path));
    auto reply = http.receive();
    ASSERT_TRUE(reply) << "no answer while the main context stood still";
    EXPECT_EQ(reply->status, c.status);
    EXPECT_NE(reply->head.find(std::string("Content-Type: ") + c.type), std::string::npos) << reply->head;
    EXPECT_EQ(reply->body.compare(0, c.bodyStart.size(), c.bodyStart), 0);
  }
  EXPECT_EQ(local->pictures()->requestCount("/avatars/1.png"), 1u);
  EXPECT_EQ(local->pictures()->requestCount(), std::size(cases));
}

TEST_F(PictureServerThreadTest, ASignUpCrossesToTheRoomsLoopAndBackWithoutTheMainContext) {
  struct Case {
    const char* what;
    const char* body;
    int status;
  };
  const Case cases[] = {
      {"a new account", R"({"username": "vega", "password": "stars-42", "email": "vega@zarvo.test"})", 200},
      {"the same name again", R"({"username": "vega", "password": "stars-43", "email": "v2@zarvo.test"})", 409},
      {"a short password", R"({"username": "lyra", "password": "1", "email": "lyra@zarvo.test"})", 400},
  };
  // The room driven by the main loop answers from the main thread, a room of its own thread from
  // that thread: either way the answer crosses to the server's thread.
  for (auto threading : {LocalRoom::Threading::mainLoop, LocalRoom::Threading::ownThread}) {
    start(threading);
    SCOPED_TRACE(local->hasOwnThread() ? "the room on its own thread" : "the room on the main loop");
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      RawHTTP http(local->pictures()->baseURL());
      ASSERT_TRUE(http.send("POST", "/pages/signup", c.body));
      // The room's loop turns with the main run loop's work or on its own; the GLib main context
      // never does.
      auto reply = http.receive([&] { runUntilIdle(); });
      ASSERT_TRUE(reply) << "the room's answer never came back to the server";
      EXPECT_EQ(reply->status, c.status) << reply->body;
    }
    if (!local->hasOwnThread()) {  // the room's state is the main thread's to read here
      EXPECT_TRUE(local->room()->accounts().accountNamed("vega"));
      EXPECT_FALSE(local->room()->accounts().accountNamed("lyra"));
    }
  }
}

TEST_F(PictureServerThreadTest, StoppingTheRoomJoinsTheServersThreadAndClosesItsPort) {
  EXPECT_EQ(pictureThreads(), 1);
  const std::string oldBase = local->pictures()->baseURL();
  // A request the server holds back when the room stops: its client is let go, not left hanging.
  local->pictures()->setBehaviour(room::PictureServer::Behaviour::hold);
  RawHTTP held(oldBase);
  ASSERT_TRUE(held.send("GET", "/avatars/3.png"));
  ASSERT_TRUE(held.waitUntil([&] { return local->pictures()->heldCount() == 1; }));

  local.reset();
  EXPECT_EQ(pictureThreads(), 0) << "the server's thread outlived the room";
  EXPECT_TRUE(held.closedUnanswered());
  RawHTTP late(oldBase);
  EXPECT_FALSE(late.send("GET", "/avatars/1.png")) << "the port still listens";

  // A room started again serves again, from one thread.
  SetUp();
  EXPECT_EQ(pictureThreads(), 1);
  RawHTTP again(local->pictures()->baseURL());
  ASSERT_TRUE(again.send("GET", "/avatars/1.png"));
  auto reply = again.receive();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
}

TEST(PictureServerOwnThread, HeldAnswersAreReleasedFromAnotherThread) {
  auto server = room::PictureServer::startOnOwnThread();
  ASSERT_TRUE(server);
  server->setBehaviour(room::PictureServer::Behaviour::hold, "/banners/");
  RawHTTP held(server->baseURL());
  ASSERT_TRUE(held.send("GET", "/banners/1.png"));
  ASSERT_TRUE(held.waitUntil([&] { return server->heldCount() == 1; }));
  // Other paths answer meanwhile.
  RawHTTP other(server->baseURL());
  ASSERT_TRUE(other.send("GET", "/avatars/1.png"));
  auto otherReply = other.receive();
  ASSERT_TRUE(otherReply);
  EXPECT_EQ(otherReply->status, 200);

  server->releaseHeld();
  auto reply = held.receive();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(reply->body.compare(0, 8, "\x89PNG\r\n\x1a\n", 8), 0);
  EXPECT_EQ(server->heldCount(), 0u);
}

TEST(PictureServerOwnThread, AnAnswerFromTheRoomAfterTheServerStoppedIsDropped) {
  auto server = room::PictureServer::startOnOwnThread();
  ASSERT_TRUE(server);
  std::function<void(room::PictureServer::RegistrationResult)> late;
  std::atomic<bool> asked = false;
  server->setRegistrar([&](const foundation::Json&, auto answer) {
    late = std::move(answer);
    asked = true;
  });
  RawHTTP http(server->baseURL());
  ASSERT_TRUE(
      http.send("POST", "/pages/signup", R"({"username": "orion", "password": "p-123456", "email": "o@zarvo.test"})"));
  ASSERT_TRUE(http.waitUntil([&] { return asked.load(); }));
  server.reset();
  EXPECT_EQ(pictureThreads(), 0);
  EXPECT_TRUE(http.closedUnanswered());
  late({});  // reaches nothing
}

std::string portOf(const room::PictureServer& server) {
  const std::string& base = server.baseURL();  // "http://127.0.0.1:<port>/"
  const auto colon = base.rfind(':');
  return base.substr(colon + 1, base.size() - colon - 2);
}

// A port asked for is the one listened at while it is free; a taken one, or one that is no port,
// gives a port the system picks rather than no server.
TEST(PictureServerPort, ListensAtThePortAskedForElseAtOneTheSystemPicks) {
  auto first = room::PictureServer::start();
  ASSERT_TRUE(first);
  const std::string taken = portOf(*first);
  auto beside = room::PictureServer::start(nullptr, std::stoi(taken));
  ASSERT_TRUE(beside);
  EXPECT_NE(portOf(*beside), taken);
  first.reset();
  auto again = room::PictureServer::start(nullptr, std::stoi(taken));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->baseURL(), "http://127.0.0.1:" + taken + "/");
  for (int notAPort : {-1, 65536, 70000}) {
    auto server = room::PictureServer::start(nullptr, notAPort);
    ASSERT_TRUE(server) << notAPort;
    EXPECT_NE(portOf(*server), "0") << notAPort;
  }
}

// The room's picture port comes from the preferences; values that are no port are ignored.
TEST_F(PictureServerTest, TheRoomListensAtThePicturePortOfItsPreferences) {
  const int freePort = [] {
    auto probe = room::PictureServer::start();
    return std::stoi(portOf(*probe));
  }();
  struct Case {
    std::optional<int64_t> preference;
    int port;  // the room's config
  };
  const Case cases[] = {{std::nullopt, 0}, {0, 0}, {-5, 0}, {65536, 0}, {freePort, freePort}};
  const auto dir = std::filesystem::temp_directory_path() / ("picture-port-" + room::SecureRandom::hex(4));
  for (const auto& c : cases) {
    std::filesystem::remove_all(dir);
    foundation::Preferences prefs(dir.string());
    if (c.preference) prefs.set("room.picture_port", *c.preference);
    room::RoomConfig config = room::RoomConfig::fromSettings(&prefs);
    EXPECT_EQ(config.picturePort, c.port);
    if (c.port == 0) continue;
    config.cashTables = config.sitAndGos = config.tournaments = config.spinAndGos = 1;
    auto local = LocalRoom::start(config);
    EXPECT_EQ(local->room()->config().resourceBaseURL, "http://127.0.0.1:" + std::to_string(c.port) + "/");
  }
  std::filesystem::remove_all(dir);
}

TEST(PictureServerPictures, AvatarsAreDeterministicPNGs) {
  const auto a = room::PictureServer::avatarPNG(5, 64), b = room::PictureServer::avatarPNG(5, 64);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, room::PictureServer::avatarPNG(6, 64));
  EXPECT_EQ(a.compare(0, 8, "\x89PNG\r\n\x1a\n", 8), 0);
}

}  // namespace
}  // namespace engine
