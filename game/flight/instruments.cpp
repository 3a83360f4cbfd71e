/*
 * Drives the flight scene's readouts and moving parts, which mostly exchange values through the
 * stored preferences instead of calling each other. SpeedDial chases the stored throttle speed and
 * publishes its own capped speed, from which PropellerSpinner picks its turning rate.
 * AltitudeReadout shows the altitude stored by the landing gear, while SpeedArrow reads its
 * control directly. The minimap markers wait for both a delay and a stored "ON". The rest types
 * out the level briefing, points the minimap at the chosen aeroplane and stacks the visible hints.
 */
#include "game/flight/instruments.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/widgets.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/scenes.h"
#include "game/core/shared.h"
#include "game/core/sound_player.h"
#include "game/flight/flight_controller.h"
#include "platform/minimap/minimap.h"

namespace glb {

namespace {
// Added to the table's texts only; a level without an entry returns before it is appended.
constexpr const char* kBriefingTail = "\n\nREACH DESTINATION IN GIVEN TIME";

// Sets the rotation instead of adding to it, so callers pass the absolute angle each frame.
void turnOnScreen(SceneObject& o, float degrees) { o.transform().setLocalEulerAngles({0, 0, degrees}); }
}  // namespace

// -- Typetext ----------------------------------------------------------------

std::string BriefingTyper::briefing(int level) {
    const char* body = nullptr;
    switch (level) {
    case 1: body = "FIRST TASK\nLEARN HOW TO TAKE OFF IN GIVEN TIME"; break;
    case 2: body = "SECOND TASK\nCLEAR ALL THE CHECKPOINTS PERFECTLY"; break;
    case 3: body = "FIRE EXTINGUISH\nFIRE FLAMES BLOW OUT"; break;
    case 4: body = "RACE\nCOMPETE WITH OTHER FLYING PLANES"; break;
    case 5:
    case 15: body = "FREE FLIGHT\nLAND ON ANY AIRPORT AND ACCOMPLISH YOUR MISSION"; break;
    case 6: body = "EMERGENCY LANDING\nLAND THE AIRPLANE ON AIRCRAFT CARRIER"; break;
    case 7: body = "FLOOD-HIT AREA\nDROP SOME SUPPLIES FOR EFFECTED PEOPLE"; break;
    case 8: body = "BOMBER MISSION\nFIRE A BOMB TO THE ENEMIE'S CHECKPOST"; break;
    case 9: body = "AERIAL REFUELING\nFILL THE FUEL OF AIRPLANE IN THE AIR"; break;
    case 10:
    case 12: body = "FLIGHT FROM AIRCRAFT\nTAKE A FLIGHT FROM AIRCRAFT CARRIER TO AIRCRAFT CARRIER"; break;
    case 11: body = "TAXI\nTAXI THE AIRPLANE TO TAKE OFF CHECKPOINTS"; break;
    case 13: body = "RESCUE OPERATION\nRESCUE THE MEN STUCK SOMEWHERE IN SEA WATER"; break;
    case 14: body = "PESTICIDE TASK\nSHOWER THE PESTICIDE WATER ON THE FIELD"; break;
    case 16: body = "PERSUE\nPERSUE THE INDICATED AIRPLANE"; break;
    // An empty result tells onStart to keep the wording already in the text component. Returning
    // here also means body is never null when the string is built from it.
    default: return {};
    }
    return std::string(body) + kBriefingTail;
}

void BriefingTyper::onStart() {
    if (!textComp) textComp = object().getComponent<Text>();
    if (!checkRef(&textComp, static_cast<bool>(textComp))) return;
    const std::string chosen = briefing(LevelChoice::currentLevel);
    // The component's own text has to be read before the next line clears it, since it is the
    // fallback message.
    message = chosen.empty() ? textComp->text : chosen;
    textComp->setText("");
    startRoutine(TypeText());
}

// Types one letter per frame, each with a click, so a 60-letter message takes about a second at 60
// frames per second. The text component is checked again for every letter because the routine
// lives across many frames.
Routine BriefingTyper::TypeText() {
    // Copied: the message may be changed while it is being typed.
    const std::string letters = message;
    for (char letter : letters) {
        if (textComp) textComp->text.push_back(letter);
        SoundPlayer::instance().playClick();
        co_await nextFrame();
    }
}

void BriefingTyper::describe(Schema<BriefingTyper>& s) {
    s.field("letterPause", &BriefingTyper::letterPause)
        .field("message", &BriefingTyper::message)
        .field("textComp", &BriefingTyper::textComp);
}

// -- Speedometer -------------------------------------------------------------

float SpeedDial::needleAngle(float forSpeed) const {
    // Linear between the two end angles: speed 0 gives ZERO_SPEED_ANGLE, speedMax gives
    // MAX_SPEED_ANGLE, and 350 of 700 lies halfway. Nothing is clamped here, so the caller keeps
    // the speed in range, and speedMax must not be 0.
    return ZERO_SPEED_ANGLE - (ZERO_SPEED_ANGLE - MAX_SPEED_ANGLE) * forSpeed / speedMax;
}

void SpeedDial::onCreate() {
    needle_ = object().findChild("needle");
    labelTemplate_ = object().findChild("speedLabelTemplate");
    if (labelTemplate_) labelTemplate_->setActive(false);
    // Has to be set before buildScale, which prints the scale's numbers from it.
    speedMax = 700;
    speed = 0;
    // Clears the speed left in the preferences, so the propeller does not start from an earlier
    // value.
    prefs::set(keys::throtlespeedNEW, 0.f);
    buildScale();
}

void SpeedDial::buildScale() {
    if (!labelTemplate_) return;
    // UI rectangles are laid out upright whatever their rotation, so the marks
    // are placed round the dial rather than turned: a mark at angle a (degrees
    // counterclockwise from the dial's right) sits at (cos a, sin a) x radius,
    // its number upright, the tick nearer the rim.
    const UiRect* dialRect = object().getComponent<UiRect>();
    // Half the shorter side, so the marks stay inside a dial that is not square: 300 by 200 gives
    // 100, the same as the fallback without a rectangle.
    const float half = dialRect ? 0.5f * std::min(dialRect->sizeDelta.x, dialRect->sizeDelta.y) : 100.f;
    // kLabels counts the intervals, so there is one more mark than that, and the last one carries
    // speedMax itself.
    for (int i = 0; i <= kLabels; ++i) {
        const float share = static_cast<float>(i) / kLabels;
        // The same formula as needleAngle with the speed at share x speedMax, turned into radians;
        // if one changes, the other must too, or the needle no longer points at the right number.
        const float a = (ZERO_SPEED_ANGLE - (ZERO_SPEED_ANGLE - MAX_SPEED_ANGLE) * share) * 3.14159265f / 180.f;
        const Vec2 direction{std::cos(a), std::sin(a)};
        SceneObject& label = scene().instantiate(*labelTemplate_, &object());
        label.setName("speedLabel" + std::to_string(i));
        if (SceneObject* number = label.findChild("speedText")) {
            if (Text* t = number->getComponent<Text>())
                t->setText(std::to_string(static_cast<int>(std::nearbyint(speedMax * share))));
            if (UiRect* r = number->getComponent<UiRect>()) r->anchoredPosition = direction * (half * 0.66f);
            number->transform().setRotation(Quat::identity());
        }
        if (SceneObject* tick = label.findChild("Tick"))
            if (UiRect* r = tick->getComponent<UiRect>()) r->anchoredPosition = direction * (half * 0.9f);
        // Copies are made from the template that onCreate switched off, so each is switched on
        // once it is in place.
        label.setActive(true);
    }
    // The needle is drawn over the scale.
    if (needle_) needle_->setParent(&object(), false);
}

// The speed rises by itself while it is at or below the stored throttle speed and decays whenever
// Up is not held, so below the throttle both rates apply and the difference counts. Down brakes on
// top of the decay.
void SpeedDial::onFrame() {
    const float dt = Time::delta();
    if (speed <= prefs::get(keys::throtlespeed)) speed += kClimbRate * dt;
    if (Input::key(Key::Up)) speed += kKeyRate * dt;
    else speed -= kDecayRate * dt;
    if (Input::key(Key::Down)) speed -= kKeyBrakeRate * dt;
    speed = clamp(speed, 0.f, speedMax);
    if (speedLabel) speedLabel->setText(std::to_string(static_cast<int>(speed)));
    // Propellers see at most kPropellerCap, while the dial itself runs on to speedMax. From just
    // above one unit below the cap the stored value is already the cap.
    prefs::set(keys::throtlespeedNEW, speed > kPropellerCap - 1.f ? kPropellerCap : speed);
    if (needle_) turnOnScreen(*needle_, needleAngle(speed));
}

void SpeedDial::describe(Schema<SpeedDial>& s) {
    s.field("speedLabel", &SpeedDial::speedLabel)
        .field("speedMax", &SpeedDial::speedMax)
        .field("speed", &SpeedDial::speed)
        .field("waitTime", &SpeedDial::waitTime)
        .field("timer", &SpeedDial::timer);
}

// -- Speedometerx ------------------------------------------------------------

void SpeedArrow::onFrame() {
    if (!checkRef(&speedcheck, static_cast<bool>(speedcheck))) return;
    // A control value of 0.5 reads as 400 km/h.
    speed = speedcheck->value() * 800.f;
    if (speedLabel) speedLabel->setText(std::to_string(static_cast<int>(speed)) + " km/h");
    // Not clamped: with maxSpeed 400, a speed of 600 gives 1.5 and carries the arrow half a sweep
    // beyond its maximum angle.
    if (arrow) turnOnScreen(*arrow, lerpUnclamped(minSpeedArrowAngle, maxSpeedArrowAngle, speed / maxSpeed));
}

void SpeedArrow::describe(Schema<SpeedArrow>& s) {
    s.field("speedcheck", &SpeedArrow::speedcheck)
        .field("maxSpeed", &SpeedArrow::maxSpeed)
        .field("minSpeedArrowAngle", &SpeedArrow::minSpeedArrowAngle)
        .field("maxSpeedArrowAngle", &SpeedArrow::maxSpeedArrowAngle)
        .field("speedLabel", &SpeedArrow::speedLabel)
        .field("arrow", &SpeedArrow::arrow)
        .field("speed", &SpeedArrow::speed);
}

// -- altitudevalue -----------------------------------------------------------

std::string AltitudeReadout::text(float altitude) { return std::to_string(static_cast<int>(altitude)) + "ft"; }

void AltitudeReadout::onFrame() {
    const float altitude = prefs::get(keys::checkaltitude);
    if (highaltitudetext) highaltitudetext->setText(text(altitude));
    // The bar is optional and is looked up on this component's own object, unlike the text, which
    // is a reference set through the schema.
    if (Slider* bar = object().getComponent<Slider>()) bar->setValue(altitude, false);
}

void AltitudeReadout::describe(Schema<AltitudeReadout>& s) {
    s.field("highaltitudetext", &AltitudeReadout::highaltitudetext);
}

// -- fanrotat, fanrotat_small ------------------------------------------------

void FanSpinner::onFrame() { transform().rotate(Vec3{a, b, c}); }

void FanSpinner::describe(Schema<FanSpinner>& s) {
    s.field("a", &FanSpinner::a).field("b", &FanSpinner::b).field("c", &FanSpinner::c);
}

void PropellerSpinner::onStart() { aa = 0; }

// The main menu turns at a fixed rate and never reads the stored speed. Elsewhere that speed
// selects a band: 0 or less idles, up to 60 spins up, and above 60 runs at the top rate.
void PropellerSpinner::onFrame() {
    if (scene().name() == scenes::MainMenu) {
        transform().rotate(Vec3{kMenuRate, b, c});
        return;
    }
    const float rate = prefs::get(keys::throtlespeedNEW);
    if (rate <= 0.f) {
        transform().rotate(Vec3{kIdleRate, b, c});
    } else if (rate <= 60.f) {
        transform().rotate(Vec3{aa, b, c});
        // Raised after use, so the first frame of spin-up turns by 0 about the first axis. The
        // value is kept when the speed leaves this band, and a later return continues from it.
        aa += kSpinUpStep;
    } else {
        transform().rotate(Vec3{kTopRate, b, c});
    }
}

void PropellerSpinner::describe(Schema<PropellerSpinner>& s) {
    s.field("a", &PropellerSpinner::a)
        .field("b", &PropellerSpinner::b)
        .field("c", &PropellerSpinner::c)
        .field("aa", &PropellerSpinner::aa);
}

// -- MINIMAPONOFF ------------------------------------------------------------

void MinimapMarkersSwitch::onStart() {
    timedelayed = false;
    schedule(&MinimapMarkersSwitch::delt, kDelay);
}

void MinimapMarkersSwitch::onFrame() {
    // Both conditions must hold; an "ON" that comes before the delay is over stays stored and is
    // acted on later.
    if (prefs::get(keys::Mobilecanvas) != "ON" || !timedelayed) return;
    timedelayed = false;
    // Uses up the request, so the markers are not enabled again on the next frame.
    prefs::set(keys::Mobilecanvas, "OFF");
    // Bounded by the list's real length: 5 used entries with 3 objects listed gives 3.
    const int used = std::min(usedEntries(), static_cast<int>(minimapon.size()));
    for (int i = 0; i < used; ++i) {
        SceneObject* o = minimapon[static_cast<std::size_t>(i)].get();
        if (!o) continue;
        if (MinimapMarker* marker = o->getComponent<MinimapMarker>()) marker->setEnabled(true);
    }
}

void MinimapMarkersSwitch::describe(Schema<MinimapMarkersSwitch>& s) {
    s.field("minimapon", &MinimapMarkersSwitch::minimapon)
        .field("timedelayed", &MinimapMarkersSwitch::timedelayed)
        .op("delt", &MinimapMarkersSwitch::delt);
}

// The fields and delt belong to the base class, so its members are named here to describe them for
// the derived type as well.
void MinimapMarkersSwitchLevel5::describe(Schema<MinimapMarkersSwitchLevel5>& s) {
    s.field("minimapon", &MinimapMarkersSwitch::minimapon)
        .field("timedelayed", &MinimapMarkersSwitch::timedelayed)
        .op("delt", &MinimapMarkersSwitch::delt);
}

// -- the minimap's aeroplane -------------------------------------------------

void MinimapPlaneFollow::onCreate() {
    SceneObject* marker = chosenAeroplane(player_big, player_small);
    // With no aeroplane chosen, the map is left without a target and nothing is switched on.
    if (!marker) return;
    marker->setActive(true);
    if (Minimap* map = object().getComponent<Minimap>()) map->follow(marker);
    // The map's picture leaves the aeroplanes out: the arrow shows the player's.
    if (MinimapMarker* m = marker->getComponent<MinimapMarker>(); m && arrow.get()) m->icon = arrow;
}

void MinimapPlaneFollow::describe(Schema<MinimapPlaneFollow>& s) {
    s.field("player_big", &MinimapPlaneFollow::player_big)
        .field("player_small", &MinimapPlaneFollow::player_small)
        .field("arrow", &MinimapPlaneFollow::arrow);
}

}  // namespace glb

namespace glb {

// Restacks the hints from the top down every frame, so the column closes up when one is hidden.
// Inactive children and those without a rectangle take no space.
void HintColumn::onLateFrame() {
    float y = top;
    for (auto& child : object().children()) {
        if (!child->activeSelf()) continue;
        UiRect* r = child->getComponent<UiRect>();
        if (!r) continue;
        const float h = r->sizeDelta.y;
        // Places the pivot so that the hint's upper edge lies at y. With y 0, height 40 and pivot
        // 0.5 it goes to -20; a gap of 10 then starts the next hint at -50.
        r->anchoredPosition.y = y - h * (1.f - r->pivot.y);
        y -= h + gap;
    }
}

void HintColumn::describe(Schema<HintColumn>& s) {
    s.field("top", &HintColumn::top).field("gap", &HintColumn::gap);
}

}  // namespace glb
