// The script runner (see script.h for the line format).
#include "engine/service/script.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/content/json_read.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/profile/profile.h"

namespace glb {

using json = nlohmann::json;

namespace {

// One registered line key. `action` runs when a line holds `key`; `extraKeys` matter while
// parsing, where they stop the unknown-key check from refusing the other keys the action reads
// from the whole line.
struct ActionEntry {
    std::string key;
    ScriptAction action;
    std::vector<std::string> extraKeys;
};

// The process-wide registrations, shared by every runner. Both lists are searched from the front
// and hold each key once, because registration overwrites an entry with the same key instead of
// adding a second one.
struct Hooks {
    std::vector<ActionEntry> actions;
    std::vector<std::pair<std::string, ScriptCondition>> conditions;
    ScriptOpSelector opSelector;
};

// A function-local static is built on first use, so code may register during static initialization
// without depending on the order in which source files are initialized.
Hooks& hooks() {
    static Hooks h;
    return h;
}

// Keys the runner handles itself. parse() accepts them without looking at the hooks, and
// registration refuses them. A new built-in needs an entry here and its handling in run() or
// stepLines(); with the entry alone, a line using it would load and do nothing.
constexpr const char* kLineKeys[] = {"at", "after", "until", "timeout", "profile", "call", "move", "expect"};
// The same for conditions: a key listed here passes the check at load, so holds() needs a branch
// for it, or it falls through to "unknown condition" when the script runs.
constexpr const char* kConditionKeys[] = {"scene", "active", "inactive", "text", "profile", "field", "timeScale"};
constexpr const char* kComparisons[] = {"lt", "le", "gt", "ge", "near"};
// Counted in frames, not seconds, so the wait does not depend on how fast frames pass.
constexpr int64_t kDefaultTimeout = 3600;

bool isBuiltinLineKey(const std::string& k) {
    return std::any_of(std::begin(kLineKeys), std::end(kLineKeys), [&](const char* x) { return k == x; });
}
bool isBuiltinCondition(const std::string& k) {
    return std::any_of(std::begin(kConditionKeys), std::end(kConditionKeys), [&](const char* x) { return k == x; });
}

// A selector as it reads in a message: paths bare, anything else as JSON.
std::string selectorText(const json& s) { return s.is_string() ? s.get<std::string>() : s.dump(); }

// Every key must be a comparison operator. {"ge": 1, "lt": 5} qualifies; {} and {"lt": 5, "x": 1}
// do not and are compared as plain values.
bool isComparison(const json& j) {
    if (!j.is_object() || j.empty()) return false;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::none_of(std::begin(kComparisons), std::end(kComparisons), [&](const char* c) { return it.key() == c; }))
            return false;
    return true;
}

// The box {"float": x} keeps a stored float apart from a stored integer: 1 and {"float": 1} name
// different kinds of profile value. The size check keeps objects with further keys from being
// taken for a box.
bool isFloatBox(const json& j) { return j.is_object() && j.size() == 1 && j.contains("float") && j["float"].is_number(); }

// Reads a bare number or a boxed float alike, which lets {"ge": 3} work on profile integers,
// profile floats and component fields. Anything else, null for an unset key included, gives no
// number and so fails the comparison.
std::optional<double> asNumber(const json& j) {
    if (j.is_number()) return j.get<double>();
    if (isFloatBox(j)) return j["float"].get<double>();
    return std::nullopt;
}

// Turns a component field into the JSON form that scripts write, so that it can be compared and
// also quoted in a failure message. Vectors and colors become arrays of their components, and
// lists are converted element by element through recursion.
json fieldToJson(const FieldValue& v) {
    struct Visit {
        json operator()(std::monostate) const { return nullptr; }
        json operator()(bool b) const { return b; }
        json operator()(int i) const { return i; }
        // Widening keeps the float's exact value, so 0.1f becomes about 0.10000000149.
        // scriptValueMatches narrows both sides to float again, which is why 0.1 in a script still
        // matches.
        json operator()(float f) const { return static_cast<double>(f); }
        json operator()(const std::string& s) const { return s; }
        json operator()(Vec2 v) const { return json::array({v.x, v.y}); }
        json operator()(Vec3 v) const { return json::array({v.x, v.y, v.z}); }
        json operator()(Vec4 v) const { return json::array({v.x, v.y, v.z, v.w}); }
        json operator()(Color c) const { return json::array({c.r, c.g, c.b, c.a}); }
        // A reference compares as the path of its object, so a script can expect "/A/B", or null
        // for a reference that points nowhere.
        json operator()(const ObjectLink& l) const { return l.object ? json(l.object->path()) : json(nullptr); }
        json operator()(const OpBinding& b) const {
            SceneObject* t = b.target.get();
            return json{{"target", t ? json(t->path()) : json(nullptr)}, {"op", b.op}};
        }
        json operator()(const FieldArray& a) const {
            json out = json::array();
            for (auto& e : a) out.push_back(fieldToJson(e));
            return out;
        }
    };
    return std::visit(Visit{}, v.value);
}

}  // namespace

