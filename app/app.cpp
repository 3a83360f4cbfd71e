/*
 * Turns a parsed command line into one run of the game or one check of its content, and maps the
 * outcome to an exit status. Control goes from runMain through App's constructor, which fills in
 * missing paths, to run or checkContent. A run prepares settings, modules, types, script and build
 * before the engine, and a failure there returns 2 before the first frame. The engine is destroyed
 * before the final status is settled.
 */
#include "app/app.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>

#include "app/cli.h"
#include "app/modules.h"
#include "engine/content/content.h"
#include "engine/core/content_folder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/core/trace.h"
#include "engine/service/profile_system.h"
#include "engine/service/script.h"
#include "engine/service/settings.h"
#include "engine/service/trace_writer.h"

namespace glb {

namespace {
// SIGINT and SIGTERM end the run at the end of the frame, like a quit from
// the window, so the profile commits and the trace closes.
volatile std::sig_atomic_t g_stopSignal = 0;
// A handler can interrupt the program at almost any point, so it just stores the number in a
// volatile sig_atomic_t and leaves the reaction to the frame loop.
extern "C" void onStopSignal(int sig) { g_stopSignal = sig; }

// The flag is cleared first, so a signal kept from an earlier run in the same process does not end
// this one.
void catchStopSignals() {
    g_stopSignal = 0;
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}
}  // namespace

App::App(AppConfig config) : config_(std::move(config)) {
    // The content folder has to be settled first, as the settings path is built from it: "data"
    // gives "data/settings.json". The body reads config_ because the parameter has been moved
    // from.
    if (config_.contentDir.empty()) config_.contentDir = findContentFolder();
    if (config_.settingsPath.empty()) config_.settingsPath = config_.contentDir + "/settings.json";
}

std::string userSettingsPath(const AppConfig& config) {
    const std::string profile = config.profilePath.empty() ? defaultProfilePath() : config.profilePath;
    if (profile == ":memory:") return {};
    // A profile at "saves/p1.db" gives "saves/settings.json"; a bare "p1.db" gives "settings.json"
    // in the working folder.
    return (std::filesystem::path(profile).parent_path() / "settings.json").string();
}

void loadSettings(const AppConfig& config) {
    settings::load(config.settingsPath);
    if (const std::string user = userSettingsPath(config); !user.empty()) settings::merge(user);
}

App::~App() = default;

int App::checkContent() {
    configureModules(config_);
    registerAllTypes();
    // The glb:: is needed: without it the name finds this member, which takes no argument.
    auto problems = glb::checkContent(config_.contentDir);
    for (auto& p : problems) std::printf("%s\n", p.text().c_str());
    auto build = readBuild(config_.contentDir);
    if (problems.empty())
        std::printf("content ok: %zu scenes in %s\n", build.size(), config_.contentDir.c_str());
    else
        std::printf("%zu content problems in %s\n", problems.size(), config_.contentDir.c_str());
    return problems.empty() ? 0 : 1;
}

int App::run() {
    // Declared outside the engine's block, so the trace outlives the engine and is still open
    // while the subsystems shut down.
    std::unique_ptr<TraceWriter> trace;
    if (!config_.tracePath.empty()) {
        trace = TraceWriter::open(config_.tracePath);
        if (!trace) return 2;
    }

    loadSettings(config_);
    configureModules(config_);
    registerAllTypes();

    std::unique_ptr<ScriptRunner> script;
    if (!config_.scriptPath.empty()) {
        std::string error;
        script = ScriptRunner::load(config_.scriptPath, error);
        if (!script) {
            logError(error);
            return 2;
        }
    }

    std::vector<ContentProblem> buildProblems;
    std::vector<std::string> build = readBuild(config_.contentDir, &buildProblems);
    for (auto& p : buildProblems) logError("content error: " + p.text());
    // Problems in the build list are logged but do not stop the run by themselves; an empty list
    // does.
    if (build.empty()) {
        logError("no scenes to run in " + config_.contentDir + "/build.json");
        return 2;
    }
    std::string first = config_.startScene.empty() ? build.front() : config_.startScene;
    if (std::find(build.begin(), build.end(), first) == build.end()) {
        logError("--scene \"" + first + "\" is not in the build");
        return 2;
    }

    Screen::setSize(config_.width, config_.height);
    EngineConfig ec;
    ec.fixedDt = config_.fixedDt > 0 ? config_.fixedDt : 0.0;
    ec.seed = config_.seed;
    int status = 0;
    {
        Engine engine(ec);
        ScriptRunner* runner = nullptr;
        if (script) {
            script->setQuitWhenDone(true);
            // The engine takes ownership, so runner is a plain pointer, valid while the engine
            // lives and null in a run without a script.
            runner = &engine.addSubsystem(std::move(script));
        }
        addModuleSystems(engine, config_);

        auto source = std::make_shared<FileSceneSource>(config_.contentDir);
        engine.scenes().setBuild(build);
        engine.scenes().setSource(source);
        engine.scenes().setThreadedLoads(!config_.headless);
        // The first scene is made before the first frame, so frame 0 runs it.
        if (!engine.scenes().load(first) || !engine.scenes().endOfFrame() || engine.activeScene().name() != first) {
            logError("the first scene \"" + first + "\" could not be started");
            return 2;
        }

        catchStopSignals();
        std::string reason = "quit";
        while (!engine.quitRequested()) {
            if (config_.frames >= 0 && engine.frame() + 1 >= config_.frames) {
                reason = "frames";
                break;
            }
            if (g_stopSignal) {
                reason = "signal";
                break;
            }
            engine.runFrame();
            // Failure is tested before completion, so a script that reports both ends with status
            // 1.
            if (runner && runner->failed()) {
                reason = "script failed";
                status = 1;
                break;
            }
            if (runner && runner->finished()) {
                reason = "script done";
                break;
            }
        }
        if (runner && runner->failed()) {
            status = 1;
            std::fprintf(stderr, "glebarrow: %s\n", runner->failure().c_str());
        }
        if (trace::enabled())
            trace::emit("runEnd", {{"reason", reason}, {"status", static_cast<int64_t>(status)}});
        // The engine ends here: subsystems shut down (the profile commits), then the scenes.
    }
    // Read after the block, because the profile commits during the engine's shutdown. A failed
    // script keeps its 1 rather than turning into 3.
    if (status == 0 && profileProgressLost()) status = 3;
    return status;
}

int runMain(int argc, const char* const* argv) {
    CommandLine cl = parseCommandLine(argc, argv);
    if (cl.exitNow) {
        std::fputs(cl.output.c_str(), cl.outputIsError ? stderr : stdout);
        return cl.exitCode;
    }
    App app(cl.config);
    return cl.checkContent ? app.checkContent() : app.run();
}

}  // namespace glb
