// The race scene's logic: the level controller (GamePlay), the player's cycle
// at the finish and on mines (Player), the opponents at the finish
// (OpponentsScript, Opponent2), the mines (landmines), the switch that
// arms them by level (landmineactivittt) and the result panel that lets the
// blast show through before it comes in (racepanelreveal).
//
// A race: a 4-second countdown ("4".."1", then "GO" for the last second)
// while the opponents stand still; then the race clock counts down from
// `timer` (200 s) and the opponents ride their animated paths. The first to
// the finish decides: the player first wins (complete panel 2.5 s after the
// line, time scale 0 at 4.5 s); an opponent first turns the player's later
// arrival into a loss (fail panel 1.5 s after it); a mine ends the race at
// once; the clock at 0 shows the lost-on-time picture at 0.75 s and the
// time-up panel 2 s later. "alreadyCompleted" and "alreadyFailed" (0 or 100)
// make the first outcome stick.
//
// Cycle numbering everywhere: 1 red, 2 blue, 3 yellow, 4 green; the chosen
// one is RaceChoice::chosenCycle. With any other number no per-cycle object
// is switched on, so no countdown, clock or result picture shows.
#pragma once

#include <array>

#include "engine/core/core.h"
#include "engine/ui/widgets.h"

namespace glb {

class CanvasGroup;
class Collider;

namespace race {
inline constexpr int kCycles = 4;
inline constexpr float kCountdownSeconds = 4.f;
inline constexpr float kRaceSeconds = 200.f;
inline constexpr int kOutcome = 100;  // "alreadyCompleted" / "alreadyFailed": it happened
inline constexpr const char* kOpponentTag1 = "Opponentt";
inline constexpr const char* kOpponentTag2 = "Opponenttt";
inline constexpr const char* kFinishTag = "EndPoint";
inline constexpr const char* kMineTag = "landmine";
inline constexpr const char* kPlayerTag = "Player";
// The countdown or clock as shown: no decimals, halves to the even neighbour.
std::string secondsText(float seconds);
// Stops or resumes an opponent's path: its animators freeze where they are.
void setRiding(SceneObject* opponent, bool riding);
}  // namespace race

// GamePlay: the race controller described above.
class RaceController : public Behaviour {
public:
    static constexpr float kBeepFirst = 20.f;   // seconds to the first beep, and between beeps 1 and 2
    static constexpr float kBeepSecond = 10.f;  // seconds from beep 2 to the next beep 1
    static constexpr float kTimesUpDelay = 0.75f;
    static constexpr float kTimeUpPanelDelay = 2.f;

    Ref<SceneObject> GamePause, GameFailed, GameFailed1, GameComplete, TimeupFail;
    Ref<SceneObject> hud1, hud2, hud3, hud4;          // "HUD", "HUD1", "HUD2", "HUD3"
    Ref<SceneObject> canvas1, canvas2, canvas3, canvas4;
    Ref<SceneObject> cycleRed, cycleBlue, cycleYellow, cycleGreen;
    Ref<Text> clock1, clock2, clock3, clock4;          // "text1".."text4"
    Ref<Text> count1, count2, count3, count4;          // "textOneT1".."textOneT4"
    Ref<SceneObject> win1, win2, win3, win4;           // "wintext1".."wintext4"
    Ref<SceneObject> lose1, lose2, lose3, lose4;       // "lostext1".."lostext4"
    Ref<SceneObject> lateLose1, lateLose2, lateLose3, lateLose4;  // "losduetoTime1".."4"
    // The winner's celebration, switched on at the finish ("PSystem").
    Ref<SceneObject> celebration;
    Ref<SceneObject> opAni1, opAni2;
    float timer = race::kRaceSeconds;  // seconds of racing allowed
    bool failedTime = false;           // the race is over: the clock stands
    int aa = 0;                        // rewarded skips counted; nothing reads it

    // The last level chosen through LevelSelection and whether "Next" was
    // pressed ("Level", "isnext"); nothing in the game reads either.
    static inline int chosenLevel = 0;
    static inline bool nextPressed = false;

    static void describe(Schema<RaceController>& s);

    void onStart() override;
    void onFrame() override;

    float countdown() const { return countdown_; }
    bool paused() const { return paused_; }
    // The race phase has begun (the countdown is through).
    bool racing() const { return countdown_ < 0.f; }
    // Chosen cycle 1..4, or 0 outside that range.
    static int cycle();

