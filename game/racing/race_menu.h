// The race menu (GameMenu) and the small props of the race scenes.
//
// GameMenu runs the scene "GameLiveMenu": a title with its menu panel, the
// cycle-selection panel with four coloured cycles, the race list and an exit
// confirmation, in one 3D scene whose camera (RMCSmoothFollow on cam1) is
// sent to one of three viewpoints: CamPos1 the menu, CamPos2 the cycles,
// CamPos3 the race list. A cycle button stores the choice in
// RaceChoice::chosenCycle (1 red, 2 blue, 3 yellow, 4 green) for the race; a
// race button shows the loading screen, asks for an interstitial 1.5 s later
// and loads "GamePlay" 4 s after the press. Arriving with "completNext" 10
// (back from a won race) opens the race list at once and lowers it to 20.
//
// Props: animatiospeedd (an opponent's wheels and rider keep turning),
// carpositions / carpositionss (put an object on the spot tagged "pos" /
// "carPos"), barriermover with barrierscript (a barrier that lifts while the
// player is in its trigger), changetextureColor (two textures swapped every
// 1.5 s), CarSelectionManager (a three-place garage picker), and
// racelevelbuttons (the race list's buttons open as "levels" grows) and
// racecycleads (the cycle panel's banners).
#pragma once

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/widgets.h"

namespace glb {

class Collider;
class Texture;

// GameMenu: the race menu described above.
class RaceMenu : public Behaviour {
public:
    static constexpr float kInterstitialDelay = 1.5f;
    static constexpr float kLoadDelay = 4.f;
    static constexpr int kReturnConsumed = 20;  // "completNext" once the race list opened for it

    Ref<SceneObject> MenuPenal, LevelSelection, ExitPenal, Loading, CycleSelection, Tittle;
    Ref<SceneObject> cam1;
    Ref<SceneObject> CamPos1, CamPos2, CamPos3;

    // "Level": the last race chosen here; nothing reads it.
    static inline int chosenLevel = 0;

    static void describe(Schema<RaceMenu>& s);
    void onStart() override;
    void onFrame() override;

    void Buttons(std::string buttonName);
    void Levelselection(int level);
    void exitttt();
    void no();
    void yes();
    void WaitsceneNow();
    void WaitsceneNowads();

    // The viewpoint the camera is sent to (null before the first).
    SceneObject* viewpoint() const;

private:
    void aimCamera(const Ref<SceneObject>& viewpoint);
    void chooseCycle(int cycle, int stored);
    // The "back" button (button = true) and the back key, by the panel that is up.
    void back(bool button);
    void showMenuPanels();
};

// animatiospeedd: on an opponent; keeps its wheels' clip at speed 5 and its own clip playing.
class OpponentAnimationSpeed : public Behaviour {
public:
    static constexpr float kWheelSpeed = 5.f;
    static constexpr const char* kWheelClip = "Race_Animation_03";
    Ref<SceneObject> bike0;  // the object whose animator turns the wheels
    static void describe(Schema<OpponentAnimationSpeed>& s);
    void onStart() override { onFrame(); }
    void onFrame() override;
};

// carpositions: puts its object on the spot tagged "pos" before the first frame.
class SpotPlacer : public Behaviour {
public:
    Ref<SceneObject> carps;
    static void describe(Schema<SpotPlacer>& s);
    void onStart() override;

protected:
    virtual const char* spotTag() const { return "pos"; }
};

// carpositionss: the same with the spot tagged "carPos", and time scale 1 first.
class CarSpotPlacer : public SpotPlacer {
public:
    static void describe(Schema<CarSpotPlacer>& s);
    void onStart() override;

protected:
    const char* spotTag() const override { return "carPos"; }
};

// barrierscript: plays the barrier's animation forwards ("Direction" 1) or backwards (-1).
class BarrierArm : public Behaviour {
public:
    static void describe(Schema<BarrierArm>& s);
    void UPmovesENTER();
    void downmovesEXIT();
    float direction() const;
};

// barriermover: on the barrier's trigger; the player entering lifts it once, leaving lowers it.
class BarrierTrigger : public Behaviour {
public:
    Ref<SceneObject> movercheck;  // the barrier (carrying barrierscript)
    bool onetime = false;
    static void describe(Schema<BarrierTrigger>& s);
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    BarrierArm* arm() const;
};

// changetextureColor: swaps its renderer's main texture between two, every 1.5 s.
class TextureBlinker : public Behaviour {
public:
    static constexpr float kFirstDelay = 0.5f;
    static constexpr float kPeriod = 1.5f;
    std::vector<Asset<Texture>> m_MainTexture;
    static void describe(Schema<TextureBlinker>& s);
    void onStart() override;
    void one();
    void two();

private:
    void showTexture(int i);
};

// CarSelectionManager: a three-place vehicle picker that stores the shown one under "car".
class GaragePicker : public Behaviour {
public:
    std::vector<Ref<SceneObject>> pos;  // the three position markers
    int posint = 0;
    bool onetime = false;
    static inline bool bluecar = false, whitecar = false, redcar = false, uptolevelselection = false;

    static void describe(Schema<GaragePicker>& s);
    void onStart() override;
    void nextv();
    void previousv();
    void CarslectionBtn();
    void SelectionBack();
};

// racelevelbuttons: the race list; button k (0-based) opens once "levels" is k or more.
class RaceLevelButtons : public Behaviour {
public:
    std::vector<Ref<Button>> buttons;
    std::vector<Ref<SceneObject>> locks;  // shown on a button that is not open yet
    static void describe(Schema<RaceLevelButtons>& s);
    void onStart() override { onFrame(); }
    void onFrame() override;
};

// racecycleads: on the cycle panel only the corner banners are up: the panel puts the
// medium one away whenever it opens, however it was opened, so it can use the whole width.
class RaceCycleAds : public Behaviour {
public:
    static void describe(Schema<RaceCycleAds>&) {}
    void onEnable() override;
};

}  // namespace glb
