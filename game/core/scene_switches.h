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
inline constexpr int planeselection = 71;       // the level start panel, then "level1"
inline constexpr int lvlslct = 151;             // second farm menu levels
inline constexpr int levelsslectionFirst = 31;  // third level list: before its interstitial
inline constexpr int levelsslectionSecond = 16; // ... and after it
inline constexpr int adsReturn = 26;            // back to "MainMenu" after a paid reward
}  // namespace loaderFrames

// Waits `frames` frames, then loads the target. Start it on the behaviour
// that owns the loader (it ends early when that object goes inactive):
//   startRoutine(loadAfterFrames(loaderFrames::planeselection, SceneTarget::named("level1"),
//                                LoadMode::Background));
Routine loadAfterFrames(int frames, SceneTarget target, LoadMode mode);

// When created, loads "nxt" immediately 3 s later (scaled time: a time scale of 0 holds it).
class SPLASHTEST : public Behaviour {
public:
    static constexpr float kDelay = 3.f;
    void onCreate() override;
    void splashsc();
    static void describe(Schema<SPLASHTEST>& s);
};

// When created, loads "MainMenu" in the background 4 s later.
class splashscene : public Behaviour {
public:
    static constexpr float kDelay = 4.f;
    void onCreate() override;
    void loadscenenow();
    static void describe(Schema<splashscene>& s);
};

// When created, loads "MainMenu" in the background 3.5 s later.
class start : public Behaviour {
public:
    static constexpr float kDelay = 3.5f;
    void onCreate() override;
    void nextscene();
    static void describe(Schema<start>& s);
};

// When created, loads build position 1 immediately 3 s later.
class nextcalling : public Behaviour {
public:
    static constexpr float kDelay = 3.f;
    void onCreate() override;
    void loadingnew();
    static void describe(Schema<nextcalling>& s);
};

// Button handler: loads "MainMenu" in the background.
class loading : public Behaviour {
public:
    void MainMenu();
    static void describe(Schema<loading>& s);
};

// Button handler of the race scene: loads "GamePlay" immediately.
class GameManager : public Behaviour {
public:
    void Restart();
    static void describe(Schema<GameManager>& s);
};

// A menu button's way to another scene, set up in the scene: `go` plays the
// click (when `click`), sets the time scale to 1 (when `resumeTime`), shows
// `loadingPanel` (when set), writes the return request "completNext" = 10
// (when `returnRequest`), and loads `scene` (or build position `position` when
// it is 0 or more) after `waitFrames` frames (0: at once).
class SceneLink : public Behaviour {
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
    static void describe(Schema<SceneLink>& s);

private:
    bool going_ = false;
};

}  // namespace glb