void registerScriptAction(std::string key, ScriptAction action, std::vector<std::string> extraKeys) {
    // Checked before anything is stored: run() handles built-in keys by name, so a hook under the
    // same key would run in addition to the built-in action, not in place of it.
    if (isBuiltinLineKey(key)) {
        logError("script action \"" + key + "\" is built in and cannot be replaced");
        return;
    }
    for (auto& a : hooks().actions)
        if (a.key == key) {
            // Overwriting in place keeps the entry's position, and with it the order in which this
            // action runs relative to the other registered ones.
            a.action = std::move(action);
            a.extraKeys = std::move(extraKeys);
            return;
        }
    hooks().actions.push_back({std::move(key), std::move(action), std::move(extraKeys)});
}

void registerScriptCondition(std::string key, ScriptCondition condition) {
    if (isBuiltinCondition(key)) {
        logError("script condition \"" + key + "\" is built in and cannot be replaced");
        return;
    }
    // Linear search for an earlier entry. holds() stops at the first match, so a second entry
    // under the same key would never be reached.
    for (auto& c : hooks().conditions)
        if (c.first == key) {
            c.second = std::move(condition);
            return;
        }
    hooks().conditions.emplace_back(std::move(key), std::move(condition));
}

// There is a single slot: a later call replaces the hook, and an empty function makes "op"
// selectors report that no lookup is installed.
void setOpSelector(ScriptOpSelector selector) { hooks().opSelector = std::move(selector); }

// The integer test must come before the general number test, since is_number() is also true for
// integers: 5 is passed as an int, 5.0 as a float. Null, arrays and objects leave the argument at
// its default.
OpArg scriptOpArg(const json& v) {
    OpArg a;
    if (v.is_boolean()) a.value = v.get<bool>();
    else if (v.is_number_integer()) a.value = v.get<int>();
    else if (v.is_number()) a.value = v.get<float>();
    else if (v.is_string()) a.value = v.get<std::string>();
    return a;
}

// Tries the special forms first, a comparison object and then a float box, and goes on to numbers,
// arrays and plain equality. Used for text, profile, field and time-scale conditions, so a change
// here affects all of them.
bool scriptValueMatches(const json& expected, const json& found) {
    if (isComparison(expected)) {
        auto x = asNumber(found);
        if (!x) return false;
        // Each operator must hold, so {"ge": 1, "lt": 5} accepts 1 and 4.9 but refuses 5.
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            const std::string& op = it.key();
            if (op == "near") {
                // The pair is [center, tolerance] and the edge counts as inside: {"near": [10,
                // 0.5]} accepts 10.5 and refuses 10.6. A malformed pair makes the match false and
                // raises no error of its own.
                if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) return false;
                if (std::fabs(*x - (*it)[0].get<double>()) > (*it)[1].get<double>()) return false;
                continue;
            }
            auto y = asNumber(*it);
            if (!y) return false;
            // The ordered tests are written as negated comparisons so that a NaN on either side,
            // for which every ordering is false, fails the match.
            if (op == "lt" && !(*x < *y)) return false;
            if (op == "le" && !(*x <= *y)) return false;
            if (op == "gt" && !(*x > *y)) return false;
            if (op == "ge" && !(*x >= *y)) return false;
        }
        return true;
    }
    if (isFloatBox(expected)) {
        auto x = asNumber(found);
        // Compared as floats because the found value came from one; the decimal in the script is
        // rounded the same way before the test.
        return x && static_cast<float>(*x) == expected["float"].get<float>();
    }
    if (expected.is_number() && found.is_number()) {
        // Field and time-scale values are floats: compare at float precision.
        if (expected.is_number_float() || found.is_number_float())
            return static_cast<float>(expected.get<double>()) == static_cast<float>(found.get<double>());
        // Two integers are compared as 64-bit values, since float precision would make large
        // neighbours such as 16777216 and 16777217 equal.
        return expected.get<int64_t>() == found.get<int64_t>();
    }
    if (expected.is_array() && found.is_array() && expected.size() == found.size()) {
        // Elements go through the full matching rules, so an expected array may mix plain values
        // and comparisons: [{"gt": 0}, 2] matches [0.5, 2]. Arrays of different length skip this
        // branch and fail the equality below.
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (!scriptValueMatches(expected[i], found[i])) return false;
        return true;
    }
    return expected == found;
}

