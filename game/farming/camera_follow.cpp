/*
 * Moves and turns cameras and other objects from the current transforms of their targets. The
 * chase components pass their own settings to chaseStep, which reads the camera's present heading
 * and height back from its transform, so anything else that moves the camera changes where the
 * next step starts. The remaining components only turn, circle or slide towards a point. An empty
 * target leaves the object as it is for that frame, and the work resumes once the target is set.
 */
#include "game/farming/camera_follow.h"

namespace glb {

void chaseStep(Transform& camera, const Transform& target, float distance, float height, float heightDamping,
               float rotationDamping, float dt) {
    // Only the target's heading is used, so its pitch and roll do not swing the camera. With a
    // damping of 3 and a dt of 0.02 the fraction is 0.06: a 90 degree gap closes by 5.4 degrees in
    // this step.
    const float wantedHeading = target.eulerAngles().y;
    const float wantedHeight = target.position().y + height;
    // An angle lerp is needed because headings wrap: from 350 to 10 it turns 20 degrees forward,
    // where a plain lerp would go 340 back.
    const float heading = lerpAngle(camera.eulerAngles().y, wantedHeading, rotationDamping * dt);
    const float y = lerp(camera.position().y, wantedHeight, heightDamping * dt);
    // The rotation holds heading only, so the offset is level and `distance` is purely horizontal;
    // at distance 10 and height 5 the camera ends up about 11.2 units from the target.
    Vec3 p = target.position() - (Quat::euler(0, heading, 0) * Vec3::forward()) * distance;
    // Replaces the target's own height, which the line above carried into p, with the damped one.
    p.y = y;
    camera.setPosition(p);
    // Must follow the move, as the direction depends on the new position. With a positive distance
    // the camera then looks along `heading`, which is the value the next step reads back.
    camera.lookAt(target);
}

namespace {
void face(Transform& self, const Ref<SceneObject>& target) {
    if (target) self.lookAt(target->transform());
}
}  // namespace

// -- SmoothFollow ----------------------------------------------------------------

void ViewpointChaseCamera::describe(Schema<ViewpointChaseCamera>& s) {
    // "changeposint" can be read, but its setter ignores what is written; the view changes only
    // through the operations listed after it.
    s.field("target", &ViewpointChaseCamera::target)
        .field("distance", &ViewpointChaseCamera::distance)
        .field("height", &ViewpointChaseCamera::height)
        .field("heightDamping", &ViewpointChaseCamera::heightDamping)
        .field("rotationDamping", &ViewpointChaseCamera::rotationDamping)
        .field("secondpoint", &ViewpointChaseCamera::rightViewpoint)
        .field("thirdpoint", &ViewpointChaseCamera::leftViewpoint)
        .field("fourthpoint", &ViewpointChaseCamera::topViewpoint)
        .property<int>(
            "changeposint", [](const ViewpointChaseCamera& f) { return f.view_; },
            [](ViewpointChaseCamera&, const int&) {})
        .op("camerarnormal", &ViewpointChaseCamera::showChaseView)
        .op("cameraright", &ViewpointChaseCamera::showRightView)
        .op("camerarleft", &ViewpointChaseCamera::showLeftView)
        .op("cameratop", &ViewpointChaseCamera::showTopView)
        .op("camerachange", &ViewpointChaseCamera::nextView);
}

void ViewpointChaseCamera::onLateFrame() {
    if (!target) return;
    if (view_ == 0) {
        chaseStep(transform(), target->transform(), distance, height, heightDamping, rotationDamping, Time::delta());
        return;
    }
    // The order must match the view numbers set in the header: view 2 takes points[1], the left
    // viewpoint. View 0 has returned above, so the index never goes below 0. A new viewpoint needs
    // an entry here and a higher kViews.
    const Ref<SceneObject>* points[] = {&rightViewpoint, &leftViewpoint, &topViewpoint};
    const Ref<SceneObject>& point = *points[view_ - 1];
    if (!checkRef(&point, point.get() != nullptr)) return;
    // A fixed step per frame, not scaled by the frame time: a viewpoint 3 units away takes 30
    // frames to reach, and a moving one is followed at that same rate.
    transform().setPosition(moveTowards(transform().position(), point->transform().position(), kViewStep));
    transform().lookAt(target->transform());
}

// -- RMCSmoothFollow, camsmoothfollow, RMCSmoothFollowGP ---------------------------

void MenuChaseCamera::describe(Schema<MenuChaseCamera>& s) {
    s.field("target", &MenuChaseCamera::target)
        .field("distance", &MenuChaseCamera::distance)
        .field("height", &MenuChaseCamera::height)
        .field("heightDamping", &MenuChaseCamera::heightDamping)
        .field("rotationDamping", &MenuChaseCamera::rotationDamping);
}

void MenuChaseCamera::onLateFrame() {
    if (target)
        chaseStep(transform(), target->transform(), distance, height, heightDamping, rotationDamping, Time::delta());
}

void FrameChaseCamera::describe(Schema<FrameChaseCamera>& s) {
    s.field("target", &FrameChaseCamera::target)
        .field("distance", &FrameChaseCamera::distance)
        .field("height", &FrameChaseCamera::height)
        .field("heightDamping", &FrameChaseCamera::heightDamping)
        .field("rotationDamping", &FrameChaseCamera::rotationDamping);
}

void FrameChaseCamera::onFrame() {
    if (target)
        chaseStep(transform(), target->transform(), distance, height, heightDamping, rotationDamping, Time::delta());
}

void TargetFacer::describe(Schema<TargetFacer>& s) {
    s.field("target", &TargetFacer::target)
        .field("distance", &TargetFacer::distance)
        .field("height", &TargetFacer::height)
        .field("heightDamping", &TargetFacer::heightDamping)
        .field("rotationDamping", &TargetFacer::rotationDamping);
}

// Of the fields described above only `target` has an effect; changing the distance, height or
// dampings does nothing here.
void TargetFacer::onLateFrame() { face(transform(), target); }

// -- Cameramove ---------------------------------------------------------------------

void TargetCircler::describe(Schema<TargetCircler>& s) {
    s.field("Target", &TargetCircler::target).required().field("rotationangle", &TargetCircler::degreesPerFrame);
}

void TargetCircler::onFrame() {
    if (!checkRef(&target, target.get() != nullptr)) return;
    // Turns the object along with its position, so its view of the target is kept. At 0.5 degrees
    // a full circle takes 720 frames, whatever their length.
    transform().rotateAround(target->transform().position(), Vec3::up(), degreesPerFrame);
}

// -- CAMERALOOKATT ------------------------------------------------------------------

void BriefCameraFacer::describe(Schema<BriefCameraFacer>& s) { s.op("desttt", &BriefCameraFacer::removeSelf); }

void BriefCameraFacer::findCamera() { camera_ = scene().findByName(kCameraObject, false); }

void BriefCameraFacer::onStart() { findCamera(); }

void BriefCameraFacer::onEnable() {
    // Looks the camera up again on each enabling, replacing the reference held from before.
    findCamera();
    schedule(&BriefCameraFacer::removeSelf, kLifetime);
}

void BriefCameraFacer::onFrame() {
    if (camera_)
        transform().lookAt(camera_->transform());
    else
        findCamera();
}

// Destroys the whole object, not just this component. The "desttt" operation can do so before the
// 2 seconds are up.
void BriefCameraFacer::removeSelf() { scene().destroy(object()); }

// -- LOOKINGON, LOOKINGONplayer, lookscript -------------------------------------------

void PlaneFacer::describe(Schema<PlaneFacer>& s) { s.field("planepos", &PlaneFacer::plane).required(); }
void PlaneFacer::onFrame() {
    if (checkRef(&plane, plane.get() != nullptr)) face(transform(), plane);
}

void PlayerPlaneFacer::describe(Schema<PlayerPlaneFacer>& s) {
    s.field("planepos", &PlayerPlaneFacer::plane).required();
}
void PlayerPlaneFacer::onFrame() {
    if (checkRef(&plane, plane.get() != nullptr)) face(transform(), plane);
}

void TaggedTargetFacer::describe(Schema<TaggedTargetFacer>&) {}
// Inside this class the name hides the file's two-argument face(). The tag is looked up on each
// call and nothing is kept, so a different tagged object is picked up at once; with none, the
// rotation stays.
void TaggedTargetFacer::face() {
    if (SceneObject* t = scene().findWithTag(kTargetTag)) transform().lookAt(t->transform());
}
void TaggedTargetFacer::onStart() { face(); }
void TaggedTargetFacer::onFrame() { face(); }

}  // namespace glb
