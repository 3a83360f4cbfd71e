// The profile in the frame: committed at the end of the frame that wrote it,
// at app pause and at quit (values written while the scene ends too), and
// every write and commit in the trace, with scene loads, time-scale changes,
// log lines and scheduled calls by name.
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/service/trace_writer.h"
#include "tests/engine/service/service_fixture.h"

namespace glb::test {
namespace {

namespace fs = std::filesystem;

// A file in a fresh folder of its own; the folders go when the tests end.
std::string tempPath(const std::string& leaf) {
    struct Folders {
        std::vector<fs::path> made;
        ~Folders() {
            std::error_code ec;
            for (auto& d : made) fs::remove_all(d, ec);
        }
    };
    static Folders folders;
    fs::path dir = fs::temp_directory_path() /
                   ("glb-app-" + std::to_string(::getpid()) + "-" + std::to_string(folders.made.size()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    folders.made.push_back(dir);
    return (dir / leaf).string();
}

// What another connection reads from the file now: the stored int, if any.
std::optional<int> storedInt(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<int> out;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT ivalue FROM prefs WHERE key = ? AND kind = 0", -1, &st, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) out = sqlite3_column_int(st, 0);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// Made before the AppTest base, which opens the profile at this path.
struct ProfileFile {
    std::string path_ = tempPath("profile.db");
};

class OnFile : protected ProfileFile, public AppTest {
protected:
    OnFile() : AppTest(path_) {}
};

TEST_F(OnFile, TheFramesWritesAreOnDiskWhenItEnds) {
    start();
    manager().goAt = 3;
    engine.runFrames(3);  // frames 0..2
    EXPECT_EQ(storedInt(path_, "go"), std::nullopt);
    engine.runFrame();  // frame 3 writes and commits
    EXPECT_EQ(storedInt(path_, "go"), 1);
}

TEST_F(OnFile, APauseCommitsAtOnce) {
    start();
    engine.runFrame();
    Profile::current().setInt("beforePause", 7);
    EXPECT_EQ(storedInt(path_, "beforePause"), std::nullopt);
    engine.appPause(true);
    EXPECT_EQ(storedInt(path_, "beforePause"), 7);
}

// Writes a key when its scene ends.
class Farewell : public Behaviour {
public:
    void onDestroy() override { Profile::current().setInt("farewell", 1); }
};

TEST(ProfileAtQuit, WritesOfTheLastMomentsAreKept) {
    logging::setEcho(false);
    const std::string path = tempPath("profile.db");
    {
        Engine engine;
        auto source = std::make_shared<CodeSceneSource>();
        source->add("s", [](Scene& s) { s.createObject("F").addComponent<Farewell>(); });
        engine.scenes().setBuild({"s"});
        engine.scenes().setSource(source);
        engine.addSubsystem(std::make_unique<ProfileSystem>(Profile::open(path)));
        engine.scenes().load("s");
        engine.runFrames(2);
        Profile::current().setInt("late", 2);  // after the last frame
    }
    EXPECT_EQ(storedInt(path, "late"), 2);
    EXPECT_EQ(storedInt(path, "farewell"), 1);
    logging::setEcho(true);
}

std::vector<nlohmann::json> readTrace(const std::string& path) {
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line));
    return out;
}

// The first event of that name (with those fields), or null.
const nlohmann::json* findEvent(const std::vector<nlohmann::json>& events, const nlohmann::json& want) {
    for (auto& e : events) {
        bool all = true;
        for (auto it = want.begin(); it != want.end(); ++it)
            if (!e.contains(it.key()) || e[it.key()] != *it) all = false;
        if (all) return &e;
    }
    return nullptr;
}

TEST_F(AppTest, TheTraceRecordsWhatTheRunDid) {
    const std::string path = tempPath("trace.jsonl");
    std::vector<nlohmann::json> events;
    {
        auto writer = TraceWriter::open(path);
        ASSERT_TRUE(writer);
        startScript(
            "{\"at\": 1, \"profile\": {\"cash\": 5, \"ratio\": {\"float\": 0.5}, \"who\": \"me\"}}\n"
            "{\"at\": 2, \"call\": {\"target\": \"/Manager\", \"op\": \"Dial.later\"}}\n"
            "{\"at\": 6, \"call\": {\"target\": \"/Manager\", \"op\": \"Dial.slow\", \"arg\": 0.5}}\n"
            "{\"at\": 7, \"call\": {\"target\": \"/Manager\", \"op\": \"Dial.go\", \"arg\": \"level\"}}");
        engine.runFrames(12);
        logError("the last word");
        events = readTrace(path);
    }
    using nlohmann::json;
    for (auto& e : events) {
        EXPECT_TRUE(e.contains("frame") && e.contains("time") && e.contains("event")) << e.dump();
    }
    EXPECT_TRUE(findEvent(events, {{"event", "scene"}, {"name", "home"}, {"mode", "immediate"}, {"frame", -1}}));
    EXPECT_TRUE(findEvent(events, {{"event", "scene"}, {"name", "level"}, {"mode", "immediate"}, {"frame", 7}}));
    EXPECT_TRUE(findEvent(events, {{"event", "profile"}, {"key", "cash"}, {"kind", "int"}, {"value", 5}, {"frame", 1}}));
    EXPECT_TRUE(findEvent(events, {{"event", "profile"}, {"key", "ratio"}, {"kind", "float"}, {"value", 0.5}}));
    EXPECT_TRUE(findEvent(events, {{"event", "profile"}, {"key", "who"}, {"kind", "string"}, {"value", "me"}}));
    EXPECT_TRUE(findEvent(events, {{"event", "commit"}, {"keys", 3}, {"frame", 1}}));
    EXPECT_TRUE(findEvent(events, {{"event", "timeScale"}, {"value", 0.5}, {"frame", 6}}));
    // Scheduled at frame 2 for 0.05 s: due at frame 5 (1/60 s frames).
    EXPECT_TRUE(findEvent(events, {{"event", "call"}, {"name", "tick"}, {"frame", 5}}));
    EXPECT_TRUE(findEvent(events, {{"event", "log"}, {"text", "the last word"}, {"level", "error"}}));
}

TEST(TraceFile, AFileThatCannotBeWrittenIsALoggedError) {
    LogCapture log;
    logging::setEcho(false);
    EXPECT_EQ(TraceWriter::open("/nonexistent-dir/trace.jsonl"), nullptr);
    EXPECT_TRUE(log.contains("cannot write the trace file /nonexistent-dir/trace.jsonl"));
    EXPECT_FALSE(trace::enabled());
    logging::setEcho(true);
}

}  // namespace
}  // namespace glb::test
