#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/AccountVerification.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/room/Accounts.h"
#include "platform/engine/room/IdentityChecks.h"
#include "platform/engine/room/Outbox.h"
#include "platform/engine/tests/support/PictureBytes.h"
#include "platform/runloop/testing/VirtualTimeTest.h"

namespace engine::room {
namespace {

using foundation::Json;
namespace f = protocol::field;
namespace e = protocol::error;

using testing::base64;
using testing::jpegOf;

// Alice, registered and signed in but not yet checked, and the room's identity desk.
class RoomIdentityChecksTest : public runloop::testing::VirtualTimeTest {
 protected:
  RoomIdentityChecksTest() {
    config_.passwordIterations = 1000;
    accounts_ = std::make_unique<Accounts>(config_, outbox_);
    auto a = accounts_->registerAccount(
        Json{{"username", "alice"}, {"password", "s3cret-pw"}, {"email", "alice@example.org"}});
    EXPECT_TRUE(a.ok()) << a.error;
    alice_ = accounts_->accountNamed("alice")->id;
    checks_ = std::make_unique<IdentityChecks>(*accounts_, outbox_, runloop::RunLoop::main());
  }

  RoomAnswer upload(Json payload, std::optional<std::int64_t> who = std::nullopt) {
    return checks_->answer(who ? who : alice_, protocol::kUploadDocument, payload);
  }
  RoomAnswer verify(const std::string& code) {
    return checks_->answer(alice_, protocol::kVerifySms, Json{{f::kCode, code}});
  }
  std::string sendCode() {
    EXPECT_TRUE(checks_->answer(alice_, protocol::kSendSmsCode, Json::object()).ok());
    return outbox_.latestCodeFor("alice@example.org");
  }
  int statusOfAlice() const {
    return static_cast<int>(foundation::jsonInt(accounts_->account(alice_)->publicJson(), f::kVerificationStatus, -1));
  }

  RoomConfig config_;
  Outbox outbox_;
  std::unique_ptr<Accounts> accounts_;
  std::unique_ptr<IdentityChecks> checks_;
  std::int64_t alice_ = 0;
};

TEST_F(RoomIdentityChecksTest, ADocumentIsTakenOnlyAsAJpegOfATypeWithinTheLimit) {
  struct Case {
    const char* what;
    Json payload;
    const char* error;  // "" taken
  };
  const Case cases[] = {
      {"a JPEG of type 1", Json{{"type", 1}, {"data", base64(jpegOf(2000))}}, ""},
      {"a JPEG at the limit", Json{{"type", 2}, {"data", base64(jpegOf(IdentityChecks::kMaxDocumentBytes))}}, ""},
      {"a JPEG past the limit", Json{{"type", 2}, {"data", base64(jpegOf(IdentityChecks::kMaxDocumentBytes + 1))}},
       e::kBadPayload},
      {"no type", Json{{"data", base64(jpegOf(2000))}}, e::kBadPayload},
      {"type 0", Json{{"type", 0}, {"data", base64(jpegOf(2000))}}, e::kBadPayload},
      {"a type that is text", Json{{"type", "1"}, {"data", base64(jpegOf(2000))}}, e::kBadPayload},
      {"no picture", Json{{"type", 1}}, e::kBadPayload},
      {"a PNG", Json{{"type", 1}, {"data", base64("\x89PNG\r\n\x1a\n....")}}, e::kBadPayload},
      {"text that is not base64", Json{{"type", 1}, {"data", "<script>"}}, e::kBadPayload},
      {"data that is a number", Json{{"type", 1}, {"data", 17}}, e::kBadPayload},
  };
  for (const auto& c : cases) {
    auto a = upload(c.payload);
    EXPECT_EQ(a.error, c.error) << c.what;
  }
  EXPECT_EQ(checks_->documentsOf(alice_), 2u) << "one entry per type taken";
  EXPECT_EQ(statusOfAlice(), 1) << "pending once documents came";
}

TEST_F(RoomIdentityChecksTest, NobodySignedInAndCheckedAccountsAreRefused) {
  const Json doc{{"type", 1}, {"data", base64(jpegOf(100))}};
  EXPECT_EQ(checks_->answer(std::nullopt, protocol::kUploadDocument, doc).error, e::kNotLoggedIn);
  EXPECT_EQ(upload(doc, 987654).error, e::kNotLoggedIn) << "an account the room does not know";
  EXPECT_EQ(statusOfAlice(), 0);
  accounts_->mutableAccount(alice_)->identityVerified = true;
  EXPECT_EQ(upload(doc).error, IdentityChecks::kAlreadyVerified);
  EXPECT_EQ(statusOfAlice(), 2);
  EXPECT_EQ(checks_->documentsOf(alice_), 0u);
}

TEST_F(RoomIdentityChecksTest, ThePhoneIsVerifiedByTheLatestCodeOnce) {
  EXPECT_EQ(verify("123456").error, e::kCodeInvalid) << "no code asked for yet";
  const std::string first = sendCode();
  ASSERT_EQ(first.size(), 6u);
  const std::string code = sendCode();
  if (code != first) {
    EXPECT_EQ(verify(first).error, e::kCodeInvalid) << "a newer code replaces the older";
  }
  EXPECT_EQ(verify("").error, e::kCodeInvalid);
  EXPECT_EQ(checks_->phoneState(alice_), 0);
  auto a = verify(code);
  ASSERT_TRUE(a.ok()) << a.error;
  EXPECT_EQ(a.payload[f::kPhoneVerificationStatus], 2);
  EXPECT_EQ(checks_->phoneState(alice_), 2);
  EXPECT_EQ(verify(code).error, e::kCodeInvalid) << "a code works once";
}

TEST_F(RoomIdentityChecksTest, ACodeExpiresAndIsUsedUpByWrongTries) {
  std::string code = sendCode();
  advance(IdentityChecks::kCodeLifetime + 1);
  EXPECT_EQ(verify(code).error, e::kCodeInvalid) << "expired";

  code = sendCode();
  const std::string wrong = code == "000000" ? "111111" : "000000";
  for (int i = 0; i < IdentityChecks::kMaxWrongTries; ++i) EXPECT_EQ(verify(wrong).error, e::kCodeInvalid);
  EXPECT_EQ(verify(code).error, e::kCodeInvalid) << "the right code after too many wrong ones";
  EXPECT_EQ(checks_->phoneState(alice_), 0);

  code = sendCode();
  EXPECT_TRUE(verify(code).ok()) << "a new code works again";
}

}  // namespace
}  // namespace engine::room
