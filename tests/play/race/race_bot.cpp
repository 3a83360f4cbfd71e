// race_bot: rides the bicycle races the way a player does, through the race
// menu's buttons and the GO, BRAKE, LEFT and RIGHT controls on the screen
// only (injected touches on their centres), and checks what each race leaves
// behind.
//
//   race_bot [--win-all] [--lose] [--mine] [--timeout] [--level N] [--cycle C]
//            [--render none|offscreen|window] [--size WxH] [--shot WHEN:PATH ...]
//
//   --win-all  from a fresh profile: the race menu, PLAY, the cycle, race 1;
//              the bot wins it; "levels" must be 1, "Completedscore" 2, the
//              complete panel up with the completed sound; NEXT must lead
//              back to the race list with race 2 open and race 3 locked; and
//              so on through race 10.
//   --lose     race N (default 1) ridden carelessly (GO held two seconds in
//              five): an opponent is first; the fail panel, the failed sound,
//              "alreadyFailed" 100 and no progress.
//   --mine     race N (default 2) with the bot steering onto the first mine:
//              the explosion, the blast, the fail panel at once, no progress.
//   --timeout  race N (default 1) with hands off: the clock reaches 0, the
//              lost-on-time picture, the time-up panel, no progress.
//   --script   a script decides, from the scene --scene (default "splash"):
//              it taps the menus, the bot rides whenever a race is on.
//
// What the bot reads, as a player reads the screen: the chosen cycle (the
// active object tagged "Player"), the route of the track it is on (the
// active "RaceRoute"), the mines it can see, and where the controls are.
// It steers towards a point 10 m ahead on its line (the centre, or round a
// mine) with the LEFT and RIGHT buttons, and holds GO.
//
// Exit status: 0 passed, 1 a check failed, 2 bad arguments or content.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/modules.h"
#include "engine/audio/recorder.h"
#include "engine/content/content.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/profile/profile.h"
#include "engine/render/texture.h"
#include "engine/render/render_system.h"
#include "engine/service/script.h"
#include "engine/service/settings.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/widgets.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/shared.h"
#include "game/module.h"
#include "game/racing/cycle_ride.h"
#include "game/racing/race_controller.h"
#include "game/racing/race_menu.h"
#include "tests/play/bots/bot_app.h"
#include "tests/play/bots/farm_bot.h"

using namespace glb;

namespace {

constexpr int kTapFinger = 9;
constexpr float kDegrees = 57.2957795f;

enum class Style { Race, Careless, Mine, HandsOff };

// A mine's blast: its child named "Blast".
SceneObject* blastOf(SceneObject& mine) {
    for (auto& c : mine.children())
        if (c->name() == "Blast") return c.get();
    return nullptr;
}

// The on-screen control held by one finger.
struct Finger {
    int id;
    const char* name;
    bool down = false;
};

class RaceBot : public Subsystem {
public:
    Style style = Style::Race;
    bool verbose = false;