    void Pause();
    void Resume();
    void Restart();
    void Home();
    void Next();
    void GamePausePanel();
    void GameCompletePanel();
    void GameFailPanel();
    void GameFailPanel1();
    void TimesUp();
    void failpenelForTime();
    void winImg();
    void losImg();
    void LevelSelection(int level);
    void Skipedrewarded() { ++aa; }
    void alarmSCENE();
    void alarmSCENE1();

private:
    // The per-cycle objects, index 0 = cycle 1.
    std::array<Ref<SceneObject>*, race::kCycles> huds();
    std::array<Ref<SceneObject>*, race::kCycles> canvases();
    std::array<Ref<SceneObject>*, race::kCycles> cycles();
    std::array<Ref<Text>*, race::kCycles> clocks();
    std::array<Ref<Text>*, race::kCycles> counts();
    std::array<Ref<SceneObject>*, race::kCycles> wins();
    std::array<Ref<SceneObject>*, race::kCycles> loses();
    std::array<Ref<SceneObject>*, race::kCycles> lateLoses();
    // Shows the chosen cycle's entry and hides the other three.
    void showChosen(const std::array<Ref<SceneObject>*, race::kCycles>& list);
    void hideAll(const std::array<Ref<SceneObject>*, race::kCycles>& list);
    void hideControls();  // canvases and HUDs
    void findOpponents();
    void setOpponentsRiding(bool riding);

    float countdown_ = race::kCountdownSeconds;
    bool paused_ = false;
};

// Player: on the player's cycle; the finish line and the mines.
class RaceRider : public Behaviour {
public:
    static constexpr float kWinSequence = 1.f;      // LevleComplete after the line
    static constexpr float kWinPanel = 1.5f;        // windialog after LevleComplete
    static constexpr float kWinFreeze = 3.5f;       // winads after LevleComplete
    static constexpr float kLossPanel = 1.5f;
    static constexpr float kLossSound = 2.f;

    Ref<SceneObject> script;  // the object carrying GamePlay

    static void describe(Schema<RaceRider>& s);
    void onStart() override;
    void onTriggerEnter(Collider& other) override;

    void LevleComplete();
    void windialog();
    void completedsound();
    void failedimg();
    void failedsound();
    void winads();

    // The finish line and a mine, as the trigger sees them.
    void reachFinish();
    void hitMine();

    bool crossedFinish() const { return crossed_; }

private:
    RaceController* controller() const;
    bool crossed_ = false;
};

// OpponentsScript: on the first opponent; an opponent at the finish makes the race lost.
class OpponentFinish : public Behaviour {
public:
    Ref<SceneObject> script;
    static void describe(Schema<OpponentFinish>& s);
    void onTriggerEnter(Collider& other) override;
};

// Opponent2: the same on the second opponent.
class SecondOpponentFinish : public OpponentFinish {
public:
    static void describe(Schema<SecondOpponentFinish>& s);
};

// landmines: on a mine; the player's cycle on it fails the race at once
// (and marks it lost, "alreadyFailed" 100, unless it was already won) and
// sets off the blast (an object of the mine's own, optional).
class Landmine : public Behaviour {
public:
    Ref<SceneObject> script;
    Ref<SceneObject> blast;
    bool fired = false;
    static void describe(Schema<Landmine>& s);
    void onTriggerEnter(Collider& other) override;
};

// landmineactivittt: the level's mines are armed on every level but the first.
class MineSwitch : public Behaviour {
public:
    Ref<SceneObject> landminn;
    static void describe(Schema<MineSwitch>& s);
    void onStart() override { onFrame(); }
    void onFrame() override;
};

// racepanelreveal: on a result panel with a CanvasGroup. Each time the panel
// opens it starts clear, stays clear for `delay` seconds and then comes in at
// `speed` opacity a second; its buttons take taps only once it is fully in.
// The panel opens the moment a mine goes off, so the blast shows through it
// first. Counted in unscaled time: a panel that opens while the game is
// frozen still comes in.
class PanelReveal : public Behaviour {
public:
    float delay = 1.f;  // seconds the panel stays clear
    float speed = 2.f;  // opacity gained per second after that

    static void describe(Schema<PanelReveal>& s);
    void onEnable() override;
    void onFrame() override;

    float elapsed() const { return elapsed_; }

private:
    CanvasGroup* group();
    float elapsed_ = 0;
};

}  // namespace glb
