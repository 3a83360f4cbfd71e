// The settings of a run: the deployment file and the user's file beside the
// profile are read once, merged, and the device services take what the merge
// says (a user override of "ads" or "lives" wins over the deployment file).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/app.h"
#include "engine/core/log.h"
#include "engine/service/settings.h"
#include "platform/lives/lives.h"
#include "platform/module.h"
#include "platform/platform_system.h"

namespace glb {
namespace {

namespace fs = std::filesystem;

class RunSettings : public ::testing::Test {
protected:
    RunSettings() {
        logging::setEcho(false);
        dir_ = fs::temp_directory_path() / ("glb-run-settings-" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "user");
        savedLives_ = LivesCounter::defaults();
        config_.settingsPath = write("deploy.json", R"({"ads": {"appOpenId": "deploy-unit"},
                                                        "lives": {"maxLives": 5, "minutesPerLife": 10}})");
        config_.profilePath = (dir_ / "user" / "profile.db").string();
    }
    ~RunSettings() override {
        LivesCounter::setDefaults(savedLives_);
        settings::loadText("{}");
        fs::remove_all(dir_);
        logging::setEcho(true);
    }
    std::string write(const std::string& leaf, const std::string& text) {
        std::ofstream(dir_ / leaf) << text;
        return (dir_ / leaf).string();
    }
    // What the platform layer makes of the settings the run read.
    std::string appOpenUnit() {
        auto system = makePlatformSystem(config_);
        return static_cast<PlatformSystem&>(*system).ads().appOpenUnit();
    }

    LogCapture log;
    fs::path dir_;
    AppConfig config_;
    LivesCounter::Defaults savedLives_;
};

TEST_F(RunSettings, TheUsersFileBesideTheProfileOverridesAdsAndLives) {
    EXPECT_EQ(userSettingsPath(config_), (dir_ / "user" / "settings.json").string());
    write("user/settings.json", R"({"ads": {"appOpenId": "user-unit"}, "lives": {"maxLives": 2}})");
    loadSettings(config_);
    EXPECT_EQ(appOpenUnit(), "user-unit");
    EXPECT_EQ(LivesCounter::defaults().maxLives, 2);
    // Keys the user's file does not name keep the deployment value.
    EXPECT_FLOAT_EQ(LivesCounter::defaults().minutesPerLife, 10);
    EXPECT_FALSE(log.contains("settings"));
}

TEST_F(RunSettings, WithoutAUserFileTheDeploymentFileApplies) {
    loadSettings(config_);
    EXPECT_EQ(appOpenUnit(), "deploy-unit");
    EXPECT_EQ(LivesCounter::defaults().maxLives, 5);
}

TEST_F(RunSettings, AProfileInMemoryHasNoUserFile) {
    config_.profilePath = ":memory:";
    EXPECT_EQ(userSettingsPath(config_), "");
    write("settings.json", R"({"lives": {"maxLives": 1}})");  // beside nothing: never read
    loadSettings(config_);
    EXPECT_EQ(LivesCounter::defaults().maxLives, 5);
}

// A value of the wrong kind is reported and leaves the default.
TEST_F(RunSettings, AWrongValueIsReportedAndIgnored) {
    struct Case {
        const char* user;
        const char* message;
        const char* unit;  // the app-open unit the ads end up with
    };
    const Case cases[] = {
        {R"({"lives": {"maxLives": -1}})", "lives.maxLives", "deploy-unit"},
        {R"({"lives": {"maxLives": 2.5}})", "lives.maxLives", "deploy-unit"},
        {R"({"lives": {"minutesPerLife": 0}})", "lives.minutesPerLife", "deploy-unit"},
        // The user's value replaced the deployment one: the network's own default stays.
        {R"({"ads": {"appOpenId": 7}})", "ads.appOpenId", "app-open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        log.clear();
        LivesCounter::setDefaults({});
        write("user/settings.json", c.user);
        loadSettings(config_);
        EXPECT_EQ(appOpenUnit(), c.unit);
        EXPECT_EQ(LivesCounter::defaults().maxLives, 5);
        EXPECT_FLOAT_EQ(LivesCounter::defaults().minutesPerLife, 10);
        EXPECT_TRUE(log.contains(c.message));
    }
}

}  // namespace
}  // namespace glb
