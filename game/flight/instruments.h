// The briefing and the HUD instruments of the flight scene.
//
//   Typetext          types the level's briefing out, a letter and a click a frame
//   Speedometer       the speed dial: a needle over a printed scale 0..700 that
//                     climbs 10 a second toward "throtlespeed" and falls 20 a
//                     second above it; writes "throtlespeedNEW" (at most 62)
//   Speedometerx      the speed arrow and its "km/h" readout, from the throttle
//   altitudevalue     "checkaltitude" as "152ft" and as a bar
//   fanrotat          a fan turning by fixed degrees a frame
//   fanrotat_small    a propeller spinning up with "throtlespeedNEW"
//   MINIMAPONOFF(lvl5) switches the minimap markers on once the controls are
//                     up and 2.4 s have passed
#pragma once

#include <string>
#include <vector>

#include "engine/core/core.h"

namespace glb {

class Text;
class Slider;
class Scrollbar;

// Typetext: the briefing typed out on the instruction panel.
class BriefingTyper : public Behaviour {
public:
    float letterPause = 0.2f;  // not used: one letter a frame
    std::string message;
    Ref<Text> textComp;

    static void describe(Schema<BriefingTyper>& s);
    // The briefing of `level`; empty for a level without one (the text the
    // element holds in the scene then stays).
    static std::string briefing(int level);

    void onStart() override;
    Routine TypeText();
};

// Speedometer: the speed dial.
class SpeedDial : public Behaviour {
public:
    static constexpr float ZERO_SPEED_ANGLE = 230.f;
    static constexpr float MAX_SPEED_ANGLE = -20.f;
    static constexpr float kClimbRate = 30.f;     // per second while below the throttle
    static constexpr float kDecayRate = 20.f;     // per second, always
    static constexpr float kKeyRate = 80.f;       // per second with the up-arrow held
    static constexpr float kKeyBrakeRate = 100.f; // further per second with the down-arrow held
    static constexpr float kPropellerCap = 62.f;
    static constexpr int kLabels = 10;

    Ref<Text> speedLabel;
    float speedMax = 700;
    float speed = 0;
    float waitTime = 0.5f;  // not used
    float timer = 0;        // not used

    static void describe(Schema<SpeedDial>& s);

    void onCreate() override;
    void onFrame() override;
    // The needle's angle for a speed, degrees about the screen axis.
    float needleAngle(float forSpeed) const;

private:
    void buildScale();
    Ref<SceneObject> needle_;
    Ref<SceneObject> labelTemplate_;
};

// Speedometerx: the speed arrow.
class SpeedArrow : public Behaviour {
public:
    Ref<Scrollbar> speedcheck;
    float maxSpeed = 800;
    float minSpeedArrowAngle = 0, maxSpeedArrowAngle = 0;
    Ref<Text> speedLabel;
    Ref<SceneObject> arrow;
    float speed = 0;

    static void describe(Schema<SpeedArrow>& s);
    void onFrame() override;
};

// altitudevalue: the altitude readout and its bar (the slider on this object).
class AltitudeReadout : public Behaviour {
public:
    Ref<Text> highaltitudetext;

    static void describe(Schema<AltitudeReadout>& s);
    static std::string text(float altitude);
    void onFrame() override;
};

// fanrotat: turns by (a, b, c) degrees every frame.
class FanSpinner : public Behaviour {
public:
    float a = 0, b = 0, c = 0;
    static void describe(Schema<FanSpinner>& s);
    void onFrame() override;
};

// fanrotat_small: the propeller.
class PropellerSpinner : public Behaviour {
public:
    static constexpr float kMenuRate = 10.6f;
    static constexpr float kIdleRate = 3.f;
    static constexpr float kTopRate = 62.f;
    static constexpr float kSpinUpStep = 2.f;  // degrees per frame, each frame

    float a = 0, b = 0, c = 0;
    float aa = 0;  // the current spin-up rate

    static void describe(Schema<PropellerSpinner>& s);
    void onStart() override;
    void onFrame() override;
};

// MINIMAPONOFF (6 markers) and MINIMAPONOFFlvl5 (15).
class MinimapMarkersSwitch : public Behaviour {
public:
    static constexpr float kDelay = 2.4f;
    std::vector<Ref<SceneObject>> minimapon;
    bool timedelayed = false;

    static void describe(Schema<MinimapMarkersSwitch>& s);
    void onStart() override;
    void onFrame() override;
    void delt() { timedelayed = true; }

protected:
    virtual int usedEntries() const { return 6; }
};

class MinimapMarkersSwitchLevel5 : public MinimapMarkersSwitch {
public:
    static void describe(Schema<MinimapMarkersSwitchLevel5>& s);

protected:
    int usedEntries() const override { return 15; }
};

}  // namespace glb

namespace glb {

// The minimap's choice of aeroplane: when created, it activates the marker of
// the chosen aeroplane (player_big by "planselectedbig" on a big-plane level,
// player_small by "planselectedsmall" otherwise), centres the map on it and
// gives its marker the arrow as its icon.
class MinimapPlaneFollow : public Behaviour {
public:
    std::vector<Ref<SceneObject>> player_big;
    std::vector<Ref<SceneObject>> player_small;
    Ref<SceneObject> arrow;  // the player's arrow over the map (optional)

    static void describe(Schema<MinimapPlaneFollow>& s);
    void onCreate() override;
};

}  // namespace glb

namespace glb {

// hintcolumn: stacks the hints that are up, in their order under this object,
// into one column from `top` down (canvas units from each hint's anchor, y up)
// with `gap` between them, so whatever mix of steps is up reads as one list
// without holes or overlaps. Hints that are down keep their place.
class HintColumn : public Behaviour {
public:
    float top = -80;
    float gap = 6;

    static void describe(Schema<HintColumn>& s);
    void onLateFrame() override;
};

}  // namespace glb