// -- the runner -------------------------------------------------------------------------

struct ScriptRunner::Impl final : ScriptContext {
    // One parsed script line. `until` points into `j` of the same object, so it is valid only
    // while the Line stays where it is; parse() sets it after the last push_back and the list is
    // not changed afterwards.
    struct Line {
        int number = 0;
        json j;
        std::optional<int64_t> at, after;
        const json* until = nullptr;
        int64_t timeout = kDefaultTimeout;
    };

    std::string label;
    std::vector<Line> lines;
    // Index of the line waiting or about to run. It moves forward only after run() returns, and
    // equals lines.size() once nothing is left.
    std::size_t next = 0;
    int64_t lastFrame = 0;    // the frame the previous line ran in
    // -1 means no wait has begun. It must be reset when a line gets past its wait, or the next
    // "until" would inherit the old start and time out early.
    int64_t untilStart = -1;  // when the current until began waiting
    int64_t frameNow = 0;
    // Set before a line starts waiting, so that a timeout also names the line that was waiting.
    int currentLine = 0;
    bool quitWhenDone = false;
    std::string failure;

    Engine& engine() override { return Engine::get(); }
    int64_t frame() const override { return frameNow; }
    int line() const override { return currentLine; }

    // Records the first failure and ignores later ones, so the message names the original cause.
    // It does not throw: callers have to return by themselves and check failed_ before further
    // work. A message reads like: script.jsonl:4 (frame 120): expect scene "Menu": found scene
    // "Game".
    void fail(std::string message) override {
        if (failed_) return;
        failed_ = true;
        failure = label + ":" + std::to_string(currentLine) + " (frame " + std::to_string(frameNow) + "): " + message;
        logError("script failed: " + failure);
        if (trace::enabled()) trace::emit("scriptFailed", {{"message", failure}});
    }

    // -- selectors ----------------------------------------------------------------

    template <class Fn>
    SceneObject* inScenes(Fn&& fn) {
        Engine& e = engine();
        // The active scene wins when both hold a match; the persistent scene is searched only when
        // the first lookup returns null. `fn` may therefore run twice and should have no side
        // effects.
        if (SceneObject* o = fn(e.activeScene())) return o;
        return fn(e.persistentScene());
    }

    // Scans in the order allObjects() gives, without testing whether an object is active. With
    // several carriers of a type, the "type" and "field" selectors and the "field" condition all
    // settle on this same first one.
    SceneObject* firstWithType(const std::string& typeName) {
        return inScenes([&](Scene& s) -> SceneObject* {
            for (SceneObject* o : s.allObjects())
                if (o->getComponent(typeName)) return o;
            return nullptr;
        });
    }

