// The flight level controller (Gamemanagermain) and the throttle drop on a
// failed level (levelbaseobjects).
//
// Gamemanagermain runs a flight mission from the briefing to its end: the
// instruction panel or the intro camera with its skip overlay, the play button
// that hands the aeroplane over, the controls 2 s later, the throttle and tilt
// hints, the level timer (a random 300..399 s), pause and quit, and the fail
// and completion flows with their cash, progress and ads. It never decides
// that a mission is won or lost: the mission triggers call onlevelcompletedd,
// onlevelfail and switch its panels, reaching it through Instance().
//
// The timer runs only while "timez" is 0 (a stored key that keeps its value
// between scenes: after a completed level it is 10 and the timer stands still
// until play is pressed). "onetimecaling" "yes" means the mission can still
// end; whichever ending comes first writes "no".
#pragma once

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/widgets.h"

namespace glb {

class RigidBody;
class ThrottleAxis;

// The chosen aeroplane of a scene's two lists: big when the level is flown
// with a big plane ("planselectedbig"), else small ("planselectedsmall").
// Null when the list is too short (a content error, logged by the caller).
SceneObject* chosenAeroplane(const std::vector<Ref<SceneObject>>& big, const std::vector<Ref<SceneObject>>& small);
// Deactivates every aeroplane of the size that does not fly on this level.
void hideOtherSize(const std::vector<Ref<SceneObject>>& big, const std::vector<Ref<SceneObject>>& small);

// Gamemanagermain: the flight level controller described above.
class FlightLevelController : public Behaviour {
public:
    static constexpr float kCreatedTimer = 380.f;
    static constexpr int kTimerMin = 300, kTimerMax = 399;  // seconds, both included
    static constexpr int kCompletionPay = 1000;
    static constexpr float kControlsDelay = 2.f;   // play to the HUD
    static constexpr float kSkipDelay = 5.f;       // intro to the briefing
    static constexpr float kMinimapDelay = 2.f;
    static constexpr int kPauseAdFrames = 16;      // pause or failure to the interstitial
    static constexpr int kHeadHintFrames = 61, kHeadHintHideFrames = 111;
    static constexpr float kFullThrottlePreset = 1.5f;  // the control limits it to 1

    // The registered controller of the running flight scene; null (logged
    // once) outside one.
    static FlightLevelController* Instance();
    static bool present() { return current_ != nullptr; }

    Ref<SceneObject> CameraSwitchbtn;
    bool onetimed = false;
    Ref<Scrollbar> throttle;
    std::vector<Ref<SceneObject>> checkpoint_arry;
    bool onetttt = false;           // the completion has been paid
    float timermain = kCreatedTimer;  // seconds left
    std::string timeString;
    Ref<Text> timermaintext, CHECHPOINTText, timermaintextSHOWCOMPLETED, CheckPointtextSHOWCOMPLETED;
    Ref<SceneObject> particlesengine;
    Ref<SceneObject> Startpanelinstrctn;
    Ref<SceneObject> joystickoff;
    Ref<SceneObject> gm_canvus;
    Ref<SceneObject> levelfailpanel, levelcompletepanel;
    Ref<SceneObject> Completedtext, FailedText;
    Ref<SceneObject> pausepanel, quitpanel;
    Ref<SceneObject> trottleupimgtxt, trotlespeedupimg, trottlehandupsimg, tiltbackimgtxt;
    Ref<SceneObject> speedslowimgtxt, hitwaypointstxt, lowalitude;
    std::vector<Ref<SceneObject>> planeone;  // the 11 big aeroplanes
    std::vector<Ref<SceneObject>> plansmall; // the 8 small ones
    Ref<SceneObject> camraone;
    Ref<SceneObject> headmovementzz;
    bool isadshow = false;  // the time-out has been handled
    Ref<SceneObject> minimap;
    Ref<Scrollbar> bar;     // the scroll control on this object, fetched at start
    Ref<SceneObject> maincam_pos;
    Ref<SceneObject> vir_pos;
    Ref<SceneObject> democam_M3, democam_M6, democam_M7, democam_M8, democam_M9, democam_M11, democam_M13,
        democam_M14;
    Ref<SceneObject> SkipDemoCanvas;
    Ref<SceneObject> blackcanvas;
    Ref<Text> rewardcounter;

    static void describe(Schema<FlightLevelController>& s);

    // Levels that open on an intro camera (or, level 6, the main camera) with
    // the skip overlay instead of the instruction panel.
    static bool introLevel(int level);
    // "MM:SS" with a leading zero below 600 s; also kept in timeString.
    std::string GetTimeString(int timeTkn);
    static std::string timeText(int seconds);

    SceneObject* chosenPlane() const { return chosenAeroplane(planeone, plansmall); }

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onDestroy() override;

    // Mission endings, called by the triggers.
    void onlevelfail();
    void onlevelfaillvl4() { onlevelfail(); }
    void onlevelcompletedd();

    // Buttons.
    void playbtninstrct();
    void skipdemo();
    void onpause();
    void onresume();
    void onRestart();
    void onrestartlvlfail();
    void onRestartpausepanel();
    void onmainmenu();
    void onbackbtninxtrct() { onmainmenu(); }
    void onnextlevel();
    void onquit();
    void onyes();
    void onno();
    void watchfreeCash();
    void ontimerstop() { timermain = 0.f; }
    // The hint timeline (2, 5 and 7 s after start).
    void trottleoff();
    void trottlehandoff();
    void tiltbackimgtxtinv();

    // Scheduled steps.
    void delaymini();
    void uion();
    void exp1();
    void exp2();
    void destroyeddd();
    void onlevelcomplete();

    Routine failedscen();
    Routine headmoveOff();

private:
    std::vector<Ref<SceneObject>*> introCameras();
    RigidBody* chosenBody() const;
    static inline FlightLevelController* current_ = nullptr;
};

// levelbaseobjects: once the failed panel is up, the throttle goes to 0 and
// stops driving its axis.
class ThrottleDropOnFail : public Behaviour {
public:
    Ref<ThrottleAxis> scroll;  // the throttle's axis link (InputAxisScrollbar)
    Ref<FlightLevelController> gm;

    static void describe(Schema<ThrottleDropOnFail>& s);
    void onFrame() override;
};

}  // namespace glb
