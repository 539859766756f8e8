/*
 * Exercises the bug report path from three sides: the compression loop with a scripted encoder and
 * with a real picture, the counting of characters, and the model that sends the report. The model
 * tests run on virtual time against a recording transport, so a report is typed, submitted, read
 * back from the transport and answered by hand. Socket and SessionManager are shared by the whole
 * process, which is why the fixture resets them on both sides of a test. Titles and texts meant
 * for the player are collected in a list instead of being shown.
 */
#include <gtest/gtest.h>

#include <glib.h>

#include <random>
#include <string>
#include <vector>

#include "menu/FeedbackReportModel.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Socket.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/runloop/testing/VirtualTimeTest.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageEncoding.h"
#include "ui/testing/RecordingTransport.h"

namespace app {
namespace {

using State = FeedbackReportModel::ReportingState;
using engine::BugReportingStatus;
namespace f = engine::protocol::field;
// Taken from the model, so the cases around the boundary move with the model's own limit.
constexpr std::size_t kLimit = FeedbackReportModel::kImageLimit;

// An encoder that answers the sizes of a script, one per call, and records what it was asked.
struct ScriptedEncoder {
  // An empty entry makes that call fail. The last entry answers the calls beyond the script, so
  // the list must hold at least one.
  std::vector<std::optional<std::size_t>> sizes;
  // Doubles as the call counter that picks the next size.
  std::vector<std::pair<double, double>> asked;  // quality, scale
  JpegEncoder encoder() {
    // The closure holds a pointer to this struct, so the struct has to stay in place for as long
    // as the encoder is used.
    return [this](double quality, double scale) -> std::optional<std::vector<std::uint8_t>> {
      asked.emplace_back(quality, scale);
      // The call was recorded just above, so the first call has size 1 and index 0.
      const std::size_t i = asked.size() - 1;
      // With the script {kLimit + 1}, call 0 takes the entry by index and calls 1 to 17 take the
      // same value through back().
      auto size = i < sizes.size() ? sizes[i] : sizes.back();
      if (!size) return std::nullopt;
      // The content is filler and no real JPEG; the loop under test is judged by the size alone.
      return std::vector<std::uint8_t>(*size, 0xAB);
    };
  }
};

// The limit is inclusive: kLimit bytes are accepted at the first call, kLimit + 1 bytes cost a
// second one. A failing encoder ends the loop at once, whereas a size above the limit makes it go
// on.
TEST(ScreenshotCompressionTest, StopsAtTheFirstEncodingWithinTheLimit) {
  struct Case {
    const char* what;
    std::vector<std::optional<std::size_t>> sizes;
    // Counts the calls up to the end, with the accepted or failed one included: 2 where the second
    // call returns nothing.
    int encodings;
    // Empty where no data may come back, whichever failure is the cause.
    std::optional<std::size_t> size;
    CompressedImage::Failure failure;
  };
  const Case cases[] = {
      {"exactly the limit at full quality is kept", {kLimit}, 1, kLimit, CompressedImage::Failure::none},
      {"one byte more tries 0.9", {kLimit + 1, kLimit}, 2, kLimit, CompressedImage::Failure::none},
      {"the fifth quality fits",
       {kLimit * 3, kLimit * 2, kLimit + 5, kLimit + 1, 1000},
       5,
       1000,
       CompressedImage::Failure::none},
      {"the encoder fails at once", {std::nullopt}, 1, std::nullopt, CompressedImage::Failure::encodingFailed},
      {"the encoder fails later",
       {kLimit + 1, std::nullopt},
       2,
       std::nullopt,
       CompressedImage::Failure::encodingFailed},
      // Ten qualities at full size, then two at each of four smaller sizes: nothing fits.
      {"never within the limit", {kLimit + 1}, 18, std::nullopt, CompressedImage::Failure::tooLarge},
  };
  for (const auto& c : cases) {
    // A fresh script for each case, since the recorded calls decide which size comes next.
    ScriptedEncoder script{c.sizes, {}};
    auto result = compressImage(script.encoder(), kLimit);
    EXPECT_EQ(result.encodings, c.encodings) << c.what;
    EXPECT_EQ(result.failure, c.failure) << c.what;
    // Both sides are turned into optionals, so a missing result compares as empty and is not
    // dereferenced.
    EXPECT_EQ(result.data ? std::optional<std::size_t>(result.data->size()) : std::nullopt, c.size) << c.what;
  }
}

TEST(ScreenshotCompressionTest, QualityFallsByTenthsAtFullSizeBeforeThePictureShrinks) {
  ScriptedEncoder script{{kLimit + 1}, {}};
  compressImage(script.encoder(), kLimit);
  ASSERT_EQ(script.asked.size(), 18u);
  for (int i = 0; i < 10; ++i) {
    // Tenths have no exact binary form, so the quality is compared with a tolerance, while the
    // scale of a full-size pass must be exactly 1.0.
    EXPECT_NEAR(script.asked[i].first, 1.0 - 0.1 * i, 1e-9) << i;
    EXPECT_EQ(script.asked[i].second, 1.0) << i;
  }
  for (std::size_t i = 10; i < 18; ++i) EXPECT_LT(script.asked[i].second, 1.0) << i;
  // Compares the first reduced pass with the last: the scale goes on falling and does not stop at
  // one smaller size.
  EXPECT_GT(script.asked[10].second, script.asked[17].second);
}

// A picture of noise, which JPEG compresses worst.
ui::ImagePtr noise(int width, int height) {
  // The fixed seed gives the same pixels on each run, so the encoded size does not vary from one
  // run to the next.
  std::mt19937 random(7);
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 3);
  for (auto& p : pixels) p = static_cast<unsigned char>(random());
  // Three bytes a pixel without padding, so a row of the 1800 wide picture takes 5400 bytes.
  return ui::Image::fromPixels(width, height, width * 3, false, pixels.data());
}

TEST(ScreenshotCompressionTest, ARealScreenshotOverTheLimitComesOutAsAJpegWithinIt) {
  auto image = noise(1800, 1400);
  // Encodes once at full quality to prove that the input really exceeds the limit; otherwise the
  // loop would stop at its first step and the test would show nothing.
  auto full = ui::jpegRepresentation(*image, 1.0);
  ASSERT_TRUE(full);
  ASSERT_GT(full->size(), kLimit);  // the case is worth testing
  auto result = compressImage(*image, kLimit);
  ASSERT_TRUE(result.data);
  EXPECT_LE(result.data->size(), kLimit);
  // More than one encoding means the result came from the search and not from the first attempt.
  EXPECT_GT(result.encodings, 1);
  // What goes out is a picture the room and anyone can open.
  auto decoded = ui::Image::fromData(std::string(result.data->begin(), result.data->end()));
  ASSERT_TRUE(decoded);
  EXPECT_GT(decoded->size().width, 0);
}

// Bytes, code points and visible characters differ here: "Grüße" takes 7 bytes in UTF-8 but counts
// 5, and a prefix longer than the text returns the text unchanged.
TEST(CharacterCountTest, CountsWhatThePlayerSeesAndCutsOnTheirBoundaries) {
  EXPECT_EQ(characterCount(""), 0u);
  EXPECT_EQ(characterCount("abc"), 3u);
  EXPECT_EQ(characterCount("Grüße"), 5u);
  // A family emoji is several code points joined; one character.
  const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
  // The family is three emoji held together by two joiners, 18 bytes in all, and counts as 1
  // between the two letters.
  EXPECT_EQ(characterCount("a" + family + "b"), 3u);
  // Two characters are 19 bytes here: the letter and the whole sequence, which must not be cut at
  // a joiner.
  EXPECT_EQ(characterPrefix("a" + family + "b", 2), "a" + family);
  EXPECT_EQ(characterPrefix("abc", 10), "abc");
}

// Puts the shared socket and session into a known state and offers the helpers to build a model,
// sign in and read the reports sent.
class FeedbackReportModelTest : public runloop::testing::VirtualTimeTest {
 protected:
  // The transport is built by its member initializer, which runs before this body, so it can be
  // handed over here. It is set after the reset, so the reset cannot undo it.
  FeedbackReportModelTest() {
    engine::Socket::shared().resetForTesting();
    engine::Socket::shared().requestTimeout = 0;
    engine::Socket::shared().setTransport(transport);
    engine::SessionManager::shared().resetForTesting();
  }
  ~FeedbackReportModelTest() override {
    // The timeout is put back by hand because the socket outlives the fixture and later tests in
    // the process use it too.
    engine::Socket::shared().resetForTesting();
    engine::Socket::shared().requestTimeout = 15.0;
    engine::SessionManager::shared().resetForTesting();
  }

