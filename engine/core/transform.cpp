/*
 * Keeps local values as the source and derives world values from them on demand. A setter that
 * changes something ends in markDirty, which flags the transform and its subtree, gives each a
 * fresh version and queues their watches. The next world read calls refresh, which pulls from the
 * parent and so brings the chain above up to date first. World setters convert to local values and
 * take the same path. A watch sits in a linked list on its transform and, after a change, in a
 * TransformChanges vector until that is cleared.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cstring>

#include "engine/core/object.h"

namespace glb {
namespace {
uint64_t g_versionCounter = 1;

// Bit for bit: a setter handed the value the transform already holds changes
// nothing (no version bump, nothing below marked), so readers that cache what
// they built from a transform keep it. -0 and 0 differ here, as a NaN does
// from itself, so whatever the caller meant is kept.
template <class T>
bool same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

Transform* Transform::parent() const {
    SceneObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

Transform::~Transform() {
    // The watches outlive it as watches of nothing.
    for (TransformWatch* w = watches_; w;) {
        // The link lives in the watch, so it is read before it is wiped. list_ and queued_ stay: a
        // queued watch remains in its change list, with transform() now null.
        TransformWatch* next = w->next_;
        w->xf_ = nullptr;
        w->next_ = nullptr;
        w = next;
    }
}

// Does not stop at a transform that is already dirty: a second move before any read must still
// give the subtree new versions and queue watches whose list was cleared in between.
void Transform::markDirty() {
    dirty_ = true;
    localVersion_ = ++g_versionCounter;
    for (TransformWatch* w = watches_; w; w = w->next_) w->changed();
    for (auto& c : owner_->children()) c->transform().markDirty();
}

uint64_t Transform::version() const { return localVersion_; }
uint64_t Transform::lastVersion() { return g_versionCounter; }

// Asking the parent for its scale refreshes the parent first. With a parent at x = 10, scale 2 and
// no rotation, a local x of 1 becomes 10 + 2 * 1 = 12.
void Transform::refresh() const {
    if (!dirty_) return;
    if (Transform* p = parent()) {
        Vec3 ps = p->lossyScale();
        Quat pr = p->rotation();
        worldPosition_ = p->position() + pr * scale(ps, localPosition_);
        worldRotation_ = normalized(pr * localRotation_);
        worldScale_ = scale(ps, localScale_);
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    dirty_ = false;
}

void Transform::setLocalPosition(Vec3 p) {
    if (same(p, localPosition_)) return;
    localPosition_ = p;
    markDirty();
}
void Transform::setLocalRotation(Quat r) {
    // Normalised before the comparison, because the stored rotation is the normalised one.
    const Quat n = normalized(r);
    if (same(n, localRotation_)) return;
    localRotation_ = n;
    markDirty();
}
void Transform::setLocalScale(Vec3 s) {
    if (same(s, localScale_)) return;
    localScale_ = s;
    markDirty();
}

Vec3 Transform::position() const {
    refresh();
    return worldPosition_;
}
Quat Transform::rotation() const {
    refresh();
    return worldRotation_;
}
Vec3 Transform::lossyScale() const {
    refresh();
    return worldScale_;
}

// Undoes the position step of refresh: with the parent at x = 10 and scale 2, world 12 gives (12 -
// 10) / 2 = 1. An axis the parent scales to 0 has no inverse and yields 0 instead of a division by
// zero.
Vec3 Transform::localPositionFor(Vec3 p) const {
    Transform* par = parent();
    if (!par) return p;
    Vec3 local = inverse(par->rotation()) * (p - par->position());
    Vec3 ps = par->lossyScale();
    return Vec3{ps.x != 0 ? local.x / ps.x : 0, ps.y != 0 ? local.y / ps.y : 0, ps.z != 0 ? local.z / ps.z : 0};
}

Quat Transform::localRotationFor(Quat r) const {
    Transform* par = parent();
    return par ? inverse(par->rotation()) * r : r;
}

void Transform::setPosition(Vec3 p) { setLocalPosition(localPositionFor(p)); }

void Transform::setRotation(Quat r) { setLocalRotation(localRotationFor(r)); }

void Transform::setPositionAndRotation(Vec3 p, Quat r) {
    // Both at once: what lies below is marked once, not twice.
    const Vec3 lp = localPositionFor(p);
    // Normalised here because the fields are written directly, past setLocalRotation.
    const Quat lr = normalized(localRotationFor(r));
    if (same(lp, localPosition_) && same(lr, localRotation_)) return;
    localPosition_ = lp;
    localRotation_ = lr;
    markDirty();
}

Mat4 Transform::localToWorld() const {
    refresh();
    return Mat4::trs(worldPosition_, worldRotation_, worldScale_);
}

Mat4 Transform::worldToLocal() const { return inverse(localToWorld()); }

Vec3 Transform::transformPoint(Vec3 local) const {
    refresh();
    return worldPosition_ + worldRotation_ * scale(worldScale_, local);
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    refresh();
    Vec3 v = inverse(worldRotation_) * (world - worldPosition_);
    Vec3 s = worldScale_;
    return Vec3{s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0};
}

Vec3 Transform::transformVector(Vec3 local) const {
    refresh();
    return worldRotation_ * scale(worldScale_, local);
}

void Transform::translate(Vec3 delta, Space space) {
    // Only the rotation is applied to delta, not the scale, so its length stays in world units.
    if (space == Space::Self) delta = rotation() * delta;
    setPosition(position() + delta);
}

void Transform::rotate(Vec3 eulerDegrees, Space space) {
    Quat q = Quat::euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes; multiplying the world rotation
    // on the left turns about the world's.
    if (space == Space::Self) {
        setLocalRotation(localRotation_ * q);
    } else {
        setRotation(q * rotation());
    }
}

void Transform::rotate(Vec3 axis, float degrees, Space space) {
    if (space == Space::Self) {
        setLocalRotation(localRotation_ * Quat::angleAxis(degrees, axis));
    } else {
        setRotation(Quat::angleAxis(degrees, axis) * rotation());
    }
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat q = Quat::angleAxis(degrees, axis);
    // Example: point x = 1, position x = 3, half a turn about Y: the offset 2 becomes -2, so the
    // object lands at x = -1.
    Vec3 p = point + q * (position() - point);
    setPosition(p);
    setRotation(q * rotation());
}

void Transform::lookAt(Vec3 worldTarget, Vec3 worldUp) {
    Vec3 dir = worldTarget - position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation is kept.
    if (sqrLength(dir) < 1e-12f) return;
    setRotation(Quat::lookRotation(dir, worldUp));
}

// -- watches and change lists ------------------------------------------------

void TransformWatch::watch(Transform& t, TransformChanges& list, void* user) {
    stop();
    xf_ = &t;
    list_ = &list;
    user_ = user;
    next_ = t.watches_;
    t.watches_ = this;
    changed();
}

void TransformWatch::stop() {
    // Runs before list_ is reset, and apart from the xf_ branch, since a queued watch may have
    // outlived its transform.
    if (queued_) {
        auto& v = list_->changed_;
        v.erase(std::find(v.begin(), v.end(), this));
        queued_ = false;
    }
    if (xf_) {
        // Walking the links themselves, not the watches, lets the head and a middle entry be
        // unlinked in the same way.
        TransformWatch** link = &xf_->watches_;
        while (*link != this) link = &(*link)->next_;
        *link = next_;
    }
    xf_ = nullptr;
    list_ = nullptr;
    next_ = nullptr;
    user_ = nullptr;
}

void TransformWatch::changed() {
    if (queued_ || !list_) return;
    queued_ = true;
    list_->changed_.push_back(this);
}

TransformChanges::~TransformChanges() { clear(); }

void TransformChanges::clear() {
    // Without this reset a watch would take itself for queued and never join the list again.
    for (TransformWatch* w : changed_) w->queued_ = false;
    changed_.clear();
}

}  // namespace glb
