// farm_bot: plays one farm level with the bot and checks what the level
// leaves behind.
//
//   farm_bot --mode M --level N [--scene farm] [--content DIR]
//            [--render none|offscreen|window] [--size WxH]
//            [--shot PHASE:PATH ...] [--fail] [--script FILE] [--verbose]
//
// A run starts from a fresh in-memory profile as the menu leaves it for level
// N of mode M: "modeselectionz" = M, the current level N, the mode's progress
// slot and "levels" at N - 1, a score of 100 and 3 lives. Then it loads the
// scene and lets the bot drive, at a fixed frame time of 1/60 s.
//
//   (default)  passes when the level completes within its timer; then the
//              mode's slot and "levels" must be N, the score 107 (+2 for a
//              level at least "levels", +5 for the raised slot) and the lives 4
//              (the completion gives one back); "Next" must lead to "MainMenu".
//              The run also proves the work: a route level's checkpoints must
//              have been passed, every one and in the route's order; a field
//              level's counter ("fasalkatti") must have passed its threshold.
//   --shortcut the shortcut driver (straight at every goal in sight, no route,
//              no field): passes when the level is NOT won before the timer
//              runs out, so a level that can be won without its work fails.
//   --fail     the bot keeps its hands off: the timer runs out; the failed
//              panel must show with "faileddd" 10 and the timer at 00:00.
//              "Restart" with one life reloads the level and costs the life;
//              the second time out, "Restart" with no life goes to "MainMenu".
//   --script   the script decides (it runs alongside; the bot drives whenever
//              a farm level is on screen and the profile and level are as the
//              script made them). Used for whole routes from the main menu.
//
// Stand-alone farm scenes (no level controller, a LightWithTractor finish) pass
// when the finish's success panel shows and every task the scene gates its
// finish on ("TaskGate") is done; its "Finish" button must lead to
// "Main Menu" with "levels" raised to the level chosen ("levelselect").
//
// Exit status: 0 passed, 1 a check failed, 2 bad arguments or content.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/modules.h"
#include "engine/content/content.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/profile/profile.h"
#include "engine/service/script.h"
#include "engine/service/settings.h"
#include "engine/service/trace_writer.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/scenes.h"
#include "game/core/shared.h"
#include "game/farming/field_work.h"
#include "game/farming/level_controller.h"
#include "game/farming/level_setup.h"
#include "game/module.h"
#include "game/frontend/second_menu.h"
#include "platform/lives/lives.h"
#include "tests/play/bots/bot_app.h"
#include "tests/play/bots/farm_bot.h"

using namespace glb;

namespace {

constexpr int kTapFinger = 5;
constexpr int kStartLives = 3;
constexpr int kStartScore = 100;
constexpr int64_t kClock = 1'000'000;  // the lives counter's wall clock stands still

struct Args {
    int mode = 1;
    int level = 1;
    std::string scene = scenes::farm;
    std::string content;
    std::string render = "none";
    std::string size = "1280x720";
    std::vector<std::string> shots;
    bool fail = false;
    bool shortcut = false;
    bool forwardOnly = false;
    std::string script;
    std::string trace;
    bool verbose = false;
    uint64_t seed = 1;
};

// The checks of one run: each failed one is printed; the run fails when any did.
struct Checks {
    int failed = 0;
    void expect(bool ok, const std::string& what) {
        if (ok) return;
        ++failed;
        std::fprintf(stderr, "farm_bot: FAILED: %s\n", what.c_str());
    }
    void expectInt(const char* key, int want) {
        const int got = Profile::current().getInt(key);
        expect(got == want, std::string("\"") + key + "\" is " + std::to_string(got) + ", expected " +
                                std::to_string(want));
    }
};

int lives() { return LivesCounter::instance().lives(); }

// The first object named `name` at or below `root`.
SceneObject* findBelow(SceneObject* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->name() == name) return root;
    for (auto& c : root->children())
        if (SceneObject* o = findBelow(c.get(), name)) return o;
    return nullptr;
}

void setLives(int n) {
    Profile::current().setInt(LivesCounter::kLivesKey, n);
    Profile::current().setString(LivesCounter::kSinceKey, std::to_string(kClock));
}

