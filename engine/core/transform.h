// Transform: where a scene object is, relative to its parent and in the world.
//
// Left-handed, Y up, Z forward, X right; angles in degrees. World values are
// cached and recomputed when the object or one of its parents moved.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/mat4.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace glb {

class SceneObject;
class TransformWatch;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return *owner_; }
    Transform* parent() const;

    // Local values, relative to the parent. Every setter (local or world)
    // that is handed the value already held does nothing: the version stays.
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat r);
    void setLocalScale(Vec3 s);
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::euler(degrees)); }

    // World values.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setPosition(Vec3 p);
    void setRotation(Quat r);
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
    void setPositionAndRotation(Vec3 p, Quat r);

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    void setForward(Vec3 f) { setRotation(Quat::lookRotation(f)); }

    Mat4 localToWorld() const;
    Mat4 worldToLocal() const;
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return inverse(rotation()) * world; }
    Vec3 transformVector(Vec3 local) const;

    void translate(Vec3 delta, Space space = Space::Self);
    // Euler rotation about the object's own axes (Self) or the world axes.
    void rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void rotate(Vec3 axis, float degrees, Space space = Space::Self);
    void rotateAround(Vec3 point, Vec3 axis, float degrees);
    void lookAt(Vec3 worldTarget, Vec3 worldUp = Vec3::up());
    void lookAt(const Transform& target, Vec3 worldUp = Vec3::up()) { lookAt(target.position(), worldUp); }

    // Moves on every change of this transform or a parent's: the physics and
    // render layers compare it to notice that the game moved something.
    uint64_t version() const;
    // The last version handed out to any transform: the same number for as
    // long as no transform anywhere changed.
    static uint64_t lastVersion();

    // Internal: called when the parent changed.
    void markDirty();

private:
    friend class TransformWatch;
    void refresh() const;
    // The local values that put this transform at a world position / rotation
    // (the rotation not yet normalised).
    Vec3 localPositionFor(Vec3 worldPosition) const;
    Quat localRotationFor(Quat worldRotation) const;

    SceneObject* owner_;
    TransformWatch* watches_ = nullptr;  // the watches of this transform, linked through them
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};

    mutable bool dirty_ = true;
    mutable Vec3 worldPosition_{};
    mutable Quat worldRotation_{};
    mutable Vec3 worldScale_{1, 1, 1};
    uint64_t localVersion_ = 0;
};

// Watches and change lists: a reader that keeps its own copy of many
// transforms (the physics world) learns which of them changed since it last
// looked, instead of comparing every version it holds.
class TransformChanges;

// Ties one transform to one change list. On the first change of the
// transform (its own or a parent's) after the list was last cleared, the
// watch joins the list, once. Lives where the reader keeps it (it must not
// move); stops watching when destroyed.
class TransformWatch {
public:
    TransformWatch() = default;
    ~TransformWatch() { stop(); }
    TransformWatch(const TransformWatch&) = delete;
    TransformWatch& operator=(const TransformWatch&) = delete;

    // Starts watching `t` for `list` (stops watching what it watched before).
    // The watch joins the list at once, so the reader looks at it first time.
    void watch(Transform& t, TransformChanges& list, void* user);
    void stop();
    Transform* transform() const { return xf_; }
    // What the reader hung on it (its slot).
    void* user() const { return user_; }

private:
    friend class Transform;
    friend class TransformChanges;
    void changed();

    Transform* xf_ = nullptr;
    TransformChanges* list_ = nullptr;
    TransformWatch* next_ = nullptr;  // the next watch of the same transform
    void* user_ = nullptr;
    bool queued_ = false;
};

// The watches whose transform changed since the last clear, each once, in the
// order of their first change. It must outlive the watches that report to it.
class TransformChanges {
public:
    TransformChanges() = default;
    ~TransformChanges();
    TransformChanges(const TransformChanges&) = delete;
    TransformChanges& operator=(const TransformChanges&) = delete;

    const std::vector<TransformWatch*>& changed() const { return changed_; }
    bool empty() const { return changed_.empty(); }
    void clear();

private:
    friend class TransformWatch;
    std::vector<TransformWatch*> changed_;
};

}  // namespace glb