    void beginFrame() override {
        Scene& scene = Engine::get().activeScene();
        ++frames_;
        if (scene.name() != "GamePlay") {
            releaseAll();
            return;
        }
        CycleRide* cycle = scene.findComponent<CycleRide>();
        RaceController* race = scene.findComponent<RaceController>();
        SceneObject* route = scene.findWithTag(CycleRide::kRouteTag);
        SceneObject* controls = activeCanvas(scene);
        if (!cycle || !race || !route || !controls) {
            releaseAll();
            return;
        }
        const Vec3 at = cycle->transform().position();
        const int n = static_cast<int>(route->children().size());
        // Progress along the route: the nearest point within the next few.
        float best = 1e30f;
        const int from = std::max(0, progress_ - 2);
        for (int i = from; i < std::min(n, progress_ + 12); ++i) {
            const float d = flatDistance(route->child(i)->transform().position(), at);
            if (d < best) {
                best = d;
                progress_ = i;
            }
        }
        if (best > 12.f)  // lost (put back on the track): search the whole route
            for (int i = 0; i < n; ++i)
                if (const float d = flatDistance(route->child(i)->transform().position(), at); d < best) {
                    best = d;
                    progress_ = i;
                }

        if (cycle->crashes() != crashesSeen_) {
            crashesSeen_ = cycle->crashes();
            std::printf("race_bot: a fall at route point %d of %d (%.1f, %.1f, %.1f), %s\n", progress_, n, at.x, at.y,
                        at.z, cycle->onRoad() ? "on the road" : "off the road");
        }
        const float lateral = line(scene, *route, at);
        const int ahead = std::min(n - 1, progress_ + 2);
        const int after = std::min(n - 1, ahead + 1);
        const Vec3 p = route->child(ahead)->transform().position();
        const Vec3 q = route->child(after)->transform().position();
        const Vec3 dir = flatNormal(q - p, cycle->transform().forward());
        const Vec3 right{dir.z, 0.f, -dir.x};
        const Vec3 aim = p + right * lateral;
        const float want = std::atan2(aim.x - at.x, aim.z - at.z) * kDegrees;
        float err = std::fmod(want - cycle->heading() + 540.f, 360.f) - 180.f;
        const float steerWanted = std::clamp(err / 18.f, -1.f, 1.f);
        const bool ride = style != Style::HandsOff && race->racing() && !cycle->fallen();
        bool left = false, right_ = false;
        if (ride) {
            if (cycle->steer() < steerWanted - 0.08f) right_ = true;
            else if (cycle->steer() > steerWanted + 0.08f) left = true;
        }
        bool go = ride;
        if (style == Style::Careless) go = ride && (frames_ % 300) < 90;
        hold(controls, go_, go);
        hold(controls, brake_, false);
        hold(controls, left_, left);
        hold(controls, rightF_, right_);
        if (verbose && frames_ % 120 == 0)
            std::printf("race_bot: frame %lld point %d/%d lateral %.1f speed %.1f steer %.2f\n",
                        static_cast<long long>(frames_), progress_, n, lateral, cycle->speed(), cycle->steer());
    }

    void releaseAll() {
        for (Finger* f : {&go_, &brake_, &left_, &rightF_})
            if (f->down) {
                Input::injectPointerUp(f->id);
                f->down = false;
            }
    }

private:
    static float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
    static Vec3 flatNormal(Vec3 v, Vec3 fallback) {
        const float l = std::hypot(v.x, v.z);
        if (l < 1e-4f) return fallback;
        return {v.x / l, 0.f, v.z / l};
    }

    static SceneObject* activeCanvas(Scene& scene) {
        for (int k = 1; k <= 4; ++k)
            if (SceneObject* c = scene.find("/Canvas/canvas" + std::to_string(k)); c && c->activeInHierarchy())
                return c;
        return nullptr;
    }

    // The line to ride at, metres right of the centre: round the mines ahead
    // (or onto the first one, for the mine run).
    float line(Scene& scene, SceneObject& route, Vec3 at) {
        const int n = static_cast<int>(route.children().size());
        float lateral = 0.f;
        float nearest = 1e30f;
        for (SceneObject* mine : scene.findAllWithTag("landmine")) {
            const Vec3 m = mine->transform().position();
            // The mine's place along the route and across it.
            int j = progress_;
            float d = 1e30f;
            for (int i = std::max(0, progress_ - 2); i < std::min(n, progress_ + 10); ++i)
                if (const float dd = flatDistance(route.child(i)->transform().position(), m); dd < d) {
                    d = dd;
                    j = i;
                }
            if (d > 5.f) continue;  // not on the stretch ahead
            const Vec3 p = route.child(j)->transform().position();
            const Vec3 q = route.child(std::min(n - 1, j + 1))->transform().position();
            const Vec3 dir = flatNormal(q - p, Vec3{0, 0, 1});
            const float across = (m.x - p.x) * dir.z - (m.z - p.z) * dir.x;
            const float along = flatDistance(m, at);
            if (verbose && along < 6.f) {
                const float mine_ = (at.x - p.x) * dir.z - (at.z - p.z) * dir.x;
                std::printf("race_bot: mine %.1f m away, %.2f across; the cycle %.2f across\n", along, across, mine_);
            }
            if (along >= nearest) continue;
            nearest = along;
            if (style == Style::Mine) lateral = across;
            else if (across > 0.4f) lateral = across - 1.6f;
            else if (across < -0.4f) lateral = across + 1.6f;
            else lateral = 1.5f;
        }
        return std::clamp(lateral, -1.5f, 1.5f);
    }

