// The session store on disk: damaged files, leftovers of an interrupted save, many sessions,
// failed writes.

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/testing/DeepJson.h"
#include "platform/ui/tests/support/SceneFixture.h"

namespace ui::testing {
namespace {

using foundation::Json;
namespace fs = std::filesystem;

class SceneStoreTest : public SceneFixture {
 protected:
  fs::path directory() const { return fs::path(storePath()).parent_path(); }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(directory())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string asideFile() const {
    for (const auto& name : files())
      if (name.rfind("scene-sessions.json.damaged-", 0) == 0) return (directory() / name).string();
    return {};
  }
  static std::string read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  Json stored() const { return foundation::parseJson(read(storePath())).value_or(Json()); }
  static Json record(const std::string& id) {
    return Json{{"id", id}, {"configuration", "Default Configuration"}, {"userInfo", {{"n", id}}}, {"title", id}};
  }
  void writeStore(const std::string& text) const { ASSERT_TRUE(foundation::writeFileAtomically(storePath(), text)); }
};

TEST_F(SceneStoreTest, ADamagedRecordLosesOnlyWhatIsDamagedAndTheFileIsSetAside) {
  struct Case {
    const char* name;
    Json damaged;  // the second record
    bool kept;
  };
  const Case cases[] = {
      {"configuration a number", {{"id", "B"}, {"configuration", 5}}, true},
      {"configuration null", {{"id", "B"}, {"configuration", nullptr}}, true},
      {"user info not an object", {{"id", "B"}, {"userInfo", "text"}}, true},
      {"title a list", {{"id", "B"}, {"title", Json::array({1})}}, true},
      {"id a number", {{"id", 7}}, false},
      {"no id", {{"configuration", "Default Configuration"}}, false},
      {"the first one's id again", record("A"), false},
      {"not an object", Json("B"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = Json{{"version", 1}, {"sessions", {record("A"), c.damaged, record("C")}}}.dump();
    writeStore(text);
    foundation::LogCapture capture;
    std::vector<std::string> ids;
    onLaunch = [&](Application& a) {
      for (auto& s : a.openSessions()) ids.push_back(s->persistentIdentifier());
    };
    launch();
    EXPECT_EQ(ids, c.kept ? (std::vector<std::string>{"A", "B", "C"}) : (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(app->sessionWithIdentifier("C")->userInfo()->at("n"), "C");
    EXPECT_TRUE(capture.contains("application", "damaged"));
    ASSERT_FALSE(asideFile().empty());
    EXPECT_EQ(read(asideFile()), text);
    // The store holds what was kept, and reads without complaint next time.
    EXPECT_EQ(stored()["sessions"].size(), ids.size());
    app.reset();
    fs::remove(asideFile());
    foundation::LogCapture quiet;
    launch();
    EXPECT_TRUE(asideFile().empty());
    EXPECT_FALSE(quiet.contains("application", "damaged"));
    app.reset();
  }
}

TEST_F(SceneStoreTest, AnUnreadableStoreIsSetAsideNotOverwritten) {
  const std::string deep = Json{{"sessions", {record("A")}}}.dump().insert(
      1, R"("x": )" + foundation::testing::nestedJsonText(foundation::testing::kHostileDepth) + ",");
  const std::string texts[] = {"{ not json", R"({"sessions": 5})", "[]", deep};
  for (const auto& text : texts) {
    SCOPED_TRACE(text.substr(0, 30));
    writeStore(text);
    launch();
    EXPECT_EQ(app->openSessions().size(), 1u);  // a new main session
    EXPECT_EQ(app->connectedScenes().size(), 1u);
    ASSERT_FALSE(asideFile().empty());
    EXPECT_EQ(read(asideFile()), text);
    EXPECT_EQ(stored()["sessions"].size(), 1u);
    app.reset();
    fs::remove(asideFile());
  }
}

TEST_F(SceneStoreTest, AStoreThatIsNotARegularFileIsSetAsideWithoutWaiting) {
  ASSERT_EQ(::mkfifo(storePath().c_str(), 0600), 0);
  launch();
  ASSERT_FALSE(asideFile().empty());
  EXPECT_TRUE(fs::is_fifo(asideFile()));
  EXPECT_TRUE(fs::is_regular_file(storePath()));
  EXPECT_EQ(app->openSessions().size(), 1u);
}

TEST_F(SceneStoreTest, TemporaryFilesOfAnInterruptedSaveAreRemovedAtLaunch) {
  writeStore(Json{{"sessions", {record("A")}}}.dump());
  std::ofstream(storePath() + ".tmp-Ab12Cd") << "{\"sessions\": [";
  std::ofstream(directory() / "other.json.tmp-Ab12Cd") << "not ours";
  launch();
  EXPECT_EQ(files(), (std::vector<std::string>{"other.json.tmp-Ab12Cd", "scene-sessions.json"}));
  EXPECT_EQ(app->openSessions().front()->persistentIdentifier(), "A");
}

TEST_F(SceneStoreTest, SessionsDiscardedAtLaunchAreDroppedFromTheStore) {
  Json sessions = Json::array();
  for (int i = 0; i < 2000; ++i) sessions.push_back(record("S" + std::to_string(i)));
  writeStore(Json{{"version", 1}, {"sessions", sessions}}.dump());
  // The client keeps its main window's session and discards the rest, one by one.
  onLaunch = [](Application& a) {
    auto open = a.openSessions();
    for (size_t i = 1; i < open.size(); ++i) a.requestSceneSessionDestruction(open[i]);
  };
  launch();
  EXPECT_EQ(delegate->discarded.size(), 1999u);
  ASSERT_EQ(app->openSessions().size(), 1u);
  Json kept = stored()["sessions"];
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0]["id"], "S0");
  EXPECT_EQ(kept[0]["userInfo"]["n"], "S0");
  EXPECT_EQ(kept[0]["userInfo"]["type"], "application");
}

TEST_F(SceneStoreTest, AFailedWriteIsTriedAgain) {
  launch();
  auto& session = *app->openSessions().front();
  // A directory in the store's place makes the rename fail.
  fs::remove(storePath());
  fs::create_directories(fs::path(storePath()) / "blocker");
  foundation::LogCapture capture;
  Json info = *session.userInfo();
  info["volume"] = 3;
  session.setUserInfo(info);
  EXPECT_TRUE(capture.contains("files", "cannot replace"));

  fs::remove_all(storePath());
  advance(4);
  EXPECT_FALSE(fs::exists(storePath()));
  advance(2);
  ASSERT_TRUE(fs::is_regular_file(storePath()));
  EXPECT_EQ(stored()["sessions"][0]["userInfo"]["volume"], 3);
}

TEST_F(SceneStoreTest, UserInfoTheStoreCouldNotHoldIsRefusedAndTheOldKept) {
  launch();
  auto& session = *app->openSessions().front();
  Json kept = *session.userInfo();
  foundation::LogCapture capture;
  Json deep = Json::object();
  deep["x"] = foundation::testing::nestedJson(foundation::kJsonMaxDepth);  // moved in, not copied
  session.setUserInfo(std::move(deep));
  session.setUserInfo(Json{{"name",
                            "b\xff"
                            "d"}});
  EXPECT_EQ(capture.lines().size(), 2u);
  EXPECT_EQ(session.userInfo(), kept);
  restart();
  EXPECT_EQ(app->openSessions().front()->userInfo(), kept);
}

}  // namespace
}  // namespace ui::testing
