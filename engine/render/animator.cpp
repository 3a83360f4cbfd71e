// Animation clips and the Animator's parameters, rules and playback.
#include "engine/render/animator.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/math/scalar.h"

namespace glb {
namespace {
// The index of the last key at or before t (keys sorted by time).
std::size_t keyBefore(const std::vector<AnimationClip::Key>& keys, float t) {
    // upper_bound stops at the first key later than t, and the one before it is wanted: with times
    // 0, 1, 1, 2 and t = 1 it stops at index 3 and the result is 2, the later of the two equal
    // keys.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const AnimationClip::Key& k) { return x < k.time; });
    return it == keys.begin() ? 0 : static_cast<std::size_t>(it - keys.begin() - 1);
}
}  // namespace

// Outside the keys the first or last value holds; nothing is extrapolated. Between them the two
// neighbours are blended by the share of the span gone by: keys at 0 and 1.5 with y 0 and 2 give y
// = 1 at t = 0.75.
Vec3 AnimationClip::Track::sample(float t) const {
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    std::size_t i = keyBefore(keys, t);
    const Key& a = keys[i];
    const Key& b = keys[std::min(i + 1, keys.size() - 1)];
    float span = b.time - a.time;
    return span > 0 ? lerp(a.value, b.value, (t - a.time) / span) : b.value;
}

Quat AnimationClip::Track::sampleRotation(float t) const {
    if (keys.empty()) return {};
    const bool turned = turns.size() == keys.size();
    auto turn = [&](std::size_t i) { return turned ? turns[i] : Quat::euler(keys[i].value); };
    if (t <= keys.front().time) return turn(0);
    if (t >= keys.back().time) return turn(keys.size() - 1);
    std::size_t i = keyBefore(keys, t);
    const std::size_t j = std::min(i + 1, keys.size() - 1);
    float span = keys[j].time - keys[i].time;
    if (!(span > 0)) return turn(j);
    if (!turned || arcs.size() + 1 != keys.size() || j != i + 1)
        return slerp(turn(i), turn(j), (t - keys[i].time) / span);
    // slerp, with the angle between the two keys worked out once.
    const Arc& arc = arcs[i];
    const float u = clamp01((t - keys[i].time) / span);
    // The slerp weights. The angle is the one between the quaternions, half of the turn itself:
    // for a 90 degree turn it is 45 degrees, and at u = 0.5 both weights are 0.3827 / 0.7071 =
    // 0.541. A nearly equal pair keeps the plain 1 - u and u, since dividing by a tiny sine loses
    // precision.
    double wa = 1.0 - u, wb = u;
    if (!arc.nearly) {
        wa = std::sin((1.0 - u) * arc.angle) / arc.sine;
        wb = std::sin(u * arc.angle) / arc.sine;
    }
    const Quat a = turns[i], b = arc.to;
    return normalized(Quat{float(wa * a.x + wb * b.x), float(wa * a.y + wb * b.y), float(wa * a.z + wb * b.z),
                           float(wa * a.w + wb * b.w)});
}

std::shared_ptr<AnimationClip> AnimationClip::fromJsonText(std::string_view text, const std::string& source) {
    // A value of the wrong type ("name": 5, "loop": "yes") throws from the
    // library's getters: the clip is refused like any other mistake.
    auto read = [&]() -> std::shared_ptr<AnimationClip> {
        nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        auto fail = [&](const std::string& why) -> std::shared_ptr<AnimationClip> {
            logError("animation clip \"" + source + "\": " + why);
            return nullptr;
    };
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    auto clip = std::make_shared<AnimationClip>();
    clip->name = j.value("name", std::string());
    if (clip->name.empty()) return fail("no \"name\"");
    clip->loop = j.value("loop", true);
    if (!j.contains("tracks") || !j["tracks"].is_array()) return fail("no \"tracks\" array");
    float last = 0;
    for (auto& tj : j["tracks"]) {
        if (!tj.is_object()) return fail("a track is not an object");
        Track tr;
        tr.path = tj.value("path", std::string());
        std::string prop = tj.value("property", std::string("position"));
        if (prop == "position") tr.property = AnimProperty::Position;
        else if (prop == "rotation") tr.property = AnimProperty::Rotation;
        else if (prop == "scale") tr.property = AnimProperty::Scale;
        else return fail("unknown property \"" + prop + "\"");
        if (!tj.contains("keys") || !tj["keys"].is_array()) return fail("a track has no \"keys\"");
        for (auto& k : tj["keys"]) {
            if (!k.is_array() || k.size() != 4) return fail("a key is not [time, x, y, z]");
            for (auto& e : k)
                if (!e.is_number()) return fail("a key is not [time, x, y, z]");
            Key key{k[0].get<float>(), {k[1].get<float>(), k[2].get<float>(), k[3].get<float>()}};
            if (!std::isfinite(key.time) || !std::isfinite(key.value.x) || !std::isfinite(key.value.y) ||
                !std::isfinite(key.value.z))
                return fail("a key holds a number out of range");
            // Equal times are let through and make a jump: with keys at 0, 1, 1 and 2, sampling
            // just before 1 nears the second key and at 1 gives the third.
            if (!tr.keys.empty() && key.time < tr.keys.back().time) return fail("key times go backwards");
            tr.keys.push_back(key);
            last = std::max(last, key.time);
        }
        // n keys give n turns and n - 1 arcs, the sizes sampleRotation() checks before it uses
        // them. The bound i + 1 < size keeps an empty track from wrapping the unsigned count.
        if (tr.property == AnimProperty::Rotation) {
            for (const Key& k : tr.keys) tr.turns.push_back(Quat::euler(k.value));
            for (std::size_t i = 0; i + 1 < tr.turns.size(); ++i) {
                // As slerp sets out: the short way round, and the angle unless nearly none.
                Track::Arc arc;
                arc.to = tr.turns[i + 1];
                double d = dot(tr.turns[i], arc.to);
                // q and -q are the same rotation, so a negative dot product means the long way
                // round; negating the target picks the short way and leaves the end pose the same.
                if (d < 0.0) {
                    arc.to = Quat{-arc.to.x, -arc.to.y, -arc.to.z, -arc.to.w};
                    d = -d;
                }
                arc.nearly = d > 0.9995;
                if (!arc.nearly) {
                    arc.angle = std::acos(std::min(d, 1.0));
                    arc.sine = std::sin(arc.angle);
                }
                tr.arcs.push_back(arc);
            }
        }
        clip->tracks.push_back(std::move(tr));
    }
    clip->length = j.value("length", last);
    if (!std::isfinite(clip->length) || clip->length < 0) clip->length = last;
    return clip;
    };
    try {
        return read();
    } catch (const nlohmann::json::exception& e) {
        logError("animation clip \"" + source + "\": " + e.what());
        return nullptr;
    }
}

// ---- Animator ----

void Animator::setInteger(const std::string& n, int v) { numbers_[n] = static_cast<float>(v); }
// Integers and floats share one map of floats: whole numbers are exact up to 16777216, and reading
// a float parameter as an integer cuts it towards zero, 2.7 to 2.
int Animator::getInteger(const std::string& n) const {
    auto it = numbers_.find(n);
    return it == numbers_.end() ? 0 : static_cast<int>(it->second);
}
void Animator::setFloat(const std::string& n, float v) { numbers_[n] = v; }
float Animator::getFloat(const std::string& n) const {
    auto it = numbers_.find(n);
    return it == numbers_.end() ? 0.f : it->second;
}
void Animator::setBool(const std::string& n, bool v) { flags_[n] = v; }
bool Animator::getBool(const std::string& n) const {
    auto it = flags_.find(n);
    return it != flags_.end() && it->second;
}
// A trigger is an ordinary flag, shared with setBool and getBool. It stays set until a trigger
// rule uses it up or something clears it.
void Animator::setTrigger(const std::string& n) { flags_[n] = true; }
void Animator::resetTrigger(const std::string& n) { flags_[n] = false; }

const AnimationClip* Animator::findClip(const std::string& name) const {
    for (auto& c : clips)
        if (c.ptr && c.ptr->name == name) return c.ptr.get();
    return nullptr;
}

// Starts from 0 even when the clip is already running, and poses the targets at once rather than
// at the next step(). An unknown name leaves the current clip as it is.
void Animator::play(const std::string& name) {
    if (!findClip(name)) {
        logError("animator on " + object().path() + ": no clip \"" + name + "\"");
        return;
    }
    current_ = name;
    clipTime_ = 0;
    playing_ = true;
    apply();
}

void Animator::stopPlayback() { playing_ = false; }

void Animator::parseRules() {
    rulesParsed_ = true;
    parsed_.clear();
    for (const std::string& text : rules) {
        auto arrow = text.find("->");
        Rule r;
        bool ok = arrow != std::string::npos;
        if (ok) {
            // Words are split at white space, so OP needs spaces around it: "state==2 -> open"
            // reads as a trigger called state==2.
            std::istringstream lhs(text.substr(0, arrow)), rhs(text.substr(arrow + 2));
            rhs >> r.clip;
            lhs >> r.param;
            std::string valueText;
            if (lhs >> r.op) {
                ok = (r.op == "==" || r.op == "!=" || r.op == "<" || r.op == "<=" || r.op == ">" || r.op == ">=") &&
                     static_cast<bool>(lhs >> valueText);
                if (ok) {
                    if (valueText == "true") r.value = 1;
                    else if (valueText == "false") r.value = 0;
                    else {
                        char* end = nullptr;
                        r.value = std::strtof(valueText.c_str(), &end);
                        ok = end && *end == '\0';
                    }
                }
            } else {
                r.trigger = true;
            }
            ok = ok && !r.param.empty() && !r.clip.empty();
        }
        if (!ok) {
            logError("animator on " + object().path() + ": cannot read rule \"" + text + "\" (skipped)");
            continue;
        }
        parsed_.push_back(r);
    }
}

void Animator::step(float dt) {
    if (!rulesParsed_) parseRules();
    // The first rule that holds ends the search, even when its clip is already playing. With
    // "speed > 0.5 -> run" before "jump -> hop" and speed at 1, the second rule is not reached and
    // jump stays set.
    for (const Rule& r : parsed_) {
        bool holds;
        if (r.trigger) {
            holds = getBool(r.param);
        } else {
            // A number wins over a flag of the same name. A flag counts as 1 or 0, which is also
            // how true and false are parsed. An unset parameter reads 0, so "speed < 1" holds from
            // the start.
            float v = numbers_.count(r.param) ? numbers_.at(r.param) : (getBool(r.param) ? 1.f : 0.f);
            if (r.op == "==") holds = v == r.value;
            else if (r.op == "!=") holds = v != r.value;
            else if (r.op == "<") holds = v < r.value;
            else if (r.op == "<=") holds = v <= r.value;
            else if (r.op == ">") holds = v > r.value;
            else holds = v >= r.value;
        }
        if (!holds) continue;
        if (r.trigger) flags_[r.param] = false;  // a trigger is used up when its rule fires
        // A trigger restarts its clip even if that is the current one. A comparison does not,
        // because it can hold frame after frame and would keep putting the time back to 0.
        if (r.clip != current_ || (r.trigger && findClip(r.clip))) {
            if (findClip(r.clip)) play(r.clip);
            else if (r.clip != current_) {
                logError("animator on " + object().path() + ": rule names unknown clip \"" + r.clip + "\"");
                current_ = r.clip;  // log once
                playing_ = false;
            }
        }
        break;
    }
    if (!playing_) return;
    const AnimationClip* clip = findClip(current_);
    if (!clip) return;
    clipTime_ += dt;
    // A length of 0 holds the clip at its start and keeps fmod from dividing by 0, which gives
    // NaN. Looping carries the overshoot on: 1.6 in a clip of 1.5 becomes 0.1.
    if (clip->length <= 0) clipTime_ = 0;
    else if (clip->loop) clipTime_ = std::fmod(clipTime_, clip->length);
    else if (clipTime_ >= clip->length) {
        // The time lands exactly on the end and is applied once more before stopping, so a long
        // frame cannot leave the clip short of its final pose.
        clipTime_ = clip->length;
        apply();
        playing_ = false;
        return;
    }
    apply();
}

const std::vector<SceneObject*>& Animator::targets(const AnimationClip& clip) {
    // Paths are looked up again only after a change of clip, of an object tree or of the number of
    // tracks. The pointers are not owned, so a cached one is good only while treeChanges() stands
    // still.
    if (targetsClip_ == &clip && targetsTree_ == treeChanges() && targets_.size() == clip.tracks.size())
        return targets_;
    targetsClip_ = &clip;
    targetsTree_ = treeChanges();
    targets_.clear();
    for (const AnimationClip::Track& tr : clip.tracks)
        targets_.push_back(tr.path.empty() ? &object() : object().find(tr.path));
    return targets_;
}

// Writes only the properties the clip has tracks for; anything else stays as the previous clip
// left it. If two tracks move the same property of one object, the later one wins.
void Animator::apply() {
    const AnimationClip* clip = findClip(current_);
    if (!clip) return;
    const std::vector<SceneObject*>& moved = targets(*clip);
    for (std::size_t i = 0; i < clip->tracks.size(); ++i) {
        const AnimationClip::Track& tr = clip->tracks[i];
        SceneObject* target = moved[i];
        if (!target) continue;
        Transform& t = target->transform();
        switch (tr.property) {
            case AnimProperty::Position: t.setLocalPosition(tr.sample(clipTime_)); break;
            case AnimProperty::Rotation: t.setLocalRotation(tr.sampleRotation(clipTime_)); break;
            case AnimProperty::Scale: t.setLocalScale(tr.sample(clipTime_)); break;
        }
    }
}

void Animator::onStart() {
    parseRules();
    for (auto& c : clips)
        if (!c.ptr) logError("animator on " + object().path() + ": clip \"" + c.path + "\" did not load");
    std::string first = defaultClip;
    if (first.empty())
        for (auto& c : clips)
            if (c.ptr) {
                first = c.ptr->name;
                break;
            }
    if (!first.empty()) play(first);
}

// A speed of 0 freezes the clip, yet the rules are still checked.
void Animator::onFrame() { step(Time::delta() * speed); }

void Animator::describe(Schema<Animator>& s) {
    s.field("clips", &Animator::clips)
        .field("defaultClip", &Animator::defaultClip)
        .field("speed", &Animator::speed)
        .field("rules", &Animator::rules)
        .op("play", &Animator::play);
}

}  // namespace glb