// The level as the menu leaves it.
void prepareProfile(const Args& a, bool standalone) {
    prefs::set(keys::modeselectionz, a.mode);
    LevelChoice::chooseLevel(a.level);
    prefs::set(keys::levelsSlot, a.mode, a.level - 1);
    prefs::set(keys::levels, a.level - 1);
    if (standalone) prefs::set(keys::levelselect, a.level);
    prefs::set(keys::Completedscore, kStartScore);
    setLives(a.fail ? 1 : kStartLives);
}

class Run {
public:
    Run(Engine& engine, bot::FarmBot& bot, const Args& args) : engine_(engine), bot_(bot), args_(args) {}

    // Frames until `done` holds, at most `limit`; false at the limit or when the engine quit.
    template <class F>
    bool until(F done, int64_t limit) {
        for (int64_t i = 0; i < limit && !engine_.quitRequested(); ++i) {
            if (done()) return true;
            engine_.runFrame();
        }
        return done();
    }
    void frames(int n) { engine_.runFrames(n); }

    Scene& scene() { return engine_.activeScene(); }
    FarmLevelController* controller() { return scene().findComponent<FarmLevelController>(); }
    static bool shown(const Ref<SceneObject>& o) { return o && o->activeInHierarchy(); }

    bool tap(SceneObject* o, const std::string& what) {
        std::string why;
        if (!o) {
            checks.expect(false, "no " + what + " to tap");
            return false;
        }
        if (!bot::tapElement(*o, kTapFinger, &why)) {
            checks.expect(false, "cannot tap " + what + ": " + why);
            return false;
        }
        frames(3);
        return true;
    }

    void report(const char* outcome) {
        std::printf("farm_bot: mode %d level %d (%s): %s at frame %lld, %.0f m driven, %d plans, phase %s\n",
                    args_.mode, args_.level, args_.scene.c_str(), outcome,
                    static_cast<long long>(engine_.frame()), bot_.distanceDriven(), bot_.replans(),
                    bot_.phase().c_str());
        if (!bot_.trouble().empty()) std::printf("farm_bot: the bot says: %s\n", bot_.trouble().c_str());
    }

    int complete();
    int completeStandalone();
    int failFlow();
    int shortcut();
    int mustRunOut(const std::string& who, const std::string& what);

    Checks checks;

private:
    Engine& engine_;
    bot::FarmBot& bot_;
    const Args& args_;
};

// The route's checkpoints of a farming level, in the route's order, and the
// order in which the vehicle took them (each is switched off when taken; the
// ones not yet shown are off before they come up).
class RouteWatch {
public:
    explicit RouteWatch(Scene& scene) {
        const int n = LevelChoice::currentLevel;
        if (prefs::get(keys::modeselectionz) != 1 || !farmlevel::isRouteLevel(n)) return;
        for (auto* h : scene.findComponents<ToolRoute>()) {
            if (!h->object().activeInHierarchy() || n < 1 || n > static_cast<int>(h->farmingLevels.size()))
                continue;
            if (SceneObject* level = h->farmingLevels[n - 1].get()) collect(*level);
            break;
        }
        route_ = true;
        seen_.assign(checkpoints_.size(), false);
    }
    void frame() {
        for (size_t i = 0; i < checkpoints_.size(); ++i) {
            SceneObject* cp = checkpoints_[i].get();
            const bool on = cp && cp->activeSelf();
            if (on) seen_[i] = true;
            if (!on && seen_[i] && std::find(taken_.begin(), taken_.end(), i) == taken_.end()) taken_.push_back(i);
        }
    }
    bool route() const { return route_; }
    size_t total() const { return checkpoints_.size(); }
    size_t taken() const { return taken_.size(); }
    bool inOrder() const {
        for (size_t k = 0; k < taken_.size(); ++k)
            if (taken_[k] != k) return false;
        return true;
    }

private:
    void collect(SceneObject& o) {
        if (o.compareTag("CheckPoint") || o.compareTag("chechs")) checkpoints_.emplace_back(&o);
        for (auto& c : o.children()) collect(*c);
    }
    bool route_ = false;
    std::vector<Ref<SceneObject>> checkpoints_;
    std::vector<bool> seen_;
    std::vector<size_t> taken_;
};

// 250 s of level time and the panels after it.
constexpr int64_t kLevelFrames = 250 * 60 + 600;

