// The small components whose only job is to move from one scene to the next:
// the timed switches of the splash screens, the plain load buttons, a general
// scene link for menus, and the frame-counted loader that other screens run
// while their loading panel is on view.
#pragma once

#include <string>

#include "engine/core/core.h"

namespace glb {

// A scene to load: by name, or by build position when `position` >= 0.
struct SceneTarget {
    std::string name;
    int position = -1;

    static SceneTarget named(std::string n) { return {std::move(n), -1}; }
    static SceneTarget at(int p) { return {{}, p}; }
    bool load(LoadMode mode) const;
    std::string describe() const;
};

// Frame waits of the loaders (a wait of N frames started in frame F loads in
// frame F + N; it also counts while the time scale is 0).
namespace loaderFrames {
inline constexpr int planePanel = 71;          // the level start panel, then "level1"
inline constexpr int secondMenuLevels = 151;   // second farm menu levels
inline constexpr int thirdListFirst = 31;      // third level list: before its interstitial
inline constexpr int thirdListSecond = 16;     // ... and after it
inline constexpr int adsReturn = 26;           // back to "MainMenu" after a paid reward
}  // namespace loaderFrames

// Waits `frames` frames, then loads the target. Start it on the behaviour
// that owns the loader (it ends early when that object goes inactive):
//   startRoutine(loadAfterFrames(loaderFrames::planePanel, SceneTarget::named("level1"),
//                                LoadMode::Background));
Routine loadAfterFrames(int frames, SceneTarget target, LoadMode mode);

// SPLASHTEST: when created, loads "nxt" immediately 3 s later (scaled time: a time scale of 0 holds it).
class SplashToLoadingTimer : public Behaviour {
public:
    static constexpr float kDelay = 3.f;
    void onCreate() override;
    void loadLoadingScreen();
    static void describe(Schema<SplashToLoadingTimer>& s);
};

// splashscene: when created, loads "MainMenu" in the background 4 s later.
class SplashToMenuTimer : public Behaviour {
public:
    static constexpr float kDelay = 4.f;
    void onCreate() override;
    void loadMainMenu();
    static void describe(Schema<SplashToMenuTimer>& s);
};

// start: when created, loads "MainMenu" in the background 3.5 s later.
class StartToMenuTimer : public Behaviour {
public:
    static constexpr float kDelay = 3.5f;
    void onCreate() override;
    void loadMainMenu();
    static void describe(Schema<StartToMenuTimer>& s);
};

// nextcalling: when created, loads build position 1 immediately 3 s later.
class LoadingPositionTimer : public Behaviour {
public:
    static constexpr float kDelay = 3.f;
    void onCreate() override;
    void loadLoadingPosition();
    static void describe(Schema<LoadingPositionTimer>& s);
};

// loading: button handler: loads "MainMenu" in the background.
class MainMenuLoadButton : public Behaviour {
public:
    void loadMainMenu();
    static void describe(Schema<MainMenuLoadButton>& s);
};

// GameManager: button handler of the race scene: loads "GamePlay" immediately.
class RaceRestartButton : public Behaviour {
public:
    void restartRace();
    static void describe(Schema<RaceRestartButton>& s);
};

// SceneLink: a menu button's way to another scene, set up in the scene: `go` plays the
// click (when `click`), sets the time scale to 1 (when `resumeTime`), shows
// `loadingPanel` (when set), writes the return request "completNext" = 10
// (when `returnRequest`), and loads `scene` (or build position `position` when
// it is 0 or more) after `waitFrames` frames (0: at once).
class SceneLinkButton : public Behaviour {
public:
    std::string scene;
    int position = -1;
    bool background = false;
    int waitFrames = 0;
    Ref<SceneObject> loadingPanel;
    bool click = true;
    bool resumeTime = true;
    bool returnRequest = false;

    void go();
    static void describe(Schema<SceneLinkButton>& s);

private:
    bool going_ = false;
};

}  // namespace glb