    // A string is a path; an object is tried as name, tag, type, field and op in that order, and
    // the first usable key decides. If that lookup finds nothing it returns with its reason and
    // does not try the remaining keys. It does not fail the script, so an "until" can keep polling
    // for an object that does not exist yet.
    SceneObject* resolve(const json& sel, std::string* why) override {
        auto no = [&](std::string m) -> SceneObject* {
            if (why) *why = std::move(m);
            return nullptr;
        };
        if (sel.is_string()) {
            const auto& path = sel.get_ref<const std::string&>();
            if (SceneObject* o = inScenes([&](Scene& s) { return s.find(path); })) return o;
            return no("no object at " + path);
        }
        if (!sel.is_object()) return no("not a selector: " + sel.dump());
        if (auto n = sel.find("name"); n != sel.end() && n->is_string()) {
            std::string name = n->get<std::string>();
            if (SceneObject* o = inScenes([&](Scene& s) { return s.findByName(name, true); })) return o;
            return no("no object named \"" + name + "\"");
        }
        if (auto t = sel.find("tag"); t != sel.end() && t->is_string()) {
            std::string tag = t->get<std::string>();
            // Both scenes are searched for an active object before inactive ones are considered,
            // so an active tagged object in the persistent scene wins over an inactive one in the
            // active scene.
            if (SceneObject* o = inScenes([&](Scene& s) { return s.findWithTag(tag, false); })) return o;
            if (SceneObject* o = inScenes([&](Scene& s) { return s.findWithTag(tag, true); })) return o;
            return no("no object tagged \"" + tag + "\"");
        }
        if (auto t = sel.find("type"); t != sel.end() && t->is_string()) {
            if (SceneObject* o = firstWithType(t->get<std::string>())) return o;
            return no("no object carries " + t->get<std::string>());
        }
        if (auto f = sel.find("field"); f != sel.end()) {
            if (!f->is_array() || f->size() < 2 || f->size() > 3 || !(*f)[0].is_string() || !(*f)[1].is_string() ||
                (f->size() == 3 && !(*f)[2].is_number_integer()))
                return no("a field selector is [\"Type\", \"field\"] or [\"Type\", \"field\", index]");
            std::string type = (*f)[0].get<std::string>(), field = (*f)[1].get<std::string>();
            SceneObject* owner = firstWithType(type);
            // getComponent below cannot return null once an owner was found, since firstWithType
            // chose the object by the same lookup.
            if (!owner) return no("no object carries " + type);
            Component* c = owner->getComponent(type);
            const FieldInfo* info = c->typeInfo().field(field);
            if (!info) return no(type + " has no field \"" + field + "\"");
            FieldValue v = info->get(*c);
            if (f->size() == 3) {
                auto* a = v.get<FieldArray>();
                int i = (*f)[2].get<int>();
                if (!a) return no(type + "." + field + " is not a list");
                if (i < 0 || i >= static_cast<int>(a->size()))
                    return no(type + "." + field + " has " + std::to_string(a->size()) + " elements, no [" +
                              std::to_string(i) + "]");
                // `a` points into the storage of `v`, so the element is copied out first;
                // assigning it to `v` directly would overwrite the list while reading from it.
                FieldValue e = (*a)[static_cast<std::size_t>(i)];
                v = e;
            }
            // Two kinds of field lead to an object: a plain link, and an operation binding through
            // its target. A value of another kind, or one with no live object, ends in the message
            // below.
            if (auto l = v.get<ObjectLink>(); l && l->object) return l->object;
            if (auto b = v.get<OpBinding>(); b && b->target) return b->target.get();
            return no(type + "." + field + " points to nothing");
        }
        if (auto op = sel.find("op"); op != sel.end() && op->is_string()) {
            auto& hook = hooks().opSelector;
            if (!hook) return no("no element lookup by operation is installed (the UI layer sets it)");
            // An absent "arg" is passed on as null, which the hook takes as matching any argument.
            json arg = sel.contains("arg") ? sel["arg"] : json(nullptr);
            if (SceneObject* o = hook(op->get<std::string>(), arg, *this)) return o;
            return no("no visible, interactable element bound to " + op->get<std::string>() +
                      (arg.is_null() ? "" : " with " + arg.dump()));
        }
        return no("not a selector: " + sel.dump());
    }

