/*
 * Turns a wheel to a random sector and runs the operation bound to the sector it stops on. spin
 * fixes the start and end angles once, and onFrame moves between them by elapsed time until the
 * end is reached. The payout is read back from the wheel's angle through sectorAt, not from
 * target_. While spinning_ is set, both spin and close do nothing.
 */
#include "platform/wheel/prize_wheel.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/math/quat.h"

namespace glb {

void PrizeWheel::describe(Schema<PrizeWheel>& s) {
    s.field("sectors", &PrizeWheel::sectors)
        .field("wheel", &PrizeWheel::wheel)
        .field("panel", &PrizeWheel::panel)
        .field("onClose", &PrizeWheel::onClose)
        .field("spinSeconds", &PrizeWheel::spinSeconds)
        .field("turns", &PrizeWheel::turns)
        .op("spin", &PrizeWheel::spin)
        .op("close", &PrizeWheel::close);
}

SceneObject& PrizeWheel::wheelObject() const {
    SceneObject* w = wheel.get();
    return w ? *w : object();
}

int PrizeWheel::sectorAt(float angle) const {
    const int n = static_cast<int>(sectors.size());
    if (n == 0) return -1;
    const float w = 360.f / static_cast<float>(n);
    // Rounds to the nearest sector centre, then wraps. With 8 sectors of 45 degrees, 350 rounds to
    // 8 and becomes 0, while -50 rounds to -1 and becomes 7.
    int k = static_cast<int>(std::lround(angle / w)) % n;
    return k < 0 ? k + n : k;
}

int PrizeWheel::shownSector() const {
    return sectorAt(wheelObject().transform().localEulerAngles().z);
}

void PrizeWheel::setAngle(float degrees) {
    Transform& t = wheelObject().transform();
    Vec3 e = t.localEulerAngles();
    t.setLocalEulerAngles({e.x, e.y, std::fmod(degrees, 360.f)});
}

void PrizeWheel::spin() {
    if (spinning_) return;  // one payout per spin
    const int n = static_cast<int>(sectors.size());
    if (n == 0) {
        logError("content error: " + object().path() + " PrizeWheel has no sectors");
        return;
    }
    const float w = 360.f / static_cast<float>(n);
    target_ = Random::rangeExclusive(0, n);
    // Somewhere inside the sector, clear of its edges.
    const float jitter = Random::range(-0.35f, 0.35f) * w;
    from_ = wheelObject().transform().localEulerAngles().z;
    float goal = static_cast<float>(target_) * w + jitter;
    float delta = std::fmod(goal - from_, 360.f);
    if (delta < 0) delta += 360.f;
    // The added part is never negative, so the wheel turns one way. With 8 sectors, target 3,
    // jitter 9 and 5 turns from 90, goal is 144, delta 54 and to_ 1944; that is 144 after whole
    // turns, and 144 / 45 rounds to 3.
    to_ = from_ + static_cast<float>(turns < 0 ? 0 : turns) * 360.f + delta;
    elapsed_ = 0;
    spinning_ = true;
}

void PrizeWheel::onFrame() {
    if (!spinning_) return;
    elapsed_ += Time::delta();
    const float duration = spinSeconds > 0 ? spinSeconds : 0.f;
    // A spin of zero or negative length lands on its first frame instead of dividing by zero.
    const float t = duration > 0 ? std::fmin(1.f, elapsed_ / duration) : 1.f;
    // Ease out: fast at first, settling into the sector.
    const float inv = 1.f - t;
    // At half the time, inv is 0.5 and the wheel has already covered 0.875 of the way.
    const float eased = 1.f - inv * inv * inv;
    setAngle(from_ + (to_ - from_) * eased);
    if (t < 1.f) return;
    // Cleared before the payout, so that the bound operation may itself call spin or close without
    // being ignored.
    spinning_ = false;
    // Pay what the wheel shows, as the player sees it.
    const int shown = shownSector();
    if (shown >= 0) sectors[static_cast<std::size_t>(shown)].invoke();
}

void PrizeWheel::close() {
    if (spinning_) return;
    // The bound operations run first, while the panel has not yet been switched off here.
    for (const OpBinding& b : onClose) b.invoke();
    SceneObject* p = panel.get();
    (p ? *p : object()).setActive(false);
}

}  // namespace glb
