/*
 * Tests for the desk that files players' issue reports, first called directly and then reached
 * through the client's socket and a local room. The direct tests pass JSON requests to the desk
 * and check three things together: the answer, the account's standing and the files in a directory
 * of the test's own. The round-trip tests log in, send a report and collect the statuses posted on
 * the notification centre. Time is virtual, so a test advances the clock to let an answer arrive
 * or the review time run out. The socket and the session manager are shared singletons, so they
 * are reset before and after each round trip.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/IssueReporting.h"
#include "platform/engine/LocalRoom.h"
#include "platform/engine/UserStanding.h"
#include "platform/engine/Protocol.h"
#include "platform/engine/SessionManager.h"
#include "platform/engine/Socket.h"
#include "platform/engine/room/IssueReports.h"
#include "platform/engine/tests/support/PictureBytes.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/MemoryKeychain.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Preferences.h"
#include "platform/runloop/testing/VirtualTimeTest.h"

namespace engine {
namespace {

namespace f = protocol::field;
using foundation::Json;
using room::IssueReports;

using room::testing::base64;
using room::testing::jpegOf;

// The running test's name is part of the path, so tests with different names do not share files.
// This works only while a test runs, because current_test_info() is null outside one. Leftovers of
// an aborted run are deleted, but the directory itself is not created here.
std::filesystem::path testDir(const char* prefix) {
  auto dir = std::filesystem::temp_directory_path() /
             (std::string(prefix) + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(dir);
  return dir;
}

// The error_code overload turns a missing directory into an empty list instead of an exception,
// which matters because testDir creates nothing. Directory order is unspecified, hence the sort;
// it also puts a report's .jpg before its .json.
std::vector<std::string> filesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class IssueReportsTest : public runloop::testing::VirtualTimeTest {
 protected:
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Must stay declared before the desk: members are initialised in declaration order, and the
  // desk's constructor reads this path.
  std::filesystem::path dir = testDir("issue-reports-");
  IssueReports desk{dir.string(), runloop::RunLoop::main()};
};

TEST_F(IssueReportsTest, RefusesMalformedReportsAndFilesNothing) {
  // The defaults describe the common row, a signed-in account 7 refused with a bad payload, so a
  // row spells out an account or error only where it differs.
  struct Case {
    const char* what;
    Json request;
    std::optional<std::int64_t> account = 7;
    const char* error = protocol::error::kBadPayload;
  };
  // Each row must fail by itself. In the UTF-8 row, C3 opens a two-byte sequence and 28 is no
  // continuation byte; the PNG row decodes as base64 and fails on its content instead.
  const Case cases[] = {
      {"not signed in", Json{{f::kText, "crash"}, {f::kLocation, "Lobby"}}, std::nullopt,
       protocol::error::kNotLoggedIn},
      {"no place", Json{{f::kText, "the lobby froze"}}},
      {"an empty place", Json{{f::kText, "the lobby froze"}, {f::kLocation, ""}}},
      {"a place too long", Json{{f::kText, "x"}, {f::kLocation, std::string(65, 'a')}}},
      {"no description", Json{{f::kLocation, "Lobby"}}},
      {"a description too long", Json{{f::kText, std::string(2001, 'a')}, {f::kLocation, "Lobby"}}},
      {"text that is not UTF-8", Json{{f::kText, std::string("bad \xC3\x28 byte")}, {f::kLocation, "Lobby"}}},
      {"a screenshot that is no base64", Json{{f::kText, ""}, {f::kLocation, "Lobby"}, {f::kImage, "%%%"}}},
      {"a screenshot that is no JPEG",
       Json{{f::kText, ""}, {f::kLocation, "Lobby"}, {f::kImage, base64("\x89PNG....")}}},
      {"a screenshot one byte over the limit",
       Json{{f::kText, ""}, {f::kLocation, "Lobby"}, {f::kImage, base64(jpegOf(IssueReports::kMaxImageBytes + 1))}}},
      {"a screenshot of another type", Json{{f::kText, ""}, {f::kLocation, "Lobby"}, {f::kImage, 12}}},
  };
  for (const auto& c : cases) {
    auto answer = desk.receive(c.account, c.request);
    EXPECT_EQ(answer.error, c.error) << c.what;
  }
  // Ten of the refused requests came from account 7. It must still be allowed to report, so a
  // refusal may not start a review.
  EXPECT_TRUE(desk.filed().empty());
  EXPECT_TRUE(filesIn(dir).empty());
  EXPECT_EQ(desk.statusFor(7), BugReportingStatus::allowed);
}

TEST_F(IssueReportsTest, FilesTheReportUnderNamesOfItsOwnAndKeepsOneOpenPerAccount) {
  const std::string image = jpegOf(IssueReports::kMaxImageBytes);  // exactly at the limit
  // A place that looks like a path names no file.
  auto answer = desk.receive(
      7, Json{{f::kText, "Cards vanish"}, {f::kLocation, "../../Cash Game Table"}, {f::kImage, base64(image)}});
  ASSERT_TRUE(answer.ok()) << answer.message;
  // The status in the answer is the verdict on this report, not the standing after it: it says
  // allowed here, while statusFor already says blocked for the same account below.
  EXPECT_EQ(answer.payload[f::kStatus], static_cast<int>(BugReportingStatus::allowed));
  EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"report-7-1.jpg", "report-7-1.json"}));
  auto record = foundation::parseJson(*foundation::readWholeFile((dir / "report-7-1.json").string()));
  ASSERT_TRUE(record);
  EXPECT_EQ((*record)[f::kLocation], "../../Cash Game Table");
  EXPECT_EQ((*record)[f::kText], "Cards vanish");
  EXPECT_EQ((*record)["screenshot"], "report-7-1.jpg");
  EXPECT_EQ(*foundation::readWholeFile((dir / "report-7-1.jpg").string()), image);

  // While it is open, the account's next report is answered "blocked" and not filed; others may report.
  EXPECT_EQ(desk.statusFor(7), BugReportingStatus::blocked);
  // Being blocked is not an error: the answer is ok() and the refusal sits in the payload's
  // status. A caller that checks only ok() would take this report as filed.
  auto second = desk.receive(7, Json{{f::kText, "And again"}, {f::kLocation, "Lobby"}});
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(second.payload[f::kStatus], static_cast<int>(BugReportingStatus::blocked));
  EXPECT_TRUE(desk.receive(8, Json{{f::kText, "Other player"}, {f::kLocation, "Menu"}}).ok());
  EXPECT_EQ(desk.filed().size(), 2u);

  advance(IssueReports::kReviewTime);
  EXPECT_EQ(desk.statusFor(7), BugReportingStatus::allowed);
}

TEST_F(IssueReportsTest, ARestartedRoomNumbersOnWithoutOverwritingEarlierReports) {
  ASSERT_TRUE(desk.receive(7, Json{{f::kText, "first"}, {f::kLocation, "Login"}}).ok());
  // The second desk shares just the directory and the loop with the first. It accepts account 7
  // although the first report is still under review, and it must continue at number 2 or it would
  // replace report-7-1.json.
  IssueReports restarted{dir.string(), runloop::RunLoop::main()};
  ASSERT_TRUE(restarted.receive(7, Json{{f::kText, "second"}, {f::kLocation, "Login"}}).ok());
  EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"report-7-1.json", "report-7-2.json"}));
  auto first = foundation::parseJson(*foundation::readWholeFile((dir / "report-7-1.json").string()));
  EXPECT_EQ((*first)[f::kText], "first");
}

// The engine's socket against the local room: the account's standing comes with the login, a
// report's answer comes back on the notification centre.
class IssueReportRoundTripTest : public runloop::testing::VirtualTimeTest {
 protected:
  // Order matters here. The singletons are cleared of the last test's state, the seed is set
  // before the room starts, the observer is in place before anything can be answered, and the
  // clock runs a second between connecting and logging in.
  void SetUp() override {
    Socket::shared().resetForTesting();
    SessionManager::shared().resetForTesting();
    std::filesystem::create_directories(dir);
    settings = std::make_unique<foundation::Preferences>(dir.string());
    settings->set("room.seed", 11);
    local = LocalRoom::start(settings.get(), EnginePreferences(*settings, keychain));
    token = foundation::NotificationCenter::defaultCenter().addObserver(
        this, kBugReportResponseNotification, [this](const foundation::Notification& n) {
          // The pointer form of any_cast gives null for another type, so a notification without a
          // status is skipped instead of throwing.
          if (auto* s = std::any_cast<BugReportingStatus>(&n.object)) answers.push_back(*s);
        });
    Socket::shared().connect();
    advance(1.0);
    Socket::shared().loginWithCredentials({"demo", room::RoomConfig::kDefaultDemoPassword}, true);
    advance(1.0);
    ASSERT_TRUE(SessionManager::shared().isLoggedIn());
  }
  // The observer goes first because its callback captures this fixture. The room was started with
  // a raw pointer to the settings, so it is released while they still exist, and the directory is
  // deleted last.
  void TearDown() override {
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
    local.reset();
    Socket::shared().resetForTesting();
    SessionManager::shared().resetForTesting();
    std::filesystem::remove_all(dir);
  }

  std::filesystem::path dir = testDir("issue-roundtrip-");
  std::unique_ptr<foundation::Preferences> settings;
  foundation::MemoryKeychain keychain;
  std::shared_ptr<LocalRoom> local;
  foundation::NotificationCenter::Token token;
  std::vector<BugReportingStatus> answers;
};

TEST_F(IssueReportRoundTripTest, TheLoginCarriesTheAccountsStandingAndAReportIsFiledAndAnswered) {
  const auto& user = *SessionManager::shared().currentUser();
  EXPECT_EQ(bugReportingStatusOf(user), BugReportingStatus::allowed);
  EXPECT_EQ(verificationStatusOf(user), VerificationStatus::verified);
  auto rakeback = rakebackOf(user);
  ASSERT_TRUE(rakeback);
  EXPECT_EQ(rakeback->levels[rakeback->level].name, "Silver");
  // Progress is the share of the way from this level's start to the next one's: 1240 between 500
  // and 2000 gives 740 / 1500, about 0.493.
  EXPECT_NEAR(rakeback->progress(), (1240.0 - 500) / (2000 - 500), 1e-9);

  const std::string jpeg = jpegOf(5000);
  sendIssueReport("The river card vanished", "Cash Game Table", std::vector<std::uint8_t>(jpeg.begin(), jpeg.end()));
  advance(1.0);
  EXPECT_EQ(answers, (std::vector<BugReportingStatus>{BugReportingStatus::allowed}));
  const auto reports = dir / LocalRoom::kReportsDirName;
  ASSERT_EQ(filesIn(reports).size(), 2u);
  // Index 0 is the picture, since .jpg sorts before .json. It must match byte for byte after the
  // trip through the socket.
  EXPECT_EQ(*foundation::readWholeFile((reports / filesIn(reports)[0]).string()), jpeg);

  // The second report while the first is open: the room's refusal, nothing filed.
  sendIssueReport("Again", "Lobby", std::nullopt);
  advance(1.0);
  EXPECT_EQ(answers.back(), BugReportingStatus::blocked);
  EXPECT_EQ(filesIn(reports).size(), 2u);
}

TEST_F(IssueReportRoundTripTest, AReportThatNeverReachesTheRoomIsAnsweredFailedNotBlocked) {
  // With the connection gone the room cannot answer, so the failed status has to come from the
  // client's side, and exactly once.
  Socket::shared().disconnect();
  advance(0.5);
  sendIssueReport("The lobby froze", "Lobby", std::nullopt);
  advance(1.0);
  EXPECT_EQ(answers, (std::vector<BugReportingStatus>{BugReportingStatus::failed}));
}

}  // namespace
}  // namespace engine