int Run::complete() {
    FarmLevelController* gs = controller();
    if (!gs) {
        checks.expect(false, "the scene \"" + args_.scene + "\" has no level controller (gameScript)");
        return 1;
    }
    const Ref<FarmLevelController> g = gs;
    RouteWatch watch(scene());
    until([&] {
        watch.frame();
        return !g || g->completionTaken || g->timeoutHandled;
    }, kLevelFrames);
    if (!g || !g->completionTaken) {
        report(g && g->timeoutHandled ? "the timer ran out" : "no completion");
        checks.expect(false, "the level was not completed within its timer");
        return 1;
    }
    const float left = g->totalTime();
    std::printf("farm_bot: completed with %.1f s left\n", left);
    checks.expect(left > 0, "the timer had run out at completion");
    // The work behind the win.
    if (args_.mode == 1 && watch.route()) {
        std::printf("farm_bot: %zu of %zu route checkpoints taken%s\n", watch.taken(), watch.total(),
                    watch.inOrder() ? ", in order" : ", out of order");
        checks.expect(watch.total() > 0 && watch.taken() == watch.total(), "every route checkpoint was taken");
        checks.expect(watch.inOrder(), "the route's checkpoints were taken in the route's order");
    } else if (args_.mode == 1) {
        const float worked = prefs::get(keys::fasalkatti);
        std::printf("farm_bot: %.0f of %.0f field pieces worked\n", worked, farmlevel::kFieldPieces);
        checks.expect(worked / farmlevel::kFieldPieces * 100.f > 99.f,
                      "the field's counter passed its threshold (\"fasalkatti\" " + std::to_string(worked) + ")");
    }
    until([&] { return !g || shown(g->completePanel); }, 4 * 60);
    checks.expect(g && shown(g->completePanel), "the completed panel shows 2 s after the completion");
    if (!g || checks.failed) return 1;
    frames(30);
    checks.expect(!g->timeoutHandled, "no failure after the completion");
    checks.expect(prefs::get(keys::fellinwater) != "done", "the vehicle kept out of the water (\"fellinwater\")");

    const std::string slot = "levels" + std::to_string(args_.mode);
    checks.expectInt(slot.c_str(), args_.level);
    checks.expectInt("levels", args_.level);
    checks.expectInt("Completedscore", kStartScore + 7);
    checks.expect(lives() == kStartLives + 1,
                  "lives are " + std::to_string(lives()) + ", expected " + std::to_string(kStartLives + 1));

    SceneObject* next = findBelow(g->completePanel.get(), "Next");
    if (!tap(next, "the completed panel's Next")) return 1;
    until([&] { return engine_.scenes().activeName() == scenes::MainMenu; }, 120);
    checks.expect(engine_.scenes().activeName() == scenes::MainMenu,
                  "\"Next\" leads to MainMenu (the scene is " + engine_.scenes().activeName() + ")");
    report(checks.failed ? "completed, checks failed" : "completed");
    return checks.failed ? 1 : 0;
}

int Run::shortcut() { return mustRunOut("the shortcut driver", "shortcut"); }

// A driver that skips what the level asks for (its work, or a reverse into
// the bay) must run out of time.
int Run::mustRunOut(const std::string& who, const std::string& what) {
    const Ref<FarmLevelController> g = controller();
    if (!g) {
        checks.expect(false, "the scene \"" + args_.scene + "\" has no level controller (gameScript)");
        return 1;
    }
    until([&] { return !g || g->completionTaken || g->timeoutHandled; }, kLevelFrames);
    if (g && g->completionTaken) {
        report(("won by the " + what).c_str());
        checks.expect(false, who + " won the level: it has a " + what);
        return 1;
    }
    checks.expect(g && g->timeoutHandled, "the timer ran out on " + who);
    report((checks.failed ? what + " run, checks failed" : "no " + what + ": the timer ran out").c_str());
    return checks.failed ? 1 : 0;
}

