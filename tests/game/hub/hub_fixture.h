// The main menu as the hub tests need it: the game fixture with the device
// services in the frame, a sound player and an ads manager kept across scenes
// (every banner slot made, on a network that fills at once), and a "MainMenu"
// built in code with the showroom camera, the hub panels, a mode level list of
// ten buttons and the plane panel.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/ui/widgets.h"
#include "game/ads/ads_manager.h"
#include "game/frontend/hub_camera.h"
#include "game/frontend/plane_selection.h"
#include "platform/ads/sim_network.h"
#include "platform/platform_system.h"
#include "tests/game/core/fixture.h"

namespace glb::test {

// Objects of the built "MainMenu" (valid while it is the active scene).
struct Hub {
    ShowroomCamera* camera = nullptr;
    std::vector<SceneObject*> hubPanels;  // CameraclassGO
    SceneObject* backdrop = nullptr;
    SceneObject* modePanel = nullptr;
    std::vector<SceneObject*> levelButtons;
    std::vector<SceneObject*> lockOverlays;
    SceneObject* display = nullptr;       // target[0]
    std::vector<SceneObject*> buy;        // buyBTN
    std::vector<SceneObject*> select;     // selectBTN
    SceneObject* buyPanel = nullptr;
    SceneObject* fireworks = nullptr;

    PlanePanel* planes = nullptr;
    std::vector<SceneObject*> bigModels, smallModels;
    std::vector<SceneObject*> bigSelect, bigBuy, bigTrial, smallSelect, smallBuy, smallTrial;
    SceneObject* planeBuyPanel = nullptr;
    SceneObject* loadingPanel = nullptr;

    bool levelOpen(int i) const;  // button interactable and its overlay hidden
};

class HubTest : public GameTest {
protected:
    static constexpr int kLevelButtons = 10;

    HubTest();
    ~HubTest() override;

    // Builds "MainMenu" (with the plane panel when `withPlanes`) and enters it.
    void enterHub(bool withPlanes = true);
    AdController& ads() { return AdController::instance(); }
    ads::SimulatedAdNetwork& net() { return static_cast<ads::SimulatedAdNetwork&>(platform->ads()); }
    // Banners on screen: "TL", "T", "TR", "BL", "B", "BR" and "M" (the medium rectangle).
    std::set<std::string> bannersUp();
    void showAllBanners();
    void hideAllBanners();
    bool fullScreenAdUp(ads::AdFormat format);
    int clicks();
    int browseSounds();
    // Starts over from an empty profile (for tables of cases).
    void freshProfile();
    // Runs `op` inside a frame, as a button press does, and finishes that frame.
    void press(std::function<void()> op);

    Hub hub;
    PlatformSystem* platform = nullptr;
    // CameraClass.modeLevels of the next hub built (empty: every mode shows every button).
    std::vector<int> modeLevels;
};

}  // namespace glb::test
