// GuiManagers: the menu panels of the main menu hub (the half that CameraClass
// does not run): the home, selection, exit and level start panels, the back
// key, the free-cash buttons, the store links, the settings button, and the
// level buttons of both level lists with the plane rule.
//
//   arrival     "freecashCOUNTER" 2 when absent, backdrop on, time scale 1; a
//               return request ("completNext" 10) after a flight mission opens
//               the selection panel (and is consumed: 0); the plane rule for
//               the current level; "chechstatus" 0; the flight pages laid out
//               from "levels0"
//   each frame  the free-cash counter text; the back key opens the exit panel
//               from the home panel and closes it again
//   levels      lvlSelection(n) makes n the current level (GuiManagers::lvlNumber,
//               "lvlnum_selected"), asks the plane panel to refresh ("onebool" 1)
//               and opens the level start panel with the plane group of the level
//
// Plane rule: levels 3, 4, 7, 9, 13 and 14 are flown with a small plane (the
// `smallplane` group shows, planeselected false), every other with a big one.
//
// Flight pages: page p (1..3) holds the buttons of levels 5(p-1)+1 .. 5p; a
// button's child 0 is its lock overlay and child 2 its next-level marker.
#pragma once

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/widgets.h"
#include "game/core/shared.h"

namespace glb {

// GuiManagers: the hub's menu panels described above.
class HubPanels : public Behaviour, public LevelChoice {
public:
    // Indices into panels ("Guipanels").
    static constexpr int kHome = 0;
    static constexpr int kSelection = 1;
    static constexpr int kExit = 2;
    static constexpr int kOther = 3;
    static constexpr int kLevelStart = 4;
    static constexpr int kPanels = 5;
    static constexpr int kPageButtons = 5;  // level buttons per flight page
    static constexpr int kOverlayChild = 0;
    static constexpr int kMarkerChild = 2;

    std::vector<Ref<SceneObject>> panels;  // home, selection, exit, (other), level start
    Ref<SceneObject> settingsPanel;        // the settings panel
    Ref<SceneObject> flightPage1;          // flight pages 1..3
    Ref<SceneObject> flightPage2;
    Ref<SceneObject> flightPage3;
    Ref<SceneObject> backdrop;       // the backdrop
    Ref<SceneObject> bigPlaneGroup;  // plane groups of the level start panel
    Ref<SceneObject> smallPlaneGroup;
    Ref<Text> freeCashCounterText;  // shows "freecashCOUNTER"

    void onCreate() override;
    void onFrame() override;
    static void describe(Schema<HubPanels>& s);

    void onPanelButton(std::string btn);
    void openSettings();
    void watchFreeCashVideo();
    void watchFreeCashVideoTopUp();
    void openLink(std::string btn);
    void backFromLevel();
    void selectLevel(int lvl);

    // Shows the big or the small plane group for `level` and sets planeselected.
    void applyPlaneRule(int level);
    // Opens the flight pages as far as "levels0" allows (what the arrival does).
    void layOutFlightPages();

private:
    // Shows panels[p] only, with the backdrop.
    void showPanel(int p);
    void setPanel(int p, bool shown);
    bool panelShown(int p) const;
    SceneObject* dialogOverHome() const;
    // The buttons of page p (0..2): opens buttons 0..last (clamped to the page),
    // hides every marker, and shows the marker of button `marker` (-1: none).
    void openPage(int page, int last, int marker);
    bool flightPagesShown() const;
    const Ref<SceneObject>& page(int p) const;
};

}  // namespace glb