int Run::completeStandalone() {
    auto* finish = scene().findComponent<TractorFinish>(true);
    if (!finish) {
        checks.expect(false, "the scene \"" + args_.scene + "\" has neither a level controller nor a finish");
        return 1;
    }
    const Ref<TractorFinish> f = finish;
    until([&] { return !f || shown(f->successPanel); }, kLevelFrames);
    if (!f || !shown(f->successPanel)) {
        report("not finished");
        checks.expect(false, "the finish was not reached");
        return 1;
    }
    frames(10);
    // The work behind the finish: every task the scene gates its finish on was done.
    const auto gates = scene().findComponents<TaskFinishGate>(true);
    int open = 0;
    for (const TaskFinishGate* gate : gates) {
        open += gate->done;
        checks.expect(gate->done, "the task \"" + gate->key + "\" (at least " + std::to_string(gate->atLeast) +
                                      ") was done before the finish");
    }
    std::printf("farm_bot: %d of %zu task gates open at the finish\n", open, gates.size());
    checks.expectInt("levels", args_.level);
    checks.expectInt("Completedscore", kStartScore + 2);
    SceneObject* button = findBelow(f->successPanel.get(), "Finish");
    if (!button) button = scene().findByName("Finish", false);
    if (!tap(button, "the success panel's Finish")) return 1;
    until([&] { return engine_.scenes().activeName() == scenes::SecondMainMenu; }, 120);
    checks.expect(engine_.scenes().activeName() == scenes::SecondMainMenu,
                  "\"Finish\" leads to \"Main Menu\" (the scene is " + engine_.scenes().activeName() + ")");
    // The menu takes the return request at once and opens its level choice.
    frames(2);
    checks.expectInt("succcessful", 0);
    auto* menu = scene().findComponent<SecondMenuDialogs>();
    checks.expect(menu && shown(menu->levelDialog), "\"Main Menu\" opens its level choice on the return");
    report(checks.failed ? "finished, checks failed" : "finished");
    return checks.failed ? 1 : 0;
}

