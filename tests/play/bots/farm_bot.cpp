// The farm bot (see farm_bot.h): what it looks at, how it picks its goal, how
// it plans and follows a path, and how it works the pedals and the wheel.
#include "tests/play/bots/farm_bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/shared.h"
#include "game/farming/field_work.h"
#include "game/farming/level_controller.h"
#include "game/farming/level_setup.h"
#include "game/farming/steering_wheel.h"
#include "game/farming/vehicle_control.h"

namespace glb::bot {

namespace {

// Touch fingers of the bot, clear of the ones scripts take (1, 2, ...).
constexpr int kAcceleratorFinger = 7;
constexpr int kBrakeFinger = 8;
constexpr int kWheelFinger = 9;

constexpr float kStep = 0.5f;          // metres between the points of a followed path
constexpr float kOffPath = 3.f;        // metres off the path before planning again
constexpr float kWaterMargin = 3.f;    // metres kept from water
constexpr float kSolidMargin = 1.6f;   // metres kept between the vehicle's centre line and anything solid
constexpr float kLineUp = 12.f;        // metres before a goal the vehicle lines up with the way through it
constexpr float kRunOn = 8.f;          // metres a path goes on past its goal
constexpr int kStuckFrames = 60;       // frames with the accelerator held and no motion
constexpr int kBackUpFrames = 75;      // frames of backing up when stuck
constexpr int kHoldFrames = 600;       // frames to stand in a stand-alone scene's checkpoint
constexpr float kBackSpeed = 1.5f;     // m/s backing into a bay
constexpr float kBayDepth = 7.f;       // metres of a backed-up path inside the bay, close to its sides
constexpr float kDegrees = 180.f / std::numbers::pi_v<float>;

const char* const kPieceTags[] = {"plough", "fasal", "CubeCollider"};

Vec2 flat(Vec3 v) { return {v.x, v.z}; }

bool inSubtree(const SceneObject* o, const SceneObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

const UiNode* nodeOf(UiSystem& ui, const SceneObject& o) {
    for (const UiNode& n : ui.nodes())
        if (n.object == &o) return &n;
    return nullptr;
}

// Scene order (depth first), as the sibling indices from the root down.
std::vector<int> orderKey(const SceneObject* o) {
    std::vector<int> key;
    for (; o; o = o->parent()) key.push_back(o->siblingIndex());
    std::reverse(key.begin(), key.end());
    return key;
}

std::string fmt(Vec2 p) {
    std::ostringstream s;
    s.precision(1);
    s << std::fixed << "(" << p.x << ", " << p.y << ")";
    return s.str();
}

struct Box2 {
    Vec2 min, max;
    bool contains(Vec2 p, float margin) const {
        return p.x > min.x - margin && p.x < max.x + margin && p.y > min.y - margin && p.y < max.y + margin;
    }
};

}  // namespace

bool elementCentre(SceneObject& element, Vec2& uiPoint, std::string* why) {
    UiSystem* ui = UiSystem::current();
    if (!ui) {
        if (why) *why = "there is no UI system";
        return false;
    }
    ui->layout();
    const UiNode* n = nodeOf(*ui, element);
    if (!n) {
        if (why) *why = element.path() + " is not on screen";
        return false;
    }
    SceneObject* hit = ui->raycast(n->pixels.center());
    if (!hit || !inSubtree(hit, &element)) {
        if (why) *why = element.path() + (hit ? " is covered by " + hit->path() : " takes no pointers");
        return false;
    }
    uiPoint = n->pixels.center();
    return true;
}

bool tapElement(SceneObject& element, int finger, std::string* why) {
    Vec2 c;
    if (!elementCentre(element, c, why)) return false;
    Input::injectTap(finger, toScreenSpace(c));
    return true;
}

// -- the bot's view of one scene --------------------------------------------------

struct FarmBot::State {
    Ref<SceneObject> sentinel;  // an object of the scene the state belongs to
    int frames = 0;

    // Controls on the screen (UI space).
    bool controls = false;
    Vec2 accelerator, brake, wheelCentre;
    float wheelRadius = 60;
    Ref<SteeringWheel> wheel;
    bool acceleratorDown = false, brakeDown = false, wheelDown = false;
    float fingerAngle = 0;  // degrees clockwise from straight up, about the wheel's centre

    // The vehicle.
    Ref<SceneObject> vehicle;
    Ref<FarmVehicle> drive;
    Ref<RigidBody> body;
    float wheelbase = 2.8f;
    Vec2 lastPos;
    bool havePos = false;

    // The goal and the path to it.
    Ref<SceneObject> goal;
    bool goalIsField = false;
    bool planned = false;
    Path path;
    std::vector<Vec2> points;
    size_t index = 0;
    float runEnd = 0;  // metres along the path where a field leg ends

    // The field.
    bool fieldPlanned = false;
    Vec2 u{1, 0}, v{0, 1};
    float sMin = 0, sMax = 0, tMin = 0, tMax = 0;
    std::vector<float> lanes;  // lane offsets along v still to drive
    int lanesTotal = 0;
    float toolBack = 0;        // how far the tool trails behind the vehicle's centre
    float marginIn = 2.5f, marginOut = 3.f;
    bool onLeg = false;
    bool cleanup = false;

    // Stand-alone scenes: checkpoints stay up after the vehicle stopped in
    // them, so the bot remembers where it has been.
    std::vector<Ref<SceneObject>> visited;
    int hold = 0;  // frames the vehicle has stood in the current checkpoint

    // Backing into a bay: 1 while driving on to the place it backs up
    // from, 2 while backing in along `backPoints` (the bay's last point last).
    int manoeuvre = 0;
    std::vector<Vec2> backPoints;

