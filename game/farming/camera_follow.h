// The follow cameras and the small components that only turn an object.
//
// Chase camera (SmoothFollow in its chase view, RMCSmoothFollow,
// camsmoothfollow): stays `distance` behind the target horizontally, exactly,
// while its heading and height close the fractions rotationDamping x dt and
// heightDamping x dt of their gaps each time it runs (each clamped to 1); the
// heading goes the short way round. Then it faces the target. Nothing is kept
// between frames: everything comes from the two transforms.
//
// The others: RMCSmoothFollowGP faces its target; Cameramove circles its target
// by a fixed angle per frame; CAMERALOOKATT faces the object named "Camera" for
// 2 seconds after being enabled, then removes itself; LOOKINGON and
// LOOKINGONplayer face `plane`; lookscript faces the object tagged
// "Playertest".
#pragma once

#include "engine/core/core.h"
#include "game/core/tags.h"

namespace glb {

// One step of the chase camera: moves `camera` behind `target`. Used by the
// three chase components.
void chaseStep(Transform& camera, const Transform& target, float distance, float height, float heightDamping,
               float rotationDamping, float dt);

// SmoothFollow: the chase camera with three fixed viewpoints the view buttons switch to.
class ViewpointChaseCamera : public Behaviour {
public:
    static constexpr float kViewStep = 0.1f;  // units per frame towards a fixed viewpoint
    static constexpr int kViews = 4;          // 0 chase, 1..3 the viewpoints

    Ref<SceneObject> target;
    float distance = 10;
    float height = 5;
    float heightDamping = 2;
    float rotationDamping = 3;
    Ref<SceneObject> rightViewpoint, leftViewpoint, topViewpoint;

    static void describe(Schema<ViewpointChaseCamera>& s);
    void onLateFrame() override;

    void showChaseView() { view_ = 0; }
    void showRightView() { view_ = 1; }
    void showLeftView() { view_ = 2; }
    void showTopView() { view_ = 3; }
    void nextView() { view_ = (view_ + 1) % kViews; }

    int view() const { return view_; }

private:
    int view_ = 0;
};

// RMCSmoothFollow: the chase camera of the menus and the older farming scenes; the race menu
// moves its camera by changing `target`.
class MenuChaseCamera : public Behaviour {
public:
    Ref<SceneObject> target;
    float distance = 10;
    float height = 5;
    float heightDamping = 2;
    float rotationDamping = 3;

    static void describe(Schema<MenuChaseCamera>& s);
    void onLateFrame() override;
};

// camsmoothfollow: the same chase camera, run in the frame update.
class FrameChaseCamera : public Behaviour {
public:
    Ref<SceneObject> target;
    float distance = 15;
    float height = 5;
    float heightDamping = 3;
    float rotationDamping = 3;

    static void describe(Schema<FrameChaseCamera>& s);
    void onFrame() override;
};

// RMCSmoothFollowGP: stays where it is and faces its target (the other fields are kept for the scenes).
class TargetFacer : public Behaviour {
public:
    Ref<SceneObject> target;
    float distance = 30;
    float height = 5;
    float heightDamping = 2;
    float rotationDamping = 3;

    static void describe(Schema<TargetFacer>& s);
    void onLateFrame() override;
};

// Cameramove: circles `target` about the world vertical by `degreesPerFrame` degrees per frame,
// turning with it.
class TargetCircler : public Behaviour {
public:
    Ref<SceneObject> target;
    float degreesPerFrame = 0.5f;

    static void describe(Schema<TargetCircler>& s);
    void onFrame() override;
};

// CAMERALOOKATT: faces the object named "Camera" for 2 seconds after being enabled, then removes itself.
class BriefCameraFacer : public Behaviour {
public:
    static constexpr const char* kCameraObject = "Camera";
    static constexpr float kLifetime = 2.f;  // seconds from being enabled to removing itself

    static void describe(Schema<BriefCameraFacer>& s);
    void onStart() override;
    void onEnable() override;
    void onFrame() override;
    void removeSelf();

private:
    void findCamera();
    Ref<SceneObject> camera_;
};

// LOOKINGON: faces `plane` every frame.
class PlaneFacer : public Behaviour {
public:
    Ref<SceneObject> plane;
    static void describe(Schema<PlaneFacer>& s);
    void onFrame() override;
};

// LOOKINGONplayer: faces `plane` every frame (the player's plane).
class PlayerPlaneFacer : public Behaviour {
public:
    Ref<SceneObject> plane;
    static void describe(Schema<PlayerPlaneFacer>& s);
    void onFrame() override;
};

// lookscript: faces the object tagged "Playertest" every frame.
class TaggedTargetFacer : public Behaviour {
public:
    static constexpr const char* kTargetTag = tags::lookTarget;
    static void describe(Schema<TaggedTargetFacer>& s);
    void onStart() override;
    void onFrame() override;

private:
    void face();
};

}  // namespace glb
