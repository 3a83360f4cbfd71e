// The UI layer's script actions and the {"op": ...} selector (see script_actions.h).
#include "engine/ui/script_actions.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/input/input.h"
#include "engine/service/script.h"
#include "engine/ui/gui.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"

namespace glb {

namespace {

using nlohmann::json;

// Length of a drag, in frames, when its script line gives no "frames".
constexpr int kDefaultDragFrames = 10;

// -- elements bound to an operation --------------------------------------------------

bool argMatches(const OpArg& bound, const json& want) {
    // A null argument matches whatever the binding carries. Otherwise equal kinds compare by their
    // text, and an Int and a Float compare by value, so 2 matches 2.0; other mixed kinds do not
    // match.
    if (want.is_null()) return true;
    const OpArg w = scriptOpArg(want);
    if (bound.kind() == w.kind()) return bound.toString() == w.toString();
    const bool bn = bound.kind() == ArgKind::Int || bound.kind() == ArgKind::Float;
    const bool wn = w.kind() == ArgKind::Int || w.kind() == ArgKind::Float;
    return bn && wn && bound.asFloat() == w.asFloat();
}

bool bindingMatches(const FieldValue& v, const std::string& op, const json& arg) {
    if (auto b = v.get<OpBinding>()) return b->op == op && argMatches(b->arg, arg);
    // An array matches when one of its elements does; a value that is neither a binding nor an
    // array does not match.
    if (auto a = v.get<FieldArray>())
        return std::any_of(a->begin(), a->end(), [&](const FieldValue& e) { return bindingMatches(e, op, arg); });
    return false;
}

// The component on `o` with a binding of that operation, or null.
Component* boundComponent(const SceneObject& o, const std::string& op, const json& arg) {
    for (auto& comp : o.components()) {
        Component* c = comp.get();
        // A disabled component is passed over, so a later enabled one on the same object can still
        // be found.
        if (!c->isActiveAndEnabled()) continue;
        for (const FieldInfo& f : c->typeInfo().fields) {
            const bool bindings = f.kind == FieldKind::Binding ||
                                  (f.kind == FieldKind::Array && f.elementKind == FieldKind::Binding);
            if (bindings && bindingMatches(f.get(*c), op, arg)) return c;
        }
    }
    return nullptr;
}

bool usable(Component* c) {
    // A Selectable gives its own answer; other bound components, which have no such state, depend
    // on the canvas groups around them.
    if (auto* s = dynamic_cast<Selectable*>(c)) return s->isInteractable();
    return groupsAllowInteraction(c->object());
}

// The root counts as part of its own subtree, and a null `o` gives false.
bool inSubtree(const SceneObject* o, const SceneObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

const UiNode* nodeOf(const UiSystem& ui, const SceneObject& o) {
    for (const UiNode& n : ui.nodes())
        if (n.object == &o) return &n;
    return nullptr;
}

// Whether a finger at the element's centre reaches it (nothing covers it).
bool reachable(const UiSystem& ui, const UiNode& n, std::string* why) {
    // A hit on a descendant, such as a caption inside a button, counts as reaching the element.
    // Only the centre is tested, so an element covered elsewhere still passes.
    SceneObject* hit = ui.raycast(n.pixels.center());
    if (hit && inSubtree(hit, n.object)) return true;
    if (why) {
        *why = n.object->path() + (hit ? " is covered at its centre by " + hit->path()
                                       : " has nothing at its centre that takes pointers");
    }
    return false;
}

// `why` stays empty for a reachable element and otherwise holds the reason it cannot be pressed.
struct Candidate {
    SceneObject* object;
    bool reachable;
    std::string why;
};

// Elements laid out now with an enabled binding of `op`, topmost first.
std::vector<Candidate> boundElements(UiSystem& ui, const std::string& op, const json& arg) {
    std::vector<Candidate> out;
    ui.layout();
    const auto& nodes = ui.nodes();
    // Walked backwards so that the element drawn last, which is on top, comes first and wins in
    // selectByOp.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        Component* c = boundComponent(*it->object, op, arg);
        if (!c) continue;
        // Elements that cannot be pressed stay in the list: selectByOp reports their reasons, and
        // upAction may still need to lift a finger from them.
        Candidate cand{it->object, false, {}};
        if (!usable(c))
            cand.why = it->object->path() + " is not interactable";
        else
            cand.reachable = reachable(ui, *it, &cand.why);
        out.push_back(std::move(cand));
    }
    return out;
}

// Returns the topmost reachable element bound to the operation. With nothing bound it returns null
// without a warning; with only blocked elements it logs why.
SceneObject* selectByOp(const std::string& op, const json& arg, ScriptContext&) {
    UiSystem* ui = UiSystem::current();
    if (!ui) {
        logError("script: no UI system to find " + op + " in");
        return nullptr;
    }
    std::vector<Candidate> cands = boundElements(*ui, op, arg);
    for (const Candidate& c : cands)
        if (c.reachable) return c.object;
    // Say why the ones that exist do not count (once each: `until` asks every frame).
    static std::set<std::string> said;
    for (const Candidate& c : cands) {
        std::string line = "script: " + op + ": " + c.why;
        // The set lives as long as the process and is keyed by the whole line, so the same element
        // is reported again only for a different reason.
        if (said.insert(line).second) logWarning(line);
    }
    return nullptr;
}

// -- scripted fingers ------------------------------------------------------------------

struct Fingers {
    // Bookkeeping of the finger ids the script actions have handed out, shared by all of them.
    // Each action calls sync() before take() or downOn(), so that ids whose time has passed are
    // free again.
    Engine* engine = nullptr;
    int64_t lastFrame = -1;
    struct Held {
        int id;
        Ref<SceneObject> on;   // the element a `down` put it on (empty for taps and drags)
        int64_t freeAt;        // frame from which the id may be used again; -1 while held
    };
    std::vector<Held> held;