    // Backing up.
    int stuck = 0;
    int backUp = 0;
    float backUpWheel = 0;
};

FarmBot::FarmBot(BotOptions options) : options_(options), s_(std::make_unique<State>()) {}
FarmBot::~FarmBot() = default;

void FarmBot::addShot(std::string phase, std::string path) { shots_.push_back({std::move(phase), std::move(path)}); }

void FarmBot::setPhase(const std::string& p) {
    if (p == phase_) {
        ++framesInPhase_;
        return;
    }
    logInfo("bot: " + phase_ + " -> " + p);
    phase_ = p;
    framesInPhase_ = 0;
}

// -- fingers ---------------------------------------------------------------------------

namespace {

void pedal(bool& down, int finger, Vec2 at, bool want) {
    if (want == down) return;
    if (want) Input::injectPointerDown(finger, toScreenSpace(at));
    else Input::injectPointerUp(finger);
    down = want;
}

void releaseAll(FarmBot::State& s) {
    pedal(s.acceleratorDown, kAcceleratorFinger, s.accelerator, false);
    pedal(s.brakeDown, kBrakeFinger, s.brake, false);
    if (s.wheelDown) Input::injectPointerUp(kWheelFinger);
    s.wheelDown = false;
}

// Holds the pedal wanted: +1 accelerator, -1 brake, 0 none (the one let go first).
void pedals(FarmBot::State& s, int want) {
    if (want != 1) pedal(s.acceleratorDown, kAcceleratorFinger, s.accelerator, false);
    if (want != -1) pedal(s.brakeDown, kBrakeFinger, s.brake, false);
    if (want == 1) pedal(s.acceleratorDown, kAcceleratorFinger, s.accelerator, true);
    if (want == -1) pedal(s.brakeDown, kBrakeFinger, s.brake, true);
}

// Moves the finger on the wheel round its centre until the wheel shows `angle`.
void steer(FarmBot::State& s, float angle) {
    SteeringWheel* w = s.wheel.get();
    if (!w) return;
    const auto at = [&](float a) {
        const float r = a / kDegrees;
        return toScreenSpace(s.wheelCentre + Vec2{std::sin(r), std::cos(r)} * s.wheelRadius);
    };
    if (!s.wheelDown) {
        s.fingerAngle = 0;
        Input::injectPointerDown(kWheelFinger, at(0));
        s.wheelDown = true;
        return;
    }
    const float error = angle - w->angle();
    if (std::fabs(error) < 0.5f) return;
    s.fingerAngle += std::clamp(error, -12.f, 12.f);
    Input::injectPointerMove(kWheelFinger, at(s.fingerAngle));
}

}  // namespace

// -- the frame -------------------------------------------------------------------------

namespace {

bool findControls(FarmBot::State& s, Scene& scene, std::string& trouble) {
    auto find = [&](const char* path, const char* name) -> SceneObject* {
        if (SceneObject* o = scene.find(path)) return o;
        return scene.findByName(name, false);
    };
    SceneObject* acc = find("/Canvas/Controls/Accelerator", "Accelerator");
    SceneObject* brk = find("/Canvas/Controls/Brake", "Brake");
    SceneObject* steerObj = find("/Canvas/Controls/Steer", "Steer");
    SteeringWheel* wheel = steerObj ? steerObj->getComponent<SteeringWheel>() : nullptr;
    if (!wheel) wheel = scene.findComponent<SteeringWheel>();
    std::string why;
    if (!acc || !elementCentre(*acc, s.accelerator, &why)) {
        trouble = acc ? "accelerator: " + why : "no accelerator pedal (Canvas/Controls/Accelerator)";
        return false;
    }
    if (!brk || !elementCentre(*brk, s.brake, &why)) {
        trouble = brk ? "brake: " + why : "no brake pedal (Canvas/Controls/Brake)";
        return false;
    }
    if (!wheel || !wheel->wheelImage) {
        trouble = "no steering wheel (SteeringScriptCS on Canvas/Controls/Steer)";
        return false;
    }
    SceneObject& image = wheel->wheelImage->object();
    Vec2 c;
    if (!elementCentre(image, c, &why)) {
        trouble = "steering wheel: " + why;
        return false;
    }
    const UiNode* n = nodeOf(*UiSystem::current(), image);
    s.wheelCentre = wheel->centre();
    s.wheelRadius = std::max(SteeringWheel::kDeadZone + 12.f, 0.3f * std::min(n->pixels.width, n->pixels.height));
    s.wheel = wheel;
    s.controls = true;
    return true;
}

bool findVehicle(FarmBot::State& s, Scene& scene) {
    if (s.vehicle && s.vehicle->activeInHierarchy() && s.drive && s.body) return true;
    s.vehicle = nullptr;
    for (SceneObject* o : scene.findAllWithTag("Player")) {
        auto* drive = o->getComponent<FarmVehicle>();
        auto* body = o->getComponent<RigidBody>();
        if (!drive || !body) continue;
        s.vehicle = o;
        s.drive = drive;
        s.body = body;
        if (drive->frontLeftWheel && drive->rearLeftWheel) {
            const Vec3 f = drive->frontLeftWheel->object().transform().position();
            const Vec3 r = drive->rearLeftWheel->object().transform().position();
            s.wheelbase = std::max(1.f, std::fabs(dot(f - r, o->transform().forward())));
        }
        s.planned = false;
        return true;
    }
    return false;
}

std::vector<SceneObject*> active(Scene& scene, std::initializer_list<const char*> tags) {
    std::vector<SceneObject*> out;
    for (const char* t : tags)
        for (SceneObject* o : scene.findAllWithTag(t)) out.push_back(o);
    std::sort(out.begin(), out.end(), [](SceneObject* a, SceneObject* b) { return orderKey(a) < orderKey(b); });
    return out;
}

SceneObject* nearest(const std::vector<SceneObject*>& list, Vec2 from) {
    SceneObject* best = nullptr;
    float bestD = std::numeric_limits<float>::infinity();
    for (SceneObject* o : list) {
        const float d = distance(flat(o->transform().position()), from);
        if (d < bestD) {
            bestD = d;
            best = o;
        }
    }
    return best;
}

bool remainingPiece(SceneObject& o) {
    for (auto& c : o.components())
        if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->isActiveAndEnabled()) return true;
    return false;
}

std::vector<Vec2> fieldPieces(Scene& scene) {
    std::vector<Vec2> out;
    for (const char* t : kPieceTags)
        for (SceneObject* o : scene.findAllWithTag(t))
            if (remainingPiece(*o)) out.push_back(flat(o->transform().position()));
    return out;
}

std::vector<Box2> water(Scene& scene) {
    std::vector<Box2> out;
    for (SceneObject* o : scene.findAllWithTag("failedparking")) {
        Box2 b{flat(o->transform().position()), flat(o->transform().position())};
        for (auto& c : o->components())
            if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->isActiveAndEnabled()) {
                const Aabb a = col->bounds();
                b = {{a.min.x, a.min.z}, {a.max.x, a.max.z}};
            }
        out.push_back(b);
    }
    return out;
}

bool wet(const std::vector<Vec2>& points, const std::vector<Box2>& boxes, float margin) {
    for (const Vec2& p : points)
        for (const Box2& b : boxes)
            if (b.contains(p, margin)) return true;
    return false;
}

// What a driver sees standing in the way: everything solid that does not
// move (fences, walls, trees, poles, parked vehicles, buildings), seen from
// above. Moving things (bodies, walkers) and the ground are left out.
void collectSolids(const SceneObject& o, const SceneObject* vehicle, std::vector<Box2>& out) {
    if (!o.activeSelf() || &o == vehicle) return;
    if (o.getComponent<RigidBody>() || o.getComponent<CharacterController>()) return;
    for (auto& c : o.components()) {
        auto* col = dynamic_cast<Collider*>(c.get());
        if (!col || !col->isActiveAndEnabled() || col->isTrigger()) continue;
        const Aabb a = col->bounds();
        if (a.max.y < 0.3f || a.max.x - a.min.x > 40.f || a.max.z - a.min.z > 40.f) continue;
        out.push_back({{a.min.x, a.min.z}, {a.max.x, a.max.z}});
    }
    for (const auto& child : o.children()) collectSolids(*child, vehicle, out);
}

std::vector<Box2> solids(Scene& scene, const SceneObject* vehicle) {
    std::vector<Box2> out;
    for (const auto& root : scene.roots()) collectSolids(*root, vehicle, out);
    return out;
}

// Whether the first `length` metres of a path (after the first two) stay dry and clear.
bool clear(const Path& p, float length, const std::vector<Box2>& water, const std::vector<Box2>& solid) {
    std::vector<Vec2> pts = p.sample(kStep);
    const size_t from = static_cast<size_t>(2.f / kStep);
    const size_t to = std::min(pts.size(), static_cast<size_t>(std::max(0.f, length) / kStep) + 1);
    if (to <= from) return true;
    std::vector<Vec2> part(pts.begin() + static_cast<std::ptrdiff_t>(from), pts.begin() + static_cast<std::ptrdiff_t>(to));
    return !wet(part, water, kWaterMargin) && !wet(part, solid, kSolidMargin);
}

// Joins `second` (which starts where `first` ends) onto `first`.
void join(Path& first, const Path& second) {
    for (const Piece& p : second.pieces) first.pieces.push_back(p);
}

// What the bot sees of its vehicle this frame.
struct Sight {
    Vec2 pos;
    Vec3 forward;
    float heading = 0;  // radians, as in paths.h
    float speed = 0;    // m/s along the vehicle's forward, negative backing up
};

// The goal of this frame: an object to drive into, or the field to work.
struct Goal {
    SceneObject* object = nullptr;
    bool field = false;
    std::string phase = "idle";
};

bool visited(const FarmBot::State& s, const SceneObject* o) {
    return std::any_of(s.visited.begin(), s.visited.end(), [&](const Ref<SceneObject>& v) { return v.get() == o; });
}

// The goal by the level's kind and phase.
Goal chooseGoal(const FarmBot::State& s, Scene& scene, const FarmLevelController* controller, Vec2 pos,
                bool shortcut) {
    auto first = [&](std::initializer_list<const char*> tags) -> SceneObject* {
        auto list = active(scene, tags);
        return list.empty() ? nullptr : list.front();
    };
    auto closest = [&](const char* tag) { return nearest(scene.findAllWithTag(tag), pos); };
    const bool pieces = !fieldPieces(scene).empty();
    Goal g;
    if (!controller) {
        // The stand-alone farm scenes: the checkpoints not yet stood in, the
        // field, then the finish once it shows.
        for (SceneObject* o : active(scene, {"CheckPoint", "chechs"}))
            if (!visited(s, o)) return {o, false, "route"};
        if (pieces) return {nullptr, true, "field"};
        if (auto* finish = scene.findComponent<TractorFinish>()) return {&finish->object(), false, "finish"};
        return g;
    }
    const int mode = prefs::get(keys::modeselectionz);
    if (mode == 2) return {closest("home"), false, "parking"};
    if (mode != 1) return g;
    if (shortcut) {
        // Straight at whatever goal is in sight, the nearest first; no route, no field.
        if (SceneObject* o = nearest(active(scene, {"home", "parkk", "notifier", "tool"}), pos))
            return {o, false, "shortcut"};
        return g;
    }
    if (SceneObject* tool = first({"tool"})) return {tool, false, "tool"};
    if (farmlevel::isRouteLevel(LevelChoice::currentLevel)) {
        if (SceneObject* o = first({"CheckPoint", "chechs"})) return {o, false, "route"};
        if (SceneObject* o = closest("notifier")) return {o, false, "route"};
        return {closest("home"), false, "home"};
    }
    const bool fieldDone = prefs::get(keys::allfollow) == farmlevel::kToHome;
    if (!fieldDone) {
        if (SceneObject* edge = first({"CheckPoint"})) return {edge, false, "field"};
        if (pieces) return {nullptr, true, "field"};
    }
    // On the way home: its waypoints, the parking spot, home.
    if (SceneObject* o = first({"CheckPoint"})) return {o, false, "home"};
    if (SceneObject* o = closest("parkk")) return {o, false, "home"};
    return {closest("home"), false, "home"};
}

// Lanes along the field's long side, as wide apart as the tool takes in.
void layOutField(FarmBot::State& s, Scene& scene, const Sight& v, float radius) {
    const std::vector<Vec2> ps = fieldPieces(scene);
    // The grid's direction: from a piece to its nearest neighbour.
    Vec2 u{1, 0};
    float best = std::numeric_limits<float>::infinity();
    for (size_t i = 1; i < ps.size(); ++i) {
        const float d = distance(ps[i], ps[0]);
        if (d > 0.05f && d < best) {
            best = d;
            u = normalized(ps[i] - ps[0]);
        }
    }
    auto extent = [&](Vec2 axis, float& lo, float& hi) {
        lo = std::numeric_limits<float>::infinity();
        hi = -lo;
        for (const Vec2& p : ps) {
            lo = std::min(lo, dot(p, axis));
            hi = std::max(hi, dot(p, axis));
        }
    };
    Vec2 w{-u.y, u.x};
    extent(u, s.sMin, s.sMax);
    extent(w, s.tMin, s.tMax);
    if (s.sMax - s.sMin < s.tMax - s.tMin) {
        u = w;
        w = {-u.y, u.x};
        extent(u, s.sMin, s.sMax);
        extent(w, s.tMin, s.tMax);
    }
    s.u = u;
    s.v = w;
    // The tool: the width it takes in and how far behind the vehicle it trails.
    float width = 2.f;
    s.toolBack = 0;
    for (PieceCounter* c : s.vehicle->getComponentsInChildren<PieceCounter>()) {
        const SceneObject& tool = c->object();
        if (auto* box = tool.getComponent<BoxCollider>()) width = box->size().x * tool.transform().lossyScale().x;
        s.toolBack = std::max(0.f, -dot(flat(tool.transform().position()) - v.pos, normalized(flat(v.forward))));
        break;
    }
    const float spacing = std::clamp(width * 0.7f, 0.75f, 6.f);
    const int n = std::max(1, static_cast<int>(std::ceil((s.tMax - s.tMin) / spacing)) + 1);
    s.lanes.clear();
    for (int k = 0; k < n; ++k)
        s.lanes.push_back(n == 1 ? (s.tMin + s.tMax) / 2 : s.tMin + (s.tMax - s.tMin) * k / (n - 1));
    s.lanesTotal = n;
    s.marginOut = s.toolBack + 2.f;
    s.fieldPlanned = true;
    s.cleanup = false;
    s.onLeg = false;
    std::ostringstream msg;
    msg.precision(2);
    msg << std::fixed << "bot: field of " << ps.size() << " pieces, " << n << " lanes " << spacing
        << " m apart, tool " << width << " m wide trailing " << s.toolBack << " m, turns of " << radius << " m";
    logInfo(msg.str());
}

// The next field leg: the lane not yet driven (or, once the lanes are done,
// the piece left) that is the shortest drive away. False when none is left.
bool planFieldLeg(FarmBot::State& s, Scene& scene, const Pose& here, float radius) {
    const std::vector<Vec2> ps = fieldPieces(scene);
    Path bestPath;
    float bestLen = std::numeric_limits<float>::infinity();
    float bestRun = 0;
    int bestLane = -1;
    // A piece left over next to a pole or a tree is met from the side whose
    // run past it is clear (the lanes themselves run between them).
    std::vector<Box2> inField;
    if (s.cleanup || s.lanes.empty())
        for (const Box2& b : solids(scene, s.vehicle.get())) {
            const Vec2 c = (b.min + b.max) * 0.5f;
            const float a = dot(c, s.u), t = dot(c, s.v);
            if (a > s.sMin - 2.f && a < s.sMax + 2.f && t > s.tMin - 2.f && t < s.tMax + 2.f) inField.push_back(b);
        }
    auto tryLeg = [&](Vec2 entry, Vec2 dir, float run, int lane) {
        Path p = shortestPath(here, {entry, std::atan2(dir.y, dir.x)}, radius);
        const float approach = p.length();
        if (approach >= bestLen) return;
        appendStraight(p, run + 3.f);
        if (lane < 0 && !inField.empty()) {
            std::vector<Vec2> pts = p.sample(kStep);
            pts.erase(pts.begin(), pts.begin() + std::min(pts.size(), static_cast<size_t>(approach / kStep)));
            if (wet(pts, inField, kSolidMargin)) return;
        }
        bestLen = approach;
        bestPath = std::move(p);
        bestRun = approach + run;
        bestLane = lane;
    };
    if (s.lanes.empty() && !s.cleanup) {
        s.cleanup = true;
        logInfo("bot: lanes done, " + std::to_string(ps.size()) + " pieces left");
    }
    if (!s.cleanup) {
        const float run = (s.sMax - s.sMin) + s.marginIn + s.marginOut;
        for (size_t k = 0; k < s.lanes.size(); ++k) {
            const Vec2 across = s.v * s.lanes[k];
            tryLeg(s.u * (s.sMin - s.marginIn) + across, s.u, run, static_cast<int>(k));
            tryLeg(s.u * (s.sMax + s.marginIn) + across, s.u * -1.f, run, static_cast<int>(k));
        }
    } else {
        const float lead = s.marginIn + 1.5f;
        for (int pass = 0; pass < 2 && !std::isfinite(bestLen); ++pass) {
            if (pass == 1) inField.clear();  // no clear side: the nearest after all
            for (const Vec2& p : ps) {
                tryLeg(p - s.u * lead, s.u, lead + s.marginOut, -1);
                tryLeg(p + s.u * lead, s.u * -1.f, lead + s.marginOut, -1);
            }
        }
    }
    if (bestLane >= 0) s.lanes.erase(s.lanes.begin() + bestLane);
    if (bestLane < 0 && !s.cleanup) return false;
    if (!std::isfinite(bestLen)) return false;
    s.path = std::move(bestPath);
    s.runEnd = bestRun;
    s.onLeg = true;
    return true;
}

// The places to drive round whatever is in the way between two points: a
// turning circle and a margin off each corner of everything nearby.
std::vector<Vec2> cornersBetween(Vec2 from, Vec2 to, float radius, const std::vector<Box2>& wetBoxes,
                                 const std::vector<Box2>& solid) {
    std::vector<Box2> blocks = wetBoxes;
    blocks.insert(blocks.end(), solid.begin(), solid.end());
    const Vec2 mid = (from + to) * 0.5f;
    const float reach = distance(from, to) * 0.6f + 20.f;
    const float m = kWaterMargin + radius;
    std::vector<Vec2> out;
    for (const Box2& b : blocks) {
        if (distance((b.min + b.max) * 0.5f, mid) > reach) continue;
        for (Vec2 corner : {Vec2{b.min.x - m, b.min.y - m}, Vec2{b.max.x + m, b.min.y - m},
                            Vec2{b.min.x - m, b.max.y + m}, Vec2{b.max.x + m, b.max.y + m}})
            out.push_back(corner);
    }
    return out;
}

// The shortest clear forward way to a pose: straight there, or by a corner
// of whatever stands in the way. False when neither is clear.
bool clearWayTo(const Pose& here, const Pose& to, float radius, const std::vector<Box2>& wetBoxes,
                const std::vector<Box2>& solid, Path& out) {
    Path direct = shortestPath(here, to, radius);
    if (clear(direct, direct.length(), wetBoxes, solid)) {
        out = std::move(direct);
        return true;
    }
    float bestLen = std::numeric_limits<float>::infinity();
    for (Vec2 corner : cornersBetween(here.p, to.p, radius, wetBoxes, solid)) {
        Path a = shortestPathTo(here, corner, radius);
        join(a, shortestPath(a.at(a.length()), to, radius));
        if (a.length() < bestLen && clear(a, a.length(), wetBoxes, solid)) {
            bestLen = a.length();
            out = std::move(a);
        }
    }
    return std::isfinite(bestLen);
}

// A bay that cannot be driven into forwards (its way in turns back on a
// narrow lane) is backed into: the way out of it, driven forwards, is
// straight out, one arc and a short straight to the place to stop; backing
// in is that way played backwards. Of the ways out that are clear, the one
// whose stopping place is the shortest clear forward drive away wins.
bool planReverse(FarmBot::State& s, const Pose& here, Vec2 target, Vec2 along, float radius,
                 const std::vector<Box2>& wetBoxes, const std::vector<Box2>& solid) {
    const Pose inBay{target, std::atan2(-along.y, -along.x)};
    std::vector<std::pair<float, Path>> ways;  // clear ways out, by a guess of the whole drive
    for (int turn : {1, -1})
        for (float degrees = 10.f; degrees <= 80.f; degrees += 5.f)
            for (float out = 3.f; out <= 21.f; out += 2.f) {
                Path way;
                way.start = inBay;
                way.radius = radius;
                way.pieces = {{0, out}, {turn, degrees / kDegrees * radius}, {0, 4.f}};
                Path room = way;
                appendStraight(room, 6.f);  // room to stop in
                std::vector<Vec2> pts = room.sample(kStep);
                pts.erase(pts.begin(), pts.begin() + std::min(pts.size(), static_cast<size_t>(kBayDepth / kStep)));
                if (wet(pts, wetBoxes, kWaterMargin) || wet(pts, solid, kSolidMargin)) continue;
                const float guess = way.length() + distance(here.p, way.at(way.length()).p);
                ways.emplace_back(guess, std::move(way));
            }
    std::sort(ways.begin(), ways.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    float bestLen = std::numeric_limits<float>::infinity();
    Path bestOut, bestIn;
    // The straight ways first; by a corner only for the few likeliest.
    for (int pass = 0; pass < 2 && !std::isfinite(bestLen); ++pass)
        for (size_t i = 0; i < ways.size() && (pass == 0 || i < 6); ++i) {
            const Path& way = ways[i].second;
            const Pose stop = way.at(way.length());
            // Lined up with the place to stop some way before it, as along a lane.
            const Vec2 dir{std::cos(stop.heading), std::sin(stop.heading)};
            Path there;
            bool found = false;
            for (float lineUp : {0.f, 12.f, 24.f, 36.f}) {
                const Pose before{stop.p - dir * lineUp, stop.heading};
                Path p;
                if (pass == 0) {
                    p = shortestPath(here, before, radius);
                    appendStraight(p, lineUp);
                    if (!clear(p, p.length(), wetBoxes, solid)) continue;
                } else {
                    if (!clearWayTo(here, before, radius, wetBoxes, solid, p)) continue;
                    appendStraight(p, lineUp);
                    if (!clear(p, p.length(), wetBoxes, solid)) continue;
                }
                if (!found || p.length() < there.length()) there = std::move(p);
                found = true;
            }
            if (!found) continue;
            if (there.length() + way.length() >= bestLen) continue;
            bestLen = there.length() + way.length();
            bestOut = std::move(there);
            bestIn = way;
        }
    if (!std::isfinite(bestLen)) {
        logInfo("bot: no clear way to back into the bay at " + fmt(target));
        return false;
    }
    logInfo("bot: backing into the bay at " + fmt(target) + " from " + fmt(bestIn.at(bestIn.length()).p));
    s.path = std::move(bestOut);
    s.runEnd = 0;
    s.backPoints = bestIn.sample(kStep);
    std::reverse(s.backPoints.begin(), s.backPoints.end());
    s.manoeuvre = 1;
    return true;
}

// A path into the goal and on through it, round water and anything solid on
// the way. A goal turned to face a way through (a gate, a bay, a tool on its
// stand) is driven through along its forward, lined up kLineUp metres
// before; an unturned goal may also be met from any side, whichever is the
// shorter clear way.
void planToGoal(FarmBot::State& s, Scene& scene, const Pose& here, const SceneObject& goal, float radius,
                bool mayReverse) {
    const Vec2 target = flat(goal.transform().position());
    const Vec3 f = goal.transform().forward();
    const Vec2 along = normalized(Vec2{f.x, f.z});
    const bool turned = std::fabs(f.x) > 1e-3f || f.z < 0.999f;
    const std::vector<Box2> wetBoxes = water(scene);
    const std::vector<Box2> solid = solids(scene, s.vehicle.get());
    auto linedUp = [&](const Pose& from) {
        Path p = shortestPath(from, {target - along * kLineUp, std::atan2(along.y, along.x)}, radius);
        appendStraight(p, kLineUp + kRunOn);
        return p;
    };
    auto anySide = [&](const Pose& from) {
        Path p = shortestPathTo(from, target, radius);
        appendStraight(p, kRunOn);
        return p;
    };
    std::vector<Path> tries;
    tries.push_back(linedUp(here));
    if (!turned) tries.push_back(anySide(here));
    float bestLen = std::numeric_limits<float>::infinity();
    const Path* best = nullptr;
    for (const Path& p : tries)
        if (p.length() < bestLen && clear(p, p.length() - kRunOn, wetBoxes, solid)) {
            bestLen = p.length();
            best = &p;
        }
    if (best) {
        s.path = *best;
        s.runEnd = 0;
        return;
    }
    if (mayReverse && turned && planReverse(s, here, target, along, radius, wetBoxes, solid)) return;
    // By a corner of whatever is in the way, whichever is the shortest clear way.
    Path bestPath = tries.front();
    for (Vec2 corner : cornersBetween(here.p, target, radius, wetBoxes, solid)) {
        Path a = shortestPathTo(here, corner, radius);
        const Pose at = a.at(a.length());
        const Path rest = turned ? linedUp(at) : anySide(at);
        join(a, rest);
        if (a.length() < bestLen && clear(a, a.length() - kRunOn, wetBoxes, solid)) {
            bestLen = a.length();
            bestPath = std::move(a);
        }
    }
    s.path = std::move(bestPath);
    s.runEnd = 0;
}

// Moves the path's index to the point nearest the vehicle; drops the plan
// when the vehicle is off it, a field leg is done, or the goal was missed.
void track(FarmBot::State& s, Vec2 pos, bool field, bool verbose) {
    if (!s.planned || s.points.empty()) return;
    size_t bestI = s.index;
    float bestD = std::numeric_limits<float>::infinity();
    for (size_t i = s.index; i < std::min(s.points.size(), s.index + 40); ++i) {
        const float d = distance(s.points[i], pos);
        if (d < bestD) {
            bestD = d;
            bestI = i;
        }
    }
    s.index = bestI;
    if (s.manoeuvre == 1 && s.index + 2 >= s.points.size()) {
        // At the place to stop: back in from here.
        s.manoeuvre = 2;
        s.points = s.backPoints;
        s.index = 0;
        logInfo("bot: backing into the bay from " + fmt(pos));
        return;
    }
    if (bestD > kOffPath) {
        if (verbose) logInfo("bot: off the path by " + std::to_string(bestD).substr(0, 4) + " m");
        s.planned = false;
    } else if (field && s.onLeg && s.index * kStep >= s.runEnd - 0.25f) {
        s.onLeg = false;
        s.planned = false;
    } else if (!field && s.index + 1 >= s.points.size() && s.manoeuvre != 2) {
        s.planned = false;  // through the goal's place without taking it: come round again
    }
}

// Pure pursuit along the path: the wheel turned towards a point a little
// ahead, the pedals keeping the speed (slower into bends), and backing up
// with the wheel the other way when the vehicle is stuck.
void follow(FarmBot::State& s, const FarmVehicle& drive, const Sight& v, const BotOptions& options) {
    const float maxAngle = s.wheel ? s.wheel->maximumSteeringAngle : 200.f;
    const float look = std::clamp(1.5f + 0.35f * std::fabs(v.speed), 2.5f, 5.f);
    const size_t ahead = s.index + static_cast<size_t>(look / kStep);
    Vec2 aim;
    if (ahead < s.points.size()) {
        aim = s.points[ahead];
    } else {
        const Pose end = s.path.at(s.path.length());
        aim = end.p + Vec2{std::cos(end.heading), std::sin(end.heading)} *
                          (static_cast<float>(ahead - (s.points.size() - 1)) * kStep);
    }
    const float alpha = wrapAngle(std::atan2(aim.y - v.pos.y, aim.x - v.pos.x) - v.heading);
    const float turn = std::atan2(2.f * s.wheelbase * std::sin(alpha), look) * kDegrees;  // degrees, left positive
    const float wheelAngle = std::clamp(-turn / std::max(1.f, drive.steerLimit(std::fabs(v.speed))) * maxAngle,
                                        -maxAngle, maxAngle);
    steer(s, wheelAngle);

    // How much the path bends over the next 8 m.
    float bend = 0;
    const size_t from = std::min(s.index, s.points.size() - 1);
    const size_t to = std::min(s.points.size() - 1, s.index + static_cast<size_t>(8.f / kStep));
    if (to > from + 1) {
        const Vec2 a = s.points[from + 1] - s.points[from];
        const Vec2 b = s.points[to] - s.points[to - 1];
        bend = std::fabs(wrapAngle(std::atan2(b.y, b.x) - std::atan2(a.y, a.x)));
    }
    const bool tight = bend > 0.5f || std::fabs(alpha) > 0.5f || std::fabs(wheelAngle) > 0.6f * maxAngle;
    float want = tight ? options.slow : options.cruise;
    if (s.manoeuvre == 1)  // coming to a stop where it backs up from
        want = std::min(want, 0.6f + 0.3f * static_cast<float>(s.points.size() - 1 - s.index) * kStep);
    int pedal = s.acceleratorDown ? 1 : (s.brakeDown ? -1 : 0);
    if (v.speed < want - 0.3f) pedal = 1;
    else if (v.speed > want + 2.f) pedal = -1;
    else if (v.speed > want + 0.3f || (pedal == -1 && v.speed < want + 0.5f)) pedal = 0;
    pedals(s, pedal);

    if (s.acceleratorDown && std::fabs(v.speed) < 0.4f) ++s.stuck;
    else s.stuck = 0;
    if (s.stuck > kStuckFrames && !options.forwardOnly) {
        s.stuck = 0;
        s.backUp = kBackUpFrames;
        s.backUpWheel = wheelAngle > 0 ? -maxAngle : maxAngle;
        logInfo("bot: stuck at " + fmt(v.pos) + ", backing up");
    }
}

// Backing along the path: once stopped, the brake held (which backs the
// vehicle up), the wheel turned so that the back of the vehicle heads for a
// point a little further along (pure pursuit seen from the back: the wheel
// turns the other way round than going forwards).
void followBack(FarmBot::State& s, const FarmVehicle& drive, const Sight& v) {
    const float maxAngle = s.wheel ? s.wheel->maximumSteeringAngle : 200.f;
    if (v.speed > 0.3f) {  // still rolling forwards: stop first
        pedals(s, -1);
        steer(s, 0);
        return;
    }
    const float look = 3.f;
    const size_t ahead = s.index + static_cast<size_t>(look / kStep);
    Vec2 aim;
    if (ahead < s.points.size()) {
        aim = s.points[ahead];
    } else {
        const Vec2 last = s.points.back(), before = s.points[s.points.size() - 2];
        aim = last + normalized(last - before) * (static_cast<float>(ahead - (s.points.size() - 1)) * kStep);
    }
    const float backwards = v.heading + std::numbers::pi_v<float>;
    const float alpha = wrapAngle(std::atan2(aim.y - v.pos.y, aim.x - v.pos.x) - backwards);
    const float turn = std::atan2(2.f * s.wheelbase * std::sin(alpha), look) * kDegrees;
    steer(s, std::clamp(turn / std::max(1.f, drive.steerLimit(std::fabs(v.speed))) * maxAngle, -maxAngle, maxAngle));
    int pedal = s.brakeDown ? -1 : 0;
    if (v.speed > -(kBackSpeed - 0.3f)) pedal = -1;
    else if (v.speed < -(kBackSpeed + 0.3f)) pedal = 0;
    if (s.index + 1 >= s.points.size()) pedal = 0;  // in: let it roll to a stop
    pedals(s, pedal);
}

// Whether the vehicle's centre is inside the object's trigger, seen from above.
bool standingIn(const SceneObject& o, Vec2 pos) {
    for (auto& c : o.components())
        if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->isActiveAndEnabled()) {
            const Aabb a = col->bounds();
            if (pos.x > a.min.x && pos.x < a.max.x && pos.y > a.min.z && pos.y < a.max.z) return true;
        }
    return false;
}

}  // namespace

