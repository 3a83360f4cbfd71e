// CameraClass: the showroom camera of the main menu and the half of the hub it
// runs. It browses and sells the vehicles, stores the one chosen for play,
// opens the mode panel and the mode level list, and keeps that list open as
// far as the mode's progress allows.
//
//   arrival    time scale 1, select buttons hidden, backdrop shown; a return
//              request ("completNext" 10) for a level chosen on the mode list
//              opens that list at once and is consumed (100); with no mode
//              chosen yet (a reward paid from the home screen) it is farming's
//   showroom   nextv / previousv browse positions 0..5; Buy1..Buy19 buy vehicle
//              K for 1000 x K; select, select1..select19 store "carselectednow"
//              and open the mode panel 0.1 s later (lvlselected)
//   modes(m)   stores mode m (1..7), opens the mode level list with its first
//              8 levels covered and marks the next level to play; the list
//              shows as many buttons as the mode has levels (modeLevels)
//   each frame follows the display object with the camera, writes the position
//              on display to "carselected", hides the buy buttons of owned
//              vehicles and uncovers the levels the mode's progress slot opens
//
// Vehicle K (1..19) is owned when "unlockK" holds K; those keys are shared with
// the big planes 1..10. Vehicle 0 is always owned.
#pragma once

#include <vector>

#include "engine/core/core.h"
#include "game/frontend/hub_refs.h"

namespace glb {

// CameraClass: the showroom camera described above.
class ShowroomCamera : public Behaviour {
public:
    static constexpr int kVehicles = 20;           // vehicles 0..19
    static constexpr int kShowroomPositions = 6;   // browsing reaches vehicles 0..5
    static constexpr int kVehiclePrice = 1000;     // vehicle K costs K x 1000
    static constexpr int kCoveredOnOpen = 8;       // lock overlays shown when the list opens
    static constexpr float kModePanelDelay = 0.1f; // seconds from a select button to the mode panel
    // Where browsing puts the display object (local position) and how it turns it (degrees about up).
    static constexpr Vec3 kDisplayPosition{-2.0691f, 0.27f, 1.8828f};
    static constexpr float kDisplayTurnNext = 123.f;
    static constexpr float kDisplayTurnPrevious = 128.f;

    // -- hub ----------------------------------------------------------------------
    hub::ObjectList hubPanels;        // 1 = mode level list, 4 = showroom home; 0, 2, 3 only hidden
    Ref<SceneObject> backdrop;        // backdrop behind the hub panels
    Ref<SceneObject> modePanel;       // the mode panel
    Ref<SceneObject> levelsPanel;     // child i: the button of level i + 1
    Ref<SceneObject> levelLockedPanel;  // child i: the lock overlay over button i
    // Levels of each mode, [m - 1] for mode m: the list shows that many buttons
    // (with their overlays) and hides the rest. A mode past the end of this
    // list shows every button of the panel.
    std::vector<int> modeLevels;

    // -- showroom -----------------------------------------------------------------
    hub::ObjectList target;           // [0]: the display object the camera looks at
    Vec3 lookAtPoint{};               // the camera's look-at point (world), from target[0] every frame
    int displayPosition = 0;          // position on display, 0..5 (not stored)
    hub::ObjectList buyButtons;       // [K - 1] buys vehicle K (19 of them)
    hub::ObjectList selectButtons;    // [K] chooses vehicle K (20 of them)
    Ref<SceneObject> notEnoughCashPanel;  // not enough cash
    Ref<SceneObject> fireworks;           // fireworks shown when browsing

    static void describe(Schema<ShowroomCamera>& s);

    void onCreate() override;
    void onFrame() override;

    // Hub operations.
    void openModePanel();
    void chooseMode(int mode);
    void backFromModes();
    void ignoreLockedMode(int mode);
    void watchFreeCashVideo();
    void watchFreeCashVideoAgain();
    void backToMainMenu();
    void leaveShowroom();

    // Showroom operations.
    void showNextVehicle();
    void showPreviousVehicle();
    void buy(int vehicle);             // Buy1..Buy19
    void choose(int vehicle);          // select, select1..select19
    void closeBuyPanel();
    template <int K> void buyVehicle() { buy(K); }
    template <int K> void chooseVehicle() { choose(K); }

    // Uncovers and enables the levels of the mode level list that the stored
    // mode's progress slot opens (what every frame does).
    void refreshModeLevels();
    // The number of buttons the mode level list shows for `mode`: its entry in
    // modeLevels, clamped to the buttons there are.
    int levelsOfMode(int mode) const;
    // Shows the first levelsOfMode(stored mode) buttons and overlays, hides the others.
    void fitModeList();
    // Whether vehicle K is owned.
    static bool vehicleOwned(int vehicle);

private:
    void showroomStartup();
    void showroomFrame();
    void browse(int step);
    void coverFirstLevels();
    void highlightNextLevel();
    void showOnly(int panel);

    bool reportedHighlight_ = false;
    std::vector<bool> fitHidden_;  // overlays hidden because the mode has fewer levels
};

}  // namespace glb
