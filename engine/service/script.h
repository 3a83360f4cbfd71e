// The script runner: drives a run the way a player would, from a JSON Lines
// file (`glebarrow --script FILE`). Tests, bug reports and demos use it.
//
// Each line is one JSON object. Lines run in order, each in one frame:
//   "at": N        waits for absolute frame N (frames since launch, the first is 0)
//   "after": N     waits N frames after the frame the previous line ran in
//   "until": {..}  waits for a condition, at most "timeout" frames (default 3600)
//   none of them   runs in the same frame as the line before
// The runner works at the start of a frame (the input phase), so a condition
// sees the state the previous frame left, and an injected tap is dispatched in
// the frame it was injected.
//
// Built-in actions, run in this order when a line has several:
//   "profile": {"key": 5, "f": {"float": 0.5}, "s": "text"}   writes stored keys
//   "call":    {"target": selector, "op": "Type.op", "arg": value}
//   "move":    {"object": selector, "to": selector or [x, y, z]}  (world position)
// then the actions other layers register (registerScriptAction), in the order
// they were registered, then "expect": {conditions}. A failed expect or until
// ends the run with exit status 1 and a message naming the line, the frame,
// the selector, what was expected and what was found.
//
// Conditions (in expect and until): "scene": name, "active": selector or a
// list, "inactive": selector or a list, "text": [selector, expected] (or a
// list of such pairs; reads the string field "text" of the first component on
// the object that has one), "profile": {key: value}, "field": {"Type.field":
// value}, "timeScale": value. Expected values may be comparisons:
// {"lt": x}, {"le": x}, {"gt": x}, {"ge": x}, {"near": [x, tolerance]}.
// Profile values: JSON integers for ints, {"float": x} for floats, strings for
// text, null for "never written".
//
// Selectors: "/A/B" (a path; the active scene first, then the objects kept
// across scenes), {"name": n}, {"tag": t} (an active object first), {"type":
// "T"} (the first object carrying T, active or not), {"field": ["T", "f"]} or
// {"field": ["T", "f", index]} (the object a reference field, or an element of
// one, points to), {"op": "T.op", "arg": value} (the visible, interactable
// element bound to that operation, found by the hook the UI layer sets).
//
// This is the one engine header that includes nlohmann/json: include it only
// where script actions are defined.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/subsystem.h"
#include "engine/core/value.h"
#include "engine/math/vec.h"

namespace glb {

class Engine;
class SceneObject;

// What an action or a selector hook can ask of the runner.
class ScriptContext {
public:
    virtual ~ScriptContext() = default;

    virtual Engine& engine() = 0;
    // The frame now running.
    virtual int64_t frame() const = 0;
    // 1-based number of the script line being run.
    virtual int line() const = 0;

    // The object a selector names, or nullptr. On nullptr, `why` (when given)
    // says what was not found.
    virtual SceneObject* resolve(const nlohmann::json& selector, std::string* why = nullptr) = 0;
    // A world position: [x, y, z] as it stands, or the position of the object a selector names.
    virtual bool resolvePoint(const nlohmann::json& value, Vec3& out, std::string* why = nullptr) = 0;

    // Ends the run with exit status 1. The runner prefixes the line and the
    // frame, so the message says only what went wrong ("tap {...}: no such
    // button").
    virtual void fail(std::string message) = 0;
    bool failed() const { return failed_; }

protected:
    bool failed_ = false;
};

// An action other layers add: it gets the action's value, the whole line
// (for extra keys such as "from", "to", "frames") and the context. It reports
// trouble with ctx.fail(...).
using ScriptAction =
    std::function<void(const nlohmann::json& value, const nlohmann::json& line, ScriptContext& ctx)>;

// A condition other layers add (for expect and until): returns whether it
// holds; on false, `found` says what was found instead.
using ScriptCondition =
    std::function<bool(const nlohmann::json& expected, ScriptContext& ctx, std::string& found)>;

// Finds the visible, interactable element bound to an operation ("T.op"),
// with the argument the binding carries (a null json matches any argument).
using ScriptOpSelector =
    std::function<SceneObject*(const std::string& op, const nlohmann::json& arg, ScriptContext& ctx)>;

// Registration is global and lasts for the process; registering a key again
// replaces the earlier action. Built-in keys cannot be replaced. Lines are
// checked when the script is read: `extraKeys` names the other keys a line
// with this action may carry (a drag's "from", "to" and "frames").
void registerScriptAction(std::string key, ScriptAction action, std::vector<std::string> extraKeys = {});
void registerScriptCondition(std::string key, ScriptCondition condition);
void setOpSelector(ScriptOpSelector selector);

// The argument of an operation from a script value: int, float, bool, string or none.
OpArg scriptOpArg(const nlohmann::json& value);

// Whether `found` satisfies `expected`, which is a plain value or a
// comparison object ({"lt": x}, {"near": [x, tol]}, ...; several keys must
// all hold). Numbers compare as numbers, anything else by equality.
bool scriptValueMatches(const nlohmann::json& expected, const nlohmann::json& found);

// Runs a script, one step at the start of every frame. Add it to the engine
// before the input layer, so that what it injects is handled in the same frame.
class ScriptRunner : public Subsystem {
public:
    // Parses JSON Lines (empty lines and lines starting with "//" are skipped).
    // On a malformed line or an unknown key, returns nullptr and sets `error`
    // ("script.jsonl:3: ...").
    static std::unique_ptr<ScriptRunner> parse(std::string_view text, std::string& error,
                                               std::string label = "script");
    static std::unique_ptr<ScriptRunner> load(const std::string& path, std::string& error);

    ~ScriptRunner() override;

    void beginFrame() override;

    // Every line has run (and the run may end once this frame is over).
    bool finished() const;
    bool failed() const;
    // The failure message ("" while none).
    const std::string& failure() const;
    // Asks the engine to quit at the end of the frame in which the script
    // finished or failed (the app's behaviour; off for tests that keep stepping).
    void setQuitWhenDone(bool on);

    struct Impl;

private:
    explicit ScriptRunner(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace glb
