// The transform sync: what game code moved since the last sync is carried
// into Bullet before a step or a query.
//
// Every change of any transform takes the next number of one counter (its
// version). While that counter stays where it was at the last sync, a sync has
// nothing to look at but the controllers' sizes (plain fields); once it
// moved, the slots whose transform changed since the last walk (each slot's
// watch puts it on a list on the transform's first change) compare their
// transform's version with the one they last saw.
#include "engine/physics/world.h"
#include "engine/physics/world_internal.h"

#include <algorithm>

#include "engine/core/object.h"

namespace glb::physics_detail {

uint64_t PhysicsWorld::changeEpoch() { return Transform::lastVersion(); }

bool PhysicsWorld::synced() { return changeEpoch() == syncedEpoch_; }

// What the world's own moves carry along besides the slots they already
// updated: a body below a body or a controller, a controller below a body,
// and colliders below a controller (riders). Statics cannot lie below a body
// of this world (they would be its solids or triggers); solids of a body keep
// their place on it.
void PhysicsWorld::ownMovesDone(bool wasSynced) {
    if (!wasSynced) return;
    for (auto& bp : bodies_)
        if (bp->comp->transform().version() != bp->writtenVersion) teleport(*bp);
    std::vector<BodySlot*> reshaped;
    for (ColliderSlot* s : controllers_) syncCollider(*s, reshaped);
    const std::vector<ColliderSlot*> riders = riders_;  // a rider that moved is looked at again
    for (ColliderSlot* s : riders) syncCollider(*s, reshaped);
    for (BodySlot* b : reshaped) rebuildBody(*b);
    syncedEpoch_ = changeEpoch();
}

bool PhysicsWorld::ridesOnController(const ColliderSlot& s) const {
    if (s.isController) return false;
    const SceneObject* stop = s.body ? &s.body->comp->object() : nullptr;
    for (const SceneObject* p = s.comp->object().parent(); p && p != stop; p = p->parent())
        for (auto& c : p->components())
            if (auto* cc = dynamic_cast<CharacterController*>(c.get()); cc && cc->slot() && cc->slot()->world == this)
                return true;
    return false;
}

void PhysicsWorld::setRider(ColliderSlot& s, bool rides) {
    if (rides == s.rider) return;
    s.rider = rides;
    if (rides) riders_.push_back(&s);
    else eraseValue(riders_, &s);
}

// Objects kept across scenes move to the persistent scene with their
// components still in this world; they go on colliding here (with the scene
// they came from) until this scene ends, and then join the persistent world.
void PhysicsWorld::sync() {
    ++syncCounts_.asked;
    for (ColliderSlot* s : controllers_) {
        auto& cc = static_cast<CharacterController&>(*s->comp);
        if (cc.center != s->builtCenter || cc.radius != s->builtRadius || cc.height != s->builtHeight)
            refreshCollider(*s);
    }
    const uint64_t epoch = changeEpoch();
    if (epoch == syncedEpoch_) return;
    syncedEpoch_ = epoch;
    ++syncCounts_.walked;
    for (auto& bp : bodies_) {
        BodySlot& b = *bp;
        if (b.comp->transform().version() != b.writtenVersion) teleport(b);
    }
    std::vector<BodySlot*> reshaped;
    // Only the colliders whose transform changed, in slot order as a walk over
    // all of them would meet them.
    movedSlots_.clear();
    for (const TransformWatch* w : moved_.changed()) movedSlots_.push_back(static_cast<ColliderSlot*>(w->user())->index);
    moved_.clear();
    std::sort(movedSlots_.begin(), movedSlots_.end());
    for (const std::size_t i : movedSlots_) {
        if (watched_[i].xf->version() == watched_[i].seen) continue;
        ColliderSlot& s = *colliders_[i];
        // It moved, maybe under another parent: whether it rides on a controller may have changed.
        setRider(s, ridesOnController(s));
        syncCollider(s, reshaped);
    }
    for (BodySlot* b : reshaped) rebuildBody(*b);
}

void PhysicsWorld::syncCollider(ColliderSlot& s, std::vector<BodySlot*>& reshaped) {
    const Transform& t = *s.xf;
    const uint64_t version = t.version();
    uint64_t& seen = seenVersion(s);
    if (version == seen) return;
    seen = version;
    const bool rescaled = t.lossyScale() != s.builtScale;
    if (s.inCompound) {
        // A solid of a body: rebuild the compound when it moved on the body or changed size.
        if (rescaled) {
            s.shapeDirty = true;
        } else if (s.childIndex >= 0) {
            btTransform now = childTransform(*s.body, s);
            const btTransform& was = s.body->compound->getChildTransform(s.childIndex);
            if ((now.getOrigin() - was.getOrigin()).length2() < 1e-10f &&
                (now.getRotation() - was.getRotation()).length2() < 1e-10f)
                return;
        }
        if (std::find(reshaped.begin(), reshaped.end(), s.body) == reshaped.end()) reshaped.push_back(s.body);
    } else if (rescaled) {
        refreshCollider(s);
    } else {
        placeOwnObject(s);
    }
}

}  // namespace glb::physics_detail
