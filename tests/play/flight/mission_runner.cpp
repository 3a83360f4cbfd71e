// mission_bot: flies one flight mission with the mission bot and checks how it ends.
//
//   mission_bot --level N --scheme manual|tilt|joystick --expect complete|fail
//               [--mode task|straight|crash|stay|low|dive] [--verbose]
//
// A run starts from a fresh in-memory profile as the flight pages leave it for
// level N (500 cash, the levels before N done), loads "level1" and lets the bot
// fly at 1/60 s a frame.
//
//   complete  the completed panel comes up; "levels0" is N, "totalCash" grew by
//             1000 + 200 + the seconds left + 100 a ring, every ring counted;
//             NEXT leads back to the flight pages
//   fail      the failed panel comes up and nothing is paid or recorded; with
//             --mode crash or dive the failed caption came first (a crash), with --mode low the
//             low-altitude warning showed and went away again
//
// Exit status: 0 passed, 1 a check failed, 2 bad arguments or content.
#include <cstdio>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "app/modules.h"
#include "engine/content/content.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/service/settings.h"
#include "engine/ui/widgets.h"
#include "game/ads/ads_startup.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/scenes.h"
#include "game/core/shared.h"
#include "game/flight/flight_controller.h"
#include "game/flight/missions/mission_tags.h"
#include "game/module.h"
#include "tests/play/bots/bot_app.h"
#include "tests/play/flight/mission_bot.h"

using namespace glb;

namespace {

int failures = 0;
void expect(bool ok, const std::string& what) {
    if (ok) return;
    ++failures;
    std::fprintf(stderr, "mission_bot: %s\n", what.c_str());
}
bool shown(const Ref<SceneObject>& o) { return o && o->activeInHierarchy(); }

}  // namespace

