// CameraClass, hub half: arrival, the mode panel, the mode level list and its
// highlight, the free-cash buttons and the way back to the menu. The showroom
// half is in showroom_camera.cpp.
#include "game/frontend/hub_camera.h"

#include "engine/ui/widgets.h"
#include "game/ads/ads_manager.h"
#include "game/core/prefs.h"
#include "game/core/scenes.h"
#include "game/core/shared.h"

namespace glb {

namespace {
constexpr int kModeListPanel = 1;
constexpr int kShowroomHome = 4;
constexpr int kHubPanels = 5;
// The pulsing highlight on a level button (a level-list component of its own).
constexpr const char* kHighlightType = "maxirotation";
}  // namespace

void CameraClass::onCreate() {
    Time::setTimeScale(1.f);
    showroomStartup();
    show(Backpanelz);
    // A return request is this hub's only when the level came from the mode
    // list; a flight mission's return is left for the flight pages.
    if (prefs::get(keys::completNext) == 10 &&
        GuiManagersStatics::chosenFrom == GuiManagersStatics::LevelList::Mode) {
        showOnly(kModeListPanel);
        prefs::set(keys::completNext, kReturnConsumed);
    }
}

void CameraClass::onFrame() { showroomFrame(); }

void CameraClass::showOnly(int panel) {
    for (int i = 0; i < kHubPanels; ++i) hub::setShown(*this, CameraclassGO, i, i == panel, "CameraclassGO");
}

void CameraClass::lvlselected() {
    hub::setShownRange(*this, CameraclassGO, 0, kHubPanels - 1, false, "CameraclassGO");
    show(Backpanelz);
    show(modeselect);
    coverFirstLevels();
    AdsManager& ads = AdsManager::Instance();
    ads.showBannerTopLeft();
    ads.showBannerBottomRight();
    ads.hideBannerbottomCentre();
    ads.hideBannerbottomLeft();
    ads.hideBannertopCentre();
    ads.hideBannerMedium();
    ads.hideBannertopRight();
}

void CameraClass::modes(int modeselectz) {
    hub::click();
    showOnly(kModeListPanel);
    show(Backpanelz);
    hide(modeselect);
    coverFirstLevels();
    if (modeselectz >= 1 && modeselectz <= progress::kModes) prefs::set(keys::modeselectionz, modeselectz);
    highlightNextLevel();
    AdsManager& ads = AdsManager::Instance();
    ads.showBannerTopLeft();
    ads.hideBannertopRight();
    ads.showBannerBottomRight();
    ads.showBannerBottomLeft();
    ads.hideBannerMedium();
}

void CameraClass::backfrm_modes() {
    hub::click();
    hub::setShownRange(*this, CameraclassGO, 0, 3, false, "CameraclassGO");
    hub::show(*this, CameraclassGO, kShowroomHome, "CameraclassGO");
    hide(Backpanelz);
    hide(modeselect);
    AdsManager& ads = AdsManager::Instance();
    ads.showBannerTopLeft();
    ads.showBannerTopRight();
    ads.showBannerBottomRight();
    ads.showBannerBottomLeft();
}

void CameraClass::lockmode(int) {}

void CameraClass::watchfreeCash() {
    hub::click();
    prefs::set(keys::freecash, 10);
    AdsManager::Instance().rewardedvideoAD();
}

void CameraClass::watchfreeCashrewarded() { watchfreeCash(); }

void CameraClass::SelectionBack() {
    hub::click();
    loadScene(scenes::MainMenu, LoadMode::Immediate);
}

void CameraClass::CarslectionBtn() { SelectionBack(); }

// -- the mode level list -------------------------------------------------------------

void CameraClass::coverFirstLevels() {
    if (!checkRef(&levelLockedPanel, static_cast<bool>(levelLockedPanel))) return;
    for (int i = 0; i < kCoveredOnOpen; ++i)
        if (SceneObject* overlay = hub::childOf(levelLockedPanel, i)) overlay->setActive(true);
}

void CameraClass::refreshModeLevels() {
    const int mode = prefs::get(keys::modeselectionz);
    if (mode < 1 || mode > progress::kModes) return;
    const int open = prefs::get(keys::levelsSlot, mode);
    const bool haveButtons = checkRef(&levelsPanel, static_cast<bool>(levelsPanel));
    const bool haveOverlays = checkRef(&levelLockedPanel, static_cast<bool>(levelLockedPanel));
    if (!haveButtons && !haveOverlays) return;
    for (int i = 0; i <= open; ++i) {
        SceneObject* button = hub::childOf(levelsPanel, i);
        SceneObject* overlay = hub::childOf(levelLockedPanel, i);
        if (!button && !overlay) break;  // past the last button: every level is open
        if (button)
            if (Button* b = button->getComponent<Button>()) b->interactable = true;
        if (overlay) overlay->setActive(false);
    }
}

void CameraClass::highlightNextLevel() {
    const int mode = prefs::get(keys::modeselectionz);
    if (mode < 1 || mode > progress::kModes) return;
    if (!checkRef(&levelsPanel, static_cast<bool>(levelsPanel))) return;
    // The first level not yet completed; past the last button nothing is marked.
    SceneObject* button = hub::childOf(levelsPanel, prefs::get(keys::levelsSlot, mode));
    if (!button) return;
    Component* highlight = button->getComponent(kHighlightType);
    if (!highlight) {
        if (!reportedHighlight_)
            logError("content error: level button " + button->path() + " carries no " + kHighlightType +
                     " to mark the next level");
        reportedHighlight_ = true;
        return;
    }
    highlight->setEnabled(true);
}

}  // namespace glb
