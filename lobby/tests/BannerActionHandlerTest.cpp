#include "lobby/BannerActionHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app {
namespace {

// Every callback the handler makes, written as one line each.
struct RecordingDelegate {
  std::vector<std::string> calls;
  BannerActionHandler handler() {
    BannerActionHandler::Delegate d;
    d.selectGameModel = [this](engine::LobbyGameModel m) {
      calls.push_back("mode " + std::to_string(engine::toIndex(m)));
    };
    d.openURL = [this](const std::string& url) { calls.push_back("url " + url); };
    d.openTournamentId = [this](int64_t id) { calls.push_back("tournament " + std::to_string(id)); };
    return BannerActionHandler(std::move(d));
  }
};

engine::Banner banner(int64_t kind, std::string link = "", std::string value = "") {
  engine::Banner b;
  b.actionKind = kind;
  b.link = std::move(link);
  b.actionValue = std::move(value);
  return b;
}

// The kinds that the owner's callbacks carry out (the cashier and the profile-settings window
// are the shell's; the launched-shell test covers them).
TEST(BannerActionHandlerTest, EachKindCallsItsCallbackOrNothing) {
  struct Case {
    engine::Banner banner;
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {banner(1, "https://zarvo.test/promo", "99"), {"url https://zarvo.test/promo"}},
      {banner(1), {"url "}},
      {banner(3, "x", "5"), {"mode 0"}},
      {banner(4), {"mode 1"}},
      {banner(5), {"mode 2"}},
      {banner(6, "https://zarvo.test", "1234"), {"tournament 1234"}},
      {banner(7, "https://zarvo.test", "1234"), {}},
      {banner(8, "https://zarvo.test", "1234"), {}},
      {banner(-1, "https://zarvo.test", "1234"), {}},
      {banner(int64_t{1} << 40, "https://zarvo.test", "1234"), {}},
  };
  for (const auto& c : cases) {
    RecordingDelegate recording;
    recording.handler().handle(c.banner);
    EXPECT_EQ(recording.calls, c.calls) << "kind " << c.banner.actionKind;
  }
}

TEST(BannerActionHandlerTest, ATournamentBannerOpensOnlyAWholeDecimalNumber) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"1234", {"tournament 1234"}},
      {"+1234", {"tournament 1234"}},
      {"-5", {"tournament -5"}},
      {"0", {"tournament 0"}},
      {"9223372036854775807", {"tournament 9223372036854775807"}},
      {"-9223372036854775808", {"tournament -9223372036854775808"}},
      {"9223372036854775808", {}},
      {"", {}},
      {" 1234", {}},
      {"1234 ", {}},
      {"12a", {}},
      {"0x10", {}},
      {"+", {}},
      {"-", {}},
      {"+-5", {}},
      {"--5", {}},
      {"++5", {}},
      {"1.5", {}},
  };
  for (const auto& [value, calls] : cases) {
    RecordingDelegate recording;
    recording.handler().handle(banner(6, "", value));
    EXPECT_EQ(recording.calls, calls) << "'" << value << "'";
  }
}

TEST(BannerActionHandlerTest, MissingCallbacksAreSkipped) {
  BannerActionHandler handler{BannerActionHandler::Delegate{}};
  for (int kind : {1, 3, 4, 5, 6, 7}) handler.handle(banner(kind, "https://zarvo.test", "12"));
}

// The room's fields come through as the banner's action.
TEST(BannerActionHandlerTest, TheRoomsFieldsAreTheBannersAction) {
  auto b = engine::Banner::fromJson(
      foundation::Json{{"id", 3}, {"actionKind", 6}, {"actionValue", "3000001"}, {"link", "https://a.test"}});
  EXPECT_EQ(b.actionKind, 6);
  EXPECT_EQ(b.actionValue, "3000001");
  EXPECT_EQ(b.link, "https://a.test");
  // No kind: nothing to do.
  EXPECT_EQ(engine::Banner::fromJson(foundation::Json{{"id", 1}}).actionKind, 7);
}

}  // namespace
}  // namespace app