  // The callback writes into the fixture's list, so models made in one test share it, and a loop
  // over cases has to clear it first.
  std::shared_ptr<FeedbackReportModel> makeModel() {
    auto m = std::make_shared<FeedbackReportModel>(
        "", std::nullopt, [this](const std::string& t, const std::string& b) { shown.emplace_back(t, b); });
    return m;
  }
  // Returns copies, so a request read here stays usable for building a reply after the transport's
  // list has been cleared.
  std::vector<engine::RoomRequest> reports() const {
    std::vector<engine::RoomRequest> out;
    for (const auto& r : transport->sent)
      if (r.name == engine::protocol::kIssueReport) out.push_back(r);
    return out;
  }
  void signInWith(BugReportingStatus status) {
    engine::SessionManager::shared().applyLogin(foundation::Json{
        {f::kUser, {{f::kId, 7}, {f::kUserName, "demo"}, {f::kBugReportingStatus, static_cast<int>(status)}}},
        {f::kToken, "t"}});
  }

  std::shared_ptr<testing::RecordingTransport> transport = std::make_shared<testing::RecordingTransport>();
  std::vector<std::pair<std::string, std::string>> shown;
};

// The threshold is strict: five characters are too few and six are enough. A picture lifts the
// length rule altogether, even for an empty text, but it does not replace the place.
TEST_F(FeedbackReportModelTest, SendingNeedsAPlaceAndEitherAScreenshotOrMoreThanFiveCharacters) {
  struct Case {
    const char* what;
    bool reason;
    std::string text;
    bool image;
    bool can;
  };
  const Case cases[] = {
      {"nothing", false, "", false, false},
      {"no place, long text and image", false, "a long description", true, false},
      {"five characters", true, "abcde", false, false},
      {"six characters", true, "abcdef", false, true},
      {"five characters with a picture", true, "abcde", true, true},
      {"an empty text with a picture", true, "", true, true},
  };
  for (const auto& c : cases) {
    auto m = makeModel();
    if (c.reason) m->setReason("Lobby");
    m->setText(c.text);
    if (c.image) m->setSelectedImage(ui::Image::solid({4, 4}, ui::Color::white()));
    EXPECT_EQ(m->canSubmit(), c.can) << c.what;
  }
}

TEST_F(FeedbackReportModelTest, ADescriptionIsCutToFiveHundredCharacters) {
  auto m = makeModel();
  m->setText(std::string(600, 'x'));
  EXPECT_EQ(m->text(), std::string(500, 'x'));
  // The text is 501 characters in 503 bytes. Cut to 500 characters it keeps 501 bytes; a cut at
  // 500 bytes would split the first é in half.
  m->setText(std::string(499, 'x') + "\xC3\xA9\xC3\xA9");  // two characters over one byte each
  EXPECT_EQ(characterCount(m->text()), 500u);
}

// Follows one report from the typed text to the success notice. The state turns to reporting as
// soon as submit returns, and it guards against a second request until the answer is in.
TEST_F(FeedbackReportModelTest, AReportWithoutScreenshotGoesOutAsTypedAndTheAnswerEndsIt) {
  auto m = makeModel();
  m->setReason("Cash Game Table");
  m->setText("The pot went to the wrong player");
  m->submit();
  EXPECT_EQ(m->state(), State::reporting);
  runUntilIdle();
  auto sent = reports();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].payload[f::kText], "The pot went to the wrong player");
  EXPECT_EQ(sent[0].payload[f::kLocation], "Cash Game Table");
  // Without a picture the field is left out, not sent empty.
  EXPECT_FALSE(sent[0].payload.contains(f::kImage));
  // A second press while waiting sends nothing.
  m->submit();
  runUntilIdle();
  EXPECT_EQ(reports().size(), 1u);

  // Something else on the name is not an answer.
  foundation::NotificationCenter::defaultCenter().post(engine::kBugReportResponseNotification, std::string("ok"));
  EXPECT_EQ(m->state(), State::reporting);
  // The reply is built from the recorded request, which makes it the answer to that report.
  transport->onEvent(engine::RoomEvent::reply(sent[0], foundation::Json{{f::kStatus, 1}}));
  runUntilIdle();
  EXPECT_EQ(m->state(), State::done);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].first, "Success");
  EXPECT_EQ(shown[0].second, "You successfully reported a bug.");
}

