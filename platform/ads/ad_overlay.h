// What the device services put over the game: banners as labelled boxes at
// their positions, a full-screen ad with its countdown and close button, and
// the device's notices. It is a canvas of its own in the scene kept across
// loads, sorted above every other canvas, so the UI layer lays it out, draws it
// (in a window and offscreen) and routes presses to it like any other canvas.
//
// A full-screen ad's backdrop is a raycast target that handles nothing: every
// press lands on it and none reaches the game below (the close button closes
// the ad). Banners and notices are not raycast targets, so presses go through
// them to the game.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/ref.h"
#include "platform/ads/ads.h"

namespace glb {

class Canvas;
class SceneObject;

class DeviceOverlay {
public:
    static constexpr int kSortOrder = 32000;

    // `onClose` runs when the close button is clicked (in the UI dispatch phase).
    explicit DeviceOverlay(std::function<void()> onClose);
    ~DeviceOverlay();
    DeviceOverlay(const DeviceOverlay&) = delete;
    DeviceOverlay& operator=(const DeviceOverlay&) = delete;

    // Shows exactly these boxes (back to front, screen pixels). Main thread,
    // before the UI lays out the frame.
    void show(const std::vector<ads::OverlayBox>& boxes);
    // Takes the overlay's objects away (end of the run).
    void clear();

    // The overlay's root object, or null before the first show.
    SceneObject* root() const { return root_.get(); }

private:
    struct Slot {
        Ref<SceneObject> box;
    };
    bool ensureRoot();
    SceneObject& slot(std::size_t i);

    std::function<void()> onClose_;
    Ref<SceneObject> root_;
    Ref<SceneObject> close_;
    std::vector<Slot> slots_;
};

}  // namespace glb
