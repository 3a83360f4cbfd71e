/*
 * Stages the camera moves and timed effects around a level: flights along waypoints, landing gear
 * views, the closing camera, patrols, smoke and objects that appear or vanish on a delay. Most
 * behaviours work alone, either stepping a transform each frame or running a chain of scheduled
 * steps in which one step schedules the next. A few reach outside their own object: PauseZone
 * stops and restarts a WaypointCamera, PathFlight drives a SplineFollower, and GearCameras takes
 * its request from a saved preference and clears it. Views are changed by enabling Camera
 * components, not by switching whole objects.
 */
#include "game/flight/missions/cutscenes.h"

#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/trail.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/shared.h"
#include "game/flight/missions/mission_tags.h"
#include "platform/spline/spline_follower.h"

namespace glb {

namespace {

// Switches the camera component of a camera object (an empty or camera-less
// object is left alone: the scene may not have that view).
void setCamera(const Ref<SceneObject>& o, bool on) {
    if (!o) return;
    if (Camera* c = o->getComponent<Camera>()) c->setEnabled(on);
}

// Moves `self` towards `goal` by `step` along the straight line.
void stepTowards(Transform& self, Vec3 goal, float step) {
    const Vec3 to = goal - self.position();
    // A zero vector has no direction to normalize, so a mover already on its goal stays put. The
    // step is not shortened near the goal, which is why callers test arrival with a reach radius
    // and not for equality.
    if (sqrLength(to) <= 0) return;
    self.setPosition(self.position() + normalized(to) * step);
}

// An empty reference reads as the world origin, so callers that must not head there check the
// reference first.
Vec3 positionOf(const Ref<SceneObject>& o) { return o ? o->transform().position() : Vec3{}; }

}  // namespace

// -- lerp_cam ----------------------------------------------------------------------

void WaypointCamera::describe(Schema<WaypointCamera>& s) {
    s.field("wayPoints", &WaypointCamera::wayPoints)
        .field("speed", &WaypointCamera::speed)
        .field("target", &WaypointCamera::target)
        .field("waypointIndex", &WaypointCamera::waypointIndex);
}

void WaypointCamera::onStart() {
    if (!wayPoints.empty()) target = wayPoints[0];
}

void WaypointCamera::onFrame() {
    // An empty entry in the list becomes an empty target, and the camera then stands still from
    // this line on.
    if (wayPoints.empty() || !target) return;
    stepTowards(transform(), positionOf(target), speed * Time::delta());
    if (distance(transform().position(), positionOf(target)) < kReach) {
        // The index wraps, so the route is a closed loop: with three points, 2 is followed by 0.
        // The camera turns only here, on arrival, and keeps that heading for the whole leg.
        waypointIndex = (waypointIndex + 1) % static_cast<int>(wayPoints.size());
        target = wayPoints[waypointIndex];
        if (target) transform().lookAt(positionOf(target));
    }
}

// -- lerp_camDemo ------------------------------------------------------------------

void IntroCamera::describe(Schema<IntroCamera>& s) {
    s.field("wayPoints", &IntroCamera::wayPoints)
        .field("speed", &IntroCamera::speed)
        .field("target", &IntroCamera::target)
        .field("waypointIndex", &IntroCamera::waypointIndex)
        .field("maincamera", &IntroCamera::maincamera);
}

void IntroCamera::onStart() {
    if (!wayPoints.empty()) target = wayPoints[0];
    setCamera(maincamera, false);
    // Records that this object has taken the main camera away and owes it back. If the flight is
    // cut short, onDisable repays it; after a finished flight the flag is already clear.
    holdingMain_ = true;
}

void IntroCamera::onDisable() {
    if (holdingMain_) setCamera(maincamera, true);
    holdingMain_ = false;
}

void IntroCamera::onFrame() {
    if (wayPoints.empty() || !target) return;
    // The view stays fixed on the first waypoint for the whole flight, whichever point the camera
    // is moving to.
    const Vec3 first = positionOf(wayPoints[0]);
    stepTowards(transform(), positionOf(target), speed * Time::delta());
    if (distance(transform().position(), positionOf(target)) < kReach) {
        const int last = static_cast<int>(wayPoints.size()) - 1;
        // The index stops at the last point instead of wrapping. With three points it goes 0, 1,
        // 2, and on reaching point 2 the target stays the same, so the test below succeeds and
        // ends the flight. Neighbouring points must therefore lie further apart than kReach, or
        // the flight would end at the earlier one.
        if (waypointIndex < last) ++waypointIndex;
        target = wayPoints[waypointIndex];
        transform().lookAt(first);
    }
    if (target && distance(transform().position(), positionOf(target)) < kReach) {
        // Only the last point is still within reach after advancing: the flight is over.
        setCamera(maincamera, true);
        // Cleared before the object is switched off, so onDisable finds nothing left to hand back.
        holdingMain_ = false;
        object().setActive(false);
    }
    transform().lookAt(first);
}

// -- lerp_cam1 ---------------------------------------------------------------------

void GearCameras::describe(Schema<GearCameras>& s) {
    s.field("maincamera", &GearCameras::maincamera)
        .field("cametire", &GearCameras::cametire)
        .field("cametireback", &GearCameras::cametireback)
        .field("changetime", &GearCameras::changetime)
        .op("maincam", &GearCameras::backToMain)
        .op("cameachange", &GearCameras::cycleView);
}

void GearCameras::onStart() {
    // The request lives in the preferences and may be left over from before; clearing it keeps the
    // gear view from opening by itself at the start.
    prefs::set(keys::planegearonoff, "no");
    changetime = 0;
}

void GearCameras::findMissing() {
    auto find = [this](Ref<SceneObject>& r, const char* tag) {
        // Only empty references are looked up, so cameras assigned in the scene are kept.
        if (!r) r = scene().findWithTag(tag);
    };
    find(maincamera, mission_tags::mainCamera);
    find(cametire, mission_tags::gearFrontCamera);
    find(cametireback, mission_tags::gearBackCamera);
}

// Callers pass true for exactly one view, which keeps the three cameras exclusive. A camera that
// has not been found yet is skipped.
void GearCameras::setViews(bool main, bool front, bool back) {
    setCamera(maincamera, main);
    setCamera(cametire, front);
    setCamera(cametireback, back);
}

void GearCameras::onFrame() {
    // Repeated each frame once the instructions are done, so cameras that turn up later are still
    // picked up.
    if (prefs::get(keys::playbtninstrct) == "done") findMissing();
    if (prefs::get(keys::planegearonoff) == "closedopen") {
        setViews(false, true, false);
        ++changetime;
        // Consumes the request. Left at "closedopen", it would reopen the front view and schedule
        // another return on each frame.
        prefs::set(keys::planegearonoff, "no");
        schedule(&GearCameras::backToMain, kGearViewSeconds);
    }
}

void GearCameras::backToMain() {
    setViews(true, false, false);
    changetime = changetime == 2 ? 0 : changetime + 1;
    // The search comes after the switch, so a camera found here first takes part in the next
    // change of view.
    findMissing();
}

void GearCameras::cycleView() {
    // Here changetime selects the view to show: three presses starting from 0 give the front gear,
    // the back gear and the main camera, and bring it back to 0.
    switch (changetime) {
        case 0:
            setViews(false, true, false);
            changetime = 1;
            break;
        case 1:
            setViews(false, false, true);
            changetime = 2;
            break;
        case 2:
            setViews(true, false, false);
            changetime = 0;
            break;
        default: break;
    }
    findMissing();
}

// -- camerafollowfinal -------------------------------------------------------------

void FinishCamera::describe(Schema<FinishCamera>& s) {
    s.field("camfollow", &FinishCamera::camfollow)
        .field("onetime", &FinishCamera::onetime)
        .field("keepAway", &FinishCamera::keepAway)
        .op("lateoff", &FinishCamera::stopApproach);
}

void FinishCamera::onStart() { onetime = false; }

void FinishCamera::onEnable() {
    // Only levels for which closesIn holds get the approach, so only they need its end scheduled.
    // On the others the camera just keeps turning towards its subject.
    if (closesIn(LevelChoice::currentLevel)) schedule(&FinishCamera::stopApproach, kApproachSeconds);
}

void FinishCamera::onFrame() {
    if (!camfollow) {
        // Tried again each frame until an object with the tag exists; following begins on the
        // frame after it is found.
        camfollow = scene().findWithTag(mission_tags::followed);
        return;
    }
    const Vec3 goal = camfollow->transform().position();
    transform().lookAt(goal);
    if (!onetime && closesIn(LevelChoice::currentLevel)) {
        const Vec3 p = transform().position();
        const float d = distance(p, goal);
        if (d > keepAway) {
            // The stopping point lies on the line from the subject to the camera, keepAway from
            // the subject. At a distance of 50 with keepAway 10 the factor is 0.2, and the camera
            // covers kApproachShare of the remaining 40 this frame. The share is taken per frame,
            // so the approach slows as the gap shrinks and is not scaled by time.
            const Vec3 stop = goal + (p - goal) * (keepAway / d);
            transform().setPosition(p + (stop - p) * kApproachShare);
        }
    }
}

// -- activatelerpcam ---------------------------------------------------------------

void PauseZone::describe(Schema<PauseZone>& s) {
    s.field("vehiclesz", &PauseZone::vehiclesz).required().op("vehiclestart", &PauseZone::restart);
}

void PauseZone::setMoving(bool on) {
    if (!checkRef(&vehiclesz, static_cast<bool>(vehiclesz))) return;
    // Only the component is switched, so the camera holds its place and keeps its target and
    // index, and resumes the same leg afterwards.
    if (WaypointCamera* cam = vehiclesz->getComponent<WaypointCamera>()) cam->setEnabled(on);
}

void PauseZone::onTriggerEnter(Collider& other) {
    if (!mission_tags::carries(other, mission_tags::followed)) return;
    setMoving(false);
    schedule(&PauseZone::restart, kPauseSeconds);
}

void PauseZone::restart() { setMoving(true); }

// -- trailchecks -------------------------------------------------------------------

void SmokeTrails::describe(Schema<SmokeTrails>& s) {
    s.field("trails", &SmokeTrails::trails)
        .field("alphac", &SmokeTrails::alphac)
        .field("alpha", &SmokeTrails::alpha)
        .op("firstg", &SmokeTrails::firstg)
        .op("secondg", &SmokeTrails::secondg)
        .op("firstgoff", &SmokeTrails::firstgoff);
}

void SmokeTrails::paint() {
    for (const Ref<SceneObject>& t : trails) {
        if (!t) continue;
        if (TrailRenderer* r = t->getComponent<TrailRenderer>()) {
            r->colors = {Color::white(), Color::white()};
            // Equal keys give an even opacity between them instead of a fade along the trail.
            r->alphaKeys = {{0.f, alpha}, {0.5f, alpha}};
        }
    }
}

void SmokeTrails::onStart() { alphac = 0; }

void SmokeTrails::onFrame() { logInfo("alpha " + formatNumber(alphac)); }

// Entry to the chain: from here secondg and firstgoff schedule each other without end, 1 s after
// the one and 0.5 s after the other, a cycle of 1.5 s.
void SmokeTrails::firstg() {
    paint();
    schedule(&SmokeTrails::secondg, 1.f);
}

void SmokeTrails::secondg() {
    paint();
    alphac = alphac > 1 ? 1.f : alphac + 10 * Time::delta();
    schedule(&SmokeTrails::firstgoff, 1.f);
}

void SmokeTrails::firstgoff() {
    paint();
    alphac = alphac < 0 ? 0.f : alphac - 10 * Time::delta();
    schedule(&SmokeTrails::secondg, 0.5f);
}

// -- completeanim ------------------------------------------------------------------

void ResultAnimation::describe(Schema<ResultAnimation>& s) {
    s.field("animm", &ResultAnimation::animm).op("onea", &ResultAnimation::stepOne).op("twoo", &ResultAnimation::stepTwo);
}

void ResultAnimation::onStart() {
    // An animator assigned in the scene takes precedence over the one on this object.
    if (!animm) animm = object().getComponent<Animator>();
    schedule(&ResultAnimation::stepOne, kStep);
}

void ResultAnimation::stepOne() {
    if (checkRef(&animm, static_cast<bool>(animm))) animm->setInteger("right", 1);
    // Scheduled whether or not the animator is there, so "right" becomes 1 after one kStep and 2
    // after two.
    schedule(&ResultAnimation::stepTwo, kStep);
}

void ResultAnimation::stepTwo() {
    if (checkRef(&animm, static_cast<bool>(animm))) animm->setInteger("right", 2);
}

// -- onenabledisablescript ---------------------------------------------------------

namespace {
SplineFollower* followerOf(const Ref<SceneObject>& o) { return o ? o->getComponent<SplineFollower>() : nullptr; }
}  // namespace

void PathFlight::describe(Schema<PathFlight>& s) {
    s.field("planecontroller", &PathFlight::planecontroller)
        .required()
        .op("splineoff", &PathFlight::startSlow)
        .op("splinespeedfast", &PathFlight::goFast);
}

void PathFlight::onStart() {
    // The follower is held first, so the plane waits for kWait, flies slowly for another kWait and
    // then goes fast. An empty reference and an object without a follower both take the failure
    // branch. The chain runs on regardless, and each step looks the follower up afresh.
    if (SplineFollower* f = followerOf(planecontroller))
        f->setEnabled(false);
    else
        checkRef(&planecontroller, false);
    schedule(&PathFlight::startSlow, kWait);
}

void PathFlight::startSlow() {
    if (SplineFollower* f = followerOf(planecontroller)) {
        f->setEnabled(true);
        f->setSpeed(kSlow);
    }
    schedule(&PathFlight::goFast, kWait);
}

void PathFlight::goFast() {
    if (SplineFollower* f = followerOf(planecontroller)) f->setSpeed(kFast);
}

// -- timed show and hide -----------------------------------------------------------

void ShowLater::describe(Schema<ShowLater>& s) { s.op("offthatz", &ShowLater::showNow).op("offthat", &ShowLater::hideAgain); }

void ShowLater::onStart() {
    // Visible from 2 s to 5 s after the start. showNow has to run while the object is switched
    // off, so this relies on scheduled calls still firing on an inactive object.
    schedule(&ShowLater::showNow, 2.f);
    object().setActive(false);
}

void ShowLater::showNow() {
    object().setActive(true);
    schedule(&ShowLater::hideAgain, 3.f);
}

void ShowLater::hideAgain() { object().setActive(false); }

void HideAfterIntro::describe(Schema<HideAfterIntro>& s) { s.op("offfadde", &HideAfterIntro::hideNow); }

void HideAfterIntro::onStart() { schedule(&HideAfterIntro::hideNow, kDelay); }

void HideAfterIntro::hideNow() { object().setActive(false); }

// -- waypointhandle ----------------------------------------------------------------

void FootPatrol::describe(Schema<FootPatrol>& s) {
    s.field("waypoint", &FootPatrol::waypoint)
        .field("patrolSpeed", &FootPatrol::patrolSpeed)
        .field("loop", &FootPatrol::loop)
        .field("dampingLook", &FootPatrol::dampingLook)
        .field("pauseDuration", &FootPatrol::pauseDuration)
        .field("curTime", &FootPatrol::curTime)
        .field("currentWaypoint", &FootPatrol::currentWaypoint)
        .field("character", &FootPatrol::character)
        .field("time", &FootPatrol::time);
}

void FootPatrol::onFrame() {
    const float dt = Time::delta();
    if (time > 1) time -= dt;
    const int count = static_cast<int>(waypoint.size());
    if (currentWaypoint < count) {
        const Vec3 here = transform().position();
        Vec3 goal = positionOf(waypoint[currentWaypoint]);
        // Flattened to the walker's own height, so a waypoint above or below the ground neither
        // blocks arrival nor tilts the walker.
        goal.y = here.y;
        if (distance(here, goal) <= kReach) {
            // Zero means that no wait has begun; the first frame within reach stamps the arrival
            // time. Arriving at 10 s with a pause of 2, the walker moves on at the first frame
            // from 12 s. A pause of 0 moves on in the same frame.
            if (curTime == 0) curTime = static_cast<float>(Time::now());
            if (Time::now() - curTime >= pauseDuration) {
                ++cwp;
                ++currentWaypoint;
                curTime = 0;
            }
        } else {
            const Vec3 dir = normalized(goal - here);
            // The body turns by a share of the remaining angle each frame, while the step below
            // follows the direct line at once, so the walker may briefly move sideways to its
            // facing.
            transform().setRotation(slerp(transform().rotation(), Quat::lookRotation(dir), dt * dampingLook));
            const Vec3 step = dir * (patrolSpeed * dt);
            if (character)
                character->move(step);
            else
                transform().setPosition(here + step);
        }
    } else if (loop) {
        cwp = 0;
        currentWaypoint = 0;
    }
}

// -- moveGO ------------------------------------------------------------------------

void WaypointMover::describe(Schema<WaypointMover>& s) {
    s.field("speed", &WaypointMover::speed)
        .field("minDistance", &WaypointMover::minDistance)
        .field("waypoint", &WaypointMover::waypoint)
        .field("currentWaypoint", &WaypointMover::currentWaypoint);
}

void WaypointMover::onStart() {
    if (waypoint.empty()) return;
    startRoutine(travel());
}

// Travels a single leg, then starts a fresh routine for the next one. An empty waypoint ends the
// leg like an arrival does.
Routine WaypointMover::travel() {
    running_ = true;
    bool moved = false;
    // The bounds test must come first, because the later conditions index the list.
    while (currentWaypoint < static_cast<int>(waypoint.size()) && waypoint[currentWaypoint] &&
           distance(transform().position(), positionOf(waypoint[currentWaypoint])) > minDistance) {
        transform().lookAt(positionOf(waypoint[currentWaypoint]));
        transform().translate(Vec3::forward() * (speed * Time::delta()), Space::Self);
        moved = true;
        // Yields after each step; without it the whole leg would be covered within one frame.
        co_await nextFrame();
    }
    // Cleared before the next leg is started, so it cannot overwrite the value that leg sets.
    running_ = false;
    // Arrived: on to the next point (after the last, the first again). One
    // that started on its point has nowhere it was going and stays.
    if (moved) {
        currentWaypoint = (currentWaypoint + 1) % static_cast<int>(waypoint.size());
        startRoutine(travel());
    }
}

// -- rotateskip --------------------------------------------------------------------

void OrbitCamera::describe(Schema<OrbitCamera>& s) { s.field("target", &OrbitCamera::target).required(); }

void OrbitCamera::onFrame() {
    if (!checkRef(&target, static_cast<bool>(target))) return;
    // Read each frame, so the orbit is always about the target's present position. The camera is
    // moved first and aimed afterwards, because moving it changes the direction to the centre.
    const Vec3 centre = target->transform().position();
    transform().rotateAround(centre, Vec3::up(), kDegreesPerSecond * Time::delta());
    transform().lookAt(centre);
}

// -- startinstruction --------------------------------------------------------------

void LevelLogo::describe(Schema<LevelLogo>& s) { s.field("logo", &LevelLogo::logo); }

void LevelLogo::onStart() {
    // Hiding comes first, since the level's own logo may be among those hidden. Entries from
    // kHidden on keep the state the scene gave them.
    for (int i = 0; i < kHidden && i < static_cast<int>(logo.size()); ++i)
        if (logo[i]) logo[i]->setActive(false);
    // Levels count from 1 and the list from 0: level 3 shows logo[2], and level 0 gives -1, which
    // shows none.
    const int mine = LevelChoice::currentLevel - 1;
    if (mine >= 0 && mine < static_cast<int>(logo.size()) && logo[mine]) logo[mine]->setActive(true);
}

// -- smokeParticles ----------------------------------------------------------------

void ExhaustSmoke::describe(Schema<ExhaustSmoke>& s) {
    s.field("engineRevs", &ExhaustSmoke::engineRevs)
        .field("exhaustRate", &ExhaustSmoke::exhaustRate)
        .field("exhaust", &ExhaustSmoke::exhaust)
        .required();
}

void ExhaustSmoke::onFrame() {
    // Recomputed each frame, so a change in revs shows at once: 50 revs at an exhaustRate of 0.2
    // set a rate of 10.
    if (checkRef(&exhaust, static_cast<bool>(exhaust))) exhaust->rateOverTime = engineRevs * exhaustRate;
}

}  // namespace glb