    // A literal position must be exactly three numbers. Everything else goes to resolve(), so a
    // malformed array comes back as "not a selector", and `out` stays untouched on failure.
    bool resolvePoint(const json& v, Vec3& out, std::string* why) override {
        if (v.is_array() && v.size() == 3 && v[0].is_number() && v[1].is_number() && v[2].is_number()) {
            out = Vec3{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
            return true;
        }
        SceneObject* o = resolve(v, why);
        if (!o) return false;
        out = o->transform().position();
        return true;
    }

    // -- conditions ----------------------------------------------------------------

    // Checks one condition; on false, `found` tells what is there instead.
    bool holds(const std::string& key, const json& want, std::string& found) {
        Engine& e = engine();
        if (key == "scene") {
            std::string name = e.activeScene().name();
            found = "scene \"" + name + "\"";
            return want.is_string() && want.get<std::string>() == name;
        }
        if (key == "active" || key == "inactive") {
            bool wantActive = key == "active";
            // A single selector is wrapped so that one loop serves both forms. An empty list holds
            // trivially.
            json list = want.is_array() ? want : json::array({want});
            for (auto& sel : list) {
                std::string why;
                SceneObject* o = resolve(sel, &why);
                // A missing object fails "inactive" as well as "active": the condition asks for an
                // object that exists and is switched off.
                if (!o) {
                    found = why;
                    return false;
                }
                if (o->activeInHierarchy() != wantActive) {
                    found = selectorText(sel) + " is " + (o->activeInHierarchy() ? "active" : "inactive");
                    return false;
                }
            }
            return true;
        }
        if (key == "text") {
            // The first element tells the two forms apart: a selector is a string or an object, so
            // an array in that place means a list of pairs.
            json pairs = (want.is_array() && !want.empty() && want[0].is_array()) ? want : json::array({want});
            for (auto& p : pairs) {
                if (!p.is_array() || p.size() != 2) {
                    found = "\"text\" takes [selector, expected]";
                    return false;
                }
                std::string why;
                SceneObject* o = resolve(p[0], &why);
                if (!o) {
                    found = why;
                    return false;
                }
                auto text = textOf(*o);
                if (!text) {
                    found = selectorText(p[0]) + " has no component with a text field";
                    return false;
                }
                json got = *text;
                // An expected string must equal the text exactly. For any other expected value the
                // text is read as a number and matched by the usual rules.
                bool ok = p[1].is_string() ? *text == p[1].get<std::string>() : false;
                if (!ok && !p[1].is_string()) {
                    // A comparison against the number the text shows.
                    try {
                        std::size_t used = 0;
                        double d = std::stod(*text, &used);
                        // The whole text has to be the number: "12" satisfies {"ge": 10}, while
                        // "12 pts" stops after two characters and does not. Text that is no number
                        // makes stod throw, which counts as not matching.
                        ok = used == text->size() && scriptValueMatches(p[1], json(d));
                    } catch (...) {
                        ok = false;
                    }
                }
                if (!ok) {
                    found = selectorText(p[0]) + " shows " + got.dump();
                    return false;
                }
            }
            return true;
        }
        if (key == "profile") {
            if (!want.is_object()) {
                found = "\"profile\" takes {key: value}";
                return false;
            }
            for (auto it = want.begin(); it != want.end(); ++it) {
                json got = profileValue(it.key());
                // Null asks for an unset key. An expected integer demands a stored integer, so 5
                // does not match a stored float 5.0; floats, strings and comparisons follow the
                // general matching.
                bool ok = it->is_null() ? got.is_null()
                          : it->is_number_integer() ? got.is_number_integer() && got == *it
                                                    : scriptValueMatches(*it, got);
                if (!ok) {
                    found = "\"" + it.key() + "\" is " + (got.is_null() ? "not set" : got.dump());
                    return false;
                }
            }
            return true;
        }
        if (key == "field") {
            if (!want.is_object()) {
                found = "\"field\" takes {\"Type.field\": value}";
                return false;
            }
            for (auto it = want.begin(); it != want.end(); ++it) {
                const std::string& q = it.key();
                auto dot = q.find('.');
                if (dot == std::string::npos) {
                    found = "\"" + q + "\" is not Type.field";
                    return false;
                }
                // Split at the first dot: "Door.open" gives type "Door" and field "open".
                std::string type = q.substr(0, dot), name = q.substr(dot + 1);
                SceneObject* o = firstWithType(type);
                if (!o) {
                    found = "no object carries " + type;
                    return false;
                }
                Component* c = o->getComponent(type);
                const FieldInfo* f = c->typeInfo().field(name);
                if (!f) {
                    found = type + " has no field \"" + name + "\"";
                    return false;
                }
                json got = fieldToJson(f->get(*c));
                if (!scriptValueMatches(*it, got)) {
                    found = q + " is " + got.dump();
                    return false;
                }
            }
            return true;
        }
        if (key == "timeScale") {
            json got = static_cast<double>(Time::timeScale());
            found = "time scale " + got.dump();
            return scriptValueMatches(want, got);
        }
        // Reached only for keys that are not built in. The registered function fills in `found`
        // itself when it returns false.
        for (auto& [k, cond] : hooks().conditions)
            if (k == key) return cond(want, *this, found);
        found = "unknown condition \"" + key + "\"";
        return false;
    }

    // Takes the first component whose "text" field really holds a string; one whose "text" is of
    // another kind is passed over.
    static std::optional<std::string> textOf(const SceneObject& o) {
        for (auto& c : o.components()) {
            const FieldInfo* f = c->typeInfo().field("text");
            if (!f) continue;
            FieldValue v = f->get(*c);
            if (auto s = v.get<std::string>()) return *s;
        }
        return std::nullopt;
    }

    // Finds out the stored kind by probing, as the result has to show it: an integer comes back
    // bare, a float boxed, a text as a string, and an unset key as null.
    static json profileValue(const std::string& key) {
        Profile& p = Profile::current();
        if (!p.hasKey(key)) return nullptr;
        // Reads the key twice with different fallbacks. Equal answers mean the value came from the
        // store: a stored 5 gives 5 and 5, while falling back gives INT_MIN and INT_MAX.
        int a = p.getInt(key, INT_MIN), b = p.getInt(key, INT_MAX);
        if (a == b) return a;
        float fa = p.getFloat(key, -1.f), fb = p.getFloat(key, 1.f);
        // The same probe for floats, comparing bits. The NaN test is needed because NaN does not
        // compare equal to itself, yet it is still a stored float.
        if (std::memcmp(&fa, &fb, sizeof fa) == 0 || (std::isnan(fa) && std::isnan(fb)))
            return json{{"float", static_cast<double>(fa)}};
        return p.getString(key);
    }

    // All conditions of an expect / until; on false, `what` names the failing one.
    bool allHold(const json& conds, std::string& what) {
        // Stops at the first condition that does not hold. The default nlohmann object keeps its
        // keys sorted, so the order is alphabetical, not that of the script text.
        for (auto it = conds.begin(); it != conds.end(); ++it) {
            std::string found;
            if (!holds(it.key(), *it, found)) {
                what = it.key() + " " + it->dump() + ": found " + found;
                return false;
            }
        }
        return true;
    }

    // -- actions ------------------------------------------------------------------

    void profileAction(const json& v) {
        if (!v.is_object()) return fail("\"profile\" takes {key: value}");
        Profile& p = Profile::current();
        // Keys are written one by one, so those sorted before a bad entry have already been set
        // when the action fails.
        for (auto it = v.begin(); it != v.end(); ++it) {
            // JSON 1.0 is not an integer and is refused further down; a float has to be written as
            // {"float": 1.0}, so the stored kind is explicit.
            if (it->is_number_integer()) {
                auto x = it->get<int64_t>();
                // The value is read as 64 bits and checked before narrowing: 3000000000 fails the
                // script instead of being stored as a wrapped negative number.
                if (x < INT_MIN || x > INT_MAX) return fail("profile \"" + it.key() + "\": " + it->dump() + " is not a 32-bit integer");
                p.setInt(it.key(), static_cast<int>(x));
            } else if (isFloatBox(*it)) {
                p.setFloat(it.key(), (*it)["float"].get<float>());
            } else if (it->is_string()) {
                p.setString(it.key(), it->get<std::string>());
            } else {
                return fail("profile \"" + it.key() + "\": " + it->dump() +
                            " is not an integer, {\"float\": x} or a string");
            }
        }
    }

    void callAction(const json& v) {
        if (!v.is_object() || !v.contains("target") || !v.contains("op") || !v["op"].is_string())
            return fail("\"call\" takes {\"target\": selector, \"op\": \"Type.op\", \"arg\": value}");
        std::string why;
        SceneObject* target = resolve(v["target"], &why);
        if (!target) return fail("call " + v["op"].get<std::string>() + ": " + why);
        std::string op = v["op"].get<std::string>();
        // The registry names the type that declares the operation. The target must have a
        // component of that type, or one whose type knows an operation of that name, before the
        // binding is invoked.
        auto [type, info] = Registry::global().findOp(op);
        if (!type || !info) return fail("call: unknown operation \"" + op + "\"");
        bool carries = false;
        for (auto& c : target->components())
            if (&c->typeInfo() == type || c->typeInfo().op(info->name)) carries = true;
        if (!carries) return fail("call " + op + ": " + target->path() + " has no " + type->name);
        OpBinding b;
        b.target.reset(target);
        b.op = op;
        if (v.contains("arg")) b.arg = scriptOpArg(v["arg"]);
        // invoke() reports whether the operation was run; a false result fails the script, so a
        // call cannot pass unnoticed without effect.
        if (!b.invoke()) fail("call " + op + " on " + target->path() + " did not run");
    }

    void moveAction(const json& v) {
        if (!v.is_object() || !v.contains("object") || !v.contains("to"))
            return fail("\"move\" takes {\"object\": selector, \"to\": selector or [x, y, z]}");
        std::string why;
        SceneObject* o = resolve(v["object"], &why);
        if (!o) return fail("move: " + why);
        Vec3 to;
        if (!resolvePoint(v["to"], to, &why)) return fail("move " + o->path() + ": " + why);
        o->transform().setPosition(to);
    }

    void run(const Line& l) {
        const json& j = l.j;
        if (auto p = j.find("profile"); p != j.end()) profileAction(*p);
        // fail() only sets a flag, so it is tested after each action to keep the rest of the line
        // from acting on a broken state.
        if (failed_) return;
        if (auto c = j.find("call"); c != j.end()) callAction(*c);
        if (failed_) return;
        if (auto m = j.find("move"); m != j.end()) moveAction(*m);
        for (auto& a : hooks().actions) {
            if (failed_) return;
            // The action gets its own value and the whole line, from which it reads its extra
            // keys. A key matching only `extraKeys` does not trigger anything.
            if (auto v = j.find(a.key); v != j.end()) a.action(*v, j, *this);
        }
        if (failed_) return;
        // Comes last, so it sees what the actions of this line changed directly; effects that
        // appear later in the frame need a following line that waits.
        if (auto x = j.find("expect"); x != j.end()) {
            std::string what;
            if (!allHold(*x, what)) fail("expect " + what);
        }
    }

    // A value of the wrong type or out of range in a line (a string where an
    // object is read, a number past what the action takes) fails the script
    // at that line, whichever action or condition met it.
    void step() {
        try {
            stepLines();
        } catch (const json::exception& e) {
            fail("a value of the wrong type or out of range: " + jsonErrorText(e));
        }
    }

    void stepLines() {
        frameNow = engine().frame();
        // Lines without a wait run one after another in the same frame; the loop ends at the first
        // line that still has to wait, at a failure or at the end of the script.
        while (next < lines.size() && !failed_) {
            const Line& l = lines[next];
            currentLine = l.number;
            // A frame that has already passed does not block: "at": 10 reached in frame 12 runs at
            // once.
            if (l.at && frameNow < *l.at) return;
            // If the previous line ran in frame 10, "after": 5 runs in frame 15. For the first
            // line the count starts at frame 0.
            if (l.after && frameNow < lastFrame + *l.after) return;
            if (l.until) {
                // The clock starts when the line is first checked, after any "at" or "after" on it
                // has been met.
                if (untilStart < 0) untilStart = frameNow;
                std::string what;
                if (!allHold(*l.until, what)) {
                    // The condition is tested before the limit: a wait begun in frame 10 with
                    // timeout 5 may still succeed in frame 15 and fails there otherwise. A timeout
                    // of 0 allows a single check.
                    if (frameNow - untilStart >= l.timeout)
                        fail("until timed out after " + std::to_string(l.timeout) + " frames: " + what);
                    return;
                }
            }
            untilStart = -1;
            run(l);
            lastFrame = frameNow;
            ++next;
        }
    }
};

ScriptRunner::ScriptRunner(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is complete; the header only declares it, and unique_ptr needs the full
// type to delete it.
ScriptRunner::~ScriptRunner() = default;

// Checks the whole script up front, so a misspelled key fails at load and not minutes into a run.
// Actions and conditions must therefore be registered before this is called. Selectors and action
// values are checked when their line runs.
std::unique_ptr<ScriptRunner> ScriptRunner::parse(std::string_view text, std::string& error, std::string label) {
    auto impl = std::make_unique<Impl>();
    impl->label = label;
    std::istringstream in{std::string(text)};
    std::string raw;
    int number = 0;
    auto bad = [&](const std::string& m) {
        error = label + ":" + std::to_string(number) + ": " + m;
        return nullptr;
    };
    auto conditionsOk = [&](const json& c, const char* what, std::string& m) {
        if (!c.is_object() || c.empty()) {
            m = std::string("\"") + what + "\" takes an object of conditions";
            return false;
        }
        for (auto it = c.begin(); it != c.end(); ++it) {
            // Only the key is checked here. The expected value is examined each time the condition
            // is evaluated.
            bool known = isBuiltinCondition(it.key()) ||
                         std::any_of(hooks().conditions.begin(), hooks().conditions.end(),
                                     [&](auto& x) { return x.first == it.key(); });
            if (!known) {
                m = std::string("unknown condition \"") + it.key() + "\" in " + what;
                return false;
            }
        }
        return true;
    };
    // A value of an unexpected type met while checking a line fails the load
    // like any other mistake of the line.
    try {
        while (std::getline(in, raw)) {
            // Counts skipped lines too, so the number in a message is the one an editor shows.
            ++number;
            // "\r" counts as blank, so an empty line in a file with CRLF endings is skipped as
            // well.
            auto first = raw.find_first_not_of(" \t\r");
            if (first == std::string::npos || raw.compare(first, 2, "//") == 0) continue;
            Impl::Line l;
            l.number = number;
            std::string parseError;
            if (!parseUntrustedJson(raw, l.j, parseError, /*allowComments=*/false)) return bad(parseError);
            if (!l.j.is_object()) return bad("a line must be a JSON object");
            for (auto it = l.j.begin(); it != l.j.end(); ++it) {
                const std::string& k = it.key();
                // A "//" key is accepted and ignored, which leaves room for a note inside a line.
                if (isBuiltinLineKey(k) || k == "//") continue;
                bool known = false;
                for (auto& a : hooks().actions)
                    if (a.key == k || std::find(a.extraKeys.begin(), a.extraKeys.end(), k) != a.extraKeys.end())
                        known = true;
                if (!known) return bad("unknown key \"" + k + "\"");
            }
            // Reads an optional frame count. An absent key succeeds and leaves `out` empty; a
            // negative, fractional or non-numeric value returns false.
            auto frames = [&](const char* key, std::optional<int64_t>& out) {
                auto it = l.j.find(key);
                if (it == l.j.end()) return true;
                if (!it->is_number_integer() || it->get<int64_t>() < 0) return false;
                out = it->get<int64_t>();
                return true;
            };
            if (!frames("at", l.at)) return bad("\"at\" takes a frame number");
            if (!frames("after", l.after)) return bad("\"after\" takes a number of frames");
            if (l.at && l.after) return bad("a line waits with \"at\" or \"after\", not both");
            std::optional<int64_t> timeout;
            if (!frames("timeout", timeout)) return bad("\"timeout\" takes a number of frames");
            if (auto u = l.j.find("until"); u != l.j.end()) {
                std::string m;
                if (!conditionsOk(*u, "until", m)) return bad(m);
                if (timeout) l.timeout = *timeout;
            } else if (timeout) {
                return bad("\"timeout\" belongs to a line with \"until\"");
            }
            if (auto x = l.j.find("expect"); x != l.j.end()) {
                std::string m;
                if (!conditionsOk(*x, "expect", m)) return bad(m);
            }
            impl->lines.push_back(std::move(l));
        }
    } catch (const json::exception& e) {
        return bad("a value of the wrong type or out of range: " + jsonErrorText(e));
    }
    // `until` points into the line's own json; set it once the lines stopped moving.
    for (auto& l : impl->lines)
        if (auto u = l.j.find("until"); u != l.j.end()) l.until = &*u;
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<ScriptRunner>(new ScriptRunner(std::move(impl)));
}

std::unique_ptr<ScriptRunner> ScriptRunner::load(const std::string& path, std::string& error) {
    std::error_code ec;
    // Tested separately because opening a folder as a stream succeeds on some platforms and would
    // then read as an empty script. The error_code overload does not throw; a missing path gives
    // false and is reported by the open below.
    if (std::filesystem::is_directory(path, ec)) {
        error = "the script " + path + " is a folder, not a file";
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the script " + path;
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The path becomes the label, so parse errors and failures name the file.
    return parse(text.str(), error, path);
}

void ScriptRunner::beginFrame() {
    impl_->step();
    // Tested after the step, so the quit is requested in the very frame in which the last line ran
    // or the script failed.
    if (impl_->quitWhenDone && (finished() || failed())) Engine::get().requestQuit();
}

// A last line that fails through fail() still advances `next` to the end, so the failure has to be
// ruled out first; finished() and failed() are never both true.
bool ScriptRunner::finished() const { return !impl_->failed() && impl_->next >= impl_->lines.size(); }
bool ScriptRunner::failed() const { return impl_->failed(); }
const std::string& ScriptRunner::failure() const { return impl_->failure; }
void ScriptRunner::setQuitWhenDone(bool on) { impl_->quitWhenDone = on; }

}  // namespace glb
