// flight_bot: flies one flight level with the bot and checks the flight.
//
//   flight_bot --level N --scheme manual|tilt|joystick [--big K | --small K]
//              [--render none|offscreen|window] [--size WxH] [--shot PHASE:PATH ...]
//              [--script FILE] [--trace FILE] [--verbose]
//
// A run starts from a fresh in-memory profile as the main menu leaves it for
// flight level N: the control scheme stored, the aeroplane chosen, the level
// chosen. Then it loads "level1" and lets the bot fly, at 1/60 s a frame.
//
//   (default)  passes when the bot took off, climbed past 50 with the gear
//              raising itself, flew every point of the circuit, lowered the
//              gear with its button, landed on the runway and came to rest
//              upright, all within the level's timer.
//   --script   the script decides (the bot flies whenever the flight HUD is
//              up); used for the player's whole route from the main menu.
//
// Exit status: 0 passed, 1 a check failed, 2 bad arguments or content.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/modules.h"
#include "engine/content/content.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/profile/profile.h"
#include "engine/service/script.h"
#include "engine/service/settings.h"
#include "engine/service/trace_writer.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/scenes.h"
#include "game/core/shared.h"
#include "game/flight/flight_controller.h"
#include "game/module.h"
#include "tests/play/bots/bot_app.h"
#include "tests/play/flight/flight_bot.h"

using namespace glb;

