/*
 * Runs the main menu's panels, from the home screen to the start of a level. Creation sets the
 * opening state from stored keys, and after that button names and the back key switch the panels
 * through setPanel, which also reports a panel list that is too short. Choosing a level records
 * which list it came from in chosenFrom, and both the Back button of the level start panel and the
 * next creation of this menu read that to decide what to open. The current level also selects the
 * plane group, and the stored progress decides how far the flight pages are open.
 */
#include "game/frontend/menu_hub.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/ui/ui_rect.h"
#include "game/ads/ads_manager.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/sound_player.h"
#include "game/frontend/levels_lists.h"
#include "game/frontend/menu_links.h"

namespace glb {

namespace {
void click() { SoundPlayer::instance().playClick(); }
}  // namespace

// -- arrival and every frame ------------------------------------------------------------

void HubPanels::onCreate() {
    firstrun::mainMenuPanels();
    show(backdrop);
    Time::setTimeScale(1.f);
    // The mode level list answers the request itself (CameraClass) when the
    // level was chosen there; this side opens the flight pages' panel.
    if (prefs::get(keys::completNext) == flag::raised && chosenFrom == LevelList::Flight) {
        click();
        showPanel(kSelection);
        // Cleared so that the request opens the panel a single time. When the level did not come
        // from the flight pages, this branch is skipped and the key stays raised for the other
        // list.
        prefs::set(keys::completNext, 0);
    }
    applyPlaneRule(currentLevel);
    prefs::set(keys::chechstatus, 0);
    layOutFlightPages();
    AdController& ads = AdController::instance();
    ads.showBanner(AdController::Slot::TopCentre);
    ads.hideBanner(AdController::Slot::Medium);
    ads.hideBanner(AdController::Slot::TopLeft);
}

void HubPanels::onFrame() {
    // Read from the store each frame, so a count changed elsewhere shows up without a call to this
    // class.
    if (freeCashCounterText) freeCashCounterText->setText(std::to_string(prefs::get(keys::freecashCOUNTER)));
    else checkRef(&freeCashCounterText, false);
    if (Input::backKeyDown()) {
        // A dialog over the home screen (settings, pilot, shop, ...) is closed
        // first; the exit panel never opens beneath it. Off screen (the
        // wheel's view hides the whole canvas) the key does nothing here.
        if (panelShown(kHome) && !panels[kHome]->activeInHierarchy()) return;
        if (SceneObject* dialog = dialogOverHome()) {
            dialog->setActive(false);
            click();
            return;
        }
        // The key swaps home and exit. With both hidden, as on the selection panel, it does
        // nothing.
        if (panelShown(kHome)) {
            setPanel(kHome, false);
            setPanel(kExit, true);
        } else if (panelShown(kExit)) {
            setPanel(kExit, false);
            setPanel(kHome, true);
        }
    }
}

// -- panels -----------------------------------------------------------------------------

// The topmost shown object drawn over the home screen (a later sibling that is
// not one of the hub's own panels), or null.
SceneObject* HubPanels::dialogOverHome() const {
    if (!panelShown(kHome)) return nullptr;
    SceneObject* home = panels[kHome].get();
    SceneObject* parent = home->parent();
    if (!parent) return nullptr;
    const auto& children = parent->children();
    // Goes from the last sibling back to the home panel, so the topmost dialog is found first.
    // With children home, shop, pilot and both dialogs shown, one press closes pilot and the next
    // closes shop.
    for (auto it = children.rbegin(); it != children.rend() && it->get() != home; ++it) {
        SceneObject* o = it->get();
        // Siblings without a UiRect are not screen panels and must not swallow the back key.
        if (!o->activeSelf() || !o->getComponent<UiRect>()) continue;
        const bool hubPanel = std::any_of(panels.begin(), panels.end(),
                                          [o](const Ref<SceneObject>& p) { return p.get() == o; });
        if (!hubPanel) return o;
    }
    return nullptr;
}

void HubPanels::setPanel(int p, bool shown) {
    // Only the upper bound is tested, so p must be one of the panel constants and not negative.
    if (p < static_cast<int>(panels.size())) setShown(panels[p], shown);
    else checkRef(&panels, false);  // fewer panels than the hub needs: a content error
}

bool HubPanels::panelShown(int p) const {
    // This looks at the panel's own switch, not at its parents: a panel inside a hidden canvas
    // still counts as shown. onFrame relies on that difference to ignore the key while the canvas
    // is off.
    return p < static_cast<int>(panels.size()) && panels[p] && panels[p]->activeSelf();
}

void HubPanels::showPanel(int p) {
    for (int i = 0; i < kPanels; ++i)
        if (i != p) setPanel(i, false);
    setPanel(p, true);
    show(backdrop);
}

// The names come from the scene's buttons and must match exactly; an unknown name does nothing and
// makes no click.
void HubPanels::onPanelButton(std::string btn) {
    if (btn == "Play") {
        click();
        showPanel(kSelection);
    } else if (btn == "Exit") {
        click();
        showPanel(kExit);
    } else if (btn == "Back") {
        click();
        showPanel(kHome);
    } else if (btn == "BackFromSelection") {
        click();
        // Back to the list the level came from: the mode level list is
        // CameraClass's and is still open under the level start panel.
        if (chosenFrom == LevelList::Mode) {
            for (int i = 0; i < kPanels; ++i) setPanel(i, false);
            show(backdrop);
        } else {
            showPanel(kSelection);
        }
    } else if (btn == "BackFromLevels") {
        click();
        showPanel(kHome);
        AdController::instance().showInterstitial();
    } else if (btn == "Yes") {
        click();
        menulinks::quitApp();
    } else if (btn == "No") {
        click();
        showPanel(kHome);
        // Declining to exit shows an ad from level 2 on; at level 1 the home panel just returns.
        if (currentLevel > 1) AdController::instance().showInterstitial();
    } else if (btn == "ppolicy") {
        click();
        menulinks::openStorePage(menulinks::StorePage::Privacy);
    }
}

void HubPanels::openSettings() {
    show(settingsPanel);
    click();
}

// -- free cash and links ----------------------------------------------------------------

void HubPanels::watchFreeCashVideo() {
    click();
    prefs::set(keys::freecash, flag::rewardCash);
    // The counter decides whether a video is shown, but it is not lowered here.
    if (prefs::get(keys::freecashCOUNTER) > 0) AdController::instance().showRewardedVideo();
}

void HubPanels::watchFreeCashVideoTopUp() {
    click();
    prefs::set(keys::freecash, flag::rewardCash);
    // A counter of 0 or less is raised to 1 and a higher one is kept, so 3 stays 3. The video is
    // requested in either case, unlike in watchFreeCashVideo.
    if (prefs::get(keys::freecashCOUNTER) <= 0) prefs::set(keys::freecashCOUNTER, 1);
    AdController::instance().showRewardedVideo();
}

void HubPanels::openLink(std::string btn) {
    if (btn == "Rate") {
        menulinks::openStorePage(menulinks::StorePage::Rate);
        click();
    } else if (btn == "more") {
        menulinks::openStorePage(menulinks::StorePage::Developer);
        click();
    }
}

void HubPanels::backFromLevel() { click(); }

// -- levels -----------------------------------------------------------------------------

void HubPanels::selectLevel(int lvl) {
    click();
    // Must come before the panels are switched: the test asks which pages are visible now, and
    // hiding the selection panel could hide them and make a flight level look like one from the
    // mode list.
    chosenFrom = flightPagesShown() ? LevelList::Flight : LevelList::Mode;
    prefs::set(keys::lvlnum_selected, lvl);
    prefs::set(keys::onebool, 1);
    // The level is kept twice: the stored key above and this shared value, which the plane rule at
    // creation and the "No" button read.
    currentLevel = lvl;
    setPanel(kSelection, false);
    setPanel(kExit, false);
    setPanel(kOther, false);
    // The plane rule first: the plane panel sets itself up for the level's
    // size of plane when it first shows.
    applyPlaneRule(lvl);
    setPanel(kLevelStart, true);
    show(backdrop);
}

void HubPanels::applyPlaneRule(int level) {
    // One result drives both groups, so exactly one of them is asked to show. Level 7 gives the
    // small plane and level 8 the big one.
    flownWithBigPlane = bigPlaneLevel(level);
    setShown(bigPlaneGroup, flownWithBigPlane);
    setShown(smallPlaneGroup, !flownWithBigPlane);
}

const Ref<SceneObject>& HubPanels::page(int p) const {
    // Pages count from 0 here, and a p other than 0 or 1 gives the third page, so callers must
    // stay within 0..2.
    return p == 0 ? flightPage1 : p == 1 ? flightPage2 : flightPage3;
}

bool HubPanels::flightPagesShown() const {
    for (int p = 0; p < 3; ++p)
        if (page(p) && page(p)->activeInHierarchy()) return true;
    return false;
}

void HubPanels::openPage(int p, int last, int marker) {
    const Ref<SceneObject>& panel = page(p);
    if (!checkRef(&panel, static_cast<bool>(panel))) return;
    for (int i = 0; i < kPageButtons; ++i) {
        SceneObject* button = levelbuttons::child(*panel, i);
        if (!button) break;  // the page ends here
        if (SceneObject* m = levelbuttons::child(*button, kMarkerChild)) m->setActive(false);
        // Goes on instead of stopping, so that the markers of the later buttons are hidden too.
        // Those buttons are otherwise left as the scene set them; nothing here locks a button
        // again.
        if (i > last) continue;
        if (!levelbuttons::setClickable(*button, true))
            logError("content error: GuiManagers flight level button " + button->path() + " has no Button");
        if (SceneObject* lock = levelbuttons::child(*button, kOverlayChild)) lock->setActive(false);
    }
    // Done after the loop, which would otherwise hide this marker again. The range test also lets
    // -1 pass as no marker.
    if (marker >= 0 && marker < kPageButtons) {
        if (SceneObject* button = levelbuttons::child(*panel, marker))
            if (SceneObject* m = levelbuttons::child(*button, kMarkerChild)) m->setActive(true);
    }
}

void HubPanels::layOutFlightPages() {
    const int L = prefs::get(keys::levelsSlot, 0);
    if (L > 14) return;  // the pages stay as the scene placed them
    // With L at 7, current is 1 and first is 5: page 0 opens fully without a marker, and page 1
    // opens buttons 0 to 2 with the marker on button 2, which is level 8. With L at 0, just the
    // first button opens and is marked. Pages after the current one are not touched.
    const int current = L < 5 ? 0 : L < 10 ? 1 : 2;
    const int first = current * kPageButtons;
    for (int p = 0; p < current; ++p) openPage(p, kPageButtons - 1, -1);
    openPage(current, L - first, L - first);
}

void HubPanels::describe(Schema<HubPanels>& s) {
    // The panel list is the one field not marked required; a list that is too short is reported by
    // setPanel when a missing panel is asked for. The names here are the ones the scene data uses,
    // so renaming one breaks its link to the scene.
    s.field("Guipanels", &HubPanels::panels)
        .field("Sound_manage", &HubPanels::settingsPanel).required()
        .field("levelsPanel", &HubPanels::flightPage1).required()
        .field("levelsPanel1", &HubPanels::flightPage2).required()
        .field("levelsPanel2", &HubPanels::flightPage3).required()
        .field("Backpanelz", &HubPanels::backdrop).required()
        .field("bigplane", &HubPanels::bigPlaneGroup).required()
        .field("smallplane", &HubPanels::smallPlaneGroup).required()
        .field("rewardcounter", &HubPanels::freeCashCounterText).required()
        .op("GuiButtons", &HubPanels::onPanelButton)
        .op("soundmanagerz", &HubPanels::openSettings)
        .op("watchfreeCash", &HubPanels::watchFreeCashVideo)
        .op("watchfreeCashNEW", &HubPanels::watchFreeCashVideoTopUp)
        .op("Openlinks", &HubPanels::openLink)
        .op("backfromLevel", &HubPanels::backFromLevel)
        .op("lvlSelection", &HubPanels::selectLevel);
}

}  // namespace glb
