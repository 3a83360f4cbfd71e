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

    hub::ObjectList MALEfemale;      // the 10 portrait choices on the panel
    hub::ObjectList MALEfemaleprof;  // the 10 matching portraits on the profile button
    Ref<SceneObject> profilepanel;
    Ref<SceneObject> maledoton, maledotoff, femaledoton, femaledotoff;  // selection dots
    Ref<SceneObject> malep, femalep;                                    // the two avatars

    static void describe(Schema<PilotPicker>& s);

    void open();
    void close();
    void MALEfemalefun(int m);
    void selectpeofile();
    void maleavatar();
    void femaleavatar();

private:
    void showOnly(const hub::ObjectList& list, int shown, const char* field);
    void avatar(bool male);
};

}  // namespace glb
