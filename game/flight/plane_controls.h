// Where the aeroplane starts and the HUD's control widgets. None of these move
// the aeroplane: they write stored keys that the flight model, its input and
// the level controller read.
//
//   planposition                 the start point of each level (one child per
//                                level), the level's own content, the level-1
//                                tutorial hints
//   powerupscript                the speed selector, the gear buttons, the
//                                booster gauge
//   LongPressEventTriggerHeightU the booster button ("LongPressEventTriggerHeightU_P"
//                                10 while held, 20 after release)
//   Longleftrightpressed         the four direction buttons ("LongPressleftright",
//                                "LongPressupdown": 1, -1, 0 on release)
//   planactives                  the taxi level's aeroplane props
#pragma once

#include <vector>

#include "engine/core/core.h"
#include "engine/ui/pointer.h"

namespace glb {

class Scrollbar;
class Text;
class Image;

// planposition: the aeroplane's start point per level.
class PlaneSpawn : public Behaviour {
public:
    static constexpr float kFullThrottleDelay = 10.f;  // levels 2 and 6
    static constexpr float kTiltHintSeconds = 3.f;

    std::vector<Ref<SceneObject>> plans;
    std::vector<Ref<SceneObject>> plansmall;
    Ref<SceneObject> levelselected;  // child lvlNumber - 1 holds the level's content
    Ref<Scrollbar> scrolbarr;        // the throttle control
    Ref<SceneObject> level4enemyui, level4playerui;
    Ref<SceneObject> handon_throtle, handon_moveup, devicetilt;
    bool onedemoe = false, onedemoes = false;

    static void describe(Schema<PlaneSpawn>& s);

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    // The start point of `level` (this object's child level - 1); null when
    // the scene has none for it.
    SceneObject* startPoint(int level) const;
    void placeChosen();

    void upcheck();
    void setup();
    void rgboff();
    void devicetiltoff();
};

// powerupscript: the speed selector, the gear buttons and the booster gauge.
class ControlWidgets : public Behaviour {
public:
    static constexpr float kGaugeDrain = 0.1f;   // per second while the booster is held
    static constexpr float kGaugeRefill = 0.03f; // per second after release
    static constexpr float kGearPanelAltitude = 30.f;

    float powerplusz = 1;           // speed setting 1, 2 or 3
    float powerpluszcheck = 1;      // its timer and rate factor
    float powerpluszchecktilt = 1;  // its tilt sensitivity
    Ref<Text> powertext;
    Ref<SceneObject> opentirego, closedtirego;
    Ref<SceneObject> bothopenclosedtire;
    Ref<SceneObject> boosterbtn;
    Ref<Image> boosterimg;
    bool onetime = false;  // the gear panel has been shown

    static void describe(Schema<ControlWidgets>& s);

    void onStart() override;
    void onFrame() override;

    void powerupFN();
    void opentired();
    void closetired();

private:
    void applySetting();
};

// LongPressEventTriggerHeightU: the booster button's pointer handler.
class BoosterButton : public Component, public PointerHandler {
public:
    static void describe(Schema<BoosterButton>& s);
    bool handlesPointer(PointerEventType type) const override;
    void onPointer(PointerEventType type, const PointerEvent& event) override;
};

// Longleftrightpressed: the four direction buttons, and on a keyboard the
// arrow keys (up/down pitch, left/right roll).
class DirectionButtons : public Behaviour {
public:
    Ref<SceneObject> pointerupdown;  // the level-1 pointer at the up/down buttons
    bool Onetimework = false;

    static void describe(Schema<DirectionButtons>& s);

    void onFrame() override;
    void leftrightFUN(float lftrgt);
    void updownFUN(float updown);
};

// planactives: on the taxi level, the aeroplane prop "planselected" names.
class TaxiPlaneProps : public Behaviour {
public:
    std::vector<Ref<SceneObject>> plann;

    static void describe(Schema<TaxiPlaneProps>& s);
    void onStart() override;
};

}  // namespace glb