// Status 1 is the success; 2 and the unknown 9 end in the same refusal, so an unfamiliar status is
// not taken for success. Each outcome shows one notice and leaves the model done.
TEST_F(FeedbackReportModelTest, TheAnswerDecidesWhatThePlayerIsTold) {
  struct Case {
    const char* what;
    std::optional<foundation::Json> reply;  // none: the request fails
    const char* title;
  };
  const Case cases[] = {
      {"taken", foundation::Json{{f::kStatus, 1}}, "Success"},
      {"refused by the room", foundation::Json{{f::kStatus, 2}}, "Bug reporting is blocked for this account."},
      {"a status the room does not know", foundation::Json{{f::kStatus, 9}},
       "Bug reporting is blocked for this account."},
      {"never reached the room", std::nullopt, "Report not sent"},
  };
  for (const auto& c : cases) {
    // The requests and notices of the previous case are dropped, or the checks for exactly one of
    // each would fail from the second case on.
    transport->sent.clear();
    shown.clear();
    auto m = makeModel();
    m->setReason("Menu");
    m->setText("The menu does not close");
    m->submit();
    runUntilIdle();
    ASSERT_EQ(reports().size(), 1u) << c.what;
    transport->onEvent(c.reply ? engine::RoomEvent::reply(reports()[0], *c.reply)
                               : engine::RoomEvent::failure(reports()[0], engine::protocol::error::kTimeout));
    runUntilIdle();
    ASSERT_EQ(shown.size(), 1u) << c.what;
    EXPECT_EQ(shown[0].first, c.title) << c.what;
    EXPECT_EQ(m->state(), State::done) << c.what;
  }
}

