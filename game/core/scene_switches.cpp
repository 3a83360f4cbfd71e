/*
 * Moves the game from one scene to another, after a timer, on a button press or after a count of
 * frames. The timers schedule one of their own methods on creation, and that method makes the
 * load. SceneLinkButton checks its target, applies its side effects, then loads at once or hands
 * the target to the loadAfterFrames routine.
 */
#include "game/core/scene_switches.h"

#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/scenes.h"
#include "game/core/sound_player.h"

namespace glb {

bool SceneTarget::load(LoadMode mode) const {
    // A position of 0 or more wins over the name; 0 is a real build position, which is why -1
    // stands for "no position".
    return position >= 0 ? loadScene(position, mode) : loadScene(name, mode);
}

std::string SceneTarget::describe() const {
    return position >= 0 ? "build position " + std::to_string(position) : "\"" + name + "\"";
}

// The target is taken by value so that the coroutine holds its own copy; a reference could dangle
// once the routine suspends and the caller returns.
Routine loadAfterFrames(int n, SceneTarget target, LoadMode mode) {
    co_await frames(n);
    target.load(mode);
}

void SplashToLoadingTimer::onCreate() { schedule(&SplashToLoadingTimer::loadLoadingScreen, kDelay); }
void SplashToLoadingTimer::loadLoadingScreen() { loadScene(scenes::nxt, LoadMode::Immediate); }
// The op and the timer share one method, so invoking the op loads at once without waiting for
// kDelay.
void SplashToLoadingTimer::describe(Schema<SplashToLoadingTimer>& s) { s.op("splashsc", &SplashToLoadingTimer::loadLoadingScreen); }

void SplashToMenuTimer::onCreate() { schedule(&SplashToMenuTimer::loadMainMenu, kDelay); }
void SplashToMenuTimer::loadMainMenu() { loadScene(scenes::MainMenu, LoadMode::Background); }
void SplashToMenuTimer::describe(Schema<SplashToMenuTimer>& s) { s.op("loadscenenow", &SplashToMenuTimer::loadMainMenu); }

void StartToMenuTimer::onCreate() { schedule(&StartToMenuTimer::loadMainMenu, kDelay); }
void StartToMenuTimer::loadMainMenu() { loadScene(scenes::MainMenu, LoadMode::Background); }
void StartToMenuTimer::describe(Schema<StartToMenuTimer>& s) { s.op("nextscene", &StartToMenuTimer::loadMainMenu); }

void LoadingPositionTimer::onCreate() { schedule(&LoadingPositionTimer::loadLoadingPosition, kDelay); }
void LoadingPositionTimer::loadLoadingPosition() { loadScene(scenes::kLoadingPosition, LoadMode::Immediate); }
void LoadingPositionTimer::describe(Schema<LoadingPositionTimer>& s) { s.op("loadingnew", &LoadingPositionTimer::loadLoadingPosition); }

void MainMenuLoadButton::loadMainMenu() { loadScene(scenes::MainMenu, LoadMode::Background); }
void MainMenuLoadButton::describe(Schema<MainMenuLoadButton>& s) { s.op("MainMenu", &MainMenuLoadButton::loadMainMenu); }

void RaceRestartButton::restartRace() { loadScene(scenes::GamePlay, LoadMode::Immediate); }
void RaceRestartButton::describe(Schema<RaceRestartButton>& s) { s.op("Restart", &RaceRestartButton::restartRace); }

void SceneLinkButton::go() {
    if (going_) return;
    SceneTarget target = position >= 0 ? SceneTarget::at(position) : SceneTarget::named(scene);
    // Checked before any side effect, so a link without a target plays no click, shows no panel
    // and leaves the time scale alone.
    if (target.position < 0 && target.name.empty()) {
        logError("SceneLink on '" + object().path() + "' names no scene");
        return;
    }
    if (click) SoundPlayer::instance().playClick();
    if (resumeTime) Time::setTimeScale(1.f);
    if (loadingPanel) show(loadingPanel);
    if (returnRequest) prefs::set(keys::completNext, flag::raised);
    LoadMode mode = background ? LoadMode::Background : LoadMode::Immediate;
    if (waitFrames <= 0) {
        // Keeps the result of the load, so a load that returns false leaves the button usable for
        // another press. Zero and negative waits both come this way.
        going_ = target.load(mode);
        return;
    }
    // Set before the wait begins, so presses made while the frames are counted return at the top
    // of this method and start no second routine.
    going_ = true;
    startRoutine(loadAfterFrames(waitFrames, std::move(target), mode));
}

void SceneLinkButton::describe(Schema<SceneLinkButton>& s) {
    s.field("scene", &SceneLinkButton::scene)
        .field("position", &SceneLinkButton::position)
        .field("background", &SceneLinkButton::background)
        .field("waitFrames", &SceneLinkButton::waitFrames)
        .field("loadingPanel", &SceneLinkButton::loadingPanel)
        .field("click", &SceneLinkButton::click)
        .field("resumeTime", &SceneLinkButton::resumeTime)
        .field("returnRequest", &SceneLinkButton::returnRequest)
        .op("go", &SceneLinkButton::go);
}

}  // namespace glb
