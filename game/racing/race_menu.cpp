/*
 * Leads the player through the race menu to a loaded race, and holds the small behaviours used
 * around it. Button names arrive at RaceMenu::Buttons, which swaps panels, aims the camera and
 * changes the banners; the path runs from "play" to a cycle, then to a level and the load. The
 * chosen cycle and level are left in RaceChoice and LevelChoice, where the race picks them up. The
 * other classes stand alone and handle opponents' clips, start positions, a barrier, a blinking
 * texture, car selection, level locks and the banners of the cycle panel.
 */
#include "game/racing/race_menu.h"

#include "engine/audio/audio_listener.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/animator.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "game/ads/ads_manager.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/shared.h"
#include "game/core/sound_player.h"
#include "game/farming/camera_follow.h"
#include "game/frontend/menu_links.h"
#include "game/racing/race_controller.h"
#include "game/racing/race_names.h"

namespace glb {

namespace {
using Slot = AdController::Slot;
void click() { SoundPlayer::instance().playClick(); }
void showAd(Slot s) { AdController::instance().showBanner(s); }
void hideAd(Slot s) { AdController::instance().hideBanner(s); }

// The cycle buttons: the race's cycle number and what "tractorSelect" keeps.
struct CycleButton {
    const char* name;
    int cycle;
    int stored;
};
// The stored number is not the cycle number: 1 and 2 are exchanged, and so are 3 and 4. Yellow
// races as cycle 3 but is kept as 4, so the two columns must not be merged.
constexpr CycleButton kCycleButtons[] = {
    {"CycleRed", 1, 2}, {"CycleBlue", 2, 1}, {"CycleYellow", 3, 4}, {"CycleGreen", 4, 3}};
}  // namespace

// -- GameMenu ---------------------------------------------------------------------

void RaceMenu::onStart() {
    // A race can be left while the time scale is 0, and the menu would otherwise open frozen.
    Time::setTimeScale(1.f);
    // Raised by RaceController::Next() just before it loads this scene. The player then goes
    // straight to the level list, with the cycle chosen earlier still in force.
    if (prefs::get(keys::completNext) == flag::raised) {
        hide(Tittle);
        hide(MenuPenal);
        hide(CycleSelection);
        hide(ExitPenal);
        show(LevelSelection);
        aimCamera(CamPos3);
        // Replaces the raised value at once, so the flag serves for a single opening and the next
        // visit starts on the main panel.
        prefs::set(keys::completNext, kReturnConsumed);
        showAd(Slot::TopLeft);
        showAd(Slot::TopRight);
        hideAd(Slot::Medium);
        hideAd(Slot::BottomCentre);
        showAd(Slot::BottomRight);
    } else {
        showAd(Slot::TopLeft);
        showAd(Slot::TopRight);
        // The Medium banner belongs to the main panel and BottomRight to the selection panels. The
        // other methods exchange the same two as the player moves between them.
        showAd(Slot::Medium);
        hideAd(Slot::BottomCentre);
        hideAd(Slot::BottomRight);
    }
    showAd(Slot::BottomLeft);
    hideAd(Slot::TopCentre);
    Time::setTimeScale(1.f);
}

void RaceMenu::onFrame() {
    if (Input::backKeyDown()) back(false);
}

// Returns null both without a camera and without its follow component. Unlike aimCamera() it logs
// nothing, so it can be used just to ask.
SceneObject* RaceMenu::viewpoint() const {
    if (!cam1) return nullptr;
    MenuChaseCamera* cam = cam1->getComponent<MenuChaseCamera>();
    return cam ? cam->target.get() : nullptr;
}

// Changes only the target; the movement towards it is left to MenuChaseCamera. A missing camera or
// component leaves the view where it is, and the panels still work.
void RaceMenu::aimCamera(const Ref<SceneObject>& viewpoint) {
    if (!checkRef(&cam1, static_cast<bool>(cam1))) return;
    MenuChaseCamera* cam = cam1->getComponent<MenuChaseCamera>();
    if (!cam) {
        logError("GameMenu: cam1 (" + cam1->path() + ") has no RMCSmoothFollow");
        return;
    }
    cam->target = viewpoint;
}

// Keeps the choice in two places: chosenCycle, which RaceController::cycle() reads in the race,
// and the tractorSelect preference with its own numbering. Both must be set together.
void RaceMenu::chooseCycle(int cycle, int stored) {
    hide(Tittle);
    hide(MenuPenal);
    hide(CycleSelection);
    hide(ExitPenal);
    show(LevelSelection);
    aimCamera(CamPos3);
    RaceChoice::chosenCycle = cycle;
    prefs::set(keys::tractorSelect, stored);
}

// Hides nothing, so the callers have to close the level list and the exit question themselves.
void RaceMenu::showMenuPanels() {
    show(MenuPenal);
    show(Tittle);
    show(cam1);
}

// Names are matched exactly, including case. A name that fits no branch and no cycle button
// changes no panel and just plays the click.
void RaceMenu::Buttons(std::string name) {
    if (name == "play") {
        hide(Tittle);
        hide(MenuPenal);
        hide(LevelSelection);
        hide(ExitPenal);
        show(CycleSelection);
        aimCamera(CamPos2);
        hideAd(Slot::Medium);
        showAd(Slot::BottomRight);
        showAd(Slot::BottomLeft);
    } else if (name == "cycleSelect") {
        // Moves the camera only; the cycle panel itself is opened by "play".
        aimCamera(CamPos2);
    } else if (name == "rateus") {
        menulinks::openStorePage(menulinks::StorePage::Rate);
    } else if (name == "more") {
        menulinks::openStorePage(menulinks::StorePage::Developer);
    } else if (name == "exit") {
        hide(MenuPenal);
        hide(LevelSelection);
        show(ExitPenal);
    } else if (name == "yes") {
        menulinks::quitApp();
    } else if (name == "no") {
        showMenuPanels();
        hide(LevelSelection);
        hide(ExitPenal);
    } else if (name == "Home") {
        show(Loading);
        loadScene(race::scenes::SecondMainMenu, LoadMode::Background);
    } else if (name == "back") {
        back(true);
        return;  // back() plays the click for the button
    } else {
        // The remaining names are looked up in the table, so another cycle button needs a table
        // row and no new branch here.
        for (const CycleButton& b : kCycleButtons)
            if (name == b.name) chooseCycle(b.cycle, b.stored);
    }
    click();
}

// Steps back by what is on screen: a selection panel leads to the main panel, the main panel to
// the exit question, and the exit question back to the main panel. The order of the tests decides
// when two panels are open. The flag tells the on-screen button from the back key, which does not
// close the cycle panel and plays no click.
void RaceMenu::back(bool button) {
    if (isShown(LevelSelection) || (button && isShown(CycleSelection))) {
        showMenuPanels();
        hide(LevelSelection);
        hide(ExitPenal);
        // The cycles give way to the menu as well, or the two panels would overlap.
        hide(CycleSelection);
        aimCamera(CamPos1);
        showAd(Slot::Medium);
        hideAd(Slot::BottomRight);
    } else if (isShown(MenuPenal)) {
        hide(MenuPenal);
        hide(Tittle);
        hide(LevelSelection);
        show(ExitPenal);
        showAd(Slot::Medium);
        hideAd(Slot::BottomRight);
    } else if (isShown(ExitPenal)) {
        show(MenuPenal);
        show(Tittle);
        hide(LevelSelection);
        hide(ExitPenal);
        if (!button) {
            showAd(Slot::Medium);
            hideAd(Slot::BottomRight);
        }
    }
    if (button) click();
}

// These three touch only the exit question and leave the main panel as it is, whereas "exit" and
// "no" in Buttons() swap the two.
void RaceMenu::exitttt() { show(ExitPenal); }
void RaceMenu::no() { hide(ExitPenal); }
void RaceMenu::yes() { menulinks::quitApp(); }

// Shows the loading panel first and starts the scene load later through WaitsceneNow. The load and
// the interstitial are two separate timers, so their order depends only on kLoadDelay and
// kInterstitialDelay. The Medium banner fills the wait until WaitsceneNowads takes it away.
void RaceMenu::Levelselection(int level) {
    show(Loading);
    chosenLevel = level;
    // The race reads the current level number: choosing a race chooses it.
    LevelChoice::chooseLevel(level);
    schedule(&RaceMenu::WaitsceneNow, kLoadDelay);
    schedule(&RaceMenu::WaitsceneNowads, kInterstitialDelay);
    click();
    showAd(Slot::Medium);
    hideAd(Slot::BottomRight);
}

void RaceMenu::WaitsceneNowads() {
    hideAd(Slot::Medium);
    AdController::instance().showInterstitial();
}

void RaceMenu::WaitsceneNow() { loadScene(race::scenes::GamePlay, LoadMode::Background); }

// Two names differ only in case: "LevelSelection" is the panel and "Levelselection" is the call
// that picks a level. Scene data and buttons refer to these strings, so the odd spellings have to
// stay.
void RaceMenu::describe(Schema<RaceMenu>& s) {
    s.field("MenuPenal", &RaceMenu::MenuPenal).required()
        .field("LevelSelection", &RaceMenu::LevelSelection).required()
        .field("ExitPenal", &RaceMenu::ExitPenal).required()
        .field("Loading", &RaceMenu::Loading).required()
        .field("CycleSelection", &RaceMenu::CycleSelection).required()
        .field("Tittle", &RaceMenu::Tittle).required()
        .field("cam1", &RaceMenu::cam1).required()
        .field("CamPos1", &RaceMenu::CamPos1).required()
        .field("CamPos2", &RaceMenu::CamPos2).required()
        .field("CamPos3", &RaceMenu::CamPos3).required()
        .op("Buttons", &RaceMenu::Buttons)
        .op("Levelselection", &RaceMenu::Levelselection)
        .op("exitttt", &RaceMenu::exitttt)
        .op("no", &RaceMenu::no)
        .op("yes", &RaceMenu::yes)
        .op("WaitsceneNow", &RaceMenu::WaitsceneNow)
        .op("WaitsceneNowads", &RaceMenu::WaitsceneNowads);
}

// -- animatiospeedd ------------------------------------------------------------------

void OpponentAnimationSpeed::onFrame() {
    if (bike0)
        if (Animator* wheels = bike0->getComponent<Animator>()) {
            // Set again on each frame, so a speed changed elsewhere lasts until this next runs.
            wheels->speed = kWheelSpeed;
            // Starts the wheel clip when another clip is current or when it has come to its end,
            // and leaves a running one alone so that it does not jump back to its first frame.
            if (wheels->currentClip() != kWheelClip || !wheels->isPlaying()) wheels->play(kWheelClip);
        }
    // Restarts the object's own clip after it stops, which makes a clip that plays once repeat. An
    // animator without a current clip is skipped because there is no name to play.
    if (Animator* own = object().getComponent<Animator>(); own && !own->isPlaying() && !own->currentClip().empty())
        own->play(own->currentClip());
}

void OpponentAnimationSpeed::describe(Schema<OpponentAnimationSpeed>& s) {
    s.field("bike0", &OpponentAnimationSpeed::bike0);
}

// -- carpositions, carpositionss --------------------------------------------------------

void SpotPlacer::onStart() {
    // The search result replaces whatever carps held from the scene data, even when nothing is
    // found.
    carps = scene().findWithTag(spotTag());
    if (!carps) {
        logError(std::string(typeName()) + ": no object tagged \"" + spotTag() + "\" for " + object().path());
        return;
    }
    // Copies position and rotation once at the start. The scale is kept, and later movement of the
    // spot is not followed.
    transform().setPositionAndRotation(carps->transform().position(), carps->transform().rotation());
}

void SpotPlacer::describe(Schema<SpotPlacer>& s) { s.field("carps", &SpotPlacer::carps); }

// Restores the time scale before placing the car, so a scene entered from a frozen one runs even
// if no spot is found.
void CarSpotPlacer::onStart() {
    Time::setTimeScale(1.f);
    SpotPlacer::onStart();
}

void CarSpotPlacer::describe(Schema<CarSpotPlacer>& s) { s.field("carps", &CarSpotPlacer::carps); }

// -- barrierscript, barriermover ----------------------------------------------------------

namespace {
// The setters and direction() share this name, and it has to match the parameter in the barrier's
// animator.
constexpr const char* kDirection = "Direction";
}

// 1 stands for up and -1 for down. An object without an Animator ignores both calls.
void BarrierArm::UPmovesENTER() {
    if (Animator* a = object().getComponent<Animator>()) a->setFloat(kDirection, 1.f);
}

void BarrierArm::downmovesEXIT() {
    if (Animator* a = object().getComponent<Animator>()) a->setFloat(kDirection, -1.f);
}

// 0 means there is no Animator or that neither move has set the parameter to 1 or -1 yet.
float BarrierArm::direction() const {
    Animator* a = object().getComponent<Animator>();
    return a ? a->getFloat(kDirection) : 0.f;
}

void BarrierArm::describe(Schema<BarrierArm>& s) {
    s.op("UPmovesENTER", &BarrierArm::UPmovesENTER).op("downmovesEXIT", &BarrierArm::downmovesEXIT);
}

// Null means that movercheck is empty or that its object has no BarrierArm. Both trigger methods
// test for it, and onetime changes even when no arm answers.
BarrierArm* BarrierTrigger::arm() const {
    if (!checkRef(&movercheck, static_cast<bool>(movercheck))) return nullptr;
    BarrierArm* a = movercheck->getComponent<BarrierArm>();
    if (!a) logError("barriermover: " + movercheck->path() + " has no barrierscript");
    return a;
}

void BarrierTrigger::onTriggerEnter(Collider& other) {
    // onetime is true while the barrier is up, so a further entry does not send the move again.
    if (!other.object().compareTag(race::kPlayerTag) || onetime) return;
    onetime = true;
    if (BarrierArm* a = arm()) a->UPmovesENTER();
}

void BarrierTrigger::onTriggerExit(Collider&) {
    // An exit counts only after the player's entry has raised the barrier. Clearing onetime lets
    // the next entry raise it again.
    if (!onetime) return;
    onetime = false;
    if (BarrierArm* a = arm()) a->downmovesEXIT();
}

void BarrierTrigger::describe(Schema<BarrierTrigger>& s) {
    s.field("movercheck", &BarrierTrigger::movercheck).required().field("onetime", &BarrierTrigger::onetime);
}

// -- changetextureColor -------------------------------------------------------------------

void TextureBlinker::onStart() { schedule(&TextureBlinker::one, kFirstDelay); }

// Checks only the upper bound, so i must not be negative; the callers pass 0 and 1. With a single
// texture, one() still works and two() logs the error each time.
void TextureBlinker::showTexture(int i) {
    Renderer* r = object().getComponent<Renderer>();
    if (!r || i >= static_cast<int>(m_MainTexture.size())) {
        logError("changetextureColor: " + object().path() + " needs a renderer and two textures");
        return;
    }
    r->material().mainTexture = m_MainTexture[i].ptr;
}

// one() and two() schedule each other, so each texture stays for kPeriod and the full blink takes
// twice that. A failed showTexture() does not break the chain.
void TextureBlinker::one() {
    showTexture(0);
    schedule(&TextureBlinker::two, kPeriod);
}

void TextureBlinker::two() {
    showTexture(1);
    schedule(&TextureBlinker::one, kPeriod);
}

void TextureBlinker::describe(Schema<TextureBlinker>& s) {
    s.field("m_MainTexture", &TextureBlinker::m_MainTexture)
        .op("one", &TextureBlinker::one)
        .op("two", &TextureBlinker::two);
}

// -- CarSelectionManager -------------------------------------------------------------------

void GaragePicker::onStart() {
    onetime = false;
    // A value of 2 pauses the audio. From 3 up the first line pauses it and the second releases it
    // again, so the order matters. Below 2 the listener keeps its state.
    const int sound = prefs::get(keys::SoundAsInt);
    if (sound >= 2) AudioListener::setPaused(true);
    if (sound >= 3) AudioListener::setPaused(false);
}

// Only moves the index and marks that a button was used. No limit or wrap is applied here, so
// posint can pass either end of pos.
void GaragePicker::nextv() {
    onetime = true;
    ++posint;
}

void GaragePicker::previousv() {
    onetime = true;
    --posint;
}

// The selection is read from which object in pos is active, not from posint. With the second one
// active, whitecar is set, the other two flags are cleared and 3 is stored. If several are active
// the last one wins; if none is, the earlier choice stays and the scene still loads.
void GaragePicker::CarslectionBtn() {
    bool* const flags[] = {&bluecar, &whitecar, &redcar};
    // Limited by the three flags as well as by pos, so a fourth object in pos would be ignored.
    for (int i = 0; i < 3 && i < static_cast<int>(pos.size()); ++i) {
        if (!pos[i] || !pos[i]->activeInHierarchy()) continue;
        for (int k = 0; k < 3; ++k) *flags[k] = k == i;
        prefs::set(keys::car, i + 2);
    }
    loadScene(race::scenes::MainMenu);
    uptolevelselection = true;
}

void GaragePicker::SelectionBack() { loadScene(race::scenes::MainMenu); }

void GaragePicker::describe(Schema<GaragePicker>& s) {
    s.field("pos", &GaragePicker::pos)
        .field("posint", &GaragePicker::posint)
        .field("onetime", &GaragePicker::onetime)
        .op("nextv", &GaragePicker::nextv)
        .op("previousv", &GaragePicker::previousv)
        .op("CarslectionBtn", &GaragePicker::CarslectionBtn)
        .op("SelectionBack", &GaragePicker::SelectionBack);
}

// -- racelevelbuttons ----------------------------------------------------------------------

void RaceLevelButtons::onFrame() {
    // Read on each frame, so a race won by RaceRider::LevleComplete opens the next button without
    // any call to this class.
    const int done = prefs::get(keys::levels, 0);
    for (int k = 0; k < static_cast<int>(buttons.size()); ++k) {
        // With 0 stored only the first button is open. With 3 stored indexes 0 to 3 are open,
        // which is the three finished races and the next one.
        const bool open = k <= done;
        if (buttons[k]) buttons[k]->interactable = open;
        // A lock should be active exactly when its race is closed, so equal values mean it has to
        // be switched. The list of locks may be shorter than the list of buttons.
        if (k < static_cast<int>(locks.size()) && locks[k] && locks[k]->activeSelf() == open)
            locks[k]->setActive(!open);
    }
}

// Sets the same banners as the "play" button, but on enabling, so they are right however the
// object comes to be shown.
void RaceCycleAds::onEnable() {
    hideAd(Slot::Medium);
    showAd(Slot::BottomRight);
    showAd(Slot::BottomLeft);
}

void RaceLevelButtons::describe(Schema<RaceLevelButtons>& s) {
    s.field("buttons", &RaceLevelButtons::buttons).field("locks", &RaceLevelButtons::locks);
}

}  // namespace glb
