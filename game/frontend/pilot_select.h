// selectpilot: the pilot panel. The player picks one of ten portraits
// ("profileselected" 0..9), shown on the profile button once confirmed, and a
// male or female avatar ("gendercheck").
#pragma once

#include "engine/core/core.h"
#include "game/frontend/hub_refs.h"

namespace glb {

// selectpilot: the pilot panel described above.
class PilotPicker : public Behaviour {
public:
    static constexpr int kPortraits = 10;

    hub::ObjectList portraitChoices;   // the 10 portrait choices on the panel
    hub::ObjectList profilePortraits;  // the 10 matching portraits on the profile button
    Ref<SceneObject> profilePanel;
    Ref<SceneObject> maleDotOn, maleDotOff, femaleDotOn, femaleDotOff;  // selection dots
    Ref<SceneObject> maleAvatar, femaleAvatar;                          // the two avatars

    static void describe(Schema<PilotPicker>& s);

    void openPanel();
    void closePanel();
    void pickPortrait(int m);
    void confirmPortrait();
    void chooseMaleAvatar();
    void chooseFemaleAvatar();

private:
    void showOnly(const hub::ObjectList& list, int shown, const char* field);
    void avatar(bool male);
};

}  // namespace glb
