// CameraClass, showroom half: browsing the vehicles on display, buying them,
// choosing one for play, and the camera that follows the display object.
#include "game/frontend/hub_camera.h"

#include <string>
#include <utility>

#include "game/core/prefs.h"
#include "game/core/sound_player.h"

namespace glb {

namespace {
// Buy buttons are numbered one below their vehicle: vehicle 1 is sold by buyButtons[0], vehicle 5
// by buyButtons[4]. Select buttons use the vehicle number itself, so the two arrays must not share
// an index.
constexpr int kBuyButtons = ShowroomCamera::kVehicles - 1;  // vehicles 1..19
}  // namespace

bool ShowroomCamera::vehicleOwned(int vehicle) { return prefs::owned(keys::unlock, vehicle); }

// Makes displayPosition valid before anything uses it, then hides the select buttons of all
// vehicles. A position outside the range is logged and replaced by 0 rather than clamped to the
// nearest end.
void ShowroomCamera::showroomStartup() {
    if (displayPosition < 0 || displayPosition >= kShowroomPositions) {
        logError("content error: CameraClass.posint " + std::to_string(displayPosition) + " on " +
                 object().path() + " is outside 0.." + std::to_string(kShowroomPositions - 1) +
                 "; starting at 0");
        displayPosition = 0;
    }
    hub::setShownRange(*this, selectButtons, 0, kVehicles - 1, false, "selectBTN");
}

// Reapplies what must hold whichever method ran last: the buttons of the free vehicle, the
// camera's aim, the stored position and the hidden buy buttons of owned vehicles.
void ShowroomCamera::showroomFrame() {
    if (displayPosition == 0) {
        // Vehicle 0 is free: no buy button, its select button.
        hub::setShownRange(*this, buyButtons, 0, kBuyButtons - 1, false, "buyBTN");
        hub::show(*this, selectButtons, 0, "selectBTN");
    }
    // The target's position overwrites lookAtPoint, so a value set there lasts only while the
    // target is missing. Without a target the camera keeps its present rotation.
    if (SceneObject* display = hub::element(*this, target, 0, "target")) {
        lookAtPoint = display->transform().position();
        transform().lookAt(lookAtPoint);
    }
    // This records the vehicle being looked at. The one picked for play goes to carselectednow in
    // choose(), so browsing alone does not change that pick.
    prefs::set(keys::carselected, displayPosition);
    // Runs over all kVehicles, while browse() touches only the buttons of the kShowroomPositions.
    // An owned vehicle's buy button is thus hidden here whatever its number.
    for (int k = 1; k < kVehicles; ++k)
        if (vehicleOwned(k)) hub::hide(*this, buyButtons, k - 1, "buyBTN");
    refreshModeLevels();
}

void ShowroomCamera::showNextVehicle() { browse(+1); }
void ShowroomCamera::showPreviousVehicle() { browse(-1); }

// Moves one position on or back, wrapping at both ends: next from kShowroomPositions - 1 gives 0,
// and previous from 0 gives kShowroomPositions - 1. The buttons are then rebuilt from the new
// position.
void ShowroomCamera::browse(int step) {
    // The step still applies after this reset, so next lands on 1 and previous on the last
    // position.
    if (displayPosition < 0 || displayPosition >= kShowroomPositions)
        displayPosition = 0;  // set from outside: start over
    show(fireworks);
    SoundPlayer::instance().playVehicleSwitch();
    // The display object returns to the same place on each switch, but its starting turn depends
    // on the browsing direction.
    if (SceneObject* display = hub::element(*this, target, 0, "target")) {
        display->transform().setLocalPosition(kDisplayPosition);
        display->transform().setLocalEulerAngles({0.f, step > 0 ? kDisplayTurnNext : kDisplayTurnPrevious, 0.f});
    }
    if (step > 0) {
        ++displayPosition;
        if (displayPosition >= kShowroomPositions) {
            displayPosition = 0;
            hub::show(*this, selectButtons, 0, "selectBTN");
        }
    } else {
        if (displayPosition == 1) hub::show(*this, selectButtons, 0, "selectBTN");
        --displayPosition;
        if (displayPosition < 0) displayPosition = kShowroomPositions - 1;
    }
    // Only the buttons of the positions one can browse to; position 0 gets its
    // select button back from the frame.
    hub::setShownRange(*this, buyButtons, 0, kShowroomPositions - 2, false, "buyBTN");
    hub::setShownRange(*this, selectButtons, 0, kShowroomPositions - 1, false, "selectBTN");
    const int p = displayPosition;
    // Position 0 must stay out of this block, because p - 1 would be -1. From 1 up, ownership
    // decides which one of the two buttons is shown.
    if (p >= 1) {
        if (vehicleOwned(p)) {
            hub::hide(*this, buyButtons, p - 1, "buyBTN");
            hub::show(*this, selectButtons, p, "selectBTN");
        } else {
            hub::show(*this, buyButtons, p - 1, "buyBTN");
        }
    }
}

// Vehicle 0 is refused because it has no price and no buy button. The price grows with the number:
// vehicle 3 costs three times kVehiclePrice.
void ShowroomCamera::buy(int vehicle) {
    hub::click();
    if (vehicle < 1 || vehicle >= kVehicles) {
        logError("content error: CameraClass on " + object().path() + " has no vehicle " + std::to_string(vehicle) +
                 " to buy");
        return;
    }
    const int price = kVehiclePrice * vehicle;
    const int cash = prefs::get(keys::totalCash);
    // Cash equal to the price is enough and leaves 0, so the stored total does not go negative
    // here.
    if (cash < price) {
        show(notEnoughCashPanel);
    } else {
        prefs::set(keys::totalCash, cash - price);
        prefs::setOwned(keys::unlock, vehicle);
        // Shown at once, so the new owner can choose the vehicle without browsing away first.
        hub::show(*this, selectButtons, vehicle, "selectBTN");
    }
    // Refused or not, the buy button goes: a refused vehicle shows neither
    // button until the player browses away and back.
    hub::hide(*this, buyButtons, vehicle - 1, "buyBTN");
}

// Stores the vehicle to play with and opens the mode panel after kModePanelDelay. Unlike buy(), it
// accepts 0. It does not check ownership; the select buttons are what limit the choice.
void ShowroomCamera::choose(int vehicle) {
    hub::click();
    if (vehicle < 0 || vehicle >= kVehicles) {
        logError("content error: CameraClass on " + object().path() + " has no vehicle " + std::to_string(vehicle) +
                 " to choose");
        return;
    }
    prefs::set(keys::carselectednow, vehicle);
    schedule(&ShowroomCamera::openModePanel, kModePanelDelay);
}

void ShowroomCamera::closeBuyPanel() {
    hub::click();
    hide(notEnoughCashPanel);
}

// -- registration ---------------------------------------------------------------------

namespace {
// Registers one buy and one select operation per vehicle. The number is fixed as a template
// argument because the registered methods take none: K = 0 gives "Buy1" and "select1", both for
// vehicle 1.
template <int... K>
void addVehicleOps(Schema<ShowroomCamera>& s, std::integer_sequence<int, K...>) {
    (s.op("Buy" + std::to_string(K + 1), &ShowroomCamera::buyVehicle<K + 1>), ...);
    (s.op("select" + std::to_string(K + 1), &ShowroomCamera::chooseVehicle<K + 1>), ...);
}
}  // namespace

// The quoted names are independent of the C++ member names, so a member can be renamed while its
// string, odd spelling included, stays as it is.
void ShowroomCamera::describe(Schema<ShowroomCamera>& s) {
    s.field("CameraclassGO", &ShowroomCamera::hubPanels)
        .field("Backpanelz", &ShowroomCamera::backdrop)
        .field("modeselect", &ShowroomCamera::modePanel)
        .field("levelsPanel", &ShowroomCamera::levelsPanel)
        .field("levelLockedPanel", &ShowroomCamera::levelLockedPanel)
        .field("modeLevels", &ShowroomCamera::modeLevels)
        .field("target", &ShowroomCamera::target)
        .field("point", &ShowroomCamera::lookAtPoint)
        .field("posint", &ShowroomCamera::displayPosition)
        .field("buyBTN", &ShowroomCamera::buyButtons)
        .field("selectBTN", &ShowroomCamera::selectButtons)
        .field("BuyPanel", &ShowroomCamera::notEnoughCashPanel)
        .field("firworkon", &ShowroomCamera::fireworks);
    s.op("lvlselected", &ShowroomCamera::openModePanel)
        .op("modes", &ShowroomCamera::chooseMode)
        .op("backfrm_modes", &ShowroomCamera::backFromModes)
        .op("lockmode", &ShowroomCamera::ignoreLockedMode)
        .op("watchfreeCash", &ShowroomCamera::watchFreeCashVideo)
        .op("watchfreeCashrewarded", &ShowroomCamera::watchFreeCashVideoAgain)
        .op("SelectionBack", &ShowroomCamera::backToMainMenu)
        .op("CarslectionBtn", &ShowroomCamera::leaveShowroom)
        .op("nextv", &ShowroomCamera::showNextVehicle)
        .op("previousv", &ShowroomCamera::showPreviousVehicle)
        .op("select", &ShowroomCamera::chooseVehicle<0>)
        .op("closeBuyPanel", &ShowroomCamera::closeBuyPanel);
    // The sequence runs from 0 to kVehicles - 2, which gives vehicles 1 to kVehicles - 1. Vehicle
    // 0 is registered by hand above as plain "select".
    addVehicleOps(s, std::make_integer_sequence<int, kVehicles - 1>{});
}

}  // namespace glb