    void sync(ScriptContext& ctx) {
        Engine* e = &ctx.engine();
        // A different engine or a frame number that went backwards means a new run, whose fingers
        // start from nothing.
        if (e != engine || ctx.frame() < lastFrame) held.clear();
        engine = e;
        lastFrame = ctx.frame();
        // A finger still held has freeAt -1 and survives this until an `up` gives it a frame.
        std::erase_if(held, [&](const Held& h) { return h.freeAt >= 0 && h.freeAt <= ctx.frame(); });
    }
    int take(Ref<SceneObject> on, int64_t freeAt) {
        // The lowest id not in use: with 1 and 3 held, the next finger is 2.
        int id = 1;
        while (std::any_of(held.begin(), held.end(), [&](const Held& h) { return h.id == id; })) ++id;
        held.push_back({id, on, freeAt});
        return id;
    }
    Held* downOn(const SceneObject* o) {
        // Matches in both directions, so a finger put on a button is found by naming its caption
        // or a panel around it. The pointer goes into `held` and is good only until the next
        // take() or sync().
        for (Held& h : held)
            if (h.freeAt < 0 && h.on.get() && (inSubtree(h.on.get(), o) || inSubtree(o, h.on.get()))) return &h;
        return nullptr;
    }
};

Fingers& fingers() {
    static Fingers f;
    return f;
}

std::string selText(const json& sel) { return sel.is_string() ? sel.get<std::string>() : sel.dump(); }

// The element a selector names, laid out and reachable; its node, or null after ctx.fail.
const UiNode* element(const std::string& action, const json& sel, ScriptContext& ctx) {
    // The checks run from the selector to the screen: it must resolve, have a node after a fresh
    // layout, and be reachable at its centre. Each failure is reported here, so callers simply
    // return on null.
    UiSystem* ui = UiSystem::current();
    if (!ui) {
        ctx.fail(action + " " + selText(sel) + ": there is no UI system");
        return nullptr;
    }
    std::string why;
    SceneObject* o = ctx.resolve(sel, &why);
    if (!o) {
        ctx.fail(action + " " + selText(sel) + ": " + why);
        return nullptr;
    }
    ui->layout();
    const UiNode* n = nodeOf(*ui, *o);
    if (!n) {
        ctx.fail(action + " " + selText(sel) + ": " + o->path() +
                 " is not on screen (inactive, or not under an enabled canvas)");
        return nullptr;
    }
    if (!reachable(*ui, *n, &why)) {
        ctx.fail(action + " " + selText(sel) + ": " + why);
        return nullptr;
    }
    return n;
}

// Screen point (top-left origin) of an offset in canvas units (y up) from a node's centre.
Vec2 screenPoint(const UiNode& n, Vec2 offset) {
    const Vec2 c = n.pixels.center();
    // With 2 pixels per unit, an offset of (10, 5) lies 20 pixels right of and 10 above the centre
    // before the flip to y down.
    return toScreenSpace(Vec2{c.x + offset.x * n.unitsToPixels, c.y + offset.y * n.unitsToPixels});
}

bool readOffset(const json& v, Vec2& out) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
    out = {v[0].get<float>(), v[1].get<float>()};
    // A number too large for a float is refused here rather than sent on as a finger position.
    return std::isfinite(out.x) && std::isfinite(out.y);
}

void tapAction(const json& value, const json&, ScriptContext& ctx) {
    if (value.is_object() && value.contains("gui")) {
        const json& g = value["gui"];
        if (!g.is_string()) return ctx.fail("tap " + value.dump() + ": \"gui\" takes a button's caption");
        const std::string caption = g.get<std::string>();
        // Checked against the last finished pass, while the press is taken by the next one;
        // failing here lets the message list the captions that do exist.
        if (!Gui::findButton(caption)) {
            std::string shown;
            for (const GuiItem& i : Gui::lastPass())
                if (i.kind == GuiItemKind::Button) shown += (shown.empty() ? "\"" : ", \"") + i.text + "\"";
            return ctx.fail("tap " + value.dump() + ": the last GUI pass drew no button \"" + caption + "\"" +
                            (shown.empty() ? std::string(" (it drew no buttons)") : " (buttons: " + shown + ")"));
        }
        Gui::injectPress(caption);
        return;
    }
    const UiNode* n = element("tap", value, ctx);
    if (!n) return;
    Fingers& f = fingers();
    f.sync(ctx);
    // The id stays taken for two frames: a tap in frame 100 frees it in 102, so another tap in
    // between gets its own finger.
    Input::injectTap(f.take({}, ctx.frame() + 2), screenPoint(*n, {}));
}

void downAction(const json& value, const json&, ScriptContext& ctx) {
    const UiNode* n = element("down", value, ctx);
    if (!n) return;
    Fingers& f = fingers();
    f.sync(ctx);
    // Nested elements count as the same place here, so a second finger on a child or parent of the
    // held one is refused too.
    if (f.downOn(n->object)) return ctx.fail("down " + selText(value) + ": a finger is already down on " +
                                             n->object->path());
    // The -1 keeps the id held until upAction releases it.
    Input::injectPointerDown(f.take(n->object, -1), screenPoint(*n, {}));
}

void upAction(const json& value, const json&, ScriptContext& ctx) {
    Fingers& f = fingers();
    f.sync(ctx);
    // Fingers of running taps and drags, and those already lifted, do not count: only a `down`
    // leaves one to lift.
    if (std::none_of(f.held.begin(), f.held.end(), [](const Fingers::Held& h) { return h.freeAt < 0; }))
        return ctx.fail("up " + selText(value) + ": no scripted finger is down");
    // For an operation, the element a finger is on (two pedals may both be bound to the release).
    if (value.is_object() && value.contains("op") && value["op"].is_string()) {
        if (UiSystem* ui = UiSystem::current()) {
            const json arg = value.contains("arg") ? value["arg"] : json(nullptr);
            // Reachability is ignored on purpose of the release: an element that became covered or
            // not interactable while held can still let its finger go.
            for (const Candidate& c : boundElements(*ui, value["op"].get<std::string>(), arg)) {
                if (Fingers::Held* h = f.downOn(c.object)) {
                    Input::injectPointerUp(h->id);
                    // Freed from the next frame, so a `down` in this same frame cannot reuse the
                    // id that is just being lifted.
                    h->freeAt = ctx.frame() + 1;
                    return;
                }
            }
        }
        return ctx.fail("up " + selText(value) + ": no scripted finger is down on an element bound to " +
                        value["op"].get<std::string>());
    }
    std::string why;
    // Resolved without element(), so the release does not ask for the element to be uncovered or
    // even laid out.
    SceneObject* o = ctx.resolve(value, &why);
    if (!o) return ctx.fail("up " + selText(value) + ": " + why);
    Fingers::Held* h = f.downOn(o);
    if (!h) return ctx.fail("up " + selText(value) + ": no scripted finger is down on " + o->path());
    Input::injectPointerUp(h->id);
    h->freeAt = ctx.frame() + 1;
}

void dragAction(const json& value, const json& line, ScriptContext& ctx) {
    // Both offsets count from the element's centre, and a missing "from" starts there. The line is
    // checked in full before a finger is taken, so a bad one leaves no id in use.
    Vec2 from{0, 0}, to{0, 0};
    if (line.contains("from") && !readOffset(line["from"], from))
        return ctx.fail("drag " + selText(value) + ": \"from\" must be [x, y], got " + line["from"].dump());
    if (!line.contains("to") || !readOffset(line["to"], to))
        return ctx.fail("drag " + selText(value) + ": \"to\" must be [x, y]" +
                        (line.contains("to") ? ", got " + line["to"].dump() : std::string(" (missing)")));
    int frames = kDefaultDragFrames;
    if (line.contains("frames")) {
        // The type is tested before the value is read; 2.5 and 0 are both refused.
        if (!line["frames"].is_number_integer() || line["frames"].get<int>() < 1)
            return ctx.fail("drag " + selText(value) + ": \"frames\" must be a whole number of at least 1");
        frames = line["frames"].get<int>();
    }
    const UiNode* n = element("drag", value, ctx);
    if (!n) return;
    // Both ends are fixed now, so an element that moves with the drag does not shift the path.
    const Vec2 a = screenPoint(*n, from), b = screenPoint(*n, to);
    Fingers& f = fingers();
    f.sync(ctx);
    // A 10-frame drag begun in frame 100 keeps its id until frame 112.
    Input::injectDrag(f.take({}, ctx.frame() + frames + 2), a, b, frames);
}

}  // namespace

void registerUiScriptActions() {
    registerScriptAction("tap", tapAction);
    registerScriptAction("down", downAction);
    registerScriptAction("up", upAction);
    // The extra names are the keys dragAction reads from its line besides the selector; the other
    // actions read none.
    registerScriptAction("drag", dragAction, {"from", "to", "frames"});
    setOpSelector(selectByOp);
}

}  // namespace glb