void FarmBot::beginFrame() {
    Engine* engine = Engine::current();
    if (!engine) return;
    Scene& scene = engine->activeScene();
    State& s = *s_;
    // A new scene (or the same one loaded again): start afresh.
    SceneObject* canvas = scene.findByName("Canvas", false);
    if (s.sentinel.get() != canvas || !canvas) {
        releaseAll(s);
        *s_ = State{};
        s.sentinel = canvas;
        trouble_.clear();
    }
    ++s.frames;
    if (!driving_) {
        releaseAll(s);
        setPhase("idle");
        return;
    }

    // The level is over: hands off.
    const FarmLevelController* controller = scene.findComponent<FarmLevelController>();
    const bool over = controller ? controller->completionTaken || controller->timeoutHandled
                                 : Time::timeScale() < 0.01f && s.frames > options_.settleFrames;
    if (over) {
        releaseAll(s);
        setPhase(controller && controller->timeoutHandled && !controller->completionTaken ? "failed"
                                                                                          : "done");
        return;
    }
    if (Time::timeScale() < 0.5f) return;  // paused
    if (s.frames < options_.settleFrames) {
        setPhase("wait");
        return;
    }
    if (!s.controls && !findControls(s, scene, trouble_)) {
        setPhase("idle");
        return;
    }
    if (!findVehicle(s, scene)) {
        trouble_ = "no active vehicle tagged Player with a driving component";
        releaseAll(s);
        setPhase("idle");
        return;
    }

    FarmVehicle& drive = *s.drive;
    const Transform& t = s.vehicle->transform();
    Sight v;
    v.forward = t.forward();
    v.pos = flat(t.position());
    v.heading = std::atan2(v.forward.z, v.forward.x);
    v.speed = dot(s.body->velocity(), v.forward);
    if (s.havePos) distance_ += distance(v.pos, s.lastPos);
    s.lastPos = v.pos;
    s.havePos = true;

    // -- the goal and the path to it ------------------------------------------------
    const Goal goal = chooseGoal(s, scene, controller, v.pos, options_.shortcut);
    if (!goal.object && !goal.field) {
        releaseAll(s);
        setPhase("idle");
        return;
    }
    if (goal.phase != phase_ && options_.verbose)
        logInfo("bot: phase " + std::to_string(prefs::get(keys::allfollow)) + ", " +
                std::to_string(fieldPieces(scene).size()) + " field pieces left");
    setPhase(goal.phase);
    if (goal.object != s.goal.get() || goal.field != s.goalIsField) {
        s.goal = goal.object;
        s.goalIsField = goal.field;
        s.planned = false;
        s.onLeg = false;
        if (goal.object && options_.verbose)
            logInfo("bot: " + goal.phase + " goal " + goal.object->path() + " at " +
                    fmt(flat(goal.object->transform().position())));
    }
    // Turns a little wider than the wheel lock allows at field speed.
    const float lock = std::max(1.f, drive.steerLimit(options_.slow));
    const float radius = std::max(1.5f, 1.25f * s.wheelbase / std::tan(lock / kDegrees));
    const Pose here{v.pos, v.heading};
    if (goal.field && !s.fieldPlanned) layOutField(s, scene, v, radius);
    track(s, v.pos, goal.field, options_.verbose);
    if (!s.planned) {
        if (goal.field) s.planned = planFieldLeg(s, scene, here, radius);
        else {
            s.manoeuvre = 0;
            planToGoal(s, scene, here, *goal.object, radius, goal.phase == "parking" && !options_.forwardOnly);
            s.planned = true;
        }
        if (s.planned) {
            s.points = s.path.sample(kStep);
            s.index = 0;
            ++replans_;
            if (options_.verbose)
                logInfo("bot: path of " + std::to_string(s.path.length()).substr(0, 5) + " m from " + fmt(v.pos));
        }
    }

    // -- pedals and wheel ------------------------------------------------------------
    // Held in place by the level (a body frozen while something is poured):
    // hands off until it lets go.
    if (s.body->constraints() != RigidbodyConstraints::None) {
        pedals(s, 0);
        steer(s, 0);
        s.stuck = 0;
        s.backUp = 0;
        return;
    }
    // A stand-alone scene's checkpoint is a place to stop at: stand in it until
    // the scene moves on (the finish shows), at most kHoldFrames.
    if (!controller && goal.object && goal.phase == "route" && (s.hold > 0 || standingIn(*goal.object, v.pos))) {
        if (s.hold++ == 0) logInfo("bot: standing in " + goal.object->path());
        pedals(s, v.speed > 0.3f ? -1 : 0);
        steer(s, 0);
        const auto* finish = scene.findComponent<TractorFinish>();
        if (s.hold > kHoldFrames || (finish && finish->object().activeInHierarchy())) {
            s.visited.push_back(goal.object);
            s.hold = 0;
            s.planned = false;
        }
        return;
    }
    if (s.backUp > 0) {
        --s.backUp;
        pedals(s, -1);
        steer(s, s.backUpWheel);
        if (s.backUp == 0) s.planned = false;
        return;
    }
    if (!s.planned || s.points.empty()) {
        pedals(s, 0);
        steer(s, 0);
        return;
    }
    if (s.manoeuvre == 2) followBack(s, drive, v);
    else follow(s, drive, v, options_);
}

