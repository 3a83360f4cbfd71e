// The flight bot (see flight_bot.h): what it looks at, what it wants the
// aeroplane to do, and how it works the HUD's controls to get it.
#include "tests/play/flight/flight_bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/core/screen.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/flight/flight_controller.h"
#include "game/flight/flight_model.h"
#include "platform/joystick/joystick.h"
#include "tests/play/flight/hud_controls.h"

namespace glb::bot {
namespace {

constexpr int kSettleFrames = 90;
constexpr float kRotateSpeed = 72.f;  // m/s at which the nose comes up on the runway
constexpr float kApproachSpeed = 70.f;
constexpr float kGlideSlope = 0.07f;  // metres down per metre along the final
constexpr float kFinalLength = 2000.f;

}  // namespace

// What the bot knows about one load of the scene. beginFrame() replaces it whole when the canvas
// changes, while the record, the trouble and the shots live in the bot itself and outlast it.
struct FlightBot::State {
    Ref<SceneObject> sentinel;
    int frames = 0;
    bool playTapped = false;
    Ref<SceneObject> plane;
    Ref<AeroplaneFlightModel> model;
    Ref<LandingGear> gear;
    FlightControls controls;
    std::size_t point = 0;
    int framesAtPoint = 0;
    int restFrames = 0;
    bool gearTapped = false;
    int gearWait = 0;
};

FlightBot::FlightBot(FlightBotOptions options) : options_(std::move(options)), s_(std::make_unique<State>()) {}
FlightBot::~FlightBot() = default;

void FlightBot::setPhase(const std::string& p) {
    if (p == phase_) return;
    if (options_.verbose) {
        char buf[160] = "";
        if (s_->plane) {
            const Vec3 at = s_->plane->transform().position();
            std::snprintf(buf, sizeof buf, " at (%.0f, %.0f, %.0f)", static_cast<double>(at.x),
                          static_cast<double>(at.y), static_cast<double>(at.z));
        }
        logInfo("flight bot: " + phase_ + " -> " + p + buf);
    }
    phase_ = p;
    framesInPhase_ = 0;
}

void FlightBot::present() {
    ++framesInPhase_;
    ++s_->framesAtPoint;
    for (Shot& shot : shots_) {
        if (shot.taken) continue;
        // "circuit@K": a second after the circuit turned to its point K.
        unsigned point = 0;
        // sscanf gives 1 only when a number follows the @, so "circuit@2" waits for point 2 while
        // a plain "circuit" falls through to the test of the phase's name.
        if (std::sscanf(shot.phase.c_str(), "circuit@%u", &point) == 1) {
            if (phase_ != "circuit" || s_->point != point || s_->framesAtPoint < 60) continue;
        } else if (shot.phase != phase_ || framesInPhase_ < 60) {
            continue;
        }
        // Marked before the write, so a file that cannot be written is reported once and not tried
        // again every frame.
        shot.taken = true;
        auto px = render::readScreenPixels();
        for (Color32& c : px) c.a = 255;
        if (auto tex = Texture::fromPixels(Screen::width(), Screen::height(), px); tex && tex->savePng(shot.path))
            logInfo("flight bot: screenshot of " + shot.phase + " in " + shot.path);
        else
            logError("flight bot: could not write the screenshot " + shot.path);
    }
}

std::vector<std::string> FlightBot::shotsMissed() const {
    std::vector<std::string> out;
    for (const Shot& s : shots_)
        if (!s.taken) out.push_back(s.phase);
    return out;
}

// One step of the flight: the current phase turns the aeroplane's position and attitude into a
// wanted pitch, bank and throttle, and the differences go to the HUD controls at the end.
void FlightBot::beginFrame() {
    Engine* engine = Engine::current();
    if (!engine) return;
    Scene& scene = engine->activeScene();
    State& s = *s_;
    SceneObject* canvas = scene.findByName("Canvas", false);
    // A different canvas, or none, starts the bot over. The pitch and roll fingers come up first,
    // because the fresh State no longer knows which buttons they hold.
    if (s.sentinel.get() != canvas || !canvas) {
        s.controls.pitch.release();
        s.controls.roll.release();
        *s_ = State{};
        s.sentinel = canvas;
        phase_ = "wait";
    }
    // Instance() is used unchecked further down and relies on this test.
    if (!canvas || !FlightLevelController::present()) return;
    ++s.frames;
    if (phase_ == "done" || phase_ == "crashed") return;
    if (Time::timeScale() < 0.5f) return;
    if (s.frames < kSettleFrames) return;

    // The briefing: Play.
    if (!s.playTapped) {
        SceneObject* play = scene.find("/Canvas/Instructions/Box/Play");
        SceneObject* hudNow = scene.find("/Canvas/HUD");
        // Someone else (a script) pressed it already.
        if (hudNow && hudNow->activeInHierarchy()) s.playTapped = true;
        if (!play || !play->activeInHierarchy()) return;
        const UiNode* n = nodeOf(*play);
        if (!n) return;
        Input::injectTap(kTapFinger, toScreenSpace(n->pixels.center()));
        s.playTapped = true;
        return;
    }
    // The HUD comes 2 s after Play, the aeroplane with it.
    SceneObject* hud = scene.find("/Canvas/HUD");
    if (!hud || !hud->activeInHierarchy()) return;
    if (!s.plane) {
        SceneObject* chosen = FlightLevelController::Instance()->chosenPlane();
        if (!chosen || !chosen->activeInHierarchy()) {
            trouble_ = "no aeroplane out";
            return;
        }
        s.plane = chosen;
        s.model = chosen->getComponent<AeroplaneFlightModel>();
        s.gear = chosen->getComponent<LandingGear>();
        SceneObject* t = scene.find("/Canvas/HUD/Throttle");
        s.controls.throttle = t ? t->getComponent<Scrollbar>() : nullptr;
        if (!s.model || !s.gear || !s.controls.throttle) {
            trouble_ = "the aeroplane or the throttle control is missing";
            return;
        }
        setPhase("takeoff");
    }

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
    // The clamp keeps a rounding error from taking asin past 1, where it gives NaN. Beyond the
    // vertical the angle folds back: a roll of 120 degrees reads as 60.
    const float bank = std::asin(std::clamp(-right.y, -1.f, 1.f)) * kDeg;  // right wing down > 0
    const float heading = std::atan2(nose.x, nose.z) * kDeg;
    record_.highest = std::max(record_.highest, altitude);
    if (s.gear->onlyonetimecheck) record_.gearRaisedByItself = true;
    if (s.gear->onetimecheck) record_.gearLoweredByButton = true;
    // An up.y under 0.2 is a lean of more than about 78 degrees; the height test keeps a steep
    // bank in the air from counting as a crash.
    if (t.up().y < 0.2f && altitude < 5.f) {
        trouble_ = "the aeroplane is on its side or its back on the ground";
        setPhase("crashed");
        return;
    }

    // -- what the bot wants --------------------------------------------------
    float wantPitch = 0, wantBank = 0, wantSpeed = options_.cruise;
    float throttleValue = 0.5f;
    // Toward a point at a height; `sink` is the descent the height itself makes (m/s).
    auto towards = [&](Vec2 goal, float height, float sink = 0.f) {
        const float wantHeading = std::atan2(goal.x - pos.x, goal.y - pos.z) * kDeg;
        // 0.8 degrees of bank for each degree off the heading, reaching the limit of 32 at 40 off.
        // wrap180 picks the short way round: from heading 170 to -170 the difference is -340,
        // which becomes 20 to the right.
        wantBank = std::clamp(wrap180(wantHeading - heading) * 0.8f, -32.f, 32.f);
        const float glide = -std::atan2(sink, std::max(speed, 1.f)) * kDeg;
        // On the final at 70 m/s the sink is 4.9 m/s and glide about -4 degrees. With the height
        // right and velocity.y at -4.9 the other two terms are zero, so -4 is asked for; without
        // sink in the last term the descent itself would be fought as an error.
        const float climb = glide + (height - altitude) * 0.2f - (velocity.y + sink) * 0.3f;
        wantPitch = std::clamp(climb, -10.f, 12.f);
    };
    const Vec2 flatPos{pos.x, pos.z};
    if (phase_ == "takeoff") {
        throttleValue = 1.f;
        wantPitch = speed > kRotateSpeed ? 8.f : 0.f;
        if (altitude > 20.f) setPhase("climb");
    } else if (phase_ == "climb") {
        throttleValue = 1.f;
        wantPitch = 10.f;
        // Leaves at 88 m of the default 110, so the rest of the climb is flown by towards(), which
        // eases the pitch as the height comes near.
        if (altitude > options_.circuitHeight * 0.8f) setPhase("circuit");
    } else if (phase_ == "circuit") {
        ++record_.framesFlying;
        // The circuit must hold at least one point, since it is read here before the index is
        // compared with the size.
        const Vec2 goal = options_.circuit[s.point];
        towards(goal, options_.circuitHeight);
        if (length(goal - flatPos) < 500.f) {
            ++record_.circuitPointsPassed;
            s.framesAtPoint = 0;
            if (++s.point >= options_.circuit.size()) setPhase("approach");
        }
    } else if (phase_ == "approach") {
        // Down the glide path to the threshold, along the runway's line.
        const Vec2 along = normalized(options_.runwayEnd - options_.runwayStart);
        // Metres left to the threshold along the runway's line, negative once past it. At (0,
        // -5000) with the default runway it is 4300.
        const float toGo = dot(options_.runwayStart - flatPos, along);
        // The 300 moves the low end of the path beyond the threshold: the height is 95 m at 1000 m
        // out, 25 m over the threshold and 4 m at 300 m past it.
        const float glideHeight = 4.f + (toGo + 300.f) * kGlideSlope;
        // Until the path falls below the circuit's height the clamp holds that height and the sink
        // is zero, so the aeroplane flies level until it meets the path.
        towards(options_.runwayStart, std::clamp(glideHeight, 4.f, options_.circuitHeight),
                glideHeight < options_.circuitHeight ? speed * kGlideSlope : 0.f);
        // Onto the centre line: the heading of the runway, turned toward the
        // line by the distance off it (metres to the right of it, looking along).
        const Vec2 off = flatPos - options_.runwayStart;
        const float lateral = off.x * along.y - off.y * along.x;
        const float runwayHeading = std::atan2(along.x, along.y) * kDeg;
        // 50 m to the right of the line asks for a heading 6 degrees left of the runway's; the
        // limit of 35 is met at about 292 m.
        const float wantHeading = runwayHeading - std::clamp(lateral * 0.12f, -35.f, 35.f);
        wantBank = std::clamp(wrap180(wantHeading - heading) * 0.8f, -20.f, 20.f);
        wantSpeed = kApproachSpeed;
        // Due within 1600 m of the threshold. gearTapped is set only once a tap has gone out, so a
        // button that is not on screen yet is tried again next frame.
        if (!s.gearTapped && toGo < kFinalLength * 0.8f && std::fabs(wantBank) < 10.f) {
            if (SceneObject* lower = scene.find("/Canvas/HUD/Controls/Gear/Lower"); lower && lower->activeInHierarchy()) {
                if (const UiNode* n = nodeOf(*lower)) {
                    Input::injectTap(kTapFinger, toScreenSpace(n->pixels.center()));
                    s.gearTapped = true;
                }
            }
        }
        if (altitude < 8.f && toGo < 400.f && toGo > -1000.f) setPhase("flare");
        if (toGo < -1000.f) {
            trouble_ = "too high over the runway to land";
            setPhase("crashed");
            return;
        }
    } else if (phase_ == "flare") {
        throttleValue = 0.f;
        wantPitch = 2.f;
        wantBank = std::clamp(-bank * 0.5f, -5.f, 5.f);
        // Touchdown is judged by height alone, not by wheel contact, and its speed is taken once
        // because the phase moves on.
        if (altitude < 3.5f) {
            record_.touchdownSpeed = speed;
            setPhase("rollout");
        }
    } else if (phase_ == "rollout") {
        throttleValue = 0.f;
        wantPitch = 0.f;
        wantBank = 0.f;
        if (speed < 0.3f) {
            // The slow frames must follow one another: a single one at 0.3 m/s or more starts the
            // count again. The record is filled before the phase becomes "done".
            if (++s.restFrames > 60) {
                record_.restPosition = pos;
                record_.restUp = t.up().y;
                setPhase("done");
            }
        } else {
            s.restFrames = 0;
        }
    }
    if (phase_ == "circuit" || phase_ == "approach") {
        // Speed by the throttle's rate: above the middle it rises, below it falls.
        const float e = wantSpeed - speed;
        // 5 m/s too slow gives 0.7; the ends are reached at 12.5 m/s off.
        throttleValue = std::clamp(0.5f + e * 0.04f, 0.f, 1.f);
    }

    if (options_.verbose && s.frames % 120 == 0) {
        char buf[200];
        std::snprintf(buf, sizeof buf, "flight bot: %s pos (%.0f %.0f %.0f) alt %.0f speed %.0f heading %.0f pitch %.1f/%.1f bank %.1f/%.1f throttle %.2f",
                      phase_.c_str(), static_cast<double>(pos.x), static_cast<double>(pos.y), static_cast<double>(pos.z),
                      static_cast<double>(altitude), static_cast<double>(speed), static_cast<double>(heading),
                      static_cast<double>(pitch), static_cast<double>(wantPitch), static_cast<double>(bank),
                      static_cast<double>(wantBank), static_cast<double>(s.model->throttle()));
        logInfo(buf);
    }

    // -- the throttle: a tap along the control, when the wanted value changes --
    s.controls.setThrottle(throttleValue, true);

    // -- pitch and roll through the scheme's controls ------------------------
    const float rollBand = phase_ == "approach" ? 1.5f : 4.f;
    const std::string trouble = s.controls.steer(scene, options_.scheme, wantPitch - pitch, wantBank - bank, wantBank,
                                                 {3.f, 1.f, rollBand, rollBand * 0.35f});
    if (!trouble.empty()) trouble_ = trouble;
}

}  // namespace glb::bot
