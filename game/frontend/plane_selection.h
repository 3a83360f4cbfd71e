// planeselection: the plane panel of the level start panel. It shows the plane
// of the size the current level needs (big, or small on levels 3, 4, 7, 9, 13
// and 14), sells planes, shows them on trial, and starts the level.
//
//   prices      plane K of either size costs 10000, 20000, 30000, 50000, 70000,
//               90000, 100000, 120000, 130000, 140000 (K = 1..10); big planes
//               1..10 and small planes 1..7 can be bought, plane 0 is free
//   ownership   big plane K is owned when "unlockK" holds K (the key of
//               showroom vehicle K too), small plane K when "unlock_smallK" does
//   start       select_PERMANENT / select_PERMANENT_small store the plane, show
//               the loading panel and load the level's scene in the background
//               71 frames later: "farm" for a level chosen on the mode list,
//               "level1" for a flight mission
#pragma once

#include <array>

#include "engine/core/core.h"
#include "game/frontend/hub_refs.h"

namespace glb {

// planeselection: the plane panel described above.
class PlanePanel : public Behaviour {
public:
    static constexpr int kBigPlanes = 11;    // big planes 0..10
    static constexpr int kSmallPlanes = 8;   // small planes 0..7
    static constexpr int kBuyableBig = 10;   // big planes 1..10 have a price
    static constexpr int kBuyableSmall = 7;  // small planes 1..7 (8 has a key but no price)
    static constexpr std::array<int, 10> kPrices{10000, 20000, 30000, 50000, 70000,
                                                 90000, 100000, 120000, 130000, 140000};

    hub::ObjectList bigPlaneModels;    // the 11 big plane models
    hub::ObjectList smallPlaneModels;  // the 8 small plane models
    hub::ObjectList bigSelectButtons, bigBuyButtons,
        bigTrialButtons;  // per big plane (bigTrialButtons[K - 1] for plane K)
    hub::ObjectList smallSelectButtons, smallBuyButtons, smallTrialButtons;  // per small plane
    Ref<SceneObject> notEnoughCashPanel;                                     // not enough cash
    Ref<SceneObject> loadingPanel;                                           // shown while the level loads

    static void describe(Schema<PlanePanel>& s);

    void onCreate() override;
    void onDisable() override;
    void onFrame() override;

    void startWithBigPlane(int plane);
    void startWithSmallPlane(int plane);
    void buyBigPlane(int plane);
    void buySmallPlane(int plane);
    void tryBigPlane(int plane);
    void trySmallPlane(int plane);
    void startChosenLevel(int level);
    void watchFreeCashVideo();

    // Price of plane K (1..10), 0 outside the table.
    static int price(int plane);
    static bool bigOwned(int plane);
    static bool smallOwned(int plane);
    // The scene the level start loads: "farm" or "level1".
    static const char* levelScene();
    bool loading() const { return loading_; }

private:
    struct Size;
    Size bigSize() const;
    Size smallSize() const;
    void buyPlane(const Size& size, int plane);
    void tryPlane(const Size& size, int plane);
    void startLevel();
    void hideAllModels();
    void setFollower(SceneObject* model, bool forward);
    void showButtonsOf(const Size& size, int plane) const;

    int displayedBig_ = 0;    // the big plane on display
    int displayedSmall_ = 0;  // the small plane on display
    bool loading_ = false;
    bool reportedFollower_ = false;
};

}  // namespace glb