    void hold(SceneObject* controls, Finger& f, bool want) {
        if (want == f.down) return;
        if (!want) {
            Input::injectPointerUp(f.id);
            f.down = false;
            return;
        }
        SceneObject* c = nullptr;
        for (auto& child : controls->children())
            if (child->name() == f.name) c = child.get();
        Vec2 centre;
        if (!c || !bot::elementCentre(*c, centre)) return;
        Input::injectPointerDown(f.id, toScreenSpace(centre));
        f.down = true;
    }

    // Screenshots: "count" (the countdown), "race@N" (N s into the race),
    // "mine" or "mine@N" (N frames after a blast), "complete", "timeup", "menu1..3" (the menu's views).
public:
    void addShot(std::string when, std::string path) {
        // "mine@N": N frames after a blast (default 30, while the fail panel is still clear); the menu's
        // camera needs time to glide to its viewpoint.
        int settle = when == "count" ? 10 : when.rfind("menu", 0) == 0 ? 200 : 90;
        if (when.rfind("mine", 0) == 0) {
            settle = when.size() > 5 && when[4] == '@' ? std::max(1, std::atoi(when.c_str() + 5)) : 30;
            when = "mine";
        }
        shots_.push_back({std::move(when), std::move(path), false, 0, settle});
    }
    // Screenshot runs only: each race's clock starts from this many seconds (0: the race's own).
    float clock = 0;
    void sceneLoaded(Scene& scene) override {
        progress_ = 0;
        crashesSeen_ = 0;
        if (clock > 0)
            if (RaceController* r = scene.findComponent<RaceController>()) r->timer = clock;
    }
    void present() override {
        for (Shot& s : shots_) {
            if (s.taken || !ready(s.when)) continue;
            if (++s.wait < s.settle) continue;
            s.taken = true;
            const int w = Screen::width(), h = Screen::height();
            auto px = render::readScreenPixels();
            for (Color32& c : px) c.a = 255;
            if (auto tex = Texture::fromPixels(w, h, px); tex && tex->savePng(s.path))
                std::printf("race_bot: screenshot %s (%s)\n", s.path.c_str(), s.when.c_str());
            else
                std::fprintf(stderr, "race_bot: could not write the screenshot %s\n", s.path.c_str());
        }
    }

private:
    static bool shown(Scene& sc, const char* path) {
        SceneObject* o = sc.find(path);
        return o && o->activeInHierarchy();
    }
    bool ready(const std::string& when) {
        Scene& sc = Engine::get().activeScene();
        RaceController* r = sc.findComponent<RaceController>();
        if (sc.name() != "GamePlay" && when.rfind("menu", 0) != 0) return false;
        if (when == "count") return r && r->countdown() < 2.9f && r->countdown() > 2.f;
        if (when.rfind("race@", 0) == 0) return r && r->racing() && r->timer < race::kRaceSeconds - std::stof(when.substr(5));
        if (when == "mine") {
            for (SceneObject* m : sc.findAllWithTag("landmine"))
                if (SceneObject* b = blastOf(*m); b && b->activeInHierarchy()) return true;
            return false;
        }
        if (when == "complete") return shown(sc, "/Canvas/Complete");
        if (when == "timeup") return shown(sc, "/Canvas/Timeup");
        if (when.rfind("menu", 0) == 0 && sc.name() == "GameLiveMenu") {
            const char panel = when.back();
            return (panel == '1' && shown(sc, "/Canvas/Menu")) || (panel == '2' && shown(sc, "/Canvas/Cycles")) ||
                   (panel == '3' && shown(sc, "/Canvas/Levels"));
        }
        return false;
    }
    struct Shot {
        std::string when, path;
        bool taken = false;
        int wait = 0;
        int settle = 90;
    };
    std::vector<Shot> shots_;
    int64_t frames_ = 0;
    int progress_ = 0;
    int crashesSeen_ = 0;
    Finger go_{1, "Go"}, brake_{2, "Brake"}, left_{3, "Left"}, rightF_{4, "Right"};
};

struct Checks {
    int failed = 0;
    void expect(bool ok, const std::string& what) {
        if (ok) return;
        ++failed;
        std::fprintf(stderr, "race_bot: FAILED: %s\n", what.c_str());
    }
    void expectInt(const IntKey& key, int want) {
        const int got = prefs::get(key);
        expect(got == want, std::string("\"") + key.name + "\" is " + std::to_string(got) + ", expected " +
                                std::to_string(want));
    }
};

class Run {
public:
    Run(Engine& engine, RaceBot& bot) : engine_(engine), bot_(bot) {}

