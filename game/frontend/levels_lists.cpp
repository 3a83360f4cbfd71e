/*
 * Moves the level lists: a tilting highlight, a content panel that pages by swipe or arrow, and a
 * strip stepped by arrows. In FlightPageSwiper drags and arrows both end in settle(), which picks
 * the page, starts a glide and moves the resting place panelLocation, from which later drags are
 * measured. place() must fix that resting place before anything moves the content.
 * LevelPageScroller keeps its position in a static member, shared by its instances, and its
 * onFrame() applies it to the scrollbar and arrows.
 */
#include "game/frontend/levels_lists.h"

#include <cmath>

#include "engine/math/scalar.h"
#include "engine/ui/ui_rect.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/sound_player.h"

namespace glb {

// -- level buttons ----------------------------------------------------------------------

namespace levelbuttons {

bool setClickable(SceneObject& button, bool clickable) {
    Button* b = button.getComponent<Button>();
    if (!b) return false;
    b->interactable = clickable;
    return true;
}

SceneObject* child(const SceneObject& panel, int i) {
    if (i < 0 || i >= panel.childCount()) return nullptr;
    return panel.child(i);
}

}  // namespace levelbuttons

// -- maxirotation -----------------------------------------------------------------------

void LevelButtonPulse::onFrame() {
    t_ += Time::delta();
    // pingPong runs up to rot and back: with the defaults, 12 s gives 120, which folds to 60, so
    // the tilt is -60 degrees.
    transform().setLocalEulerAngles({-pingPong(t_ * rotSpeed, rot), 0.f, 0.f});
}

void LevelButtonPulse::describe(Schema<LevelButtonPulse>& s) {
    s.field("rot", &LevelButtonPulse::rot).field("rotSpeed", &LevelButtonPulse::rotSpeed);
}

// -- PageSwiper -------------------------------------------------------------------------

void FlightPageSwiper::onCreate() { panelLocation = transform().position(); }

// The canvas places its objects when it lays them out, which for content that
// comes to life with its panel (in the UI phase, or from a script) happens
// only at the next layout. Until then the position read when created is a
// stand-in: the resting place is taken again the first time the content is
// seen laid out, unless it was already moved by then.
void FlightPageSwiper::place() {
    if (placed_) return;
    const UiRect* r = object().getComponent<UiRect>();
    // Content without a UiRect has no layout to wait for, so its position is taken at once.
    if (r && !r->layoutWritten) return;
    panelLocation = transform().position();
    placed_ = true;
}

void FlightPageSwiper::setContentX(float x) {
    Vec3 p = transform().position();
    p.x = x;
    transform().setPosition(p);
}

void FlightPageSwiper::dragTo(float pressX, float pointerX) {
    place();
    // Set even if no layout has been seen yet: the content moves next, and a later place() would
    // take the dragged position for the resting one.
    placed_ = true;
    // Measured from the resting place, not the current position, so repeated drag events do not
    // add up. Press at 800 and pointer at 500 put the content 300 to the left.
    setContentX(panelLocation.x - (pressX - pointerX));
}

void FlightPageSwiper::endDrag(float pressX, float releaseX) {
    place();
    const float width = static_cast<float>(Screen::width());
    // A leftward drag gives a positive q: from 800 to 500 on a width of 1000 it is 0.3. A zero
    // width gives 0, which glides back at the default threshold.
    settle(width > 0.f ? (pressX - releaseX) / width : 0.f);
}

void FlightPageSwiper::settle(float q) {
    placed_ = true;
    Vec3 target = panelLocation;
    const float width = static_cast<float>(Screen::width());
    // With the default threshold, 0.3 on page 1 of 3 turns to page 2 and moves the target one
    // width left. On page 3 the target stays, so the content returns to where it rested.
    if (std::fabs(q) >= percentThreshold) {
        if (q > 0.f && currentPage < totalPages) {
            ++currentPage;
            target.x -= width;
        } else if (q < 0.f && currentPage >= 2) {
            --currentPage;
            target.x += width;
        }
    }
    // A glide already running keeps going; it lasts as long as this one and
    // started earlier, so this one decides where the content ends.
    startRoutine(glide(transform().position(), target));
    // Moved at once, not when the glide ends, so a drag or arrow press during the glide starts
    // from the new page's place.
    panelLocation = target;
}

Routine FlightPageSwiper::glide(Vec3 from, Vec3 to) {
    // Counts the glide through its lifetime, so the count drops again on either way out and also
    // if the routine is destroyed halfway.
    struct Count {
        int& n;
        explicit Count(int& c) : n(c) { ++n; }
        ~Count() { --n; }
    } count(glides_);
    // Written as a negation so that zero, negative and NaN durations all jump straight to the
    // target instead of reaching the division.
    if (!(easing > 0.f)) {
        transform().setPosition(to);
        co_return;
    }
    float t = 0.f;
    while (t <= 1.f) {
        // t is advanced before it is used, so the last pass goes beyond 1 and the clamp lands the
        // content exactly on the target. With easing 0.5 a frame of 0.1 s adds 0.2.
        t += Time::delta() / easing;
        const float k = clamp01(smoothStep(0.f, 1.f, t));
        transform().setPosition(from + (to - from) * k);
        co_await nextFrame();
    }
}

void FlightPageSwiper::swipeLeft() {
    SoundPlayer::instance().playClick();
    place();
    lastArrowSwipe = kLeftSwipe;
    setContentX(panelLocation.x - kArrowJump);
    // The faked amount is far above the default threshold, and its negative sign means one page
    // back; on page 1 the content just glides back.
    settle(lastArrowSwipe);
}

void FlightPageSwiper::swipeRight() {
    SoundPlayer::instance().playClick();
    place();
    lastArrowSwipe = kRightSwipe;
    // The jump goes left here as well; only the sign passed to settle() differs, and this one
    // means one page forward.
    setContentX(panelLocation.x - kArrowJump);
    settle(lastArrowSwipe);
}

void FlightPageSwiper::onFrame() {
    place();
    int dot = -1;
    bool leftOn = false, rightOn = false;
    switch (currentPage) {
        case 1: dot = 0; rightOn = true; break;
        case 2: dot = 1; leftOn = rightOn = true; break;
        case 3: dot = 2; leftOn = true; break;
        default: return;  // other pages: dots and arrows stay as they are
    }
    // Stops at the shorter of the dot list and three, the number of pages the switch knows.
    for (int i = 0; i < static_cast<int>(pageDots.size()) && i < 3; ++i) setShown(pageDots[i], i == dot);
    if (checkRef(&leftArrow, static_cast<bool>(leftArrow))) leftArrow->interactable = leftOn;
    if (checkRef(&rightArrow, static_cast<bool>(rightArrow))) rightArrow->interactable = rightOn;
}

bool FlightPageSwiper::handlesPointer(PointerEventType type) const {
    // BeginDrag is accepted too, though onPointer() moves nothing for it.
    return type == PointerEventType::BeginDrag || type == PointerEventType::Drag || type == PointerEventType::EndDrag;
}

void FlightPageSwiper::onPointer(PointerEventType type, const PointerEvent& e) {
    if (type == PointerEventType::Drag) dragTo(e.pressPosition.x, e.position.x);
    else if (type == PointerEventType::EndDrag) endDrag(e.pressPosition.x, e.position.x);
}

void FlightPageSwiper::describe(Schema<FlightPageSwiper>& s) {
    s.field("panelLocation", &FlightPageSwiper::panelLocation)
        .field("percentThreshold", &FlightPageSwiper::percentThreshold)
        .field("easing", &FlightPageSwiper::easing)
        .field("totalPages", &FlightPageSwiper::totalPages)
        .field("currentPage", &FlightPageSwiper::currentPage)
        .field("filled", &FlightPageSwiper::pageDots)
        .field("left", &FlightPageSwiper::leftArrow).required()
        .field("right", &FlightPageSwiper::rightArrow).required()
        .field("percentagetest", &FlightPageSwiper::lastArrowSwipe)
        .op("leftfn", &FlightPageSwiper::swipeLeft)
        .op("rightfn", &FlightPageSwiper::swipeRight);
}

// -- NEXTBACKSCROL ----------------------------------------------------------------------

int LevelPageScroller::positionFor(int levels0) {
    if (levels0 < 0 || levels0 > 13) return -1;
    // Two levels share a step: 0 and 1 give 0, 12 and 13 give kLastPos.
    return levels0 / 2;
}

void LevelPageScroller::onCreate() {
    // A level outside the range leaves the static position as the previous instance had it.
    if (int p = positionFor(prefs::get(keys::levelsSlot, 0)); p >= 0) position = p;
}

void LevelPageScroller::onFrame() {
    // The scrol_pos property writes position without a range check, so it is clamped before it
    // indexes kValues.
    const int p = clamp(position, 0, kLastPos);
    if (checkRef(&scrollbar, static_cast<bool>(scrollbar))) scrollbar->setValue(kValues[p]);
    setShown(previousArrow, p != 0);
    setShown(nextArrow, p != kLastPos);
}

void LevelPageScroller::scrollNext() {
    SoundPlayer::instance().playClick();
    // The click sounds even at the end of the strip, where position stays put.
    if (position < kLastPos) ++position;
}

void LevelPageScroller::scrollPrevious() {
    SoundPlayer::instance().playClick();
    if (position > 0) --position;
}

void LevelPageScroller::describe(Schema<LevelPageScroller>& s) {
    // scrol_pos goes through accessors because position is static and has no member pointer to
    // bind.
    s.field("scrollb", &LevelPageScroller::scrollbar).required()
        .field("nxtbtnz", &LevelPageScroller::nextArrow).required()
        .field("prevbtnz", &LevelPageScroller::previousArrow).required()
        .property<int>("scrol_pos", [](const LevelPageScroller&) { return LevelPageScroller::position; },
                       [](LevelPageScroller&, const int& v) { LevelPageScroller::position = v; })
        .op("nextbtn", &LevelPageScroller::scrollNext)
        .op("prevbtn", &LevelPageScroller::scrollPrevious);
}

}  // namespace glb
