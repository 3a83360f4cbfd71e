// The settings panels: the master volume slider and the choice of flight
// controls ("controlcheck": "manual", "tilt" or "joystick").
//
//   soundmanagermain  the main menu's panel: marks the chosen scheme
//   soundmanager      the gameplay panel: also shows the chosen scheme's
//                     widgets, copies the joystick's axes to "horizonnt" and
//                     "verticnt", and pauses a level above 1 while it is open
//
// Both panels may also carry the picture's quality row ("qualityLow",
// "qualityMedium", "qualityHigh" and the ticks "qualityTick1".."qualityTick3",
// all optional): a choice draws at that level at once and is stored as the
// player's level ("renderquality"), which later runs start with; the tick of
// the level the game draws at is shown.
//
// For the first 2 s after the panel starts (`onoff` false, sliderLive in C++) the slider does not
// touch the volume; then both panels write "soundslider" from it every frame
// and set the listener volume to it (the main menu's slider is a real volume
// control too, not only a display of the stored volume).
#pragma once

#include "engine/core/core.h"
#include "engine/ui/widgets.h"

namespace glb {

// soundmanagermain: the main menu's settings panel.
class MenuSettingsPanel : public Behaviour {
public:
    static constexpr float kSliderHold = 2.f;  // seconds before the slider counts

    Ref<SceneObject> settingsPanel;
    Ref<Slider> volumeSlider;
    Ref<SceneObject> manualTick;    // manual
    Ref<SceneObject> tiltTick;      // tilt
    Ref<SceneObject> joystickTick;  // joystick
    Ref<SceneObject> lowTick, mediumTick, highTick;  // the picture's quality (optional)
    bool sliderLive = false;

    void onCreate() override;
    void onFrame() override;
    static void describe(Schema<MenuSettingsPanel>& s);

    void chooseManual();
    void chooseTilt();
    void chooseJoystick();
    void chooseQuality(const std::string& level);
    void chooseLow() { chooseQuality("low"); }
    void chooseMedium() { chooseQuality("medium"); }
    void chooseHigh() { chooseQuality("high"); }
    void openPanel();
    void closePanel();
    void startSlider();

protected:
    enum class Scheme { Manual, Tilt, Joystick };
    // Marks one scheme's tick; the gameplay panel also switches its widgets.
    virtual void applyScheme(Scheme scheme);
    void markOnly(Scheme scheme);
    void markQuality();
    // Start-up step 2: what the stored scheme shows.
    virtual void showStoredScheme(const std::string& stored);
    void startUp();
    template <class T>
    static void describeCommon(Schema<T>& s);
};

// soundmanager: the gameplay settings panel.
class GameplaySettingsPanel : public MenuSettingsPanel {
public:
    static constexpr float kAxisScale = 0.5f;
    // The joystick whose two axes steer the plane.
    static constexpr const char* kJoystickName = "Horizontal";

    Ref<SceneObject> joystick;
    Ref<SceneObject> tiltWidget1;
    Ref<SceneObject> tiltWidget2;
    Ref<SceneObject> manualWidget1;
    Ref<SceneObject> manualWidget2;
    Ref<SceneObject> manualWidget3;
    Ref<SceneObject> manualWidget4;

    void onFrame() override;
    static void describe(Schema<GameplaySettingsPanel>& s);

protected:
    void applyScheme(Scheme scheme) override;
    void showStoredScheme(const std::string& stored) override;
};

}  // namespace glb