    template <class F>
    bool until(F done, int64_t limit) {
        for (int64_t i = 0; i < limit && !engine_.quitRequested(); ++i) {
            if (done()) return true;
            engine_.runFrame();
        }
        return done();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine_.runFrame();
        }
    }
    Scene& scene() { return engine_.activeScene(); }
    SceneObject* find(const std::string& path) { return scene().find(path); }
    bool shown(const std::string& path) {
        SceneObject* o = find(path);
        return o && o->activeInHierarchy();
    }
    bool tap(const std::string& path) {
        SceneObject* o = find(path);
        std::string why;
        if (!o || !bot::tapElement(*o, kTapFinger, &why)) {
            checks.expect(false, "cannot tap " + path + (o ? ": " + why : ": not in the scene"));
            return false;
        }
        frames(3);
        return true;
    }
    bool inScene(const std::string& name, int limit = 600) {
        const bool ok = until([&] { return scene().name() == name; }, limit);
        checks.expect(ok, "the scene \"" + name + "\" did not come up");
        if (ok) frames(2);
        return ok;
    }
    static int sounds(const char* clip) { return AudioRecorder::count("oneShot", clip); }

    // Enters race `level` from the race list on screen.
    bool startRace(int level) {
        char path[64];
        std::snprintf(path, sizeof path, "/Canvas/Levels/Grid/Race%02d", level);
        if (!tap(path)) return false;
        checks.expect(shown("/Canvas/Loading"), "no loading screen after a race button");
        if (!inScene("GamePlay", 600)) return false;
        // The countdown is on screen while it counts.
        const std::string count = "/Canvas/canvas" + std::to_string(RaceChoice::chosenCycle) + "/Count";
        SceneObject* c = find(count);
        Text* t = c ? c->getComponent<Text>() : nullptr;
        checks.expect(shown(count) && t && t->text == "4", "the countdown does not show 4 on screen at the start");
        return true;
    }
    // From the title: PLAY, the cycle, the race list.
    bool toRaceList(int cycle) {
        static const char* const names[] = {"CycleRed", "CycleBlue", "CycleYellow", "CycleGreen"};
        if (!inScene("GameLiveMenu")) return false;
        if (!tap("/Canvas/Menu/Play")) return false;
        if (!tap(std::string("/Canvas/Cycles/") + names[cycle - 1])) return false;
        checks.expect(RaceChoice::chosenCycle == cycle, "the cycle chosen is not " + std::to_string(cycle));
        checks.expect(shown("/Canvas/Levels"), "the race list did not open after the cycle");
        return true;
    }
    void expectOpen(int open) {
        for (int n = 1; n <= 10; ++n) {
            char path[64];
            std::snprintf(path, sizeof path, "/Canvas/Levels/Grid/Race%02d", n);
            SceneObject* o = find(path);
            Button* b = o ? o->getComponent<Button>() : nullptr;
            checks.expect(b && b->interactable == (n <= open),
                          "race " + std::to_string(n) + (n <= open ? " is not open" : " is open"));
        }
    }

    int winAll(int cycle, int from, int count);
    int lose(int level, int cycle, Style how);

    Checks checks;

private:
    Engine& engine_;
    RaceBot& bot_;
};

// A race's length in frames: the countdown, 200 s of clock and the panels.
constexpr int64_t kRaceFrames = (4 + 200 + 6) * 60;

