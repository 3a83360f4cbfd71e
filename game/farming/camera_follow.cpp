#include "game/farming/camera_follow.h"

namespace glb {

void chaseStep(Transform& camera, const Transform& target, float distance, float height, float heightDamping,
               float rotationDamping, float dt) {
    const float wantedHeading = target.eulerAngles().y;
    const float wantedHeight = target.position().y + height;
    const float heading = lerpAngle(camera.eulerAngles().y, wantedHeading, rotationDamping * dt);
    const float y = lerp(camera.position().y, wantedHeight, heightDamping * dt);
    Vec3 p = target.position() - (Quat::euler(0, heading, 0) * Vec3::forward()) * distance;
    p.y = y;
    camera.setPosition(p);
    camera.lookAt(target);
}

namespace {
void face(Transform& self, const Ref<SceneObject>& target) {
    if (target) self.lookAt(target->transform());
}
}  // namespace

// -- SmoothFollow ----------------------------------------------------------------

void ViewpointChaseCamera::describe(Schema<ViewpointChaseCamera>& s) {
    s.field("target", &ViewpointChaseCamera::target)
        .field("distance", &ViewpointChaseCamera::distance)
        .field("height", &ViewpointChaseCamera::height)
        .field("heightDamping", &ViewpointChaseCamera::heightDamping)
        .field("rotationDamping", &ViewpointChaseCamera::rotationDamping)
        .field("secondpoint", &ViewpointChaseCamera::secondpoint)
        .field("thirdpoint", &ViewpointChaseCamera::thirdpoint)
        .field("fourthpoint", &ViewpointChaseCamera::fourthpoint)
        .property<int>(
            "changeposint", [](const ViewpointChaseCamera& f) { return f.view_; },
            [](ViewpointChaseCamera&, const int&) {})
        .op("camerarnormal", &ViewpointChaseCamera::camerarnormal)
        .op("cameraright", &ViewpointChaseCamera::cameraright)
        .op("camerarleft", &ViewpointChaseCamera::camerarleft)
        .op("cameratop", &ViewpointChaseCamera::cameratop)
        .op("camerachange", &ViewpointChaseCamera::camerachange);
}

void ViewpointChaseCamera::onLateFrame() {
    if (!target) return;
    if (view_ == 0) {
        chaseStep(transform(), target->transform(), distance, height, heightDamping, rotationDamping, Time::delta());
        return;
    }
    const Ref<SceneObject>* points[] = {&secondpoint, &thirdpoint, &fourthpoint};
    const Ref<SceneObject>& point = *points[view_ - 1];
    if (!checkRef(&point, point.get() != nullptr)) return;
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

void TargetFacer::onLateFrame() { face(transform(), target); }

// -- Cameramove ---------------------------------------------------------------------

void TargetCircler::describe(Schema<TargetCircler>& s) {
    s.field("Target", &TargetCircler::Target).required().field("rotationangle", &TargetCircler::rotationangle);
}

void TargetCircler::onFrame() {
    if (!checkRef(&Target, Target.get() != nullptr)) return;
    transform().rotateAround(Target->transform().position(), Vec3::up(), rotationangle);
}

// -- CAMERALOOKATT ------------------------------------------------------------------

void BriefCameraFacer::describe(Schema<BriefCameraFacer>& s) { s.op("desttt", &BriefCameraFacer::desttt); }

void BriefCameraFacer::findCamera() { camera_ = scene().findByName(kCameraObject, false); }

void BriefCameraFacer::onStart() { findCamera(); }

void BriefCameraFacer::onEnable() {
    findCamera();
    schedule(&BriefCameraFacer::desttt, kLifetime);
}

void BriefCameraFacer::onFrame() {
    if (camera_)
        transform().lookAt(camera_->transform());
    else
        findCamera();
}

void BriefCameraFacer::desttt() { scene().destroy(object()); }

// -- LOOKINGON, LOOKINGONplayer, lookscript -------------------------------------------

void PlaneFacer::describe(Schema<PlaneFacer>& s) { s.field("planepos", &PlaneFacer::planepos).required(); }
void PlaneFacer::onFrame() {
    if (checkRef(&planepos, planepos.get() != nullptr)) face(transform(), planepos);
}

void PlayerPlaneFacer::describe(Schema<PlayerPlaneFacer>& s) {
    s.field("planepos", &PlayerPlaneFacer::planepos).required();
}
void PlayerPlaneFacer::onFrame() {
    if (checkRef(&planepos, planepos.get() != nullptr)) face(transform(), planepos);
}

void TaggedTargetFacer::describe(Schema<TaggedTargetFacer>&) {}
void TaggedTargetFacer::face() {
    if (SceneObject* t = scene().findWithTag(kTargetTag)) transform().lookAt(t->transform());
}
void TaggedTargetFacer::onStart() { face(); }
void TaggedTargetFacer::onFrame() { face(); }

}  // namespace glb
