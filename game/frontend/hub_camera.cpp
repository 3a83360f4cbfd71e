// CameraClass, hub half: arrival, the mode panel, the mode level list and its
// highlight, the free-cash buttons and the way back to the menu. The showroom
// half is in showroom_camera.cpp.
#include "game/frontend/hub_camera.h"

#include <algorithm>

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
constexpr int kFirstMode = 1;  // farming
// The pulsing highlight on a level button (a level-list component of its own).
constexpr const char* kHighlightType = "maxirotation";
}  // namespace

void ShowroomCamera::onCreate() {
    Time::setTimeScale(1.f);
    showroomStartup();
    show(backdrop);
    // A return request is this hub's only when the level came from the mode
    // list; a flight mission's return is left for the flight pages.
    if (prefs::get(keys::completNext) == flag::raised &&
        LevelChoice::chosenFrom == LevelChoice::LevelList::Mode) {
        // A reward paid before any mode was ever chosen still opens a list
        // the player can use: farming's, with its first level open.
        const int mode = prefs::get(keys::modeselectionz);
        if (mode < 1 || mode > progress::kModes) prefs::set(keys::modeselectionz, kFirstMode);
        showOnly(kModeListPanel);
        prefs::set(keys::completNext, flag::consumed);
    }
    fitModeList();
}

void ShowroomCamera::onFrame() { showroomFrame(); }

void ShowroomCamera::showOnly(int panel) {
    for (int i = 0; i < kHubPanels; ++i) hub::setShown(*this, hubPanels, i, i == panel, "CameraclassGO");
}

void ShowroomCamera::openModePanel() {
    hub::setShownRange(*this, hubPanels, 0, kHubPanels - 1, false, "CameraclassGO");
    show(backdrop);
    show(modePanel);
    coverFirstLevels();
    AdController& ads = AdController::instance();
    ads.showBanner(AdController::Slot::TopLeft);
    ads.showBanner(AdController::Slot::BottomRight);
    ads.hideBanner(AdController::Slot::BottomCentre);
    ads.hideBanner(AdController::Slot::BottomLeft);
    ads.hideBanner(AdController::Slot::TopCentre);
    ads.hideBanner(AdController::Slot::Medium);
    ads.hideBanner(AdController::Slot::TopRight);
}

void ShowroomCamera::chooseMode(int modeselectz) {
    hub::click();
    showOnly(kModeListPanel);
    show(backdrop);
    hide(modePanel);
    coverFirstLevels();
    if (modeselectz >= 1 && modeselectz <= progress::kModes) prefs::set(keys::modeselectionz, modeselectz);
    fitModeList();
    highlightNextLevel();
    AdController& ads = AdController::instance();
    ads.showBanner(AdController::Slot::TopLeft);
    ads.hideBanner(AdController::Slot::TopRight);
    ads.showBanner(AdController::Slot::BottomRight);
    ads.showBanner(AdController::Slot::BottomLeft);
    ads.hideBanner(AdController::Slot::Medium);
}

void ShowroomCamera::backFromModes() {
    hub::click();
    hub::setShownRange(*this, hubPanels, 0, 3, false, "CameraclassGO");
    hub::show(*this, hubPanels, kShowroomHome, "CameraclassGO");
    hide(backdrop);
    hide(modePanel);
    AdController& ads = AdController::instance();
    ads.showBanner(AdController::Slot::TopLeft);
    ads.showBanner(AdController::Slot::TopRight);
    ads.showBanner(AdController::Slot::BottomRight);
    ads.showBanner(AdController::Slot::BottomLeft);
}

void ShowroomCamera::ignoreLockedMode(int) {}

void ShowroomCamera::watchFreeCashVideo() {
    hub::click();
    prefs::set(keys::freecash, flag::rewardCash);
    AdController::instance().showRewardedVideo();
}

void ShowroomCamera::watchFreeCashVideoAgain() { watchFreeCashVideo(); }

void ShowroomCamera::backToMainMenu() {
    hub::click();
    loadScene(scenes::MainMenu, LoadMode::Immediate);
}

void ShowroomCamera::leaveShowroom() { backToMainMenu(); }

// -- the mode level list -------------------------------------------------------------

void ShowroomCamera::coverFirstLevels() {
    if (!checkRef(&levelLockedPanel, static_cast<bool>(levelLockedPanel))) return;
    for (int i = 0; i < kCoveredOnOpen; ++i)
        if (SceneObject* overlay = hub::childOf(levelLockedPanel, i)) overlay->setActive(true);
}

int ShowroomCamera::levelsOfMode(int mode) const {
    const int buttons = std::max(levelsPanel ? levelsPanel->childCount() : 0,
                                 levelLockedPanel ? levelLockedPanel->childCount() : 0);
    if (mode < 1 || mode > static_cast<int>(modeLevels.size())) return buttons;
    return std::clamp(modeLevels[mode - 1], 0, buttons);
}

void ShowroomCamera::fitModeList() {
    const int mode = prefs::get(keys::modeselectionz);
    if (mode < 1 || mode > progress::kModes) return;  // no mode chosen yet: the list stays as placed
    const int shown = levelsOfMode(mode);
    if (levelsPanel)
        for (int i = 0; i < levelsPanel->childCount(); ++i) levelsPanel->child(i)->setActive(i < shown);
    // An overlay past the mode's levels goes with its button; one this fit hid
    // comes back when a mode with more levels shows its button again. The
    // others keep the state the list gave them.
    if (levelLockedPanel) {
        const int overlays = levelLockedPanel->childCount();
        if (static_cast<int>(fitHidden_.size()) < overlays) fitHidden_.resize(overlays, false);
        for (int i = 0; i < overlays; ++i) {
            SceneObject& overlay = *levelLockedPanel->child(i);
            if (i >= shown && overlay.activeSelf()) {
                overlay.setActive(false);
                fitHidden_[i] = true;
            } else if (i < shown && fitHidden_[i]) {
                overlay.setActive(true);
                fitHidden_[i] = false;
            }
        }
    }
}

void ShowroomCamera::refreshModeLevels() {
    const int mode = prefs::get(keys::modeselectionz);
    if (mode < 1 || mode > progress::kModes) return;
    const bool haveButtons = checkRef(&levelsPanel, static_cast<bool>(levelsPanel));
    const bool haveOverlays = checkRef(&levelLockedPanel, static_cast<bool>(levelLockedPanel));
    if (!haveButtons && !haveOverlays) return;
    // Only the mode's own levels: a slot past them opens them all.
    const int open = std::min(prefs::get(keys::levelsSlot, mode), levelsOfMode(mode) - 1);
    for (int i = 0; i <= open; ++i) {
        SceneObject* button = hub::childOf(levelsPanel, i);
        SceneObject* overlay = hub::childOf(levelLockedPanel, i);
        if (!button && !overlay) break;  // past the last button: every level is open
        if (button)
            if (Button* b = button->getComponent<Button>()) b->interactable = true;
        if (overlay) overlay->setActive(false);
    }
}

void ShowroomCamera::highlightNextLevel() {
    const int mode = prefs::get(keys::modeselectionz);
    if (mode < 1 || mode > progress::kModes) return;
    if (!checkRef(&levelsPanel, static_cast<bool>(levelsPanel))) return;
    // The first level not yet completed; past the mode's last level nothing is marked.
    const int next = prefs::get(keys::levelsSlot, mode);
    if (next >= levelsOfMode(mode)) return;
    SceneObject* button = hub::childOf(levelsPanel, next);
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