int Run::winAll(int cycle, int from, int count) {
    if (from > 1) {
        // Start further on, as a profile that has won the races before it.
        prefs::set(keys::levels, from - 1);
        prefs::set(keys::Completedscore, 2 * (from - 1));
    }
    if (!toRaceList(cycle)) return 1;
    frames(2);
    expectOpen(from);
    for (int level = from; level <= std::min(10, from + count - 1); ++level) {
        const int completed = sounds("completed");
        if (!startRace(level)) return 1;
        checks.expect(LevelChoice::currentLevel == level, "the race played is not race " + std::to_string(level));
        const bool won = until([&] { return shown("/Canvas/Complete"); }, kRaceFrames);
        RaceController* race = scene().findComponent<RaceController>();
        CycleRide* rider = scene().findComponent<CycleRide>();
        std::printf("race_bot: race %d %s, %.1f s left, %d falls\n", level, won ? "won" : "NOT won",
                    race ? race->timer : -1.f, rider ? rider->crashes() : -1);
        checks.expect(won, "race " + std::to_string(level) + " was not won");
        if (!won) return 1;
        frames(150);  // the time scale goes to 0 at 4.5 s; the panel stays
        checks.expectInt(keys::levels, level);
        checks.expectInt(keys::Completedscore, 2 * level);
        checks.expectInt(keys::alreadyCompleted, 100);
        checks.expect(sounds("completed") > completed, "no completed sound in race " + std::to_string(level));
        checks.expect(!shown("/Canvas/Failed") && !shown("/Canvas/Timeup"), "a fail panel is up over a win");
        if (!tap("/Canvas/Complete/Box/Next")) return 1;
        if (!inScene("GameLiveMenu")) return 1;
        checks.expect(shown("/Canvas/Levels") && !shown("/Canvas/Title"), "NEXT did not open the race list");
        checks.expectInt(keys::completNext, 20);
        checks.expectInt(keys::alreadyCompleted, 0);
        expectOpen(std::min(10, level + 1));
        if (checks.failed) return 1;
    }
    return checks.failed ? 1 : 0;
}

int Run::lose(int level, int cycle, Style how) {
    if (!toRaceList(cycle)) return 1;
    prefs::set(keys::levels, level - 1);
    frames(2);
    const int failedBefore = sounds("failed");
    const int boomBefore = sounds("explosion");
    if (!startRace(level)) return 1;
    const char* panel = how == Style::HandsOff ? "/Canvas/Timeup" : "/Canvas/Failed";
    const bool over = until([&] { return shown(panel); }, kRaceFrames);
    RaceController* race = scene().findComponent<RaceController>();
    checks.expect(over, std::string("the panel ") + panel + " did not show");
    if (!over || !race) return 1;
    std::printf("race_bot: race %d lost (%s), %.1f s left\n", level, panel, race->timer);
    frames(150);
    checks.expect(shown(panel), std::string(panel) + " did not stay up");
    checks.expect(!shown("/Canvas/Complete"), "the complete panel is up over a loss");
    checks.expectInt(keys::levels, level - 1);
    checks.expectInt(keys::Completedscore, 0);
    checks.expectInt(keys::alreadyCompleted, 0);
    checks.expect(race->failedTime, "the race clock did not stop");
    if (how == Style::Careless) {
        checks.expectInt(keys::alreadyFailed, 100);
        checks.expect(sounds("failed") > failedBefore, "no failed sound");
    } else if (how == Style::Mine) {
        checks.expect(sounds("explosion") > boomBefore, "no explosion");
        bool blast = false;
        for (SceneObject* m : scene().findAllWithTag("landmine"))
            if (SceneObject* b = blastOf(*m); b && b->activeInHierarchy()) blast = true;
        checks.expect(blast, "no mine went off");
    } else {
        checks.expect(race->timer <= 0.f, "the clock did not run out");
        SceneObject* clock = find("/Canvas/HUD/ClockBox/Clock");
        const int c = RaceChoice::chosenCycle;
        if (c != 1) clock = find("/Canvas/HUD" + std::to_string(c - 1) + "/ClockBox/Clock");
        Text* t = clock ? clock->getComponent<Text>() : nullptr;
        checks.expect(t && t->text == "0", "the clock does not show 0");
    }
    // Restart plays the same race again from its countdown.
    if (!tap(std::string(panel) + "/Box/Restart")) return 1;
    if (!inScene("GamePlay")) return 1;
    race = scene().findComponent<RaceController>();
    checks.expect(race && !race->racing() && !shown(panel), "the restart is not a fresh race");
    checks.expectInt(keys::alreadyFailed, 0);
    return checks.failed ? 1 : 0;
}


}  // namespace