int Run::failFlow() {
    for (int round = 0; round < 2; ++round) {
        const Ref<FarmLevelController> g = controller();
        if (!g) {
            checks.expect(false, "no level controller (gameScript) in \"" + args_.scene + "\"");
            return 1;
        }
        if (round == 1) {
            checks.expect(prefs::get(keys::faileddd) == 20, "\"faileddd\" is 20 again after the restart");
            checks.expect(g->totalTime() > 249.f, "the restarted level's timer starts from 250 s");
        }
        until([&] { return !g || shown(g->failedPanel); }, kLevelFrames);
        if (!g || !shown(g->failedPanel)) {
            report("no failed panel");
            checks.expect(false, "the failed panel shows after the time-out");
            return 1;
        }
        checks.expect(!g->completionTaken, "no completion while the bot kept its hands off");
        checks.expectInt("faileddd", 10);
        checks.expect(g->timerLabel && g->timerLabel->text == "Timer:00:00",
                      "the timer reads Timer:00:00 (it reads " +
                          (g->timerLabel ? g->timerLabel->text : "nothing") + ")");
        const int before = lives();
        checks.expect(before == 1 - round, "lives before the restart: " + std::to_string(before));
        SceneObject* restart = findBelow(g->failedPanel.get(), "Restart");
        const SceneObject* canvas = scene().findByName("Canvas", false);
        if (!tap(restart, "the failed panel's Restart")) return 1;
        if (round == 0) {
            until([&] { return scene().findByName("Canvas", false) != canvas &&
                               engine_.scenes().activeName() == args_.scene; }, 120);
            checks.expect(engine_.scenes().activeName() == args_.scene && scene().findByName("Canvas", false) != canvas,
                          "Restart with one life reloads \"" + args_.scene + "\"");
            checks.expect(lives() == 0, "the restart cost the last life (lives: " + std::to_string(lives()) + ")");
            frames(2);
        } else {
            until([&] { return engine_.scenes().activeName() == scenes::MainMenu; }, 120);
            checks.expect(engine_.scenes().activeName() == scenes::MainMenu,
                          "Restart with no life goes to MainMenu (the scene is " + engine_.scenes().activeName() + ")");
            checks.expect(lives() == 0, "no life was taken without one (lives: " + std::to_string(lives()) + ")");
        }
        if (checks.failed) break;
    }
    report(checks.failed ? "failed flow, checks failed" : "failed flow as expected");
    return checks.failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    Args a;
    CLI::App cli{"Plays a farm level with the bot through the pedals and the steering wheel.", "farm_bot"};
    cli.add_option("--mode", a.mode, "game mode: 1 field work, 2 parking")->check(CLI::Range(1, 7));
    cli.add_option("--level", a.level, "level number, 1-based")->check(CLI::Range(1, 200));
    cli.add_option("--scene", a.scene, "scene to play (default farm)");
    cli.add_option("--content", a.content, "content folder (default: the game's)");
    cli.add_option("--render", a.render, "render backend")->check(CLI::IsMember({"none", "offscreen", "window"}));
    cli.add_option("--size", a.size, "screen size WxH");
    cli.add_option("--shot", a.shots, "screenshot PHASE:PATH when the bot reaches that phase (field, route, home, ...) or place (near@X,Z)");
    cli.add_flag("--fail", a.fail, "keep hands off and check the failed flow");
    cli.add_flag("--shortcut", a.shortcut, "drive straight at every goal in sight; passes when that does not win");
    cli.add_flag("--forward-only", a.forwardOnly, "never back up; passes when that does not win");
    cli.add_option("--script", a.script, "run a script alongside; it decides the outcome");
    cli.add_option("--trace", a.trace, "write a trace (JSON Lines)");
    cli.add_option("--seed", a.seed, "seed of the random generator");
    cli.add_flag("--verbose", a.verbose, "log the bot's goals and plans");
    CLI11_PARSE(cli, argc, argv);

    botapp::Game game;
    if (!botapp::prepare({"farm_bot", a.render, a.size, a.content, a.script, a.seed}, game)) return 2;
    const AppConfig& config = game.config;
    std::vector<std::pair<std::string, std::string>> shots;
    if (!botapp::splitShots("farm_bot", a.shots, shots)) return 2;

    std::unique_ptr<TraceWriter> trace;
    if (!a.trace.empty() && !(trace = TraceWriter::open(a.trace))) return 2;
    LivesCounter::setDefaultClock([] { return kClock; });

    const std::vector<std::string> build = readBuild(config.contentDir);
    if (std::find(build.begin(), build.end(), a.scene) == build.end()) {
        std::fprintf(stderr, "farm_bot: the scene \"%s\" is not in the build of %s\n", a.scene.c_str(),
                     config.contentDir.c_str());
        return 2;
    }

    int status = 0;
    {
        Engine engine(game.engine);
        ScriptRunner* runner = game.script ? &engine.addSubsystem(std::move(game.script)) : nullptr;
        bot::BotOptions options;
        options.verbose = a.verbose;
        options.shortcut = a.shortcut;
        options.forwardOnly = a.forwardOnly;
        auto& bot = engine.addSubsystem(std::make_unique<bot::FarmBot>(options));
        for (auto& [phase, path] : shots) bot.addShot(phase, path);
        bot.setDriving(!a.fail);
        botapp::addGameSystems(engine, config);

        const bool standalone = a.scene != scenes::farm;
        if (!runner) prepareProfile(a, standalone);
        if (!engine.scenes().load(a.scene) || !engine.scenes().endOfFrame() ||
            engine.activeScene().name() != a.scene) {
            std::fprintf(stderr, "farm_bot: the scene \"%s\" could not be started\n", a.scene.c_str());
            return 2;
        }
        Run run(engine, bot, a);
        if (runner) {
            run.until([&] { return runner->finished() || runner->failed(); }, 200'000);
            if (runner->failed()) std::fprintf(stderr, "farm_bot: %s\n", runner->failure().c_str());
            status = runner->finished() && !runner->failed() ? 0 : 1;
            run.report(status == 0 ? "script passed" : "script failed");
        } else if (a.fail) {
            status = run.failFlow();
        } else if (a.shortcut) {
            run.frames(1);
            status = run.shortcut();
        } else if (a.forwardOnly) {
            run.frames(1);
            status = run.mustRunOut("the forward-only driver", "way in without backing up");
        } else {
            run.frames(1);
            status = run.controller() ? run.complete() : run.completeStandalone();
        }
        for (auto& [phase, path] : shots) {
            const auto& taken = bot.shotsTaken();
            if (std::find(taken.begin(), taken.end(), path) == taken.end())
                std::fprintf(stderr, "farm_bot: no screenshot of the phase \"%s\" was taken\n", phase.c_str());
        }
    }
    return status;
}
