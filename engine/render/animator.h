// Animator: plays transform animation clips on its object (and children named
// by path), chosen by parameters and a table of rules.
//
// A clip is JSON, in a file (content/animations/*.json) or written inline as
// the string itself (a string starting with "{"):
//   { "name": "open", "loop": false, "length": 1.5,
//     "tracks": [ { "path": "", "property": "position", "keys": [[0, 0, 0, 0], [1.5, 0, 2, 0]] },
//                 { "path": "Door/Hinge", "property": "rotation", "keys": [[0, 0, 0, 0], [1.5, 0, 90, 0]] } ] }
// "path" is relative to the animator's object ("" = the object itself);
// "property" is "position" | "rotation" (Euler degrees) | "scale", all local;
// each key is [time, x, y, z], times rising; values between keys are linear
// (rotations by the short way). "length" defaults to the last key's time;
// "loop" defaults to true.
//
// Scene fields of Animator:
//   "clips"        array of clips (paths or inline JSON)
//   "defaultClip"  played at start ("" = the first clip)
//   "speed"        playback speed [1]
//   "rules"        array of "PARAM OP VALUE -> CLIP" (OP: == != < <= > >=),
//                  or "TRIGGER -> CLIP" for a trigger or bool parameter, e.g.
//                  ["state == 2 -> open", "speed > 0.5 -> run", "jump -> hop"].
//                  Checked each frame in order; the first that holds and names
//                  a clip other than the playing one starts it (a trigger is
//                  used up when its rule fires).
// Parameters are made by their first set; an unset parameter reads 0/false.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/value.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace glb {

enum class AnimProperty { Position, Rotation, Scale };

class AnimationClip {
public:
    struct Key {
        float time;
        Vec3 value;
    };
    struct Track {
        std::string path;
        AnimProperty property = AnimProperty::Position;
        std::vector<Key> keys;
        // The keys of a rotation track as turns, worked out once when the clip
        // is read (fromJsonText); empty for a clip built by hand, whose keys
        // are turned as they are sampled.
        std::vector<Quat> turns;
        // The arc from each rotation key to the next (the next turned the
        // short way, and its angle), worked out with `turns`: sampling between
        // two keys then gives what slerp gives, without working out the angle.
        struct Arc {
            Quat to;
            bool nearly = false;  // so close that slerp blends them straight
            double angle = 0, sine = 0;
        };
        std::vector<Arc> arcs;
        Vec3 sample(float t) const;  // rotation tracks: use sampleRotation
        Quat sampleRotation(float t) const;
    };
    std::string name;
    bool loop = true;
    float length = 0;
    std::vector<Track> tracks;

    // Parses the JSON form; errors are logged (with `source`) and give null.
    static std::shared_ptr<AnimationClip> fromJsonText(std::string_view text, const std::string& source);
};

class Animator : public Behaviour {
public:
    std::vector<Asset<AnimationClip>> clips;
    std::string defaultClip;
    float speed = 1;
    std::vector<std::string> rules;

    void setInteger(const std::string& name, int v);
    int getInteger(const std::string& name) const;
    void setFloat(const std::string& name, float v);
    float getFloat(const std::string& name) const;
    void setBool(const std::string& name, bool v);
    bool getBool(const std::string& name) const;
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);

    // Starts a clip from its beginning; an unknown name is logged and ignored.
    void play(const std::string& clip);
    void stopPlayback();
    const std::string& currentClip() const { return current_; }
    float clipTime() const { return clipTime_; }
    bool isPlaying() const { return playing_; }
    // Advances by dt seconds (the frame hook calls it with Time::delta() * speed)
    // after checking the rules.
    void step(float dt);

    void onStart() override;
    void onFrame() override;
    static void describe(Schema<Animator>& s);

private:
    struct Rule {
        std::string param, op, clip;
        float value = 0;
        bool trigger = false;
    };
    const AnimationClip* findClip(const std::string& name) const;
    void parseRules();
    void apply();
    // The objects the playing clip's tracks move, by track (null where the
    // path leads nowhere), looked up again once any object tree changed.
    const std::vector<SceneObject*>& targets(const AnimationClip& clip);

    std::unordered_map<std::string, float> numbers_;
    std::unordered_map<std::string, bool> flags_;
    std::vector<Rule> parsed_;
    bool rulesParsed_ = false;
    std::string current_;
    float clipTime_ = 0;
    bool playing_ = false;
    const AnimationClip* targetsClip_ = nullptr;
    uint64_t targetsTree_ = 0;
    std::vector<SceneObject*> targets_;
};

}  // namespace glb
