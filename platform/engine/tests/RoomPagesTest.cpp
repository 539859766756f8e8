// The room's pages over HTTP: the sign-up page, the terms and the help are served next to the
// pictures, and the sign-up page's request creates an account the room then logs in.

#include <gtest/gtest.h>

#include <libsoup/soup.h>

#include <string>

#include "platform/engine/BannerManager.h"
#include "platform/engine/LocalRoom.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Skin.h"
#include "platform/runloop/testing/VirtualTimeTest.h"

namespace engine {
namespace {

// Exercises the room's web pages end to end, over real HTTP against a LocalRoom started in the
// same process. SetUp starts the room and a libsoup session, and the tests send their requests
// through fetch, which pumps both the room's loop and the client's until the answer is in. What
// came back is then compared with the state of the same room: its settings, its accounts and its
// lobby. The banner test also goes through the shared BannerManager and SessionManager, which are
// not part of the fixture, so it sets both before it reads the banners.
class RoomPagesTest : public runloop::testing::VirtualTimeTest {
 protected:
  struct Reply {
    int status = 0;
    std::string contentType;
    std::string body;
  };

  void SetUp() override {
    room::RoomConfig config;
    config.cashTables = config.sitAndGos = config.tournaments = config.spinAndGos = 1;
    // The cost of deriving a password verifier grows with the iterations, so a low count keeps the
    // sign-ups and logins here quick.
    config.passwordIterations = 10;
    local = LocalRoom::start(config);
    // A fatal failure in SetUp keeps the test body from running, so page() and the tests can use
    // pictures() without checking it again.
    ASSERT_TRUE(local->pictures());
    session = soup_session_new();
  }
  void TearDown() override {
    g_object_unref(session);
    local.reset();
  }

  // The client runs on the main context, the server on its own thread; the room on the main loop.
  Reply fetch(const char* method, const std::string& url, const std::string& body = {}, const char* origin = nullptr) {
    // An unparsable URL gives null. EXPECT and a plain return stand here because ASSERT needs a
    // void function; the empty Reply has status 0, which matches no status the tests expect.
    SoupMessage* message = soup_message_new(method, url.c_str());
    EXPECT_TRUE(message) << url;
    if (!message) return {};
    if (origin) soup_message_headers_append(soup_message_get_request_headers(message), "Origin", origin);
    // With an empty body neither a body nor a content type is set. The message holds its own
    // reference to the bytes, so ours is dropped right away.
    if (!body.empty()) {
      GBytes* bytes = g_bytes_new(body.data(), body.size());
      soup_message_set_request_body_from_bytes(message, "application/json", bytes);
      g_bytes_unref(bytes);
    }
    // The callback writes here through a raw pointer. It runs on this thread, from the
    // g_main_context_iteration call below, so the flag needs no lock.
    struct State {
      bool done = false;
      GBytes* bytes = nullptr;
    } state;
    soup_session_send_and_read_async(
        session, message, G_PRIORITY_DEFAULT, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
          auto* s = static_cast<State*>(data);
          // A failed transfer yields null bytes but still sets done, so the wait ends at once and
          // the reply's body stays empty.
          s->bytes = soup_session_send_and_read_finish(SOUP_SESSION(source), result, nullptr);
          s->done = true;
        },
        &state);
    // The limit is 20 seconds of real time, not the fixture's virtual time, because the server's
    // thread works in real time.
    const gint64 giveUpAt = g_get_monotonic_time() + 20 * G_USEC_PER_SEC;
    while (!state.done && g_get_monotonic_time() < giveUpAt) {
      runUntilIdle();
      // FALSE means do not block: waiting inside this call would hold up the room's loop, which
      // has to keep running for the request to be answered.
      g_main_context_iteration(nullptr, FALSE);
    }
    EXPECT_TRUE(state.done) << method << " " << url << " got no answer";
    Reply reply;
    reply.status = static_cast<int>(soup_message_get_status(message));
    // The type comes without its parameters, so "text/html; charset=utf-8" compares equal to
    // "text/html". It is null when the header is absent.
    if (const char* type = soup_message_headers_get_content_type(soup_message_get_response_headers(message), nullptr))
      reply.contentType = type;
    if (state.bytes) {
      gsize size = 0;
      const char* data = static_cast<const char*>(g_bytes_get_data(state.bytes, &size));
      // g_bytes_get_data may return null for zero bytes, and a null pointer must not reach assign.
      reply.body.assign(data ? data : "", size);
      g_bytes_unref(state.bytes);
    }
    g_object_unref(message);
    return reply;
  }

  std::string page(const std::string& name) const { return local->pictures()->pageURL(name); }

  std::shared_ptr<LocalRoom> local;
  SoupSession* session = nullptr;
};

TEST_F(RoomPagesTest, TheSettingsNameTheRoomsPagesAndTheRoomServesThem) {
  auto settings = Setting::fromJson(local->room()->serverInfo().gameSettings());
  EXPECT_EQ(settings.signUpUrl, page("signup"));
  EXPECT_EQ(settings.termsUrl, page("terms"));
  EXPECT_NE(settings.welcomeText.find(page("help")), std::string::npos) << settings.welcomeText;

  struct Case {
    // Each phrase belongs to one page, so a server that answered every name with the same page
    // would fail.
    const char* name;
    const char* mustHold;
  };
  for (const Case& c : {Case{"signup", "messageHandlerForiOS"}, Case{"terms", "Terms and conditions"},
                        Case{"help", "Remembered logins"}}) {
    SCOPED_TRACE(c.name);
    auto reply = fetch("GET", page(c.name));
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.contentType, "text/html");
    EXPECT_NE(reply.body.find(c.mustHold), std::string::npos);
  }
  // Only the room's own pages: no other name, nothing outside the folder.
  for (const char* other : {"pages/nothing", "pages/../strings/en.json", "pages/", "pages/signup.html"})
    EXPECT_EQ(fetch("GET", local->pictures()->baseURL() + other).status, 404) << other;
}

