// The mission bot (see mission_bot.h): the legs of the mission read off the
// level's content, the steering toward each, and the HUD's controls worked to
// get it.
#include "tests/play/flight/mission_bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/flight/flight_controller.h"
#include "game/flight/flight_model.h"
#include "game/flight/missions/mission_tags.h"
#include "platform/joystick/joystick.h"
#include "tests/play/flight/hud_controls.h"

namespace glb::bot {
namespace {

constexpr int kSettleFrames = 90;
constexpr float kRotateSpeed = 72.f;
constexpr float kSafeHeight = 220.f;  // world height of the straight flight
constexpr float kStraightOverLanding = 30.f;  // metres over a landing goal, not landing
constexpr float kLandingRunUp = 900.f;       // metres of the strip's line flown before its middle
constexpr float kLandingRunUpHeight = 50.f;  // and that high over it
constexpr float kLandingOver = 1.f;          // the aim over the landing goal's middle
constexpr float kRingRunUp = 500.f;   // metres of the ring's axis flown before it
constexpr int kRingTries = 3;
constexpr int kTaxiLevel = 11;
constexpr float kTurnGain = 2.f;
constexpr float kRingLined = 100.f;
// The turn rate hardly changes with speed, so the rings are flown slowly: the
// turning circle is smaller.
constexpr float kRingSpeed = 55.f;
// Down to a strip or a deck on a slope of about 3 degrees to its near end, so
// that the aeroplane comes over the end of a deck, not into its side.
constexpr float kLandingSlope = 0.05f;
// A hill or anything else this many seconds ahead at the aeroplane's height is
// climbed over (never under 250 m ahead).
constexpr float kLookAheadSeconds = 6.f;
// The dive: out to a point this far before the goal and this high over it,
// then, once lined up and this close, nose down straight at it.
constexpr float kDiveRunUp = 2200.f;
constexpr float kDiveHeight = 260.f;
constexpr float kDiveFrom = 1100.f;
constexpr float kDiveSteeper = 3.f;  // degrees below the line to the goal, so the nose keeps up with it

bool tap(Scene& scene, const std::string& path) {
    SceneObject* o = scene.find(path);
    if (!o || !o->activeInHierarchy()) return false;
    const UiNode* n = nodeOf(*o);
    if (!n) return false;
    Input::injectTap(kTapFinger, toScreenSpace(n->pixels.center()));
    return true;
}

// One leg of the mission: a point to reach, along an axis when `axis` is set
// (a ring is flown through along its forward), or followed when it moves.
struct Leg {
    Ref<SceneObject> at;
    Vec3 point;
    bool axis = false;
    Vec3 forward;
    bool follow = false;  // keep at it (a moving target, or circling the end)
    bool landing = false; // a goal on a strip or a deck: flown down along its length
    float halfLength = 0; // a landing goal's: half its length along the strip
    bool dive = false;    // nose down straight at it
};

// A goal that hugs the ground or a deck (a landing) rather than a volume in the air.
constexpr float kLandingGoalHeight = 8.f;
bool landingGoal(SceneObject& goal) {
    const BoxCollider* box = goal.getComponent<BoxCollider>();
    return box && box->size().y <= kLandingGoalHeight;
}
bool missionEnded() { return prefs::get(keys::onetimecaling) != "yes"; }

}  // namespace

struct MissionBot::State {
    Ref<SceneObject> sentinel;
    int frames = 0;
    bool playTapped = false;
    Ref<SceneObject> plane;
    Ref<AeroplaneFlightModel> model;
    FlightControls controls;
    std::vector<Leg> legs;
    std::size_t leg = 0;
    int endedFrames = 0;
    int lowStep = 0;
    bool warningShown = false;
    bool extending = false;
    float trim = 0;
    int steer = 0;
    int ringStage = 0, ringTries = 0, ringsCounted = 0;
    Vec3 ringDir = Vec3::zero();
    bool diving = false;
};

MissionBot::MissionBot(MissionBotOptions options) : options_(std::move(options)), s_(std::make_unique<State>()) {}
MissionBot::~MissionBot() = default;

void MissionBot::setPhase(const std::string& p) {
    if (p == phase_) return;
    if (options_.verbose) logInfo("mission bot: " + phase_ + " -> " + p);
    phase_ = p;
}

namespace {

// The legs of a mode, from the level's content.
std::vector<Leg> legsFor(Scene& scene, const MissionBotOptions& o, std::string& trouble) {
    std::vector<Leg> legs;
    SceneObject* root = scene.find("/Levels/Level " + std::to_string(o.level));
    if (!root) {
        trouble = "the level has no content";
        return legs;
    }
    SceneObject* end = root->findChild("Goal");
    if (!end)
        for (SceneObject* t : scene.findAllWithTag(mission_tags::target))
            if (t->isDescendantOf(*root)) end = t;
    auto ring = [&](SceneObject* r) {
        if (o.verbose) {
            const Vec3 f = r->transform().forward(), p = r->transform().position();
            char buf[160];
            std::snprintf(buf, sizeof buf, "mission bot: %s at (%.0f %.0f %.0f) faces heading %.0f", r->name().c_str(),
                          double(p.x), double(p.y), double(p.z), double(std::atan2(f.x, f.z) * kDeg));
            logInfo(buf);
        }
        legs.push_back({r, r->transform().position(), o.level != kTaxiLevel, r->transform().forward(), false});
    };
    if (o.mode == "task") {
        for (const auto& c : root->children())
            if (c->compareTag(mission_tags::checkPoint)) ring(c.get());
        if (!end) {
            trouble = "the level has no goal and no target";
            return legs;
        }
        const bool moving = end->parent() != root;  // the refuelling zone rides behind the tanker
        const bool landing = end->name() == "Goal" && landingGoal(*end);
        legs.push_back({end, end->transform().position(), landing, end->transform().forward(), moving, landing});
        if (landing) legs.back().halfLength = end->getComponent<BoxCollider>()->size().z * 0.5f;
    } else if (o.mode == "dive") {
        // High over the approach to a landing goal, then nose down straight at it.
        if (!end || end->name() != "Goal" || !landingGoal(*end)) {
            trouble = "the level has no landing goal to dive at";
            return legs;
        }
        const Vec3 g = end->transform().position();
        const Vec3 f = end->transform().forward();
        const Vec3 along = normalized(Vec3{f.x, 0, f.z});
        legs.push_back({nullptr, g - along * kDiveRunUp + Vec3{0, kDiveHeight, 0}, false, {}, false});
        Leg dive{end, g, false, {}, false};
        dive.dive = true;
        legs.push_back(dive);
    } else if (o.mode == "straight") {
        // The shortest way to the end it can see: into a goal in the air
        // (closed or not), along over a landing goal at cruise without
        // coming down, over a target at a safe height.
        if (!end) return legs;
        Vec3 p = end->transform().position();
        if (end->name() != "Goal") p.y = kSafeHeight;
        else if (landingGoal(*end)) p.y += kStraightOverLanding;
        legs.push_back({nullptr, p, false, {}, true});
    } else if (o.mode == "crash") {
        for (const auto& c : root->children())
            if (c->compareTag("enemy")) {
                legs.push_back({c.get(), c->transform().position(), false, {}, true});
                break;
            }
    } else if (o.mode == "low") {
        if (SceneObject* zone = root->findChild("Sea level")) {
            const Vec3 p = zone->transform().position();
            legs.push_back({zone, p, false, {}, true});
        }
    }
    if (legs.empty() && o.mode != "stay") trouble = "nothing to fly to in mode " + o.mode;
    return legs;
}

}  // namespace

void MissionBot::beginFrame() {
    Engine* engine = Engine::current();
    if (!engine) return;
    Scene& scene = engine->activeScene();
    State& s = *s_;
    SceneObject* canvas = scene.findByName("Canvas", false);
    if (s.sentinel.get() != canvas || !canvas) {
        s.controls.releaseAll();
        const bool left = phase_ == "next" || phase_ == "ended";
        *s_ = State{};
        s.sentinel = canvas;
        if (!left) phase_ = "wait";
    }
    if (!canvas || !FlightLevelController::present()) return;
    FlightLevelController* gm = FlightLevelController::Instance();
    ++s.frames;
    if (phase_ == "next") return;
    if (s.frames < kSettleFrames) return;

    // The ending: the panels come 6 s or more after it; NEXT on the completed one.
    const bool complete = gm->levelcompletepanel && gm->levelcompletepanel->activeInHierarchy();
    const bool failed = gm->levelfailpanel && gm->levelfailpanel->activeInHierarchy();
    if (complete || failed) {
        if (phase_ != "ended") {
            s.controls.releaseAll();
            setPhase("ended");
        }
        if (complete && ++s.endedFrames == 60 && tap(scene, "/Canvas/Complete/Box/Next")) setPhase("next");
        return;
    }
    if (Time::timeScale() < 0.5f) return;

    // The intro's Skip, then the briefing's Play.
    if (!s.playTapped) {
        SceneObject* hudNow = scene.find("/Canvas/HUD");
        if (hudNow && hudNow->activeInHierarchy()) s.playTapped = true;
        if (s.frames % 30 == 0) tap(scene, "/Canvas/SkipDemo/Skip");
        if (tap(scene, "/Canvas/Instructions/Box/Play")) s.playTapped = true;
        return;
    }
    SceneObject* hud = scene.find("/Canvas/HUD");
    if (!hud || !hud->activeInHierarchy()) return;
    if (!s.plane) {
        SceneObject* chosen = gm->chosenPlane();
        SceneObject* t = scene.find("/Canvas/HUD/Throttle");
        s.plane = chosen;
        s.model = chosen ? chosen->getComponent<AeroplaneFlightModel>() : nullptr;
        s.controls.throttle = t ? t->getComponent<Scrollbar>() : nullptr;
        if (!s.model || !s.controls.throttle) {
            trouble_ = "the aeroplane or the throttle control is missing";
            return;
        }
        s.legs = legsFor(scene, options_, trouble_);
        record_.legs = static_cast<int>(s.legs.size());
        setPhase("takeoff");
    }
    if (!s.plane || !s.plane->activeInHierarchy()) return;  // the wreck replaced it

    // -- what the screen shows -----------------------------------------------
    const Transform& t = s.plane->transform();
    const Vec3 pos = t.position();
    const Vec3 nose = t.forward();
    const Vec3 right = t.right();
    RigidBody* body = s.model->body();
    const Vec3 velocity = body ? body->velocity() : Vec3::zero();
    const float speed = length(velocity);
    const float altitude = s.model->altitude();
    const float pitch = std::atan2(nose.y, std::sqrt(nose.x * nose.x + nose.z * nose.z)) * kDeg;
    const float bank = std::asin(std::clamp(-right.y, -1.f, 1.f)) * kDeg;
    const float heading = std::atan2(nose.x, nose.z) * kDeg;

    float wantPitch = 0, wantBank = 0, wantSpeed = 80.f, throttleValue = 0.5f;
    bool speedByThrottle = true;
    // Toward a point in the world: bank to its heading, pitch to its height.
    auto towards = [&](Vec3 goal, float maxBank, bool mayExtend = true) {
        const float wantHeading = std::atan2(goal.x - pos.x, goal.z - pos.z) * kDeg;
        const float flat = std::max(60.f, length(Vec2{goal.x - pos.x, goal.z - pos.z}));
        // A point inside the turning circle is never reached by turning: fly
        // on, wings level, and come round to it from further off.
        // Steered by where it goes (its track), not where the nose points.
        const float track = speed > 5.f ? std::atan2(velocity.x, velocity.z) * kDeg : heading;
        const float turnError = wrap180(wantHeading - track);
        if (mayExtend && std::fabs(turnError) > 70.f && flat < 900.f) s.extending = true;
        if (s.extending && (flat > 1300.f || std::fabs(turnError) < 20.f)) s.extending = false;
        wantBank = s.extending ? 0.f : std::clamp(turnError * kTurnGain, -maxBank, maxBank);
        const float path = std::atan2(goal.y - pos.y, flat) * kDeg;
        // The climb rate the height asks for, and a trim that grows until it
        // is flown (slow, the aeroplane needs its nose up just to hold height).
        const float wantClimb = std::clamp((goal.y - pos.y) * 0.25f, -8.f, 8.f);
        s.trim = std::clamp(s.trim + (wantClimb - velocity.y) * 0.004f, -4.f, 10.f);
        wantPitch = std::clamp(s.trim + path * 1.5f + (wantClimb - velocity.y) * 0.3f, -14.f, 16.f);
    };

    if (options_.mode == "stay") {
        throttleValue = 0.f;
        speedByThrottle = false;
    } else if (options_.level == kTaxiLevel) {
        // On the ground all the way: slow, steered by the long presses of
        // LEFT and RIGHT, through each gate's centre to the goal.
        speedByThrottle = true;
        wantSpeed = 6.f;
        if (phase_ == "takeoff") setPhase("fly");
        if (s.leg < s.legs.size()) {
            Leg& leg = s.legs[s.leg];
            const Vec2 to{leg.point.x - pos.x, leg.point.z - pos.z};
            const float err = wrap180(std::atan2(to.x, to.y) * kDeg - heading);
            s.steer = std::fabs(err) > 2.f ? (err < 0 ? -1 : 1) : 0;
            if (std::fabs(err) > 30.f) wantSpeed = 3.f;
            if (prefs::get(keys::CheckPointCounter) > s.ringsCounted || length(to) < 4.f) {
                s.ringsCounted = prefs::get(keys::CheckPointCounter);
                ++record_.legsDone;
                ++s.leg;
            }
        } else {
            s.steer = 0;
        }
        SceneObject* left = scene.find("/Canvas/HUD/Directions/Manual3");
        SceneObject* rightButton = scene.find("/Canvas/HUD/Directions/Manual4");
        if (!left || !left->activeInHierarchy() || !rightButton || !rightButton->activeInHierarchy())
            trouble_ = "no LEFT and RIGHT buttons on screen to steer on the ground (scheme " + options_.scheme + ")";
        s.controls.roll.hold(s.steer < 0 ? left : s.steer > 0 ? rightButton : nullptr);
        if (s.steer == 0) s.controls.roll.release();
    } else if (phase_ == "takeoff") {
        throttleValue = 1.f;
        speedByThrottle = false;
        wantPitch = speed > kRotateSpeed ? 8.f : 0.f;
        if (altitude > 20.f) setPhase("fly");
    } else if (phase_ == "fly") {
        ++record_.framesFlying;
        if (s.leg >= s.legs.size()) {
            // Past the end: circle where it is until the mission ends.
            towards(pos + right * 300.f + Vec3{0, 0, 0}, 30.f);
        } else {
            Leg& leg = s.legs[s.leg];
            if (leg.at) leg.point = leg.at->transform().position();
            if (leg.axis) {
                // A ring counts from either side. First out to a point on its
                // axis well before it (on the side that faces the aeroplane),
                // then a pure pursuit of the axis: a point on it ahead of the
                // aeroplane's own place along it, never past the ring.
                if (s.ringStage == 0 && s.ringTries == 0 && s.ringDir == Vec3::zero())
                    s.ringDir = dot(leg.forward, leg.point - pos) >= 0.f ? leg.forward : -leg.forward;
                const Vec3 dir = s.ringDir;
                const float along = dot(pos - leg.point, dir);
                const Vec3 off = pos - (leg.point + dir * along);
                const float lateral = length(Vec3{off.x, 0, off.z});
                const float axisHeading = std::atan2(dir.x, dir.z) * kDeg;
                // The angle between the ring's axis and the way to it: small
                // enough, and the ring is flown at straight (its 32 m frame is
                // still wide at that slant); else first out along its axis.
                const Vec3 to = leg.point - pos;
                const float approach =
                    std::fabs(wrap180(std::atan2(to.x, to.z) * kDeg - axisHeading));
                (void)lateral;
                if (s.ringStage == 0 && approach < 55.f && along < -150.f) s.ringStage = 1;
                if (s.ringStage == 1 && approach > 80.f && along < -60.f) s.ringStage = 0;
                // A landing is flown the same way: out to a point on the
                // strip's (or deck's) line, higher and further off, then
                // down along it to just over the surface.
                Vec3 aim = leg.landing ? leg.point + Vec3{0, kLandingOver, 0} : leg.point;
                if (leg.landing) aim.y += std::max(0.f, -along - leg.halfLength) * kLandingSlope;
                if (s.ringStage == 0) {
                    towards(leg.landing ? aim - dir * kLandingRunUp + Vec3{0, kLandingRunUpHeight, 0}
                                        : aim - dir * kRingRunUp,
                            45.f);
                } else {
                    // Close to the frame the way to it swings: no going round then.
                    towards(aim, 45.f, along < -150.f);
                }
                wantSpeed = kRingSpeed;
                if (s.ringStage == 1 && along > 0.f) {
                    const bool counted = leg.landing ? missionEnded()
                                                     : prefs::get(keys::CheckPointCounter) > s.ringsCounted;
                    if (options_.verbose) {
                        char buf[140];
                        std::snprintf(buf, sizeof buf, "mission bot: %s ring %zu, %.1f m off its centre",
                                      counted ? "through" : "missed", s.leg, double(distance(pos, leg.point)));
                        logInfo(buf);
                    }
                    s.extending = false;
                    if (counted || ++s.ringTries > kRingTries) {
                        if (counted) ++record_.legsDone;
                        ++s.leg;
                        s.ringTries = 0;
                        s.ringDir = Vec3::zero();
                        s.ringsCounted = prefs::get(keys::CheckPointCounter);
                    } else {
                        // Round again from the far side.
                        s.ringDir = -dir;
                    }
                    s.ringStage = 0;
                }
            } else if (options_.mode == "low") {
                // Down into the zone for about 4 s, up and out, then down again until
                // the warning shows (6 s in all), and up until it goes.
                const bool inside = std::fabs(pos.x - leg.point.x) < 350.f && std::fabs(pos.z - leg.point.z) < 700.f &&
                                    pos.y < leg.point.y + 12.f;
                                if (inside) record_.lowSeconds += 1.f / 60.f;
                const bool warning = gm->lowalitude && gm->lowalitude->activeInHierarchy();
                if (warning != s.warningShown && options_.verbose) {
                    char buf[140];
                    std::snprintf(buf, sizeof buf, "mission bot: low-altitude warning %s at (%.0f %.0f %.0f), %.1f s low",
                                  warning ? "on" : "off", double(pos.x), double(pos.y), double(pos.z),
                                  double(record_.lowSeconds));
                    logInfo(buf);
                }
                s.warningShown = warning;
                if (warning) record_.lowWarned = true;
                const bool low = s.lowStep == 0 || s.lowStep == 2;
                Vec3 aim = leg.point + normalized(Vec3{leg.point.x - pos.x, 0, leg.point.z - pos.z}) * 300.f;
                if (!low) aim = pos + nose * 600.f;
                // Low only near the zone: coming round from further off it keeps
                // over the ships and the carrier's deck.
                const bool nearZone = std::fabs(pos.x - leg.point.x) < 700.f && std::fabs(pos.z - leg.point.z) < 1000.f;
                aim.y = low ? (nearZone ? leg.point.y - 4.f : 60.f) : 160.f;
                towards(aim, 30.f);
                wantSpeed = 60.f;
                if (s.lowStep == 0 && record_.lowSeconds >= 2.5f) s.lowStep = 1;
                else if (s.lowStep == 1 && pos.y > 70.f) s.lowStep = 2;
                else if (s.lowStep == 2 && warning) s.lowStep = 3;
                else if (s.lowStep == 3 && !warning && pos.y > 40.f) {
                    record_.lowWarningGone = true;
                    ++s.leg;
                }
            } else if (leg.dive) {
                // Level at the run-up's height until lined up and close, then
                // straight at the goal at full throttle, and no pulling out.
                const Vec3 to = leg.point - pos;
                const float flat = length(Vec2{to.x, to.z});
                const float track = speed > 5.f ? std::atan2(velocity.x, velocity.z) * kDeg : heading;
                const bool lined = std::fabs(wrap180(std::atan2(to.x, to.z) * kDeg - track)) < 15.f;
                if (lined && flat < kDiveFrom) s.diving = true;
                // Past it (the nose could not get down in time): round again, high.
                if (s.diving && !lined && flat > 300.f) s.diving = false;
                towards(s.diving ? leg.point : Vec3{leg.point.x, leg.point.y + kDiveHeight, leg.point.z}, 40.f);
                if (s.diving) wantPitch = std::atan2(to.y, flat) * kDeg - kDiveSteeper;
                speedByThrottle = false;
                throttleValue = 1.f;
            } else {
                Vec3 aim = leg.point;
                if (leg.follow && leg.at && body) aim = leg.point;
                towards(aim, 40.f);
                if (leg.follow && leg.at) {
                    // Match the moving zone's speed once close.
                    const float gap = dot(leg.point - pos, nose);
                    wantSpeed = std::clamp(40.f + gap * 0.5f, 30.f, 100.f);
                }
                if (!leg.follow && distance(pos, leg.point) < 40.f) {
                    ++record_.legsDone;
                    ++s.leg;
                }
            }
            // Never into the ground on the way.
            const bool toTheSurface =
                s.leg < s.legs.size() && (s.legs[s.leg].landing || s.legs[s.leg].dive);
            // (Over a hill the ground is close: the nearer, the lower a leg asks to fly.)
            const float legHeight = s.leg < s.legs.size() ? s.legs[s.leg].point.y : kSafeHeight;
            const float floor = std::clamp(legHeight * 0.5f, 12.f, 40.f);
            if (altitude < floor && options_.mode != "low" && wantPitch < 4.f &&
                (s.leg >= s.legs.size() || (legHeight > 20.f && !toTheSurface)))
                wantPitch = altitude < 12.f ? 6.f : 8.f;
            // Nor into a hill ahead: what is in the way at this height, short
            // of the leg's own point, is climbed over.
            if (speed > 20.f && !toTheSurface && options_.mode != "crash") {
                const Vec3 flatDir = normalized(Vec3{velocity.x, 0, velocity.z});
                RaycastHit hit;
                const float range = std::max(250.f, speed * kLookAheadSeconds);
                const bool blocked = physics::raycast(pos + flatDir * 12.f, flatDir, range, kDefaultRaycastLayers, hit, false);
                const bool target = s.leg < s.legs.size() &&
                                    length(Vec2{hit.point.x - s.legs[s.leg].point.x, hit.point.z - s.legs[s.leg].point.z}) < 150.f;
                if (blocked && !target) wantPitch = std::max(wantPitch, 14.f);
            }
        }
    }
    if (speedByThrottle) throttleValue = std::clamp(0.5f + (wantSpeed - speed) * 0.04f, 0.f, 1.f);

    if (options_.verbose && s.frames % 120 == 0) {
        char buf[220];
        std::snprintf(buf, sizeof buf, "mission bot: %s leg %zu/%d pos (%.0f %.0f %.0f) alt %.0f speed %.0f heading %.0f pitch %.1f/%.1f bank %.1f/%.1f",
                      phase_.c_str(), s.leg, s.lowStep, double(pos.x), double(pos.y), double(pos.z), double(altitude), double(speed),
                      double(heading), double(pitch), double(wantPitch), double(bank), double(wantBank));
        logInfo(buf);
    }

    // -- the throttle: a tap along the control when the wanted value changes --
    s.controls.setThrottle(throttleValue, false);

    if (options_.level == kTaxiLevel) return;  // steered above

    // -- pitch and roll through the scheme's controls ------------------------
    const std::string trouble =
        s.controls.steer(scene, options_.scheme, wantPitch - pitch, wantBank - bank, wantBank, {2.f, 0.7f, 3.f, 1.2f});
    if (!trouble.empty()) trouble_ = trouble;
}

}  // namespace glb::bot