int main(int argc, char** argv) {
    bot::MissionBotOptions options;
    std::string want = "complete";
    CLI::App cli{"Flies a flight mission with the mission bot through the HUD's controls.", "mission_bot"};
    cli.add_option("--level", options.level, "flight level, 1-based")->check(CLI::Range(1, 14));
    cli.add_option("--scheme", options.scheme, "control scheme")->check(CLI::IsMember({"manual", "tilt", "joystick"}));
    cli.add_option("--mode", options.mode, "how the bot flies")
        ->check(CLI::IsMember({"task", "straight", "crash", "stay", "low", "dive"}));
    cli.add_option("--expect", want, "how the mission must end")->check(CLI::IsMember({"complete", "fail"}));
    cli.add_flag("--verbose", options.verbose, "log the bot's flight");
    CLI11_PARSE(cli, argc, argv);
    const int n = options.level;

    if (!options.verbose) logging::setEcho(false);
    botapp::Game game;
    if (!botapp::prepare({"mission_bot"}, game)) return 2;
    const AppConfig& config = game.config;
    Engine engine(game.engine);
    auto& bot = engine.addSubsystem(std::make_unique<bot::MissionBot>(options));
    botapp::addGameSystems(engine, config);

    // The run starts as if the game had passed the main menu once already:
    // the ads' first start-up (which clears the return request) is behind it.
    AdStartup::firstStartup = false;
    constexpr int kCash = 500;
    prefs::set(keys::controlcheck, options.scheme);
    prefs::set(keys::totalCash, kCash);
    prefs::set(keys::levelsSlot, 0, n - 1);
    prefs::set(keys::CheckPointraward, 0);
    prefs::set(keys::onetimecaling, "yes");
    prefs::set(keys::timez, 0);
    LevelChoice::chooseLevel(n);
    LevelChoice::chosenFrom = LevelChoice::LevelList::Flight;
    prefs::set(keys::lvlnum_selected, n);
    if (!engine.scenes().load(scenes::level1) || !engine.scenes().endOfFrame()) {
        std::fprintf(stderr, "mission_bot: the flight scene could not be started\n");
        return 2;
    }
    int rings = 0;
    if (SceneObject* root = engine.activeScene().find("/Levels/Level " + std::to_string(n)))
        for (const auto& c : root->children())
            if (c->compareTag(mission_tags::checkPoint)) ++rings;

    constexpr int kLimit = 60 * 60 * 8;
    bool captionFailedFirst = false, failCaptionSeen = false;
    int secondsLeft = -1, cashAtPanel = -1, levelsAtPanel = -1, ringsAtPanel = -1;
    int i = 0;
    for (; i < kLimit && bot.phase() != "ended" && bot.phase() != "next"; ++i) {
        engine.runFrame();
        if (FlightLevelController::present()) {
            FlightLevelController* gm = FlightLevelController::Instance();
            if (shown(gm->FailedText) && !failCaptionSeen) {
                failCaptionSeen = true;
                captionFailedFirst = !shown(gm->levelfailpanel);
            }
        }
    }
    const float flown = static_cast<float>(i) / 60.f;
    FlightLevelController* gm = FlightLevelController::present() ? FlightLevelController::Instance() : nullptr;
    const bool complete = gm && shown(gm->levelcompletepanel);
    const bool failed = gm && shown(gm->levelfailpanel);
    if (complete) {
        secondsLeft = std::stoi(gm->timermaintextSHOWCOMPLETED->text);
        cashAtPanel = prefs::get(keys::totalCash);
        levelsAtPanel = prefs::get(keys::levelsSlot, 0);
        ringsAtPanel = prefs::get(keys::CheckPointCounter);
    }
    const bot::MissionBot::Record& r = bot.record();
    std::fprintf(stderr, "mission_bot: level %d, %s, %s: %s after %.0f s, %d of %d legs, %d s left\n", n,
                 options.scheme.c_str(), options.mode.c_str(), complete ? "completed" : failed ? "failed" : "no ending",
                 static_cast<double>(flown), r.legsDone, r.legs, secondsLeft);
    if (!bot.trouble().empty()) std::fprintf(stderr, "mission_bot: trouble: %s\n", bot.trouble().c_str());

    if (want == "complete") {
        expect(complete, "the mission did not complete");
        if (complete) {
            expect(levelsAtPanel == n, "\"levels0\" is " + std::to_string(levelsAtPanel));
            expect(ringsAtPanel == rings, std::to_string(ringsAtPanel) + " of " + std::to_string(rings) + " rings counted");
            expect(cashAtPanel == kCash + 1200 + secondsLeft + 100 * rings,
                   "\"totalCash\" is " + std::to_string(cashAtPanel));
            // NEXT, then the flight pages.
            for (int j = 0; j < 600 && engine.activeScene().name() != scenes::MainMenu; ++j) engine.runFrame();
            for (int j = 0; j < 180; ++j) engine.runFrame();
            expect(bot.phase() == "next", "NEXT was not tapped");
            expect(engine.activeScene().name() == scenes::MainMenu, "NEXT did not lead to the main menu");
            SceneObject* pages = engine.activeScene().find("/Canvas/Selection");
            expect(pages && pages->activeInHierarchy(),
                   "the flight pages are not open (scene " + engine.activeScene().name() + ", \"completNext\" " +
                       std::to_string(prefs::get(keys::completNext)) + ", chosen from the " + (LevelChoice::chosenFrom == LevelChoice::LevelList::Flight ? "flight pages" : "mode list") + ")");
            expect(prefs::get(keys::levelsSlot, 0) == n, "the progress was lost on the way back");
        }
    } else {
        expect(failed, "the mission did not fail");
        expect(!complete, "the mission completed");
        expect(prefs::get(keys::levelsSlot, 0) == n - 1, "a failed mission recorded progress");
        expect(prefs::get(keys::totalCash) == kCash, "a failed mission paid");
        if (options.mode == "crash" || options.mode == "dive")
            expect(captionFailedFirst, "no failed caption before the panel (no crash)");
        if (options.mode == "low") {
            expect(r.lowWarned, "no low-altitude warning");
            expect(r.lowWarningGone, "the low-altitude warning stayed once out of the zone");
        }
    }
    return failures ? 1 : 0;
}