TEST_F(RoomPagesTest, ASignUpCreatesAnAccountThatLogsIn) {
  const std::string request = R"({"username": "nova", "password": "stars-42", "email": "nova@zarvo.test"})";
  std::string own = local->pictures()->baseURL();
  own.pop_back();
  auto reply = fetch("POST", page("signup"), request, own.c_str());
  ASSERT_EQ(reply.status, 200) << reply.body;
  auto body = foundation::parseJson(reply.body);
  ASSERT_TRUE(body);
  EXPECT_EQ(foundation::jsonString(*body, "username"), "nova");

  auto& accounts = local->room()->accounts();
  ASSERT_TRUE(accounts.accountNamed("nova"));
  EXPECT_TRUE(accounts.login(foundation::Json{{"username", "nova"}, {"password", "stars-42"}}).ok());
  EXPECT_FALSE(accounts.login(foundation::Json{{"username", "nova"}, {"password", "wrong-one"}}).ok());
  // The password is kept as a verifier only.
  EXPECT_EQ(accounts.snapshot().dump().find("stars-42"), std::string::npos);
}

TEST_F(RoomPagesTest, ABadSignUpIsRefusedWithTheRoomsReasonAndCreatesNothing) {
  // The first case below depends on this account: its 409 shows that this sign-up went through.
  // The count is taken afterwards, so it already includes "taken".
  fetch("POST", page("signup"), R"({"username": "taken", "password": "secret-1", "email": "t@zarvo.test"})");
  const std::size_t before = local->room()->accounts().accountCount();
  struct Case {
    const char* what;
    std::string body;
    int status;
    const char* error;
  };
  // "fresh" can be reused because no case may create it. The last body is one byte over the limit
  // and is not JSON either, so 413 instead of 400 shows that size is judged before content.
  const std::vector<Case> cases = {
      {"a taken name", R"({"username": "taken", "password": "secret-2", "email": "u@zarvo.test"})", 409,
       protocol::error::kNameTaken},
      {"a short password", R"({"username": "fresh", "password": "123", "email": "f@zarvo.test"})", 400,
       protocol::error::kWeakPassword},
      {"no e-mail", R"({"username": "fresh", "password": "secret-3"})", 400, protocol::error::kBadPayload},
      {"not JSON", "username=fresh&password=secret", 400, protocol::error::kBadPayload},
      {"a JSON list", R"(["fresh"])", 400, protocol::error::kBadPayload},
      {"too large", std::string(room::PictureServer::kMaxRequestBody + 1, ' '), 413, protocol::error::kBadPayload},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto reply = fetch("POST", page("signup"), c.body);
    EXPECT_EQ(reply.status, c.status) << reply.body;
    auto body = foundation::parseJson(reply.body);
    ASSERT_TRUE(body);
    EXPECT_EQ(foundation::jsonString(*body, "error"), c.error);
  }
  // A page of another site (a look-alike port too) signs up nobody.
  for (const char* origin : {"https://evil.example", "http://127.0.0.1:1", "null"}) {
    SCOPED_TRACE(origin);
    // The name is free and the fields are complete, so only the Origin can bring the 403. Browsers
    // send "null" for a page with an opaque origin.
    auto reply = fetch("POST", page("signup"),
                       R"({"username": "fresh", "password": "secret-4", "email": "x@zarvo.test"})", origin);
    EXPECT_EQ(reply.status, 403);
  }
  // One comparison covers both loops: a single account created by any refused request would change
  // the count.
  EXPECT_EQ(local->room()->accounts().accountCount(), before);
  // Nothing but the sign-up takes a POST.
  EXPECT_EQ(fetch("POST", page("terms"), "{}").status, 405);
}

TEST_F(RoomPagesTest, TheLobbysBannersAskForWhatTheRoomHasAndTheirPicturesAreServed) {
  BannerManager::shared().setBanners(foundation::Json());
  SessionManager::shared().setSetting(Setting::fromJson(local->room()->serverInfo().gameSettings()));
  const auto& banners = BannerManager::shared().banners();
  std::vector<int64_t> kinds;
  for (const auto& b : banners) {
    SCOPED_TRACE(b.id);
    kinds.push_back(b.actionKind);
    EXPECT_EQ(b.placementText(), "Lobby");
    auto picture = fetch("GET", b.imageUrl);
    EXPECT_EQ(picture.status, 200);
    EXPECT_EQ(picture.contentType, "image/png");
    if (b.actionKind == static_cast<int64_t>(BannerActionKind::openTournament)) {
      // A tournament the lobby holds.
      const auto* entry = local->room()->lobby().find(std::stoll(b.actionValue));
      ASSERT_TRUE(entry) << b.actionValue;
      EXPECT_EQ(entry->kind, room::GameKind::tournament);
    }
    if (b.actionKind == static_cast<int64_t>(BannerActionKind::openUrl)) {
      EXPECT_EQ(b.link, page("help"));
    }
  }
  // This fixes the number and order of the banners, and it also fails on an empty list, for which
  // the loop would have checked nothing.
  EXPECT_EQ(kinds, (std::vector<int64_t>{0, 5, 6, 1}));
  BannerManager::shared().setBanners(foundation::Json());
}

}  // namespace
}  // namespace engine
