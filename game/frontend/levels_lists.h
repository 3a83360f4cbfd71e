// The level lists' moving parts: the pulsing highlight on the next level to
// play, the swipe pages of the flight list, the arrow-scrolled level strip,
// and the small helpers that open level buttons as progress grows.
//
// Level buttons are scene content: a button object carries a Button; in the
// flight list its child 0 is the lock overlay and child 2 the next-level
// marker. A slot value v (the highest completed level) opens the buttons with
// index 0..v.
#pragma once

#include <vector>

#include "engine/core/core.h"
#include "engine/ui/pointer.h"
#include "engine/ui/widgets.h"

namespace glb {

namespace levelbuttons {
// Makes the Button on `button` clickable (or not). False when it carries none.
bool setClickable(SceneObject& button, bool clickable);
// Child `i` of `panel`, or null past its last child.
SceneObject* child(const SceneObject& panel, int i);
}  // namespace levelbuttons

// maxirotation: the pulsing highlight of a level button: once turned on (enabled) it tilts
// the button about its horizontal axis, local rotation
// (-PingPong(t * rotSpeed, rot), 0, 0) degrees, t the scaled time since it
// was turned on. With the defaults: 0 to -90 degrees in 9 s and back in 9 s.
class LevelButtonPulse : public Behaviour {
public:
    float rot = 90.f;       // degrees of the full tilt
    float rotSpeed = 10.f;  // degrees per second

    void onFrame() override;
    static void describe(Schema<LevelButtonPulse>& s);

    float elapsed() const { return t_; }

private:
    float t_ = 0.f;
};

// PageSwiper: swipe paging of the flight level list, on the content that moves. A drag
// moves the content with the finger; at the end of the drag a swipe of at
// least `percentThreshold` of the screen width turns the page (when there is
// one that way), anything else glides back. A glide lasts `easing` seconds
// (smoothstep). The arrows fake a swipe: the content first jumps 1000 units to
// the left, then glides to the page.
class FlightPageSwiper : public Behaviour, public PointerHandler {
public:
    Vec3 panelLocation;               // resting position of the content (UI pixels)
    float percentThreshold = 0.2f;    // share of the screen width that turns a page
    float easing = 0.5f;              // seconds of a page move
    int totalPages = 3;
    int currentPage = 1;
    std::vector<Ref<SceneObject>> pageDots;  // the page dots, one per page
    Ref<Button> leftArrow;                   // the arrow buttons
    Ref<Button> rightArrow;
    float lastArrowSwipe = 0.f;  // the swipe amount the last arrow faked

    // Swipe amounts the arrows fake, and how far the content jumps first.
    static constexpr float kLeftSwipe = -300.f;
    static constexpr float kRightSwipe = 600.f;
    static constexpr float kArrowJump = 1000.f;

    void onCreate() override;
    void onFrame() override;
    static void describe(Schema<FlightPageSwiper>& s);

    void swipeLeft();
    void swipeRight();

    bool handlesPointer(PointerEventType type) const override;
    void onPointer(PointerEventType type, const PointerEvent& event) override;

    // The same as pointer events, at UI-space x (pixels).
    void dragTo(float pressX, float pointerX);
    void endDrag(float pressX, float releaseX);

    // Glides running now.
    int gliding() const { return glides_; }

private:
    // Decides the page for a swipe of q (a share of the screen width) and glides there.
    void settle(float q);
    Routine glide(Vec3 from, Vec3 to);
    void setContentX(float x);
    // Takes the resting place from the first layout of the content.
    void place();
    int glides_ = 0;
    bool placed_ = false;
};

// NEXTBACKSCROL: the arrow-scrolled level strip: `scrol_pos` 0..6 picks the scrollbar's place
// and which arrows show. It starts from "levels0" (two levels a step) and is
// kept for the run.
class LevelPageScroller : public Behaviour {
public:
    Ref<Scrollbar> scrollbar;
    Ref<SceneObject> nextArrow;
    Ref<SceneObject> previousArrow;
    static inline int position = 0;

    static constexpr int kLastPos = 6;
    // The scrollbar's value at each position.
    static constexpr float kValues[kLastPos + 1] = {0.f,        0.1532746f, 0.3159805f, 0.4773858f,
                                                    0.6386573f, 0.7982723f, 0.9570027f};
    // The position of a stored "levels0", or -1 (keep the last one) outside 0..13.
    static int positionFor(int levels0);

    void onCreate() override;
    void onFrame() override;
    static void describe(Schema<LevelPageScroller>& s);

    void scrollNext();
    void scrollPrevious();
};

}  // namespace glb
