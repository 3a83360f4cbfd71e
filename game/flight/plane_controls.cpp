/*
 * Places the player's aeroplane for the chosen level and turns the on-screen controls into stored
 * keys. PlaneSpawn prepares the level's objects, waits for a key that asks for the aeroplane, and
 * leads the player through the level 1 hints. BoosterButton, DirectionButtons and ControlWidgets
 * publish the player's input as keys, and ControlWidgets also reads the booster key back to move
 * its gauge. Keys that ask PlaneSpawn for one action are reset as they are taken, so that a
 * request is not carried out again on the next frame. TaxiPlaneProps stands apart and acts once,
 * at the start of the taxi level.
 */
#include "game/flight/plane_controls.h"

#include "engine/input/input.h"
#include "engine/ui/widgets.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/shared.h"
#include "game/core/sound_player.h"
#include "game/flight/flight_controller.h"
#include "game/flight/flight_model.h"

namespace glb {

// -- planposition ------------------------------------------------------------

void PlaneSpawn::onCreate() {
    prefs::set(keys::PlanHandBrkez, "yes");
    // A "true" left from an earlier run would count as the player's first stick movement and clear
    // the level 1 hints at once.
    prefs::set(keys::joystickStatecheck, "false");
    onedemoe = false;
    onedemoes = false;
    const int level = LevelChoice::currentLevel;
    // Levels count from 1 and children from 0, so level 4 switches on child 3. A level outside the
    // list switches on nothing, and no other child is switched off here.
    if (levelselected && level >= 1 && level <= levelselected->childCount())
        levelselected->child(level - 1)->setActive(true);
}

// Going through the scheduler, even with no delay, keeps setup out of onStart itself.
void PlaneSpawn::onStart() { schedule(&PlaneSpawn::setup, 0.f); }

void PlaneSpawn::setup() {
    const int level = LevelChoice::currentLevel;
    // These two levels get their throttle preset by a delayed call; on the others the slider keeps
    // its value.
    if (level == 2 || level == 6) schedule(&PlaneSpawn::rgboff, kFullThrottleDelay);
    setShown(level4enemyui, level == 4);
    setShown(level4playerui, level == 4);
    // Shown on level 1 and otherwise left as the scene has it, while the other two hints start
    // hidden on every level.
    if (level == 1) show(handon_throtle);
    hide(handon_moveup);
    hide(devicetilt);
}

void PlaneSpawn::rgboff() {
    if (scrolbarr) scrolbarr->setValue(FlightLevelController::kFullThrottlePreset);
}

// The start points are this object's own children in level order, so reordering them moves the
// starts. Gives null for a level without one.
SceneObject* PlaneSpawn::startPoint(int level) const {
    if (level < 1 || level > object().childCount()) return nullptr;
    return object().child(level - 1);
}

// An aeroplane without a start point is still switched on, and keeps the position it has in the
// scene.
void PlaneSpawn::placeChosen() {
    SceneObject* plane = chosenAeroplane(plans, plansmall);
    SceneObject* start = startPoint(LevelChoice::currentLevel);
    if (!plane) return;
    plane->setActive(true);
    if (!start) return;
    plane->transform().setPosition(start->transform().position());
    plane->transform().setRotation(start->transform().rotation());
}

void PlaneSpawn::onFrame() {
    // Two keys can ask for the aeroplane; this one also calls hideOtherSize first. If both are set
    // in one frame it is placed twice at the same spot, which changes nothing.
    if (prefs::get(keys::playbtninstrct) == "done") {
        prefs::set(keys::playbtninstrct, "no");
        hideOtherSize(plans, plansmall);
        placeChosen();
    }
    if (prefs::get(keys::gopressed) == "yes") {
        prefs::set(keys::gopressed, "no");
        placeChosen();
    }
    // Without the reset to 0 the slider would be forced back to half on every frame and the player
    // could not move it.
    if (prefs::get(keys::celebrated) == 10) {
        if (scrolbarr) scrolbarr->setValue(0.5f);
        prefs::set(keys::celebrated, 0);
    }
    if (LevelChoice::currentLevel != 1) return;
    // If the throttle is full and the stick has moved in the same frame, this branch goes first.
    // The joystick key stays "true", so the next frame takes the other branch and clears the
    // hints.
    if (scrolbarr && scrolbarr->value() >= 1.f && !onedemoe) {
        hide(handon_throtle);
        // The tilt hint goes away by timer, while the other waits for the stick to move or for
        // upcheck.
        if (prefs::get(keys::controlcheck) == "tilt") {
            show(devicetilt);
            schedule(&PlaneSpawn::devicetiltoff, kTiltHintSeconds);
        } else {
            show(handon_moveup);
        }
        onedemoe = true;
    } else if (prefs::get(keys::joystickStatecheck) == "true" && !onedemoes) {
        hide(handon_throtle);
        hide(handon_moveup);
        prefs::set(keys::joystickStatecheck, "false");
        onedemoes = true;
    }
}

void PlaneSpawn::devicetiltoff() {
    hide(handon_throtle);
    hide(handon_moveup);
    hide(devicetilt);
}

void PlaneSpawn::upcheck() { hide(handon_moveup); }

void PlaneSpawn::describe(Schema<PlaneSpawn>& s) {
    s.field("plans", &PlaneSpawn::plans)
        .field("plansmall", &PlaneSpawn::plansmall)
        .field("levelselected", &PlaneSpawn::levelselected)
        .field("scrolbarr", &PlaneSpawn::scrolbarr)
        .field("level4enemyui", &PlaneSpawn::level4enemyui)
        .field("level4playerui", &PlaneSpawn::level4playerui)
        .field("handon_throtle", &PlaneSpawn::handon_throtle)
        .field("handon_moveup", &PlaneSpawn::handon_moveup)
        .field("devicetilt", &PlaneSpawn::devicetilt)
        .field("onedemoe", &PlaneSpawn::onedemoe)
        .field("onedemoes", &PlaneSpawn::onedemoes)
        .op("upcheck", &PlaneSpawn::upcheck)
        .op("setup", &PlaneSpawn::setup)
        .op("rgboff", &PlaneSpawn::rgboff)
        .op("devicetiltoff", &PlaneSpawn::devicetiltoff);
}

// -- powerupscript -----------------------------------------------------------

void ControlWidgets::onStart() {
    if (boosterbtn && boosterbtn->childCount() > 0)
        if (Image* fill = boosterbtn->child(0)->getComponent<Image>()) fill->setFillAmount(0.f);
    hide(bothopenclosedtire);
    powerplusz = 1;
    onetime = false;
    powerpluszcheck = 1;
    powerpluszchecktilt = 1;
    if (powertext) powertext->setText("1");
    // Interim values: applySetting below works from powerplusz 1 and leaves 1 and 0.75 in the two
    // keys.
    prefs::set(keys::powerpluszPP, 1.f);
    prefs::set(keys::powerpluszPPtt, 1.f);
    applySetting();
}

// Settings 1, 2 and 3 give the pairs 1 and 0.75, 1.5 and 1, 2 and 1.2. Exact comparison works
// because powerplusz starts at 1 and moves in whole steps; another value would store the previous
// pair again.
void ControlWidgets::applySetting() {
    if (powerplusz == 1) {
        powerpluszcheck = 1;
        powerpluszchecktilt = 0.75f;
    } else if (powerplusz == 2) {
        powerpluszcheck = 1.5f;
        powerpluszchecktilt = 1;
    } else if (powerplusz == 3) {
        powerpluszcheck = 2;
        powerpluszchecktilt = 1.2f;
    }
    prefs::set(keys::powerpluszPP, powerpluszcheck);
    prefs::set(keys::powerpluszPPtt, powerpluszchecktilt);
}

void ControlWidgets::powerupFN() {
    powerplusz += 1;
    // The button cycles: 1, 2, 3, then 4 is turned back into 1 before applySetting sees it.
    if (powerplusz > 3) powerplusz = 1;
    applySetting();
    // The cast makes the label read "2" and not "2.000000".
    if (powertext) powertext->setText(std::to_string(static_cast<int>(powerplusz)));
}

void ControlWidgets::onFrame() {
    // Happens the first time the altitude is reached; dropping below and climbing again neither
    // hides the panel nor repeats the sound.
    if (!onetime && prefs::get(keys::checkaltitude) >= kGearPanelAltitude) {
        show(bothopenclosedtire);
        SoundPlayer::instance().playLandingGear();
        onetime = true;
    }
    if (!boosterimg) return;
    const float g = boosterimg->fillAmount();
    const int booster = prefs::get(keys::LongPressEventTriggerHeightU_P);
    // 10 means the booster button is held and 20 that it was released, as BoosterButton writes
    // them. Any other value leaves the gauge still.
    if (g <= 1.f && booster == 10) {
        boosterimg->setFillAmount(g - kGaugeDrain * Time::delta());
    } else if (g <= 1.f && booster == 20) {
        const float refilled = g + kGaugeRefill * Time::delta();
        // Capped because both branches require a fill of at most 1: from 0.99, a refill of 0.05
        // would give 1.04, and the gauge could stop responding.
        boosterimg->setFillAmount(refilled >= 1.f ? 1.f : refilled);
    }
}

// Mirror of closetired: exactly one of the two objects is meant to show, so both are switched
// together with the stored word.
void ControlWidgets::opentired() {
    hide(opentirego);
    show(closedtirego);
    prefs::set(keys::TIREOPEN, "opentire");
    SoundPlayer::instance().playLandingGear();
}

void ControlWidgets::closetired() {
    show(opentirego);
    hide(closedtirego);
    prefs::set(keys::TIREOPEN, "closetire");
    SoundPlayer::instance().playLandingGear();
}

void ControlWidgets::describe(Schema<ControlWidgets>& s) {
    s.field("powerplusz", &ControlWidgets::powerplusz)
        .field("powerpluszcheck", &ControlWidgets::powerpluszcheck)
        .field("powerpluszchecktilt", &ControlWidgets::powerpluszchecktilt)
        .field("powertext", &ControlWidgets::powertext)
        .field("opentirego", &ControlWidgets::opentirego)
        .field("closedtirego", &ControlWidgets::closedtirego)
        .field("bothopenclosedtire", &ControlWidgets::bothopenclosedtire)
        .field("boosterbtn", &ControlWidgets::boosterbtn)
        .field("boosterimg", &ControlWidgets::boosterimg)
        .field("onetime", &ControlWidgets::onetime)
        .op("powerupFN", &ControlWidgets::powerupFN)
        .op("opentired", &ControlWidgets::opentired)
        .op("closetired", &ControlWidgets::closetired);
}

// -- LongPressEventTriggerHeightU --------------------------------------------

bool BoosterButton::handlesPointer(PointerEventType type) const {
    return type == PointerEventType::Down || type == PointerEventType::Up;
}

// The key holds its value between events, so one press drains the gauge on every frame until the
// release writes 20.
void BoosterButton::onPointer(PointerEventType type, const PointerEvent&) {
    if (type == PointerEventType::Down) prefs::set(keys::LongPressEventTriggerHeightU_P, 10);
    else if (type == PointerEventType::Up) prefs::set(keys::LongPressEventTriggerHeightU_P, 20);
}

void BoosterButton::describe(Schema<BoosterButton>&) {}

// -- Longleftrightpressed ----------------------------------------------------

// The desktop keys stand in for the four buttons: each acts on its own press
// and release only, so a held key never overrides a finger on a button.
void DirectionButtons::onFrame() {
    struct KeyButton {
        Key key;
        bool upDown;
        float value;
    };
    // Left is the positive direction and Right the negative one, matching the value leftrightFUN
    // stores.
    static constexpr KeyButton kKeys[] = {
        {Key::Up, true, 1.f}, {Key::Down, true, -1.f}, {Key::Left, false, 1.f}, {Key::Right, false, -1.f}};
    // Later entries overwrite earlier ones on the same axis: Up and Down pressed in one frame
    // store 1 and then -1, so -1 remains.
    for (const KeyButton& k : kKeys) {
        const bool down = Input::keyDown(k.key), up = Input::keyUp(k.key);
        if (!down && !up) continue;
        const float v = down ? k.value : 0.f;
        if (k.upDown) updownFUN(v);
        else leftrightFUN(v);
    }
}

void DirectionButtons::leftrightFUN(float lftrgt) { prefs::set(keys::LongPressleftright, lftrgt); }

void DirectionButtons::updownFUN(float updown) {
    prefs::set(keys::LongPressupdown, updown);
    // The first full upward input on level 1 removes the pointer for good; -1 or 0 leaves it. Keys
    // and buttons both pass through here, so either can dismiss it.
    if (LevelChoice::currentLevel == 1 && prefs::get(keys::LongPressupdown) == 1.f && !Onetimework) {
        hide(pointerupdown);
        Onetimework = true;
    }
}

void DirectionButtons::describe(Schema<DirectionButtons>& s) {
    s.field("pointerupdown", &DirectionButtons::pointerupdown)
        .field("Onetimework", &DirectionButtons::Onetimework)
        .op("leftrightFUN", &DirectionButtons::leftrightFUN)
        .op("updownFUN", &DirectionButtons::updownFUN);
}

// -- planactives -------------------------------------------------------------

void TaxiPlaneProps::onStart() {
    if (LevelChoice::currentLevel != AeroplaneFlightModel::kTaxiLevel) return;
    const int index = prefs::get(keys::planselected);
    // The stored index counts from 0 and may not fit this list. Negative values are rejected
    // before the cast, which would turn -1 into a huge index, and an empty slot is skipped.
    if (index >= 0 && index < static_cast<int>(plann.size()) && plann[static_cast<std::size_t>(index)])
        plann[static_cast<std::size_t>(index)]->setActive(true);
}

void TaxiPlaneProps::describe(Schema<TaxiPlaneProps>& s) { s.field("plann", &TaxiPlaneProps::plann); }

}  // namespace glb
