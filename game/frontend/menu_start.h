// Mainmenu: a start menu with a quit panel; "Play" leads to the third level
// list ("LevelsMenu"). The back key opens the quit panel and closes it again.
#pragma once

#include "engine/core/core.h"

namespace glb {

// Mainmenu: the start menu described above.
class QuitPanelStartMenu : public Behaviour {
public:
    Ref<SceneObject> quitPanel;  // the quit confirmation

    void onCreate() override;
    void onFrame() override;
    static void describe(Schema<QuitPanelStartMenu>& s);

    void play();
    void confirmQuit();
    void cancelQuit();
    void openRatePage();
};

}  // namespace glb
