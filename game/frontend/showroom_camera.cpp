// CameraClass, showroom half: browsing the vehicles on display, buying them,
// choosing one for play, and the camera that follows the display object.
#include "game/frontend/hub_camera.h"

#include <string>
#include <utility>

#include "game/core/prefs.h"
#include "game/core/sound_player.h"

namespace glb {

namespace {
constexpr int kBuyButtons = ShowroomCamera::kVehicles - 1;  // vehicles 1..19
}  // namespace

bool ShowroomCamera::vehicleOwned(int vehicle) { return prefs::owned(keys::unlock, vehicle); }

void ShowroomCamera::showroomStartup() {
    if (posint < 0 || posint >= kShowroomPositions) {
        logError("content error: CameraClass.posint " + std::to_string(posint) + " on " + object().path() +
                 " is outside 0.." + std::to_string(kShowroomPositions - 1) + "; starting at 0");
        posint = 0;
    }
    hub::setShownRange(*this, selectBTN, 0, kVehicles - 1, false, "selectBTN");
}

void ShowroomCamera::showroomFrame() {
    if (posint == 0) {
        // Vehicle 0 is free: no buy button, its select button.
        hub::setShownRange(*this, buyBTN, 0, kBuyButtons - 1, false, "buyBTN");
        hub::show(*this, selectBTN, 0, "selectBTN");
    }
    if (SceneObject* display = hub::element(*this, target, 0, "target")) {
        point = display->transform().position();
        transform().lookAt(point);
    }
    prefs::set(keys::carselected, posint);
    for (int k = 1; k < kVehicles; ++k)
        if (vehicleOwned(k)) hub::hide(*this, buyBTN, k - 1, "buyBTN");
    refreshModeLevels();
}

void ShowroomCamera::nextv() { browse(+1); }
void ShowroomCamera::previousv() { browse(-1); }

void ShowroomCamera::browse(int step) {
    if (posint < 0 || posint >= kShowroomPositions) posint = 0;  // set from outside: start over
    show(firworkon);
    SoundPlayer::instance().playVehicleSwitch();
    if (SceneObject* display = hub::element(*this, target, 0, "target")) {
        display->transform().setLocalPosition(kDisplayPosition);
        display->transform().setLocalEulerAngles({0.f, step > 0 ? kDisplayTurnNext : kDisplayTurnPrevious, 0.f});
    }
    if (step > 0) {
        ++posint;
        if (posint >= kShowroomPositions) {
            posint = 0;
            hub::show(*this, selectBTN, 0, "selectBTN");
        }
    } else {
        if (posint == 1) hub::show(*this, selectBTN, 0, "selectBTN");
        --posint;
        if (posint < 0) posint = kShowroomPositions - 1;
    }
    // Only the buttons of the positions one can browse to; position 0 gets its
    // select button back from the frame.
    hub::setShownRange(*this, buyBTN, 0, kShowroomPositions - 2, false, "buyBTN");
    hub::setShownRange(*this, selectBTN, 0, kShowroomPositions - 1, false, "selectBTN");
    const int p = posint;
    if (p >= 1) {
        if (vehicleOwned(p)) {
            hub::hide(*this, buyBTN, p - 1, "buyBTN");
            hub::show(*this, selectBTN, p, "selectBTN");
        } else {
            hub::show(*this, buyBTN, p - 1, "buyBTN");
        }
    }
}

void ShowroomCamera::buy(int vehicle) {
    hub::click();
    if (vehicle < 1 || vehicle >= kVehicles) {
        logError("content error: CameraClass on " + object().path() + " has no vehicle " + std::to_string(vehicle) +
                 " to buy");
        return;
    }
    const int price = kVehiclePrice * vehicle;
    const int cash = prefs::get(keys::totalCash);
    if (cash < price) {
        show(BuyPanel);
    } else {
        prefs::set(keys::totalCash, cash - price);
        prefs::setOwned(keys::unlock, vehicle);
        hub::show(*this, selectBTN, vehicle, "selectBTN");
    }
    // Refused or not, the buy button goes: a refused vehicle shows neither
    // button until the player browses away and back.
    hub::hide(*this, buyBTN, vehicle - 1, "buyBTN");
}

void ShowroomCamera::choose(int vehicle) {
    hub::click();
    if (vehicle < 0 || vehicle >= kVehicles) {
        logError("content error: CameraClass on " + object().path() + " has no vehicle " + std::to_string(vehicle) +
                 " to choose");
        return;
    }
    prefs::set(keys::carselectednow, vehicle);
    schedule(&ShowroomCamera::lvlselected, kModePanelDelay);
}

void ShowroomCamera::closeBuyPanel() {
    hub::click();
    hide(BuyPanel);
}

// -- registration ---------------------------------------------------------------------

namespace {
template <int... K>
void addVehicleOps(Schema<ShowroomCamera>& s, std::integer_sequence<int, K...>) {
    (s.op("Buy" + std::to_string(K + 1), &ShowroomCamera::BuyK<K + 1>), ...);
    (s.op("select" + std::to_string(K + 1), &ShowroomCamera::selectK<K + 1>), ...);
}
}  // namespace

void ShowroomCamera::describe(Schema<ShowroomCamera>& s) {
    s.field("CameraclassGO", &ShowroomCamera::CameraclassGO)
        .field("Backpanelz", &ShowroomCamera::Backpanelz)
        .field("modeselect", &ShowroomCamera::modeselect)
        .field("levelsPanel", &ShowroomCamera::levelsPanel)
        .field("levelLockedPanel", &ShowroomCamera::levelLockedPanel)
        .field("modeLevels", &ShowroomCamera::modeLevels)
        .field("target", &ShowroomCamera::target)
        .field("point", &ShowroomCamera::point)
        .field("posint", &ShowroomCamera::posint)
        .field("buyBTN", &ShowroomCamera::buyBTN)
        .field("selectBTN", &ShowroomCamera::selectBTN)
        .field("BuyPanel", &ShowroomCamera::BuyPanel)
        .field("firworkon", &ShowroomCamera::firworkon);
    s.op("lvlselected", &ShowroomCamera::lvlselected)
        .op("modes", &ShowroomCamera::modes)
        .op("backfrm_modes", &ShowroomCamera::backfrm_modes)
        .op("lockmode", &ShowroomCamera::lockmode)
        .op("watchfreeCash", &ShowroomCamera::watchfreeCash)
        .op("watchfreeCashrewarded", &ShowroomCamera::watchfreeCashrewarded)
        .op("SelectionBack", &ShowroomCamera::SelectionBack)
        .op("CarslectionBtn", &ShowroomCamera::CarslectionBtn)
        .op("nextv", &ShowroomCamera::nextv)
        .op("previousv", &ShowroomCamera::previousv)
        .op("select", &ShowroomCamera::selectK<0>)
        .op("closeBuyPanel", &ShowroomCamera::closeBuyPanel);
    addVehicleOps(s, std::make_integer_sequence<int, kVehicles - 1>{});
}

}  // namespace glb
