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

void SmoothFollow::describe(Schema<SmoothFollow>& s) {
    s.field("target", &SmoothFollow::target)
        .field("distance", &SmoothFollow::distance)
        .field("height", &SmoothFollow::height)
        .field("heightDamping", &SmoothFollow::heightDamping)
        .field("rotationDamping", &SmoothFollow::rotationDamping)
        .field("secondpoint", &SmoothFollow::secondpoint)
        .field("thirdpoint", &SmoothFollow::thirdpoint)
        .field("fourthpoint", &SmoothFollow::fourthpoint)
        .property<int>(
            "changeposint", [](const SmoothFollow& f) { return f.changeposint; },
            [](SmoothFollow&, const int&) {})
        .op("camerarnormal", &SmoothFollow::camerarnormal)
        .op("cameraright", &SmoothFollow::cameraright)
        .op("camerarleft", &SmoothFollow::camerarleft)
        .op("cameratop", &SmoothFollow::cameratop)
        .op("camerachange", &SmoothFollow::camerachange);
}

void SmoothFollow::onLateFrame() {
    if (!target) return;
    if (changeposint == 0) {
        chaseStep(transform(), target->transform(), distance, height, heightDamping, rotationDamping, Time::delta());
        return;
    }
    const Ref<SceneObject>* points[] = {&secondpoint, &thirdpoint, &fourthpoint};
    const Ref<SceneObject>& point = *points[changeposint - 1];
    if (!checkRef(&point, point.get() != nullptr)) return;
    transform().setPosition(moveTowards(transform().position(), point->transform().position(), kViewStep));
    transform().lookAt(target->transform());
}

// -- RMCSmoothFollow, camsmoothfollow, RMCSmoothFollowGP ---------------------------

void RMCSmoothFollow::describe(Schema<RMCSmoothFollow>& s) {
    s.field("target", &RMCSmoothFollow::target)
        .field("distance", &RMCSmoothFollow::distance)
        .field("height", &RMCSmoothFollow::height)
        .field("heightDamping", &RMCSmoothFollow::heightDamping)
        .field("rotationDamping", &RMCSmoothFollow::rotationDamping);
}

void RMCSmoothFollow::onLateFrame() {
    if (target)
        chaseStep(transform(), target->transform(), distance, height, heightDamping, rotationDamping, Time::delta());
}

void camsmoothfollow::describe(Schema<camsmoothfollow>& s) {
    s.field("target", &camsmoothfollow::target)
        .field("distance", &camsmoothfollow::distance)
        .field("height", &camsmoothfollow::height)
        .field("heightDamping", &camsmoothfollow::heightDamping)
        .field("rotationDamping", &camsmoothfollow::rotationDamping);
}

void camsmoothfollow::onFrame() {
    if (target)
        chaseStep(transform(), target->transform(), distance, height, heightDamping, rotationDamping, Time::delta());
}

void RMCSmoothFollowGP::describe(Schema<RMCSmoothFollowGP>& s) {
    s.field("target", &RMCSmoothFollowGP::target)
        .field("distance", &RMCSmoothFollowGP::distance)
        .field("height", &RMCSmoothFollowGP::height)
        .field("heightDamping", &RMCSmoothFollowGP::heightDamping)
        .field("rotationDamping", &RMCSmoothFollowGP::rotationDamping);
}

void RMCSmoothFollowGP::onLateFrame() { face(transform(), target); }

// -- Cameramove ---------------------------------------------------------------------

void Cameramove::describe(Schema<Cameramove>& s) {
    s.field("Target", &Cameramove::Target).required().field("rotationangle", &Cameramove::rotationangle);
}

void Cameramove::onFrame() {
    if (!checkRef(&Target, Target.get() != nullptr)) return;
    transform().rotateAround(Target->transform().position(), Vec3::up(), rotationangle);
}

// -- CAMERALOOKATT ------------------------------------------------------------------

void CAMERALOOKATT::describe(Schema<CAMERALOOKATT>& s) { s.op("desttt", &CAMERALOOKATT::desttt); }

void CAMERALOOKATT::findCamera() { camera_ = scene().findByName(kCameraObject, false); }

void CAMERALOOKATT::onStart() { findCamera(); }

void CAMERALOOKATT::onEnable() {
    findCamera();
    schedule(&CAMERALOOKATT::desttt, kLifetime);
}

void CAMERALOOKATT::onFrame() {
    if (camera_)
        transform().lookAt(camera_->transform());
    else
        findCamera();
}

void CAMERALOOKATT::desttt() { scene().destroy(object()); }

// -- LOOKINGON, LOOKINGONplayer, lookscript -------------------------------------------

void LOOKINGON::describe(Schema<LOOKINGON>& s) { s.field("planepos", &LOOKINGON::planepos).required(); }
void LOOKINGON::onFrame() {
    if (checkRef(&planepos, planepos.get() != nullptr)) face(transform(), planepos);
}

void LOOKINGONplayer::describe(Schema<LOOKINGONplayer>& s) {
    s.field("planepos", &LOOKINGONplayer::planepos).required();
}
void LOOKINGONplayer::onFrame() {
    if (checkRef(&planepos, planepos.get() != nullptr)) face(transform(), planepos);
}

void lookscript::describe(Schema<lookscript>&) {}
void lookscript::face() {
    if (SceneObject* t = scene().findWithTag(kTargetTag)) transform().lookAt(t->transform());
}
void lookscript::onStart() { face(); }
void lookscript::onFrame() { face(); }

}  // namespace glb