namespace {

struct Args {
    int level = 1;
    std::string scheme = "manual";
    int big = -1, small = -1;
    std::string render = "none";
    std::string size = "1280x720";
    std::vector<std::string> shots;
    std::string script;
    std::string trace;
    std::string circuit;  // "x,z;x,z;..." instead of the default circuit
    float height = 0;     // circuit height instead of the default
    bool verbose = false;
    bool stopAfterShots = false;
};

int failures = 0;
void expect(bool ok, const std::string& what) {
    if (ok) return;
    ++failures;
    std::fprintf(stderr, "flight_bot: %s\n", what.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    Args a;
    CLI::App cli{"Flies a flight level with the bot through the HUD's controls.", "flight_bot"};
    cli.add_option("--level", a.level, "flight level, 1-based")->check(CLI::Range(1, 14));
    cli.add_option("--scheme", a.scheme, "control scheme")->check(CLI::IsMember({"manual", "tilt", "joystick"}));
    cli.add_option("--big", a.big, "big aeroplane index")->check(CLI::Range(0, 10));
    cli.add_option("--small", a.small, "small aeroplane index")->check(CLI::Range(0, 7));
    cli.add_option("--render", a.render, "render backend")->check(CLI::IsMember({"none", "offscreen", "window"}));
    cli.add_option("--size", a.size, "screen size WxH");
    cli.add_option("--shot", a.shots, "screenshot PHASE:PATH a second after the bot reaches that phase");
    cli.add_option("--script", a.script, "run a script alongside; it decides the outcome");
    cli.add_option("--trace", a.trace, "write a trace (JSON Lines)");
    cli.add_option("--circuit", a.circuit, "the circuit's points, x,z;x,z;...");
    cli.add_option("--height", a.height, "the circuit's height above the ground");
    cli.add_flag("--verbose", a.verbose, "log the bot's phases");
    cli.add_flag("--stop-after-shots", a.stopAfterShots, "end the run once every screenshot is taken (no checks)");
    CLI11_PARSE(cli, argc, argv);

    botapp::Game game;
    if (!botapp::prepare({"flight_bot", a.render, a.size, "", a.script}, game)) return 2;
    const AppConfig& config = game.config;
    std::vector<std::pair<std::string, std::string>> shots;
    if (!botapp::splitShots("flight_bot", a.shots, shots)) return 2;
    std::unique_ptr<TraceWriter> trace;
    if (!a.trace.empty() && !(trace = TraceWriter::open(a.trace))) return 2;
    Engine engine(game.engine);
    ScriptRunner* runner = game.script ? &engine.addSubsystem(std::move(game.script)) : nullptr;
    bot::FlightBotOptions options;
    options.scheme = a.scheme;
    options.verbose = a.verbose;
    if (a.level == 10 || a.level == 12) {
        // Off the carrier's bow, round to the airfield's final.
        options.circuit = {{3600, 1400}, {2200, 1300}, {1300, -3000}, {900, -4700}, {0, -5000}};
    }
    if (!a.circuit.empty()) {
        options.circuit.clear();
        const char* p = a.circuit.c_str();
        float x = 0, z = 0;
        int used = 0;
        while (std::sscanf(p, "%f,%f%n", &x, &z, &used) == 2) {
            options.circuit.push_back({x, z});
            p += used;
            if (*p == ';') ++p;
        }
        if (options.circuit.empty()) {
            std::fprintf(stderr, "flight_bot: --circuit takes x,z;x,z;...\n");
            return 2;
        }
    }
    if (a.height > 0) options.circuitHeight = a.height;
    auto& bot = engine.addSubsystem(std::make_unique<bot::FlightBot>(options));
    for (auto& [phase, path] : shots) bot.addShot(phase, path);
    botapp::addGameSystems(engine, config);

    const std::string first = runner ? std::string(scenes::splash) : std::string(scenes::level1);
    if (!runner) {
        prefs::set(keys::controlcheck, a.scheme);
        if (a.big >= 0) prefs::set(keys::planselectedbig, a.big);
        if (a.small >= 0) prefs::set(keys::planselectedsmall, a.small);
        LevelChoice::chooseLevel(a.level);
        LevelChoice::chosenFrom = LevelChoice::LevelList::Flight;
        prefs::set(keys::lvlnum_selected, a.level);
        prefs::set(keys::onetimecaling, "yes");
        prefs::set(keys::timez, 0);
    }
    if (!engine.scenes().load(first) || !engine.scenes().endOfFrame()) {
        std::fprintf(stderr, "flight_bot: the scene \"%s\" could not be started\n", first.c_str());
        return 2;
    }
    auto step = [&] { engine.runFrame(); };
    constexpr int kLimit = 60 * 60 * 8;
    int status = 0;
    if (runner) {
        for (int i = 0; i < kLimit * 2 && !runner->finished() && !runner->failed() && !engine.quitRequested(); ++i) step();
        if (runner->failed()) std::fprintf(stderr, "flight_bot: %s\n", runner->failure().c_str());
        status = runner->finished() && !runner->failed() ? 0 : 1;
    } else {
        int i = 0;
        for (; i < kLimit && bot.phase() != "done" && bot.phase() != "crashed"; ++i) {
            step();
            if (a.stopAfterShots && bot.shotsMissed().empty()) return 0;
        }
        for (int j = 0; j < 5; ++j) step();
        const bot::FlightBot::Record& r = bot.record();
        std::fprintf(stderr,
                     "flight_bot: level %d, %s: %s after %.0f s; highest %.0f m, %d circuit points, touchdown at "
                     "%.1f m/s, at rest at (%.0f, %.1f, %.0f)\n",
                     a.level, a.scheme.c_str(), bot.phase().c_str(), i / 60.0, static_cast<double>(r.highest),
                     r.circuitPointsPassed, static_cast<double>(r.touchdownSpeed), static_cast<double>(r.restPosition.x),
                     static_cast<double>(r.restPosition.y), static_cast<double>(r.restPosition.z));
        if (!bot.trouble().empty()) std::fprintf(stderr, "flight_bot: trouble: %s\n", bot.trouble().c_str());
        expect(bot.phase() == "done", "the aeroplane did not come to rest (phase " + bot.phase() + ")");
        expect(r.highest > 50.f, "it never climbed past 50");
        expect(r.gearRaisedByItself, "the gear did not raise itself above 50");
        expect(r.gearLoweredByButton, "the gear was not lowered by its button");
        expect(r.circuitPointsPassed == static_cast<int>(options.circuit.size()), "the circuit was not flown");
        expect(r.restUp > 0.95f, "it came to rest tilted");
        expect(std::fabs(r.restPosition.x) < 22.f && r.restPosition.z > -700.f && r.restPosition.z < 700.f,
               "it came to rest off the runway");
        expect(prefs::get(keys::onetimecaling) == "yes", "the level ended before the landing (the timer ran out?)");
        expect(FlightLevelController::present() && FlightLevelController::Instance()->timermain > 0.f,
               "the timer ran out");
        status = failures ? 1 : 0;
    }
    for (const std::string& missed : bot.shotsMissed())
        std::fprintf(stderr, "flight_bot: no screenshot of the phase \"%s\"\n", missed.c_str());
    return status;
}
