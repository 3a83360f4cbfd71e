/*
 * Runs a flight level from its opening to its ending. onStart resets the run's flags and shows
 * either an intro camera or the start panel; playbtninstrct then brings out the aeroplane and
 * starts the clock, and uion hands over the controls after a delay. onFrame counts down and fails
 * the level at zero, while onlevelcompletedd pays for a success. State is shared through prefs
 * keys, so their values and the order in which they are written matter as much as the fields.
 */
#include "game/flight/flight_controller.h"

#include <algorithm>
#include <cstdio>

#include "engine/physics/rigidbody.h"
#include "game/ads/ads_manager.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/scenes.h"
#include "game/core/shared.h"
#include "game/core/sound_player.h"
#include "game/core/tags.h"
#include "game/flight/flight_model.h"
#include "platform/platform_system.h"

namespace glb {

namespace {
void click() { SoundPlayer::instance().playClick(); }
AdController& adverts() { return AdController::instance(); }

// An empty reference is skipped, so optional scene objects can be passed without a check.
void setActive(const Ref<SceneObject>& o, bool on) {
    if (o) o->setActive(on);
}
}  // namespace

// Each size has its own stored index, and LevelChoice decides which list and index apply. With
// three aeroplanes in the list, 0 to 2 are accepted. Anything else gives null and is logged once
// per program run, because the flag is static; callers must handle null.
SceneObject* chosenAeroplane(const std::vector<Ref<SceneObject>>& big, const std::vector<Ref<SceneObject>>& small) {
    const bool bigPlane = LevelChoice::flownWithBigPlane;
    const std::vector<Ref<SceneObject>>& list = bigPlane ? big : small;
    const int index = bigPlane ? prefs::get(keys::planselectedbig) : prefs::get(keys::planselectedsmall);
    if (index < 0 || index >= static_cast<int>(list.size())) {
        static bool told = false;
        if (!told) {
            told = true;
            logError(std::string("flight: no aeroplane ") + std::to_string(index) + " among the " +
                     (bigPlane ? "big" : "small") + " ones of the scene");
        }
        return nullptr;
    }
    return list[static_cast<std::size_t>(index)].get();
}

// Only the size not being flown is hidden. The aeroplanes of the chosen size are left as they are.
void hideOtherSize(const std::vector<Ref<SceneObject>>& big, const std::vector<Ref<SceneObject>>& small) {
    const std::vector<Ref<SceneObject>>& other = LevelChoice::flownWithBigPlane ? small : big;
    for (const Ref<SceneObject>& o : other) setActive(o, false);
}

// -- Gamemanagermain ---------------------------------------------------------

FlightLevelController* FlightLevelController::Instance() {
    // Gives null when no controller is registered, so callers need a check. The static flag keeps
    // a caller that asks every frame from flooding the log.
    if (!current_) {
        static bool told = false;
        if (!told) {
            told = true;
            logError("flight: Gamemanagermain asked for outside a flight scene");
        }
    }
    return current_;
}

// onStart uses this to choose between the intro and the start panel, and playbtninstrct to decide
// whether cameras must be switched back, so both follow the same list.
bool FlightLevelController::introLevel(int level) {
    switch (level) {
    case 3: case 6: case 7: case 8: case 9: case 11: case 13: case 14: return true;
    default: return false;
    }
}

std::string FlightLevelController::timeText(int t) {
    // The clock never shows less than nothing left.
    t = t < 0 ? 0 : t;
    // 75 gives "01:15", 605 gives "10:05" and -3 gives "00:00". The leading zero depends on t
    // being below 600, that is, on fewer than ten minutes.
    const int m = t / 60;
    const int s = t % 60;
    std::string out = t < 600 ? "0" : "";
    out += std::to_string(m);
    out += s <= 9 ? ":0" : ":";
    out += std::to_string(s);
    return out;
}

// The text is also kept in timeString, which the schema exposes as a field.
std::string FlightLevelController::GetTimeString(int timeTkn) {
    timeString = timeText(timeTkn);
    return timeString;
}

// Returns the addresses of the member references, not copies, so onStart can find the wanted
// camera by comparing pointers. They stay valid only as long as this controller.
std::vector<Ref<SceneObject>*> FlightLevelController::introCameras() {
    return {&democam_M3, &democam_M6, &democam_M7, &democam_M8, &democam_M9, &democam_M11, &democam_M13, &democam_M14};
}

// Null when there is no chosen aeroplane or it has no RigidBody; both callers test for that.
RigidBody* FlightLevelController::chosenBody() const {
    SceneObject* plane = chosenPlane();
    return plane ? plane->getComponent<RigidBody>() : nullptr;
}

void FlightLevelController::onCreate() {
    Time::setTimeScale(1.f);
    // Registers this controller as the one Instance() returns; onDestroy is its counterpart.
    current_ = this;
    hide(gm_canvus);
    show(Startpanelinstrctn);
    hide(joystickoff);
}

void FlightLevelController::onDestroy() {
    // If another controller has registered in the meantime, destroying this one must not clear the
    // newer entry.
    if (current_ == this) current_ = nullptr;
}

void FlightLevelController::onStart() {
    const int level = LevelChoice::currentLevel;
    Time::setTimeScale(1.f);
    // These flags are kept outside the controller, so without the resets a restarted level would
    // begin with the values the last run left behind.
    prefs::set(keys::pausedgame, "no");
    prefs::set(keys::playbtninstrct, "no");
    hide(CameraSwitchbtn);
    schedule(&FlightLevelController::delaymini, kMinimapDelay);
    onetimed = false;
    prefs::set(keys::skipp, "no");

    if (introLevel(level)) {
        prefs::set(keys::playbtninstrct, "done");
        hideOtherSize(planeone, plansmall);
        if (SceneObject* plane = chosenPlane()) plane->setActive(true);
        // Starts at the main camera, so an intro level without a case of its own keeps that view.
        Ref<SceneObject>* on = &maincam_pos;
        switch (level) {
        case 3: on = &democam_M3; break;
        case 7: on = &democam_M7; break;
        case 8: on = &democam_M8; break;
        case 9: on = &democam_M9; break;
        case 11: on = &democam_M11; break;
        case 13: on = &democam_M13; break;
        case 14: on = &democam_M14; break;
        default: break;
        }
        // The comparison is between addresses, so at most one intro camera is switched on and the
        // rest go off in the same pass. The main camera is handled separately because it is not in
        // the list.
        for (Ref<SceneObject>* cam : introCameras()) setActive(*cam, cam == on);
        setActive(maincam_pos, on == &maincam_pos);
        hide(Startpanelinstrctn);
        show(SkipDemoCanvas);
        schedule(&FlightLevelController::skipdemo, kSkipDelay);
        show(blackcanvas);
    } else {
        show(Startpanelinstrctn);
    }

    prefs::set(keys::Mobilecanvas, "OFF");
    hide(gm_canvus);
    hide(joystickoff);
    show(camraone);
    isadshow = false;
    onetttt = false;
    prefs::set(keys::firefired, 0);
    hide(headmovementzz);
    bar = object().getComponent<Scrollbar>();
    hide(trottlehandupsimg);
    show(trottleupimgtxt);
    show(trotlespeedupimg);
    hide(levelfailpanel);
    hide(tiltbackimgtxt);
    // Starts the chain of hints: trottleoff after 2 seconds, trottlehandoff 3 seconds later and
    // the final clearing 2 seconds after that, so the last hint goes at about 7 seconds.
    schedule(&FlightLevelController::trottleoff, 2.f);
    // The limit is drawn anew for each start, in whole seconds with both ends possible.
    timermain = static_cast<float>(Random::rangeInclusive(kTimerMin, kTimerMax));
    adverts().hideBanner(AdController::Slot::Medium);
    adverts().hideBanner(AdController::Slot::TopCentre);
    adverts().showBanner(AdController::Slot::TopLeft);
}

void FlightLevelController::onFrame() {
    // onlevelfail writes 10 and onlevelcompletedd writes 20. Hiding is repeated every frame, so
    // controls that uion shows late, after the level has ended, disappear again.
    const int fired = prefs::get(keys::firefired);
    if (fired == 10 || fired == 20 || prefs::get(keys::timez) == 10) {
        hide(gm_canvus);
        hide(joystickoff);
    }
    // The big caption announces the ending; once its panel opens the panel
    // says it, and the caption would only show half-hidden behind it.
    if (levelcompletepanel && levelcompletepanel->activeInHierarchy()) hide(Completedtext);
    if (rewardcounter) rewardcounter->setText(std::to_string(prefs::get(keys::freecashCOUNTER)));
    // Publishes the clock as whole seconds, cutting the fraction: 59.9 is stored as 59.
    // onlevelcompletedd reads this value for its bonus, so it pays what the clock held when this
    // line last ran.
    prefs::set(keys::timeraward, static_cast<int>(timermain));
    // The clock runs only while timez is 0, which playbtninstrct sets. powerpluszPP scales its
    // pace: at 2 the clock loses two seconds for each second of play, at 0 it stands still.
    if (prefs::get(keys::timez) == 0) {
        // The timer stops at zero: the time-out fails the level once, and the
        // time bonus of a late completion is nothing rather than a debt.
        timermain = std::max(0.f, timermain - Time::delta() * prefs::get(keys::powerpluszPP));
        if (CHECHPOINTText)
            CHECHPOINTText->setText(std::to_string(prefs::get(keys::CheckPointCounter)) + "/" +
                                    std::to_string(checkpoint_arry.size()));
    }
    if (timermaintext) timermaintext->setText(GetTimeString(static_cast<int>(timermain)));
    // onlevelfail changes onetimecaling from "yes" to "no", so this branch does not repeat on
    // later frames although the clock stays at zero. isadshow guards the adverts separately.
    if (timermain <= 0.f && prefs::get(keys::onetimecaling) == "yes") {
        onlevelfail();
        if (!isadshow) {
            isadshow = true;
            timermain = 0.f;
            prefs::set(keys::pausedgame, "done");
            adverts().showInterstitial();
            adverts().showBanner(AdController::Slot::Medium);
        }
    }
}

void FlightLevelController::delaymini() { show(minimap); }

// The take-off hints come one step at a time: "throttle up" with the hand on
// the throttle, then how to climb (tilting back only where the tilt steers;
// the buttons and the stick just need the speed), then none.
void FlightLevelController::trottleoff() {
    click();
    show(trottleupimgtxt);
    show(trottlehandupsimg);
    hide(trotlespeedupimg);
    hide(tiltbackimgtxt);
    schedule(&FlightLevelController::trottlehandoff, 3.f);
}

void FlightLevelController::trottlehandoff() {
    click();
    hide(trottleupimgtxt);
    hide(trottlehandupsimg);
    const bool tilt = prefs::get(keys::controlcheck) == "tilt";
    setShown(tiltbackimgtxt, tilt);
    setShown(trotlespeedupimg, !tilt);
    schedule(&FlightLevelController::tiltbackimgtxtinv, 2.f);
}

void FlightLevelController::tiltbackimgtxtinv() {
    click();
    hide(trottleupimgtxt);
    hide(trottlehandupsimg);
    hide(tiltbackimgtxt);
    hide(trotlespeedupimg);
}

// Ends the intro view: the main camera takes over and the start panel opens, from which
// playbtninstrct begins the flight. onStart schedules it, and it is also exposed as an operation.
void FlightLevelController::skipdemo() {
    for (Ref<SceneObject>* cam : {&democam_M3, &democam_M6, &democam_M7, &democam_M13, &democam_M14, &democam_M11})
        setActive(*cam, false);
    setActive(maincam_pos, true);
    show(Startpanelinstrctn);
    hide(SkipDemoCanvas);
    show(blackcanvas);
    prefs::set(keys::skipp, "skipdemo");
}

void FlightLevelController::playbtninstrct() {
    prefs::set(keys::PlanHandBrkez, "no");
    prefs::set(keys::playbtninstrct, "done");
    show(CameraSwitchbtn);
    hideOtherSize(planeone, plansmall);
    if (SceneObject* plane = chosenPlane()) plane->setActive(true);
    // Done after the aeroplane has been activated. chosenBody looks the body up afresh, so no
    // earlier call has to have stored it.
    if (RigidBody* body = chosenBody()) body->setUseGravity(true);
    if (introLevel(LevelChoice::currentLevel)) {
        setActive(maincam_pos, true);
        for (Ref<SceneObject>* cam : introCameras()) setActive(*cam, false);
        prefs::set(keys::gopressed, "yes");
    }
    // Only the position is copied; the camera keeps its rotation.
    if (maincam_pos && vir_pos) maincam_pos->transform().setPosition(vir_pos->transform().position());
    // Zero in timez sets the clock in onFrame going, and the checkpoint count begins again with
    // it.
    prefs::set(keys::timez, 0);
    prefs::set(keys::CheckPointCounter, 0);
    hide(Startpanelinstrctn);
    Time::setTimeScale(1.f);
    startRoutine(headmoveOff());
    schedule(&FlightLevelController::uion, kControlsDelay);
    click();
    // The list is emptied first, so pressing play again does not count checkpoints twice. Its size
    // is the total shown by onFrame: eight tagged objects with none reached read "0/8".
    checkpoint_arry.clear();
    for (SceneObject* o : scene().findAllWithTag(tags::checkPoint)) checkpoint_arry.emplace_back(o);
    show(blackcanvas);
}

// "Look around" waits for the take-off hints: it shares their column, and two
// hints at once are read as neither.
Routine FlightLevelController::headmoveOff() {
    co_await frames(kHeadHintFrames);
    // The condition looks at each hint's own active flag. A missing hint counts as gone, so a
    // scene without some of them does not hold this routine up.
    co_await until([this] {
        for (const Ref<SceneObject>* hint : {&trottleupimgtxt, &trottlehandupsimg, &trotlespeedupimg, &tiltbackimgtxt})
            if (*hint && (*hint)->activeSelf()) return false;
        return true;
    });
    show(headmovementzz);
    co_await frames(kHeadHintHideFrames);
    hide(headmovementzz);
}

// Runs kControlsDelay after play is pressed and gives the player the controls, the throttle preset
// and a body free to move.
void FlightLevelController::uion() {
    show(joystickoff);
    show(gm_canvus);
    prefs::set(keys::Mobilecanvas, "ON");
    const int level = LevelChoice::currentLevel;
    // Levels 2, 6 and 9 begin with the throttle at the preset; the others begin at 0.
    if (throttle) throttle->setValue(level == 2 || level == 6 || level == 9 ? kFullThrottlePreset : 0.f);
    hideOtherSize(planeone, plansmall);
    // Only when there is something to clear: changing the constraints rebuilds the body.
    if (RigidBody* body = chosenBody(); body && body->constraints() != RigidbodyConstraints::None) body->freezeNone();
}

// Works once for each time onetimecaling is "yes", so a crash and a time-out together give one
// failure. The ending is then staged: explosions after 1 and 2 seconds, the fail panel after 3.
void FlightLevelController::onlevelfail() {
    if (prefs::get(keys::onetimecaling) != "yes") return;
    prefs::set(keys::onetimecaling, "no");
    prefs::set(keys::firefired, 10);
    schedule(&FlightLevelController::exp1, 1.f);
    schedule(&FlightLevelController::destroyeddd, 3.f);
}

void FlightLevelController::exp1() {
    SoundPlayer::instance().playExplosion();
    schedule(&FlightLevelController::exp2, 1.f);
}

void FlightLevelController::exp2() { SoundPlayer::instance().playExplosion(); }

// The last step of a failure. It marks the game as paused in prefs but leaves the time scale
// alone, unlike onpause.
void FlightLevelController::destroyeddd() {
    prefs::set(keys::pausedgame, "done");
    show(levelfailpanel);
    startRoutine(failedscen());
    adverts().showInterstitial();
    adverts().showBanner(AdController::Slot::Medium);
}

// The wait is counted in frames rather than seconds because onpause sets the time scale to 0 right
// after starting this routine.
Routine FlightLevelController::failedscen() {
    co_await frames(kPauseAdFrames);
    adverts().showInterstitial();
}

// onetttt makes the payment happen once, however often this is called. With 45 seconds left and
// 200 for checkpoints, the total cash grows by 245 plus kCompletionPay.
void FlightLevelController::onlevelcompletedd() {
    if (onetttt) return;
    hide(Completedtext);
    schedule(&FlightLevelController::onlevelcomplete, 0.f);
    prefs::set(keys::firefired, 20);
    onetttt = true;
    const int secondsLeft = prefs::get(keys::timeraward);
    const int checkpointCash = prefs::get(keys::CheckPointraward);
    if (timermaintextSHOWCOMPLETED) timermaintextSHOWCOMPLETED->setText(std::to_string(secondsLeft));
    if (CheckPointtextSHOWCOMPLETED) CheckPointtextSHOWCOMPLETED->setText(std::to_string(checkpointCash));
    prefs::set(keys::totalCash, prefs::get(keys::totalCash) + secondsLeft + checkpointCash + kCompletionPay);
}

// Records the level as completed under the current level number. It is reached through the
// scheduler from onlevelcompletedd, which guards against a second run.
void FlightLevelController::onlevelcomplete() {
    progress::completeFlight(LevelChoice::currentLevel);
    prefs::set(keys::pausedgame, "done");
    adverts().showInterstitial();
    adverts().showBanner(AdController::Slot::Medium);
}

// The time scale is global, so whatever leaves the pause must set it back to 1; onresume and the
// methods that load another scene do so.
void FlightLevelController::onpause() {
    click();
    prefs::set(keys::pausedgame, "done");
    show(pausepanel);
    startRoutine(failedscen());
    adverts().showBanner(AdController::Slot::Medium);
    Time::setTimeScale(0.f);
}

// Undoes onpause step by step, and swaps the medium banner for the small one used during play.
void FlightLevelController::onresume() {
    click();
    prefs::set(keys::pausedgame, "no");
    hide(pausepanel);
    Time::setTimeScale(1.f);
    adverts().hideBanner(AdController::Slot::Medium);
    adverts().showBanner(AdController::Slot::TopLeft);
}

// Reloads the active scene by name. Time is set running again as well, since a restart may come
// from a paused game. onRestart is the same with a click sound.
void FlightLevelController::onrestartlvlfail() {
    hide(levelfailpanel);
    loadScene(Engine::get().scenes().activeName(), LoadMode::Background);
    Time::setTimeScale(1.f);
}

void FlightLevelController::onRestart() {
    click();
    onrestartlvlfail();
}

void FlightLevelController::onRestartpausepanel() {
    click();
    hide(levelfailpanel);
    Time::setTimeScale(1.f);
}

void FlightLevelController::onmainmenu() {
    click();
    loadScene(scenes::MainMenu, LoadMode::Background);
    Time::setTimeScale(1.f);
}

void FlightLevelController::onnextlevel() {
    click();
    // The flag is raised before the menu is loaded, so it is already set when the menu scene
    // starts.
    prefs::set(keys::completNext, flag::raised);
    loadScene(scenes::MainMenu, LoadMode::Background);
    Time::setTimeScale(1.f);
}

void FlightLevelController::onquit() {
    click();
    hide(quitpanel);
    Time::setTimeScale(0.f);
}

void FlightLevelController::onyes() { platform::device().quit(); }

void FlightLevelController::onno() {
    click();
    Time::setTimeScale(1.f);
    hide(quitpanel);
}

// The kind of reward is stored before the video is requested, so it is in place when the video
// plays. With a counter of 0 no video is requested.
void FlightLevelController::watchfreeCash() {
    click();
    prefs::set(keys::freecash, flag::rewardCash);
    if (prefs::get(keys::freecashCOUNTER) >= 1) adverts().showRewardedVideo();
}

void FlightLevelController::describe(Schema<FlightLevelController>& s) {
    // The strings are the outside names of the fields and operations, so a C++ member can be
    // renamed freely while its string has to stay. The five panels marked required are the ones
    // the schema insists on.
    s.field("CameraSwitchbtn", &FlightLevelController::CameraSwitchbtn)
        .field("onetimed", &FlightLevelController::onetimed)
        .field("throttle", &FlightLevelController::throttle)
        .field("checkpoint_arry", &FlightLevelController::checkpoint_arry)
        .field("onetttt", &FlightLevelController::onetttt)
        .field("timermain", &FlightLevelController::timermain)
        .field("timeString", &FlightLevelController::timeString)
        .field("timermaintext", &FlightLevelController::timermaintext)
        .field("CHECHPOINTText", &FlightLevelController::CHECHPOINTText)
        .field("timermaintextSHOWCOMPLETED", &FlightLevelController::timermaintextSHOWCOMPLETED)
        .field("CheckPointtextSHOWCOMPLETED", &FlightLevelController::CheckPointtextSHOWCOMPLETED)
        .field("particlesengine", &FlightLevelController::particlesengine)
        .field("Startpanelinstrctn", &FlightLevelController::Startpanelinstrctn).required()
        .field("joystickoff", &FlightLevelController::joystickoff)
        .field("gm_canvus", &FlightLevelController::gm_canvus).required()
        .field("levelfailpanel", &FlightLevelController::levelfailpanel).required()
        .field("levelcompletepanel", &FlightLevelController::levelcompletepanel).required()
        .field("Completedtext", &FlightLevelController::Completedtext)
        .field("FailedText", &FlightLevelController::FailedText)
        .field("pausepanel", &FlightLevelController::pausepanel).required()
        .field("quitpanel", &FlightLevelController::quitpanel)
        .field("trottleupimgtxt", &FlightLevelController::trottleupimgtxt)
        .field("trotlespeedupimg", &FlightLevelController::trotlespeedupimg)
        .field("trottlehandupsimg", &FlightLevelController::trottlehandupsimg)
        .field("tiltbackimgtxt", &FlightLevelController::tiltbackimgtxt)
        .field("speedslowimgtxt", &FlightLevelController::speedslowimgtxt)
        .field("hitwaypointstxt", &FlightLevelController::hitwaypointstxt)
        .field("lowalitude", &FlightLevelController::lowalitude)
        .field("planeone", &FlightLevelController::planeone)
        .field("plansmall", &FlightLevelController::plansmall)
        .field("camraone", &FlightLevelController::camraone)
        .field("headmovementzz", &FlightLevelController::headmovementzz)
        .field("isadshow", &FlightLevelController::isadshow)
        .field("minimap", &FlightLevelController::minimap)
        .field("bar", &FlightLevelController::bar)
        .field("maincam_pos", &FlightLevelController::maincam_pos)
        .field("vir_pos", &FlightLevelController::vir_pos)
        .field("democam_M3", &FlightLevelController::democam_M3)
        .field("democam_M6", &FlightLevelController::democam_M6)
        .field("democam_M7", &FlightLevelController::democam_M7)
        .field("democam_M8", &FlightLevelController::democam_M8)
        .field("democam_M9", &FlightLevelController::democam_M9)
        .field("democam_M11", &FlightLevelController::democam_M11)
        .field("democam_M13", &FlightLevelController::democam_M13)
        .field("democam_M14", &FlightLevelController::democam_M14)
        .field("SkipDemoCanvas", &FlightLevelController::SkipDemoCanvas)
        .field("blackcanvas", &FlightLevelController::blackcanvas)
        .field("rewardcounter", &FlightLevelController::rewardcounter)
        .op("onlevelfail", &FlightLevelController::onlevelfail)
        .op("onlevelfaillvl4", &FlightLevelController::onlevelfaillvl4)
        .op("onlevelcompletedd", &FlightLevelController::onlevelcompletedd)
        .op("playbtninstrct", &FlightLevelController::playbtninstrct)
        .op("skipdemo", &FlightLevelController::skipdemo)
        .op("onpause", &FlightLevelController::onpause)
        .op("onresume", &FlightLevelController::onresume)
        .op("onRestart", &FlightLevelController::onRestart)
        .op("onrestartlvlfail", &FlightLevelController::onrestartlvlfail)
        .op("onRestartpausepanel", &FlightLevelController::onRestartpausepanel)
        .op("onmainmenu", &FlightLevelController::onmainmenu)
        .op("onbackbtninxtrct", &FlightLevelController::onbackbtninxtrct)
        .op("onnextlevel", &FlightLevelController::onnextlevel)
        .op("onquit", &FlightLevelController::onquit)
        .op("onyes", &FlightLevelController::onyes)
        .op("onno", &FlightLevelController::onno)
        .op("watchfreeCash", &FlightLevelController::watchfreeCash)
        .op("ontimerstop", &FlightLevelController::ontimerstop)
        .op("trottleoff", &FlightLevelController::trottleoff)
        .op("trottlehandoff", &FlightLevelController::trottlehandoff)
        .op("tiltbackimgtxtinv", &FlightLevelController::tiltbackimgtxtinv)
        .op("delaymini", &FlightLevelController::delaymini)
        .op("uion", &FlightLevelController::uion)
        .op("exp1", &FlightLevelController::exp1)
        .op("exp2", &FlightLevelController::exp2)
        .op("destroyeddd", &FlightLevelController::destroyeddd)
        .op("onlevelcomplete", &FlightLevelController::onlevelcomplete);
}

// -- levelbaseobjects --------------------------------------------------------

void ThrottleDropOnFail::onFrame() {
    // Does nothing until the fail panel is really visible, and tolerates missing references on the
    // way there.
    if (!gm || !gm->levelfailpanel || !gm->levelfailpanel->activeInHierarchy()) return;
    Scrollbar* bar = scroll ? scroll->object().getComponent<Scrollbar>() : nullptr;
    // A bar already at zero ends the method here, so the drop below is not repeated each frame.
    if (!bar || bar->value() <= 0.f) return;
    // scroll sits on the same object as the bar. It is switched off before the bar is zeroed, and
    // nothing in this class switches it on again.
    scroll->setEnabled(false);
    bar->setValue(0.f);
}

void ThrottleDropOnFail::describe(Schema<ThrottleDropOnFail>& s) {
    s.field("scroll", &ThrottleDropOnFail::scroll).field("gm", &ThrottleDropOnFail::gm);
}

}  // namespace glb