TEST_F(FeedbackReportModelTest, TheScreenshotGoesOutCompressedAndOneThatCannotBeIsNotSent) {
  auto m = makeModel();
  m->setReason("Lobby");
  m->setSelectedImage(ui::Image::solid({8, 8}, ui::Color::white()));
  std::vector<State> states;
  // Set after the place and the picture, so the list holds just the changes that submit brings
  // about.
  m->onChange = [&] { states.push_back(m->state()); };
  const std::vector<std::uint8_t> small{0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3};
  // Replaces the real compression, so the test decides the bytes and can follow them unchanged
  // into the request.
  m->compress = [&](const ui::Image&) { return CompressedImage{small, CompressedImage::Failure::none, 3}; };
  m->submit();
  EXPECT_EQ(m->state(), State::scalingImage);  // shown before the work starts
  runUntilIdle();
  // No answer is delivered to this model, so the record ends at reporting.
  EXPECT_EQ(states, (std::vector<State>{State::scalingImage, State::reporting}));
  ASSERT_EQ(reports().size(), 1u);
  const std::string encoded = reports()[0].payload[f::kImage];
  gsize length = 0;
  // The picture travels as base64 text. The decoder allocates the buffer, which is copied for the
  // comparison and then released with g_free.
  guchar* bytes = g_base64_decode(encoded.c_str(), &length);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + length), small);
  g_free(bytes);
  EXPECT_EQ(reports()[0].payload[f::kText], "");

  // Too large at every quality: nothing is sent and the player is told why.
  for (auto failure : {CompressedImage::Failure::tooLarge, CompressedImage::Failure::encodingFailed}) {
    transport->sent.clear();
    shown.clear();
    auto big = makeModel();
    big->setReason("Lobby");
    big->setSelectedImage(ui::Image::solid({8, 8}, ui::Color::white()));
    // Both failures give the same title, so the player is not told whether the size or the encoder
    // was the cause.
    big->compress = [failure](const ui::Image&) { return CompressedImage{std::nullopt, failure, 18}; };
    big->submit();
    runUntilIdle();
    EXPECT_TRUE(reports().empty());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, "Screenshot too large");
    EXPECT_EQ(big->state(), State::done);
    EXPECT_TRUE(big->canSubmit());  // the player may drop the picture and send again
  }
}

// Pins the delay from both sides: nothing at 0.99 seconds, the notice once the full second has
// passed. It belongs to the first appearance, so a second onAppear on the same model stays silent.
TEST_F(FeedbackReportModelTest, ARefusedAccountIsToldOneSecondAfterTheFirstAppearanceOnly) {
  signInWith(BugReportingStatus::blocked);
  auto m = makeModel();
  m->onAppear();
  advance(0.99);
  EXPECT_TRUE(shown.empty());
  advance(0.01);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].first, "Bug reporting is blocked for this account.");
  EXPECT_EQ(shown[0].second, "Note: Only one bug can be reported at the time.");
  // The notice puts the model into the done state although no report was sent.
  EXPECT_EQ(m->state(), State::done);
  m->onAppear();  // shown again: no second notice
  advance(2);
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_TRUE(reports().empty());

  // An allowed account and nobody signed in hear nothing.
  for (bool signedIn : {true, false}) {
    shown.clear();
    // Signs the blocked account out first; the pass without a sign-in then runs with no user at
    // all.
    engine::SessionManager::shared().resetForTesting();
    if (signedIn) signInWith(BugReportingStatus::allowed);
    auto other = makeModel();
    other->onAppear();
    advance(2);
    EXPECT_TRUE(shown.empty()) << signedIn;
  }
}

}  // namespace
}  // namespace app