void FarmBot::present() {
    const State& s = *s_;
    // Mid-field: half the lanes or more done, and the vehicle in the middle of the field.
    bool midField = false;
    if (s.vehicle && s.lanesTotal > 0 && static_cast<int>(s.lanes.size()) <= s.lanesTotal / 2) {
        const Vec2 p = flat(s.vehicle->transform().position());
        const float a = dot(p, s.u), b = dot(p, s.v), third = (s.sMax - s.sMin) / 3;
        midField = a > s.sMin + third && a < s.sMax - third && b > s.tMin && b < s.tMax;
    }
    for (Shot& shot : shots_) {
        if (shot.taken) continue;
        bool due = false;
        float x = 0, z = 0;
        if (std::sscanf(shot.phase.c_str(), "near@%f,%f", &x, &z) == 2) {
            // A place rather than a phase: once the vehicle is within 4 m of it.
            due = s.vehicle && distance(flat(s.vehicle->transform().position()), Vec2{x, z}) < 4.f;
        } else if (shot.phase == phase_) {
            due = phase_ == "field" ? midField : framesInPhase_ >= 90;
        }
        if (!due) continue;
        shot.taken = true;
        const int w = Screen::width(), h = Screen::height();
        auto px = render::readScreenPixels();
        for (Color32& c : px) c.a = 255;
        if (auto tex = Texture::fromPixels(w, h, px); tex && tex->savePng(shot.path)) {
            shotsTaken_.push_back(shot.path);
            logInfo("bot: screenshot of " + shot.phase + " in " + shot.path);
        } else {
            logError("bot: could not write the screenshot " + shot.path);
        }
    }
}

}  // namespace glb::bot
