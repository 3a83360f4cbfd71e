// Levelsslection: the third level list ("LevelsMenu"). Its lock overlays open
// by "Unlocked" (overlay 12 by "Level14"), which nothing in the game writes,
// so every overlay stays on; a level button shows the loading panel and,
// 31 frames later, an interstitial, and 16 frames after that the main menu.
#pragma once

#include <string>
#include <vector>

#include "engine/core/core.h"

namespace glb {

// Levelsslection: the third level list described above.
class ThirdLevelList : public Behaviour {
public:
    static constexpr int kOverlays = 19;         // overlays 0..18 follow the keys
    static constexpr int kLevel14Overlay = 12;   // opened by "Level14" > 12 instead
    static constexpr int kButtons = 20;          // level buttons "1".."20"

    std::vector<Ref<SceneObject>> lockOverlays;  // lock overlays
    Ref<SceneObject> loadingPanel;               // loading panel

    void onCreate() override;
    void onFrame() override;
    static void describe(Schema<ThirdLevelList>& s);

    void pressLevelButton(std::string btnname);
    void backToMenu();

    // Hides the overlays that the stored keys open (what every frame does).
    void openOverlays();
    bool loading() const { return loading_; }

private:
    Routine loadMainMenu();
    bool loading_ = false;
};

}  // namespace glb
