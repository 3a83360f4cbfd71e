// Deployment settings: typed reads with defaults, the user file merged over
// the deployment file, and broken or missing files leaving defaults.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/service/settings.h"
#include "engine/service/settings_json.h"

namespace glb {
namespace {

namespace fs = std::filesystem;

// Writes small JSON files into a folder named after the process id, loads or merges them, and
// checks the typed getters and the captured log. The settings are global to the process: load and
// loadText replace them, while merge lays a file over what is there. The destructor therefore
// loads an empty object, so that no test sees the values of the one before, and removes the folder
// with its files.
class Settings : public ::testing::Test {
protected:
    Settings() {
        logging::setEcho(false);
        dir_ = fs::temp_directory_path() / ("glb-settings-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    ~Settings() override {
        fs::remove_all(dir_);
        settings::loadText("{}");
        logging::setEcho(true);
    }
    std::string write(const std::string& leaf, const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the text is on file
        // before the path is handed to a reader.
        std::ofstream(dir_ / leaf) << text;
        return (dir_ / leaf).string();
    }
    LogCapture log;
    fs::path dir_;
};

TEST_F(Settings, TypedReadsFallBackToTheDefault) {
    ASSERT_TRUE(settings::loadText(R"({"lives": {"maxLives": 5, "minutesPerLife": 2.5, "name": "x", "on": true},
                                       "ads": 3})"));
    struct Case {
        const char* section;
        const char* key;
        int i;
        float f;
        bool b;
        const char* s;
    };
    // The getters below are called with the defaults -1, -1, false and "-", so such a value in a
    // row means that the getter found nothing of its type: 2.5 reads as a float but gives -1 as an
    // int.
    const Case cases[] = {
        {"lives", "maxLives", 5, 5.f, false, "-"},        // an int reads as a float too
        {"lives", "minutesPerLife", -1, 2.5f, false, "-"},  // a float is no int
        {"lives", "name", -1, -1.f, false, "x"},
        {"lives", "on", -1, -1.f, true, "-"},
        {"lives", "absent", -1, -1.f, false, "-"},
        {"ads", "anything", -1, -1.f, false, "-"},  // a section that is not an object
        {"nosection", "maxLives", -1, -1.f, false, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "." + c.key);
        EXPECT_EQ(settings::getInt(c.section, c.key, -1), c.i);
        EXPECT_EQ(settings::getFloat(c.section, c.key, -1.f), c.f);
        EXPECT_EQ(settings::getBool(c.section, c.key, false), c.b);
        EXPECT_EQ(settings::getString(c.section, c.key, "-"), c.s);
    }
    EXPECT_TRUE(settings::has("lives", "name"));
    EXPECT_FALSE(settings::has("ads", "anything"));
    EXPECT_TRUE(settings::section("ads").empty());
}

TEST_F(Settings, TheUserFileIsMergedOverTheDeploymentFile) {
    ASSERT_TRUE(settings::load(write("deploy.json", R"({"leaderboard": {"read": "http://r", "write": ""}, "lives": {"maxLives": 5}})")));
    ASSERT_TRUE(settings::merge(write("user.json", R"({"leaderboard": {"write": "http://secret"}})")));
    EXPECT_EQ(settings::getString("leaderboard", "read"), "http://r");
    EXPECT_EQ(settings::getString("leaderboard", "write"), "http://secret");
    EXPECT_EQ(settings::getInt("lives", "maxLives"), 5);
    EXPECT_FALSE(log.contains("http://secret")) << "secrets are never logged";

    // No user file is fine and changes nothing.
    EXPECT_FALSE(settings::merge((dir_ / "none.json").string()));
    // A missing file is silent for merge, whereas load logs an error for one.
    EXPECT_FALSE(log.contains("none.json"));
    EXPECT_EQ(settings::getString("leaderboard", "write"), "http://secret");
}

TEST_F(Settings, BrokenOrMissingFilesLeaveDefaultsWithALoggedError) {
    const struct {
        const char* label;
        std::string path;
        const char* message;
    } cases[] = {
        {"missing", (dir_ / "missing.json").string(), "cannot read the settings file"},
        {"broken", write("broken.json", R"({"lives": {)"), "are broken"},
        {"notAnObject", write("list.json", "[1, 2]"), "must be a JSON object"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Seeds a value that differs from the default asked for below: reading 3 rather than 9
        // proves that the failed load emptied the settings.
        settings::loadText(R"({"lives": {"maxLives": 9}})");
        log.clear();
        EXPECT_FALSE(settings::load(c.path));
        EXPECT_TRUE(log.contains(c.message));
        EXPECT_TRUE(log.contains(c.path));
        EXPECT_EQ(settings::getInt("lives", "maxLives", 3), 3) << "the earlier settings are gone, defaults apply";
    }
    // A broken user file keeps the deployment settings, and its text (secrets) stays out of the log.
    settings::loadText(R"({"lives": {"maxLives": 9}})");
    log.clear();
    // Two closing braces are missing, so the parse fails. Unlike a failed load, a failed merge
    // leaves the earlier settings in place, and maxLives still reads 9.
    EXPECT_FALSE(settings::merge(write("userbroken.json", R"({"leaderboard": {"write": "http://secret")")));
    EXPECT_EQ(settings::getInt("lives", "maxLives"), 9);
    EXPECT_TRUE(log.contains("userbroken.json are broken"));
    EXPECT_FALSE(log.contains("secret"));
}

}  // namespace
}  // namespace glb
