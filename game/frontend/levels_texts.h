// Small readouts of the level screens: the current level number on panels,
// and the distance bars that show how far an object is from its goal.
#pragma once

#include "engine/core/core.h"
#include "engine/ui/widgets.h"

namespace glb {

// LEVELNUM: "Mission " and the current level, written once when the panel is made.
class MissionNumberLabel : public Behaviour {
public:
    Ref<Text> text;  // this object's Text when empty

    void onCreate() override;
    static void describe(Schema<MissionNumberLabel>& s);
};

// levelselectedtext: "LEVELS : " and the current level, every frame.
class LevelNumberLabel : public Behaviour {
public:
    Ref<Text> text;  // this object's Text when empty

    void onFrame() override;
    static void describe(Schema<LevelNumberLabel>& s);
};

// levelselectedtextFAILED: "Mission " and the current level and " is failed", every frame.
class MissionFailedLabel : public Behaviour {
public:
    Ref<Text> text;  // this object's Text when empty

    void onFrame() override;
    static void describe(Schema<MissionFailedLabel>& s);
};

// The slider on `bar` shows, every frame, the straight-line distance in world
// units from this object to `endpoint` (the slider's range is content).
class DistanceBar : public Behaviour {
public:
    Ref<SceneObject> endPoint;

    void onFrame() override;

protected:
    virtual Ref<Slider>& bar() = 0;
};

// playerscroller: the distance bar to the player's goal.
class PlayerDistanceBar : public DistanceBar {
public:
    Ref<Slider> playerBar;

    static void describe(Schema<PlayerDistanceBar>& s);

protected:
    Ref<Slider>& bar() override { return playerBar; }
};

// secondscroller: the second distance bar.
class SecondDistanceBar : public DistanceBar {
public:
    Ref<Slider> secondBar;

    static void describe(Schema<SecondDistanceBar>& s);

protected:
    Ref<Slider>& bar() override { return secondBar; }
};

}  // namespace glb