int main(int argc, char** argv) {
    bool winAll = false, loseRace = false, mine = false, timeout = false, verbose = false;
    int level = 0, cycle = 1, races = 10;
    float clock = 0;
    std::string render = "none", size = "1280x720", script, start = "splash";
    std::vector<std::string> shots;
    CLI::App cli{"Rides the bicycle races through the race menu and the on-screen controls.", "race_bot"};
    cli.add_flag("--win-all", winAll, "win races 1 to 10 in order from a fresh profile");
    cli.add_flag("--lose", loseRace, "ride carelessly and lose to an opponent");
    cli.add_flag("--mine", mine, "ride onto a mine");
    cli.add_flag("--timeout", timeout, "keep hands off until the clock runs out");
    cli.add_option("--level", level, "race number")->check(CLI::Range(1, 10));
    cli.add_option("--cycle", cycle, "cycle 1 red, 2 blue, 3 yellow, 4 green")->check(CLI::Range(1, 4));
    cli.add_option("--render", render, "render backend")->check(CLI::IsMember({"none", "offscreen", "window"}));
    cli.add_option("--size", size, "screen size WxH");
    cli.add_option("--shot", shots, "screenshot WHEN:PATH (count, race@SECONDS, mine[@FRAMES], complete, timeup, menu1..3)");
    cli.add_option("--races", races, "with --win-all: how many races to ride")->check(CLI::Range(1, 10));
    cli.add_option("--clock", clock, "screenshot runs: each race's clock starts from this many seconds");
    cli.add_option("--script", script, "run a script; it decides the outcome");
    cli.add_option("--scene", start, "the first scene of a scripted run");
    cli.add_flag("--verbose", verbose, "log the bot's line");
    CLI11_PARSE(cli, argc, argv);
    if (winAll + loseRace + mine + timeout + !script.empty() != 1) {
        std::fprintf(stderr, "race_bot: give one of --win-all, --lose, --mine, --timeout, --script\n");
        return 2;
    }

    botapp::Game game;
    if (!botapp::prepare({"race_bot", render, size, "", script}, game)) return 2;
    const AppConfig& config = game.config;
    int status = 0;
    {
        Engine engine(game.engine);
        ScriptRunner* runner = game.script ? &engine.addSubsystem(std::move(game.script)) : nullptr;
        auto& bot = engine.addSubsystem(std::make_unique<RaceBot>());
        bot.verbose = verbose;
        bot.clock = clock;
        botapp::addGameSystems(engine, config);
        const std::string first = runner ? start : "GameLiveMenu";
        if (!engine.scenes().load(first) || !engine.scenes().endOfFrame()) {
            std::fprintf(stderr, "race_bot: the scene \"%s\" could not be started\n", first.c_str());
            return 2;
        }
        Run run(engine, bot);
        for (const std::string& s : shots) {
            const auto colon = s.find(':');
            if (colon == std::string::npos) {
                std::fprintf(stderr, "race_bot: --shot takes WHEN:PATH\n");
                return 2;
            }
            bot.addShot(s.substr(0, colon), s.substr(colon + 1));
        }
        if (runner) {
            run.until([&] { return runner->finished() || runner->failed(); }, 200'000);
            if (runner->failed()) std::fprintf(stderr, "race_bot: %s\n", runner->failure().c_str());
            status = runner->finished() && !runner->failed() ? 0 : 1;
        } else if (winAll) {
            status = run.winAll(cycle, level ? level : 1, races);
        } else {
            bot.style = loseRace ? Style::Careless : mine ? Style::Mine : Style::HandsOff;
            status = run.lose(level ? level : (mine ? 2 : 1), cycle, bot.style);
        }
        std::printf("race_bot: %s\n", status == 0 ? "passed" : "FAILED");
    }
    return status;
}
