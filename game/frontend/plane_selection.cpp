/*
 * Runs the plane panel: which model and buttons are visible, buying with cash, showing a plane on
 * trial and starting the level. Big and small planes go through the same code, which gets its
 * lists, keys and limits from a Size. Buying writes only the prefs; onFrame reads them again and
 * brings the buttons into line. The two displayed indexes link the methods that change the model
 * with the one that chooses the buttons. The select methods store their plane before startLevel
 * queues the load.
 */
#include "game/frontend/plane_selection.h"

#include <string>

#include "game/ads/ads_manager.h"
#include "game/core/prefs.h"
#include "game/core/scene_switches.h"
#include "game/core/scenes.h"
#include "game/core/shared.h"
#include "platform/spline/spline_follower.h"

namespace glb {

// One size of plane: its models, buttons, keys and how many can be bought.
struct PlanePanel::Size {
    // These are references into the panel and the global keys, not copies, so a Size must not
    // outlive the panel it came from.
    const hub::ObjectList& models;
    const hub::ObjectList& selects;
    const hub::ObjectList& buys;
    const hub::ObjectList& trials;
    const char* modelsField;
    const char* selectsField;
    const char* buysField;
    const IntFamily& unlock;
    // Count includes the free plane 0 and buyable does not: 11 and 10 for big planes, 8 and 7 for
    // small ones.
    int count;
    int buyable;
    const IntKey& trialKey;
    const TextKey& trialDone;
};

int PlanePanel::price(int plane) {
    // Planes count from 1 and the table from 0: plane 4 reads entry 3, 50000. Plane 0 and plane 11
    // both give 0.
    if (plane < 1 || plane > static_cast<int>(kPrices.size())) return 0;
    return kPrices[static_cast<std::size_t>(plane - 1)];
}

bool PlanePanel::bigOwned(int plane) { return prefs::owned(keys::unlock, plane); }
bool PlanePanel::smallOwned(int plane) { return prefs::owned(keys::unlock_small, plane); }

const char* PlanePanel::levelScene() {
    // Any list other than the mode list leads to level1.
    return LevelChoice::chosenFrom == LevelChoice::LevelList::Mode ? scenes::farm : scenes::level1;
}

void PlanePanel::hideAllModels() {
    hub::setShownRange(*this, bigPlaneModels, 0, kBigPlanes - 1, false, "planechanger");
    hub::setShownRange(*this, smallPlaneModels, 0, kSmallPlanes - 1, false, "planechangerSmall");
}

void PlanePanel::onCreate() {
    hideAllModels();
    hub::show(*this, bigSelectButtons, 0, "select_btn");
    hub::show(*this, smallSelectButtons, 0, "select_btn_small");
    const bool bigLevel = LevelChoice::flownWithBigPlane;
    // First run: plane 0 becomes the stored big plane. On a small-plane level the last lines of
    // this method hide its model again.
    if (!prefs::has(keys::planselectedbig)) {
        prefs::set(keys::planselectedbig, 0);
        hub::show(*this, bigPlaneModels, 0, "planechanger");
    }
    // On a big-plane level the small key stays unset; onFrame fills it in when a small-plane level
    // is chosen.
    if (!prefs::has(keys::planselectedsmall) && !bigLevel) {
        prefs::set(keys::planselectedsmall, 0);
        hub::show(*this, smallPlaneModels, 0, "planechangerSmall");
    }
    // The stored plane of the size this level needs, and not the other: the
    // plane on display.
    displayedSmall_ = prefs::index(keys::planselectedsmall, kSmallPlanes);
    displayedBig_ = prefs::index(keys::planselectedbig, kBigPlanes);
    // The two calls get opposite flags, so only the size the level needs is shown, while both
    // indexes are remembered for the buttons.
    hub::setShown(*this, smallPlaneModels, displayedSmall_, !bigLevel, "planechangerSmall");
    hub::setShown(*this, bigPlaneModels, displayedBig_, bigLevel, "planechanger");
}

// Only the plane on display has its buttons: its FLY, and its BUY while it is
// for sale and not owned. The buttons of every other plane (and the extra
// entries past the planes) are hidden, so no hidden plane's button can sit on
// top of the one the player reads.
void PlanePanel::showButtonsOf(const Size& size, int plane) const {
    auto owned = [&](int k) { return prefs::owned(size.unlock, k); };
    // Empty entries are skipped, so a list may have gaps.
    for (int i = 0; i < static_cast<int>(size.selects.size()); ++i)
        if (size.selects[static_cast<std::size_t>(i)]) hub::setShown(*this, size.selects, i, i == plane, size.selectsField);
    // With unowned plane 3 on display only entry 3 shows. Plane 0 fails i >= 1, and a plane just
    // bought fails the ownership test on the next frame.
    for (int i = 0; i < static_cast<int>(size.buys.size()); ++i)
        if (size.buys[static_cast<std::size_t>(i)])
            hub::setShown(*this, size.buys, i, i == plane && i >= 1 && i <= size.buyable && !owned(i), size.buysField);
}

// Hiding the panel ends its loader: the next press may start again.
void PlanePanel::onDisable() { loading_ = false; }

void PlanePanel::onFrame() {
    // A one-shot signal, cleared at the end of the block. If it stayed 1, the stored plane would
    // replace one shown by tryPlane on the next frame.
    if (prefs::get(keys::onebool) == 1) {
        // A level was just chosen: its size of plane, the stored one. The
        // level's plane rule has run now, so a small-plane level on a fresh
        // profile starts with small plane 0.
        hideAllModels();
        if (!LevelChoice::flownWithBigPlane && !prefs::has(keys::planselectedsmall))
            prefs::set(keys::planselectedsmall, 0);
        if (LevelChoice::flownWithBigPlane) {
            displayedBig_ = prefs::index(keys::planselectedbig, kBigPlanes);
            hub::show(*this, bigPlaneModels, displayedBig_, "planechanger");
        } else {
            displayedSmall_ = prefs::index(keys::planselectedsmall, kSmallPlanes);
            hub::show(*this, smallPlaneModels, displayedSmall_, "planechangerSmall");
        }
        prefs::set(keys::onebool, 0);
    }
    // Entry 0 belongs to the free plane, which has nothing to buy.
    hub::hide(*this, bigBuyButtons, 0, "buy_btn");
    hub::hide(*this, smallBuyButtons, 0, "buy_btn_small");
    // Trial lists start at plane 1, hence k - 1: owning big plane 3 hides buy button 3 and trial
    // button 2. showButtonsOf does not touch trial buttons, so this loop is what hides them.
    for (int k = 1; k <= kBuyableBig; ++k)
        if (bigOwned(k)) {
            hub::hide(*this, bigBuyButtons, k, "buy_btn");
            hub::hide(*this, bigTrialButtons, k - 1, "temp_btn");
        }
    for (int k = 1; k <= kSmallPlanes; ++k)
        if (smallOwned(k)) {
            hub::hide(*this, smallBuyButtons, k, "buy_btn_small");
            hub::hide(*this, smallTrialButtons, k - 1, "temp_btn_small");
        }
    // Comes after the block above, so that a level chosen this frame already has its new displayed
    // index when the buttons are set.
    showButtonsOf(bigSize(), displayedBig_);
    showButtonsOf(smallSize(), displayedSmall_);
}

// -- the level start ------------------------------------------------------------------

void PlanePanel::startLevel() {
    // Shown on every press, even while a load is pending. The children are hidden only if the
    // loading panel is a direct child of this object; deeper down, hiding its parent would hide it
    // too.
    show(loadingPanel);
    // A farming level has no plane: nothing of the hangar stays behind its
    // loading shade.
    if (levelScene() == std::string_view(scenes::farm) && loadingPanel && loadingPanel->parent() == &object())
        for (const auto& child : object().children())
            if (child.get() != loadingPanel.get()) child->setActive(false);
    // One load per panel: a second press while the first counts changes the
    // stored plane only.
    if (loading_) return;
    // Only onDisable clears this, so a panel that stays active starts one load at most.
    loading_ = true;
    // The scene name is worked out now, not when the frames have passed, so a later change of
    // level list does not alter this load.
    startRoutine(loadAfterFrames(loaderFrames::planePanel, SceneTarget::named(levelScene()), LoadMode::Background));
}

void PlanePanel::startWithBigPlane(int selectplan) {
    hub::click();
    // A bad index from the content stores nothing and starts nothing, so the stored plane stays as
    // it was.
    if (selectplan < 0 || selectplan >= kBigPlanes) {
        logError("content error: planeselection on " + object().path() + " has no big plane " +
                 std::to_string(selectplan));
        return;
    }
    prefs::set(keys::planselectedbig, selectplan);
    startLevel();
}

void PlanePanel::startWithSmallPlane(int selectplansmall) {
    hub::click();
    if (selectplansmall < 0 || selectplansmall >= kSmallPlanes) {
        logError("content error: planeselection on " + object().path() + " has no small plane " +
                 std::to_string(selectplansmall));
        return;
    }
    prefs::set(keys::planselectedsmall, selectplansmall);
    startLevel();
}

// The number sent by the button is ignored: the level is already held in LevelChoice, and the
// stored plane is left alone.
void PlanePanel::startChosenLevel(int) {
    hub::click();
    startLevel();
}

void PlanePanel::watchFreeCashVideo() {
    hub::click();
    // Written before the video is requested, so the key is in place whenever the reward arrives.
    prefs::set(keys::freecash, flag::rewardCash);
    AdController::instance().showRewardedVideo();
}

// -- buying and trying ----------------------------------------------------------------

void PlanePanel::buyPlane(const Size& size, int plane) {
    hub::click();
    // Must come before the price lookup: price() gives 0 outside its table, and without this test
    // plane 0 would pass as affordable.
    if (plane < 1 || plane > size.buyable) return;
    const int cost = price(plane);
    const int cash = prefs::get(keys::totalCash);
    // Exact cash is enough: plane 3 costs 30000, so 30000 buys it and leaves 0, while 29999 opens
    // the panel and changes nothing.
    if (cash < cost) {
        show(notEnoughCashPanel);
        return;
    }
    // No button is updated here; onFrame sees the new ownership and hides BUY.
    prefs::set(keys::totalCash, cash - cost);
    prefs::setOwned(size.unlock, plane);
}

void PlanePanel::buyBigPlane(int buyplan) { buyPlane(bigSize(), buyplan); }
void PlanePanel::buySmallPlane(int buyplan) { buyPlane(smallSize(), buyplan); }

void PlanePanel::setFollower(SceneObject* model, bool forward) {
    if (!model) return;
    SplineFollower* f = model->getComponent<SplineFollower>();
    if (!f) {
        // One flag serves both sizes, so a panel reports this once, not for each model on each
        // trial.
        if (!reportedFollower_)
            logError("content error: plane model " + model->path() + " has no SplineFollower to fly its display path");
        reportedFollower_ = true;
        return;
    }
    if (forward) f->forward();
    else f->backward();
}

void PlanePanel::tryPlane(const Size& size, int plane) {
    hub::click();
    // Unlike buying, a trial accepts plane 0, and the limit is the number of models.
    if (plane < 0 || plane >= size.count) {
        logError("content error: planeselection on " + object().path() + " has no plane " + std::to_string(plane) +
                 " in " + size.modelsField);
        return;
    }
    // Sends every model of this size back before the chosen one is sent forward below. The others
    // are not hidden, so they can be seen flying away.
    for (const Ref<SceneObject>& model : size.models) setFollower(model.get(), false);
    hub::setShownRange(*this, size.selects, 0, size.count - 1, false, size.selectsField);
    hub::setShownRange(*this, size.buys, 0, size.count - 1, false, size.buysField);
    // The trial has its own key; the plane stored by the select buttons does not change. The next
    // statement compares list addresses to tell the sizes apart, which works because Size holds
    // references.
    prefs::set(size.trialKey, plane);
    (&size.models == &bigPlaneModels ? displayedBig_ : displayedSmall_) = plane;
    prefs::set(size.trialDone, "done");
    // May be null for an empty entry; the test below and setFollower both allow for that.
    SceneObject* model = hub::element(*this, size.models, plane, size.modelsField);
    if (model) model->setActive(true);
    // Shown without an ownership test: for plane 0 or an owned plane, the next onFrame hides it
    // again.
    hub::show(*this, size.buys, plane, size.buysField);
    hub::show(*this, size.selects, plane, size.selectsField);
    setFollower(model, true);
}

void PlanePanel::tryBigPlane(int sel) { tryPlane(bigSize(), sel); }
void PlanePanel::trySmallPlane(int sel) { tryPlane(smallSize(), sel); }

PlanePanel::Size PlanePanel::bigSize() const {
    // Values are matched to the members of Size by position. Swapping the two counts would still
    // compile, so keep the order.
    return {bigPlaneModels,  bigSelectButtons,      bigBuyButtons,
            bigTrialButtons, "planechanger",        "select_btn",
            "buy_btn",       keys::unlock,          kBigPlanes,
            kBuyableBig,     keys::carselect_tempo, keys::carselect_tempo_bigbool};
}

PlanePanel::Size PlanePanel::smallSize() const {
    return {smallPlaneModels, smallSelectButtons, smallBuyButtons, smallTrialButtons, "planechangerSmall",
            "select_btn_small", "buy_btn_small", keys::unlock_small, kSmallPlanes, kBuyableSmall,
            keys::carselect_tempo_small, keys::carselect_tempo_smallbool};
}

void PlanePanel::describe(Schema<PlanePanel>& s) {
    s.field("planechanger", &PlanePanel::bigPlaneModels)
        .field("planechangerSmall", &PlanePanel::smallPlaneModels)
        .field("select_btn", &PlanePanel::bigSelectButtons)
        .field("buy_btn", &PlanePanel::bigBuyButtons)
        .field("temp_btn", &PlanePanel::bigTrialButtons)
        .field("select_btn_small", &PlanePanel::smallSelectButtons)
        .field("buy_btn_small", &PlanePanel::smallBuyButtons)
        .field("temp_btn_small", &PlanePanel::smallTrialButtons)
        .field("BuyPanel", &PlanePanel::notEnoughCashPanel)
        .field("Loadingpanel", &PlanePanel::loadingPanel);
    s.op("select_PERMANENT", &PlanePanel::startWithBigPlane)
        .op("select_PERMANENT_small", &PlanePanel::startWithSmallPlane)
        .op("buy_PERMANENT", &PlanePanel::buyBigPlane)
        .op("buy_PERMANENT_small", &PlanePanel::buySmallPlane)
        .op("select_TEMPO", &PlanePanel::tryBigPlane)
        .op("select_TEMPO_small", &PlanePanel::trySmallPlane)
        .op("lvlSelection", &PlanePanel::startChosenLevel)
        .op("watchfreeCash", &PlanePanel::watchFreeCashVideo);
}

}  // namespace glb
