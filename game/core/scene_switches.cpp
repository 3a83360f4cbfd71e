#include "game/core/scene_switches.h"

#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/scenes.h"
#if GLB_GAME_AUDIO
#include "game/core/sound_player.h"
#endif

namespace glb {

bool SceneTarget::load(LoadMode mode) const {
    return position >= 0 ? loadScene(position, mode) : loadScene(name, mode);
}

std::string SceneTarget::describe() const {
    return position >= 0 ? "build position " + std::to_string(position) : "\"" + name + "\"";
}

Routine loadAfterFrames(int n, SceneTarget target, LoadMode mode) {
    co_await frames(n);
    target.load(mode);
}

void SPLASHTEST::onCreate() { schedule(&SPLASHTEST::splashsc, kDelay); }
void SPLASHTEST::splashsc() { loadScene(scenes::nxt, LoadMode::Immediate); }
void SPLASHTEST::describe(Schema<SPLASHTEST>& s) { s.op("splashsc", &SPLASHTEST::splashsc); }

void splashscene::onCreate() { schedule(&splashscene::loadscenenow, kDelay); }
void splashscene::loadscenenow() { loadScene(scenes::MainMenu, LoadMode::Background); }
void splashscene::describe(Schema<splashscene>& s) { s.op("loadscenenow", &splashscene::loadscenenow); }

void start::onCreate() { schedule(&start::nextscene, kDelay); }
void start::nextscene() { loadScene(scenes::MainMenu, LoadMode::Background); }
void start::describe(Schema<start>& s) { s.op("nextscene", &start::nextscene); }

void nextcalling::onCreate() { schedule(&nextcalling::loadingnew, kDelay); }
void nextcalling::loadingnew() { loadScene(scenes::kLoadingPosition, LoadMode::Immediate); }
void nextcalling::describe(Schema<nextcalling>& s) { s.op("loadingnew", &nextcalling::loadingnew); }

void loading::MainMenu() { loadScene(scenes::MainMenu, LoadMode::Background); }
void loading::describe(Schema<loading>& s) { s.op("MainMenu", &loading::MainMenu); }

void GameManager::Restart() { loadScene(scenes::GamePlay, LoadMode::Immediate); }
void GameManager::describe(Schema<GameManager>& s) { s.op("Restart", &GameManager::Restart); }

void SceneLink::go() {
    if (going_) return;
    SceneTarget target = position >= 0 ? SceneTarget::at(position) : SceneTarget::named(scene);
    if (target.position < 0 && target.name.empty()) {
        logError("SceneLink on '" + object().path() + "' names no scene");
        return;
    }
#if GLB_GAME_AUDIO
    if (click) Bgsoundscript::Instance().clicksoundplay();
#endif
    if (resumeTime) Time::setTimeScale(1.f);
    if (loadingPanel) show(loadingPanel);
    if (returnRequest) prefs::set(keys::completNext, 10);
    LoadMode mode = background ? LoadMode::Background : LoadMode::Immediate;
    if (waitFrames <= 0) {
        going_ = target.load(mode);
        return;
    }
    going_ = true;
    startRoutine(loadAfterFrames(waitFrames, std::move(target), mode));
}

void SceneLink::describe(Schema<SceneLink>& s) {
    s.field("scene", &SceneLink::scene)
        .field("position", &SceneLink::position)
        .field("background", &SceneLink::background)
        .field("waitFrames", &SceneLink::waitFrames)
        .field("loadingPanel", &SceneLink::loadingPanel)
        .field("click", &SceneLink::click)
        .field("resumeTime", &SceneLink::resumeTime)
        .field("returnRequest", &SceneLink::returnRequest)
        .op("go", &SceneLink::go);
}

}  // namespace glb
