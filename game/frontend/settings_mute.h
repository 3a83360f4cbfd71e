// Sound on/off buttons. All of them set the global listener volume, which
// scales every sound of the game.
//
//   soundsbtn, mutesounds  a pair of buttons and the stored "soundd" (10 on,
//                          20 muted): `so` is shown while the sound is on
//                          (pressing it mutes), `sof` while it is off
//   mutescript             one toggle button and the stored "Sound"
//                          ("enabled" / "muted"); every start of its screen
//                          begins unmuted
#pragma once

#include "engine/core/core.h"

namespace glb {

// Sound on (unmuted at full volume) or off (muted: nothing sounds until it is
// turned on again, whatever a volume slider asks meanwhile).
void setSoundOn(bool on);

// The pair of on/off buttons; soundsbtn and mutesounds differ only in the
// names of their operations.
class SoundPairButtons : public Behaviour {
public:
    Ref<SceneObject> soundOnButton;   // shown while sound is on; pressing it mutes
    Ref<SceneObject> soundOffButton;  // shown while sound is off; pressing it unmutes

    void onCreate() override;

protected:
    void mute();
    void unmute();
};

// soundsbtn: the sound on/off pair with the operations "sound" names.
class SoundToggleButtons : public SoundPairButtons {
public:
    void soundOnPressed() { mute(); }
    void soundOffPressed() { unmute(); }
    static void describe(Schema<SoundToggleButtons>& s);
};

// mutesounds: the sound on/off pair with the operations "mute" names.
class MuteToggleButtons : public SoundPairButtons {
public:
    void soundOnPressed() { mute(); }
    void soundOffPressed() { unmute(); }
    static void describe(Schema<MuteToggleButtons>& s);
};

// mutescript: one toggle button and the stored "Sound".
class MuteToggle : public Behaviour {
public:
    Ref<SceneObject> muteButton;    // shown while muted
    Ref<SceneObject> enableButton;  // shown while sound is enabled
    bool muted = false;

    void onCreate() override;
    void onClick();
    static void describe(Schema<MuteToggle>& s);
};

}  // namespace glb
