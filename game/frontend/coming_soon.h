// ComingSoon: the screen of a part of the game that is not open yet (the bike
// races, the flight missions). It says so on its own panel; this component
// puts up the screen's banners, lets the game run at full speed, and gives the
// back key the way back that the screen's back button takes.
//
//   arrival   time scale 1; the banners marked below shown, the others hidden
//   back()    follows `backLink` (a SceneLink, usually to "MainMenu"); the back
//             key does the same
#pragma once

#include "engine/core/core.h"
#include "game/core/scene_switches.h"

namespace glb {

// ComingSoon: the coming-soon screen described above.
class ComingSoonScreen : public Behaviour {
public:
    Ref<SceneLinkButton> backLink;  // the way back
    // Banners on this screen; the others are taken down on arrival.
    bool topLeft = false;
    bool topCentre = true;
    bool topRight = false;
    bool bottomLeft = false;
    bool bottomCentre = false;
    bool bottomRight = false;
    bool medium = false;

    static void describe(Schema<ComingSoonScreen>& s);

    void onCreate() override;
    void onFrame() override;

    void goBack();
};

}  // namespace glb
