// The scene builder: scene and prefab documents -> objects, components and
// field values, through the registry.
//
// Two passes per file: the first makes every object and component, the second
// sets the fields, so a reference may name an object that comes later in the
// file. Paths in a scene file start at the scene root ("/Canvas/HUD"); paths
// in a prefab file start at the prefab's root object ("/tractor/Wheel").
// Prefab templates are made once per scene, under Scene::templates()
// (inactive), the first time a scene names them; a placement copies the
// template (references inside it are remapped to the copy) and then applies
// the placement's overrides.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <unordered_map>

#include "engine/content/document.h"
#include "engine/content/json_read.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/math/color.h"
#include "engine/math/quat.h"

namespace glb::content_detail {

using json = nlohmann::json;

// The file is opened in binary so that the byte positions in parse errors match the file on disk.
// Unreadable, unparsable and non-object files each give null and one problem, so a document that
// is returned has an object at its top.
std::shared_ptr<const Document> readDocument(const std::string& path, std::vector<ContentProblem>& problems) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problems.push_back({path, "", "cannot read the file"});
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto doc = std::make_shared<Document>();
    doc->file = path;
    std::string error;
    if (!parseUntrustedJson(text.str(), doc->json, error)) {
        problems.push_back({path, "", error});
        return nullptr;
    }
    // buildScene() asks the top-level iterators for their keys, which throws on anything but an
    // object.
    if (!doc->json.is_object()) {
        problems.push_back({path, "", "expected a JSON object at the top"});
        return nullptr;
    }
    return doc;
}

// Walks the whole tree depth first and keeps each name once, in the order met. Field kinds are not
// known here, so a plain text value that starts with "prefab:" is collected too; "prefab:tractor"
// adds "tractor".
void collectPrefabNames(const json& j, std::vector<std::string>& out) {
    auto add = [&](const std::string& n) {
        if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    };
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "prefab" && it->is_string()) add(it->get<std::string>());
            collectPrefabNames(*it, out);
        }
    } else if (j.is_array()) {
        for (auto& e : j) collectPrefabNames(e, out);
    } else if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s.rfind("prefab:", 0) == 0) add(s.substr(7));
    }
}

namespace {

// The keys that entry(), makeOne() and applyProps() read. The list serves the unknown-key reports
// alone: a key handled in code but missing here would work and still be reported, so the two must
// change together.
constexpr const char* kEntryKeys[] = {"name",  "tag",      "layer",    "active", "position", "rotation",
                                      "scale", "components", "children", "prefab", "repeat"};
// Limit on the copies of one repeat, all axes multiplied: a grid of [316, 316] makes 99856 and
// passes, [317, 317] makes 100489 and is refused.
constexpr long kMaxRepeat = 100000;
// Objects one scene may hold, its prefab templates and every copy included:
// repeats inside repeats and prefabs placing prefabs multiply, and a short
// file could otherwise ask for millions.
constexpr std::size_t kMaxSceneObjects = 200000;
// Prefabs inside prefabs, from the scene's placement to the innermost.
constexpr std::size_t kMaxPrefabDepth = 16;

// This scene's prefab templates, by prefab name.
struct PrefabTemplates : SceneService {
    explicit PrefabTemplates(Scene&) {}
    // An entry appears once a build has finished or failed; while a prefab is being made its name
    // is in `building` instead. A failed entry keeps a null object, so later uses report the
    // failure without asking for the file again. Refusals for a cycle or for depth leave no entry.
    struct Entry {
        Ref<SceneObject> object;
        bool failed = false;
    };
    std::unordered_map<std::string, Entry> byName;
    std::vector<std::string> building;  // prefabs being made now, to catch cycles
    std::size_t objects = 0;            // made for this scene so far (kMaxSceneObjects)
    bool overLimit = false;             // the limit was reported
};

// The object and everything below it.
std::size_t subtreeSize(const SceneObject& root) {
    // A list of objects still to visit replaces recursion, so a deep hierarchy costs no stack. The
    // root counts: a root with two children that have one child each gives 5.
    std::size_t n = 0;
    std::vector<const SceneObject*> todo{&root};
    while (!todo.empty()) {
        const SceneObject* o = todo.back();
        todo.pop_back();
        ++n;
        for (auto& c : o->children()) todo.push_back(c.get());
    }
    return n;
}

// One file being built: a scene, or a prefab whose root is `root`.
struct Unit {
    const Document* doc = nullptr;
    // Stays null for a scene, and for a prefab until makeOne() has returned. Paths inside a prefab
    // are looked up from here.
    SceneObject* root = nullptr;
    bool isPrefab = false;
    // A field value put aside in pass 1 and set by resolve(). The pointers are borrowed: value
    // points into the document's JSON, which has to stay alive and unchanged until the second pass
    // is over.
    struct PendingField {
        Component* component;
        const FieldInfo* field;
        const json* value;
    };
    std::vector<PendingField> fields;
};

// A finite number that fits a float; anything else (a value beyond 3.4e38)
// is refused like a wrong kind.
std::optional<float> number(const json& j) {
    if (!j.is_number()) return std::nullopt;
    // The conversion turns 1e39 into infinity, which the next line refuses. Whole numbers pass
    // too, so 2 is as good as 2.0.
    const float v = j.get<float>();
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<int> integer(const json& j) {
    if (!j.is_number_integer()) return std::nullopt;
    // Unsigned values are tested first, since one above the signed 64-bit range would read as
    // negative below. The range check comes before the cast: 4294967297 would otherwise wrap to 1
    // in an int. A number written 1.0 is a float to the parser and is refused here.
    if (j.is_number_unsigned()) {
        if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(j.get<std::uint64_t>());
    }
    const auto v = j.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
}

std::optional<Vec3> vec3(const json& j) {
    if (!j.is_array() || j.size() != 3) return std::nullopt;
    Vec3 v;
    float* out[] = {&v.x, &v.y, &v.z};
    for (std::size_t i = 0; i < 3; ++i) {
        auto n = number(j[i]);
        if (!n) return std::nullopt;
        *out[i] = *n;
    }
    return v;
}

std::string shortJson(const json& j) {
    // Keeps messages short: a text of 61 characters becomes its first 57 and "...", 60 in all.
    std::string s = j.dump();
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}

// The wording follows "expected" in the message of convert(), for instance "expected [x, y, z],
// found 5".
const char* kindName(FieldKind k) {
    switch (k) {
        case FieldKind::Bool: return "true or false";
        case FieldKind::Int: return "an integer";
        case FieldKind::Float: return "a number";
        case FieldKind::String: return "a string";
        case FieldKind::Vec2: return "[x, y]";
        case FieldKind::Vec3: return "[x, y, z]";
        case FieldKind::Vec4: return "[x, y, z, w]";
        case FieldKind::Color: return "a colour ([r, g, b(, a)] or \"#RRGGBB(AA)\")";
        case FieldKind::Enum: return "a name";
        case FieldKind::ObjectRef: return "an object path";
        case FieldKind::ComponentRef: return "an object path";
        case FieldKind::Asset: return "an asset path";
        case FieldKind::Binding: return "a binding {\"target\", \"op\", \"arg\"}";
        case FieldKind::Array: return "a list";
    }
    return "a value";
}

// The registered name of a reference field's component type. A type that
// refers to itself (or to one registered after it) was described before the
// name was known, so the field may still hold the compiler's type name.
std::string refTypeName(const FieldInfo& f) {
    for (const TypeInfo* t : Registry::global().types())
        if (f.refType == t->type.name()) return t->name;
    return f.refType;
}

// Builds one scene or prefab and the prefabs it leads to. Each file has its own Unit, so a prefab
// made in the middle of another file's pass runs both its passes to the end without touching the
// outer unit. The templates live with the scene, so several builders for one scene share them.
class Builder {
public:
    Builder(Scene& scene, FileSceneSource& source, std::vector<ContentProblem>& problems)
        : scene_(scene), source_(source), problems_(problems), templates_(scene.service<PrefabTemplates>()) {}

    void buildScene(const Document& doc) {
        Unit u;
        u.doc = &doc;
        for (auto it = doc.json.begin(); it != doc.json.end(); ++it)
            if (it.key() != "objects") problem(u, nullptr, "unknown key \"" + it.key() + "\" at the top");
        auto objects = doc.json.find("objects");
        if (objects == doc.json.end() || !objects->is_array()) {
            problem(u, nullptr, "expected \"objects\": [ ... ]");
            return;
        }
        // The order matters: entry() makes the objects and queues their fields, and resolve() can
        // then find targets anywhere in the file. The check for required references comes last,
        // because before resolve() a field set in the file still has its old value.
        for (auto& e : *objects) entry(e, nullptr, u);
        resolve(u);
        checkRequired(u);
    }

    // Looks for a finished or failed template, then for a cycle, then at the nesting depth, and
    // asks for the file last. The problem is filed under the unit and object that asked, so a
    // broken prefab is reported for each place that uses it. On null the caller leaves the
    // placement or reference out.
    SceneObject* templateFor(const std::string& name, const Unit& from, const SceneObject* at) {
        auto& entries = templates_.byName;
        if (auto it = entries.find(name); it != entries.end()) {
            if (it->second.failed) problem(from, at, "prefab \"" + name + "\" could not be made");
            return it->second.object.get();
        }
        auto& stack = templates_.building;
        // A prefab gets its entry after its build, so a name found on the stack is being made
        // further out. With a and b on the stack, asking for a reports "prefab cycle: a -> b ->
        // a", and the placement is dropped.
        if (std::find(stack.begin(), stack.end(), name) != stack.end()) {
            std::string chain;
            for (auto& s : stack) chain += s + " -> ";
            problem(from, at, "prefab cycle: " + chain + name);
            return nullptr;
        }
        // Sixteen names may be on the stack; the seventeenth is refused. No failed entry is
        // stored, because the same prefab can still be made when something less deep asks for it.
        if (stack.size() >= kMaxPrefabDepth) {
            problem(from, at, "prefabs nest deeper than " + std::to_string(kMaxPrefabDepth) + " levels at \"" + name + "\"");
            return nullptr;
        }
        std::vector<ContentProblem> loadProblems;
        auto doc = source_.prefab(name, loadProblems);
        if (!doc) {
            for (auto& p : loadProblems) problems_.push_back(p);
            problem(from, at, "missing prefab \"" + name + "\"");
            entries[name].failed = true;
            return nullptr;
        }
        stack.push_back(name);
        SceneObject* root = buildPrefab(*doc, name);
        stack.pop_back();
        // The entry must not be made before the build: a prefab that places itself would then find
        // a null object that has not failed, and the cycle would go unreported.
        auto& e = entries[name];
        e.object.reset(root);
        e.failed = root == nullptr;
        return root;
    }

private:
    SceneObject* buildPrefab(const Document& doc, const std::string& name) {
        Unit u;
        u.doc = &doc;
        u.isPrefab = true;
        const json* rootJson = &doc.json;
        // Two forms are taken: a list under "objects" with exactly one element, or the file's top
        // object as the root entry itself.
        if (auto objects = doc.json.find("objects"); objects != doc.json.end()) {
            if (!objects->is_array() || objects->size() != 1) {
                problem(u, nullptr, "a prefab file holds one root object");
                return nullptr;
            }
            rootJson = &(*objects)[0];
        }
        if (!rootJson->is_object()) {
            problem(u, nullptr, "a prefab file holds one root object");
            return nullptr;
        }
        // Reported, but the root is still made once, as makeOne() does not act on the key.
        if (rootJson->contains("repeat")) problem(u, nullptr, "the root of a prefab cannot repeat");
        SceneObject* root = makeOne(*rootJson, &scene_.templates(), u, Vec3{}, name);
        if (!root) return nullptr;
        // lookup() compares the first part of a path with this root, so it is set before
        // resolve(). The fields are set before the template is handed out, so copies start from
        // finished values. Required references are not checked here, as a placement may still fill
        // them.
        u.root = root;
        resolve(u);
        return root;
    }

    // -- pass 1: objects and components -----------------------------------------

    void entry(const json& e, SceneObject* parent, Unit& u) {
        // Once the limit is reached the remaining entries are passed over, without one more
        // message for each.
        if (templates_.overLimit) return;
        if (!e.is_object()) {
            problem(u, parent, "expected an object entry, found " + shortJson(e));
            return;
        }
        // One zero offset stands for an entry without "repeat", so both cases go through the loop
        // below.
        std::vector<Vec3> offsets{Vec3{}};
        if (auto r = e.find("repeat"); r != e.end()) {
            // No copy exists yet when the repeat is checked, so its path is put together from the
            // parent and the name, as "/Canvas/Piece". Without a usable name it ends in "?". A bad
            // repeat still makes one object, at the entry's own position.
            auto n = e.find("name");
            const std::string name = n != e.end() && n->is_string() ? n->get<std::string>() : std::string("?");
            std::string label = parent ? where(*parent, u) + "/" + name : "/" + name;
            if (!repeatOffsets(*r, offsets, u, label)) offsets = {Vec3{}};
        }
        for (const Vec3& off : offsets) {
            if (templates_.overLimit) break;
            makeOne(e, parent, u, off, "");
        }
    }

    bool repeatOffsets(const json& r, std::vector<Vec3>& out, Unit& u, const std::string& label) {
        auto fail = [&](const std::string& m) {
            problems_.push_back({u.doc->file, label, "repeat: " + m});
            return false;
        };
        if (!r.is_object()) return fail("expected {\"count\": ..., \"step\": [x, y, z]}");
        for (auto it = r.begin(); it != r.end(); ++it)
            if (it.key() != "count" && it.key() != "step") return fail("unknown key \"" + it.key() + "\"");
        auto c = r.find("count");
        if (c == r.end()) return fail("\"count\" is missing");
        long n[3] = {1, 1, 1};
        // Each count on its own within the limit, so the product cannot overflow.
        auto positive = [](const json& j, long& v) {
            auto i = integer(j);
            if (!i || *i < 1) return false;
            v = std::min<long>(*i, kMaxRepeat + 1);
            return true;
        };
        bool grid2 = false;
        // A list of another length goes on to positive(), where integer() refuses it, so [5] or an
        // empty list gets the message that names the accepted forms.
        if (c->is_array() && (c->size() == 2 || c->size() == 3)) {
            grid2 = c->size() == 2;
            // Two counts lay the copies out along X and Z; three along X, Y and Z.
            bool ok = grid2 ? positive((*c)[0], n[0]) && positive((*c)[1], n[2])
                            : positive((*c)[0], n[0]) && positive((*c)[1], n[1]) && positive((*c)[2], n[2]);
            if (!ok) return fail("counts must be whole numbers of at least 1");
        } else if (!positive(*c, n[0])) {
            return fail("\"count\" must be N, [nx, nz] or [nx, ny, nz] with whole numbers of at least 1");
        }
        // Axes without a count stay at 1, so a single N gives N copies and [20, 11] gives 220.
        long total = n[0] * n[1] * n[2];
        if (total > kMaxRepeat)
            return fail("too many copies (more than " + std::to_string(kMaxRepeat) + ")");
        Vec3 step{};
        if (auto s = r.find("step"); s != r.end()) {
            auto v = vec3(*s);
            if (!v) return fail("\"step\" must be [x, y, z]");
            step = *v;
        } else if (total > 1) {
            // A single copy stays at the entry's position, so a step is needed from two copies on.
            return fail("\"step\" is missing");
        }
        out.clear();
        out.reserve(static_cast<std::size_t>(total));
        // One count moves along the whole step vector, a list uses each axis on its own. Count 3
        // with step [1.5, 0, 1.5] gives a diagonal: zero, (1.5, 0, 1.5), (3, 0, 3). Counts [20,
        // 11] with the same step fill a grid whose last copy is at (28.5, 0, 15). X runs fastest,
        // then Y, then Z, which fixes the order in which the copies are made.
        bool single = !c->is_array();
        for (long k = 0; k < n[2]; ++k)
            for (long j = 0; j < n[1]; ++j)
                for (long i = 0; i < n[0]; ++i) {
                    if (single) {
                        out.push_back(step * static_cast<float>(i));
                    } else {
                        out.push_back(Vec3{step.x * static_cast<float>(i), step.y * static_cast<float>(j),
                                           step.z * static_cast<float>(k)});
                    }
                }
        return true;
    }

    // Makes one object, new or copied from a template, then applies the entry's properties,
    // components and children to it in that order. fallbackName is given for a prefab's root, so
    // that a new root without a name of its own is called after the prefab. Null means nothing was
    // made, and the entry's children are skipped with it.
    SceneObject* makeOne(const json& e, SceneObject* parent, Unit& u, Vec3 offset, const std::string& fallbackName) {
        std::string name = fallbackName.empty() ? std::string("Object") : fallbackName;
        bool hasName = false;
        if (auto n = e.find("name"); n != e.end()) {
            if (n->is_string()) {
                name = n->get<std::string>();
                // A copy is renamed when the entry gives a name; otherwise it keeps the one it was
                // instantiated with.
                hasName = true;
            } else {
                problem(u, parent, "\"name\" must be a string, found " + shortJson(*n));
            }
        }
        SceneObject* obj = nullptr;
        if (auto p = e.find("prefab"); p != e.end()) {
            if (!p->is_string()) {
                problem(u, parent, "\"prefab\" must be a prefab name, found " + shortJson(*p));
                return nullptr;
            }
            SceneObject* tpl = templateFor(p->get<std::string>(), u, parent);
            if (!tpl) return nullptr;
            // The copy is counted before it is made. Its template was already counted when it was
            // built, so a prefab of 10 objects placed three times takes 40 of the scene's limit.
            if (!roomFor(subtreeSize(*tpl), u, parent)) return nullptr;
            obj = &scene_.instantiate(*tpl, parent);
            if (hasName) obj->setName(name);
        } else {
            if (!roomFor(1, u, parent)) return nullptr;
            obj = &scene_.createObject(name, parent);
        }
        bool placed = e.contains("prefab");
        for (auto it = e.begin(); it != e.end(); ++it) {
            const std::string& k = it.key();
            if (std::find(std::begin(kEntryKeys), std::end(kEntryKeys), k) == std::end(kEntryKeys))
                problem(u, obj, "unknown key \"" + k + "\"");
        }
        applyProps(e, *obj, u, offset);
        // In a placement the entries first look for components the copy already has; on a new
        // object each entry adds one, even when two name the same type.
        if (auto c = e.find("components"); c != e.end()) components(*c, *obj, u, placed);
        if (auto ch = e.find("children"); ch != e.end()) {
            if (!ch->is_array()) {
                problem(u, obj, "\"children\" must be a list");
            } else if (placed) {
                mergeChildren(*ch, *obj, u);
            } else {
                for (auto& c : *ch) entry(c, obj, u);
            }
        }
        return obj;
    }

    // Counts n more objects against the scene's limit; false (reported once)
    // when they would not fit.
    bool roomFor(std::size_t n, const Unit& u, const SceneObject* at) {
        // All or nothing: a copy that does not fit is left out whole and adds nothing to the
        // count. With 199995 objects made, a prefab of 10 is refused. overLimit then stays set,
        // which stops entry() for the rest of the scene.
        if (templates_.objects + n > kMaxSceneObjects) {
            if (!templates_.overLimit)
                problem(u, at, "more than " + std::to_string(kMaxSceneObjects) +
                                   " objects in one scene; the rest are left out");
            templates_.overLimit = true;
            return false;
        }
        templates_.objects += n;
        return true;
    }

    // A key that is missing or malformed leaves the object's value as it is, which lets the same
    // code set up a new object and override a copied one.
    void applyProps(const json& e, SceneObject& o, Unit& u, Vec3 offset) {
        if (auto t = e.find("tag"); t != e.end()) {
            if (t->is_string()) o.setTag(t->get<std::string>());
            else problem(u, &o, "\"tag\" must be a string");
        }
        if (auto l = e.find("layer"); l != e.end()) {
            if (auto i = integer(*l)) o.setLayer(*i);
            else problem(u, &o, "\"layer\" must be an integer");
        }
        Transform& t = o.transform();
        // Starts from the present position, so an entry without "position" shifts the object from
        // where it is: one at (0, 1, 0) with offset (3, 0, 0) ends at (3, 1, 0). A malformed
        // "position" is reported and the offset still applies.
        Vec3 pos = t.localPosition();
        if (auto p = e.find("position"); p != e.end()) {
            if (auto v = vec3(*p)) pos = *v;
            else problem(u, &o, "\"position\" must be [x, y, z], found " + shortJson(*p));
        }
        if (e.contains("position") || offset != Vec3{}) t.setLocalPosition(pos + offset);
        if (auto r = e.find("rotation"); r != e.end()) {
            if (auto v = vec3(*r)) t.setLocalRotation(Quat::euler(*v));
            else problem(u, &o, "\"rotation\" must be Euler degrees [x, y, z], found " + shortJson(*r));
        }
        if (auto s = e.find("scale"); s != e.end()) {
            // Three numbers scale each axis; a single 2 becomes (2, 2, 2).
            if (auto v = vec3(*s)) t.setLocalScale(*v);
            else if (auto n = number(*s)) t.setLocalScale(Vec3{*n, *n, *n});
            else problem(u, &o, "\"scale\" must be [x, y, z] or a number, found " + shortJson(*s));
        }
        if (auto a = e.find("active"); a != e.end()) {
            if (a->is_boolean()) o.setActive(a->get<bool>());
            else problem(u, &o, "\"active\" must be true or false");
        }
    }

    // `merge`: a component entry whose type the object already carries (the
    // n-th entry of a type matches the n-th component of it) sets fields on it
    // instead of adding another.
    void components(const json& list, SceneObject& o, Unit& u, bool merge) {
        if (!list.is_array()) {
            problem(u, &o, "\"components\" must be a list");
            return;
        }
        // How many entries of each type this list has had so far; used when merging.
        std::unordered_map<const TypeInfo*, int> seen;
        for (auto& c : list) {
            if (!c.is_object()) {
                problem(u, &o, "a component must be an object, found " + shortJson(c));
                continue;
            }
            auto t = c.find("type");
            if (t == c.end() || !t->is_string()) {
                problem(u, &o, "a component without \"type\"");
                continue;
            }
            const std::string& typeName = t->get_ref<const std::string&>();
            const TypeInfo* type = Registry::global().find(typeName);
            if (!type) {
                problem(u, &o, "unknown component type \"" + typeName + "\"");
                continue;
            }
            Component* comp = nullptr;
            if (merge) {
                // The count drops at components of this type alone, since && skips the decrement
                // for others. For the second entry of a type want is 1: the first match lowers it
                // to 0 and the second is taken. An entry beyond the last match finds none and adds
                // a component.
                int want = seen[type]++;
                for (auto& have : o.components())
                    if (&have->typeInfo() == type && want-- == 0) {
                        comp = have.get();
                        break;
                    }
            }
            if (!comp) {
                comp = o.addComponent(*type);
                if (!comp) {
                    problem(u, &o, "component type \"" + typeName + "\" cannot be made from content");
                    continue;
                }
            }
            for (auto it = c.begin(); it != c.end(); ++it) {
                const std::string& key = it.key();
                if (key == "type") continue;
                const FieldInfo* f = type->field(key);
                // A registered field called "enabled" comes first; without one the key switches
                // the component itself. That happens at once, in pass 1, while field values wait
                // for pass 2.
                if (!f && key == "enabled") {
                    if (it->is_boolean()) comp->setEnabled(it->get<bool>());
                    else problem(u, &o, typeName + ".enabled must be true or false");
                    continue;
                }
                if (!f) {
                    problem(u, &o, "unknown field \"" + key + "\" of " + typeName);
                    continue;
                }
                // The queue keeps a pointer into the document's JSON and copies no value. Whether
                // the value suits the field's kind is decided in resolve().
                u.fields.push_back({comp, f, &*it});
            }
        }
    }

    // Children of a placed prefab: an entry naming an existing child (with no
    // "prefab" or "repeat" of its own) overrides it; any other entry adds a child.
    void mergeChildren(const json& list, SceneObject& o, Unit& u) {
        // Children already overridden by this list. Entries with equal names thus go to successive
        // children: two entries named "Wheel" override the first and the second child of that
        // name.
        std::vector<SceneObject*> merged;
        for (auto& c : list) {
            SceneObject* existing = nullptr;
            // An entry that is not an object fails this test and ends up in entry(), which reports
            // it.
            if (c.is_object() && !c.contains("prefab") && !c.contains("repeat")) {
                if (auto n = c.find("name"); n != c.end() && n->is_string()) {
                    for (auto& ch : o.children())
                        if (ch->name() == n->get_ref<const std::string&>() &&
                            std::find(merged.begin(), merged.end(), ch.get()) == merged.end()) {
                            existing = ch.get();
                            break;
                        }
                }
            }
            if (!existing) {
                entry(c, &o, u);
                continue;
            }
            merged.push_back(existing);
            // Overrides do not pass through makeOne(), so the unknown-key check is repeated here.
            // With the zero offset below, the child moves just when the entry has a "position".
            for (auto it = c.begin(); it != c.end(); ++it)
                if (std::find(std::begin(kEntryKeys), std::end(kEntryKeys), it.key()) == std::end(kEntryKeys))
                    problem(u, existing, "unknown key \"" + it.key() + "\"");
            applyProps(c, *existing, u, Vec3{});
            if (auto cs = c.find("components"); cs != c.end()) components(*cs, *existing, u, true);
            if (auto ch = c.find("children"); ch != c.end()) {
                if (ch->is_array()) mergeChildren(*ch, *existing, u);
                else problem(u, existing, "\"children\" must be a list");
            }
        }
    }

    // -- pass 2: field values ------------------------------------------------------

    void resolve(Unit& u) {
        // Templates made during this pass append to their own units, never to this one.
        for (std::size_t i = 0; i < u.fields.size(); ++i) {
            auto p = u.fields[i];
            SceneObject& o = p.component->object();
            const std::string label = std::string(p.component->typeName()) + "." + p.field->name;
            std::string err;
            // convert() fails when the JSON has the wrong shape or a path leads nowhere; set()
            // refuses a well-formed value that does not suit the field, such as an object without
            // the component asked for. In both cases the problem is recorded and the next field is
            // tried.
            auto value = convert(*p.value, p.field->kind, *p.field, u, &o, err);
            if (!value) {
                problem(u, &o, label + ": " + err);
                continue;
            }
            if (!p.field->set(*p.component, *value)) problem(u, &o, label + ": " + misfit(*p.field, *value));
        }
        u.fields.clear();
    }

    std::string misfit(const FieldInfo& f, const FieldValue& v) {
        // For a list the kind of its elements picks the wording, as it is the elements that name
        // objects or assets.
        FieldKind k = f.kind == FieldKind::Array ? f.elementKind : f.kind;
        if (k == FieldKind::ComponentRef) {
            std::string target;
            if (auto l = v.get<ObjectLink>(); l && l->object) target = l->object->path() + " ";
            return "the object " + target + "has no " + refTypeName(f);
        }
        if (k == FieldKind::Asset) {
            std::string path;
            if (auto s = v.get<std::string>()) path = *s;
            return "cannot load " + f.refType + " asset \"" + path + "\"";
        }
        return "the value does not fit";
    }

    // Turns JSON into a field value of the given kind. kind is passed apart from f because a list
    // calls this for each element with f.elementKind, while f still supplies the enum names.
    // nullopt with err filled is a failure; an empty FieldValue is a success and means "no
    // reference".
    std::optional<FieldValue> convert(const json& j, FieldKind kind, const FieldInfo& f, Unit& u,
                                      const SceneObject* at, std::string& err) {
        auto wrong = [&]() -> std::optional<FieldValue> {
            err = "expected " + std::string(kindName(kind)) + ", found " + shortJson(j);
            return std::nullopt;
        };
        switch (kind) {
            case FieldKind::Bool:
                if (!j.is_boolean()) return wrong();
                return FieldValue(j.get<bool>());
            case FieldKind::Int: {
                if (j.is_number_integer()) {
                    auto v = integer(j);
                    if (!v) return wrong();
                    return FieldValue(*v);
                }
                if (j.is_number_float()) {
                    double d = j.get<double>();
                    // 3.0 is taken as 3 and 3.5 is refused. The bound of 2e9 lies under the int
                    // maximum of 2147483647, so the cast stays in range.
                    if (std::floor(d) == d && std::fabs(d) < 2e9) return FieldValue(static_cast<int>(d));
                }
                return wrong();
            }
            case FieldKind::Float: {
                auto v = number(j);
                if (!v) return wrong();
                return FieldValue(*v);
            }
            case FieldKind::String:
                if (!j.is_string()) return wrong();
                return FieldValue(j.get<std::string>());
            case FieldKind::Vec2:
            case FieldKind::Vec3:
            case FieldKind::Vec4: {
                std::size_t n = kind == FieldKind::Vec2 ? 2 : kind == FieldKind::Vec3 ? 3 : 4;
                if (!j.is_array() || j.size() != n) return wrong();
                float c[4] = {0, 0, 0, 0};
                for (std::size_t i = 0; i < n; ++i) {
                    auto x = number(j[i]);
                    if (!x) return wrong();
                    c[i] = *x;
                }
                if (kind == FieldKind::Vec2) return FieldValue(Vec2{c[0], c[1]});
                if (kind == FieldKind::Vec3) return FieldValue(Vec3{c[0], c[1], c[2]});
                return FieldValue(Vec4{c[0], c[1], c[2], c[3]});
            }
            case FieldKind::Color: {
                if (j.is_string()) {
                    auto c = Color::fromHex(j.get_ref<const std::string&>());
                    if (!c) return wrong();
                    return FieldValue(*c);
                }
                if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return wrong();
                // Alpha stays 1 when three numbers are given.
                float c[4] = {0, 0, 0, 1};
                for (std::size_t i = 0; i < j.size(); ++i) {
                    auto x = number(j[i]);
                    if (!x) return wrong();
                    c[i] = *x;
                }
                return FieldValue(Color{c[0], c[1], c[2], c[3]});
            }
            case FieldKind::Enum: {
                if (!j.is_string()) return wrong();
                const auto& s = j.get_ref<const std::string&>();
                if (std::find(f.enumNames.begin(), f.enumNames.end(), s) == f.enumNames.end()) {
                    std::string names;
                    for (auto& n : f.enumNames) names += (names.empty() ? "" : ", ") + n;
                    err = "unknown value \"" + s + "\" (one of " + names + ")";
                    return std::nullopt;
                }
                return FieldValue(s);
            }
            case FieldKind::ObjectRef:
            case FieldKind::ComponentRef: {
                if (j.is_null()) return FieldValue{};
                if (!j.is_string()) return wrong();
                const auto& s = j.get_ref<const std::string&>();
                if (s.empty()) return FieldValue{};
                SceneObject* target = lookup(s, u, at, err);
                if (!target) return std::nullopt;
                return FieldValue(ObjectLink{target});
            }
            case FieldKind::Asset:
                if (!j.is_string()) return wrong();
                // The path is passed on as text; one that cannot be loaded shows when set()
                // refuses it and misfit() names it.
                return FieldValue(j.get<std::string>());
            case FieldKind::Binding:
                return binding(j, u, at, err);
            case FieldKind::Array: {
                if (!j.is_array()) return wrong();
                FieldArray out;
                out.reserve(j.size());
                for (std::size_t i = 0; i < j.size(); ++i) {
                    // One bad element fails the whole list, so no shortened list reaches the
                    // field. The element's own message gets its index in front, as in "element 2:
                    // expected a number, found true".
                    std::string e;
                    auto v = convert(j[i], f.elementKind, f, u, at, e);
                    if (!v) {
                        err = "element " + std::to_string(i) + ": " + e;
                        return std::nullopt;
                    }
                    out.push_back(std::move(*v));
                }
                return FieldValue(std::move(out));
            }
        }
        return wrong();
    }

    // Takes a binding in steps: known keys, a registered operation, a target that exists and
    // carries it, and an argument of the right kind. The first failure drops the binding as a
    // whole, so no half-filled one is returned.
    std::optional<FieldValue> binding(const json& j, Unit& u, const SceneObject* at, std::string& err) {
        if (!j.is_object()) {
            err = "expected a binding {\"target\": path, \"op\": \"Type.op\", \"arg\": value}, found " + shortJson(j);
            return std::nullopt;
        }
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "target" && it.key() != "op" && it.key() != "arg") {
                err = "unknown key \"" + it.key() + "\" in a binding";
                return std::nullopt;
            }
        auto op = j.find("op");
        if (op == j.end() || !op->is_string()) {
            err = "a binding needs \"op\": \"Type.op\"";
            return std::nullopt;
        }
        OpBinding b;
        b.op = op->get<std::string>();
        auto [type, info] = Registry::global().findOp(b.op);
        if (!type || !info) {
            err = "unknown operation \"" + b.op + "\"";
            return std::nullopt;
        }
        auto target = j.find("target");
        if (target == j.end() || !target->is_string() || target->get_ref<const std::string&>().empty()) {
            err = "the binding of " + b.op + " has no target";
            return std::nullopt;
        }
        SceneObject* t = lookup(target->get<std::string>(), u, at, err);
        if (!t) return std::nullopt;
        bool carries = false;
        // The target qualifies when one of its components is of the operation's own type, or of a
        // type that has an operation with the same name.
        for (auto& c : t->components())
            if (&c->typeInfo() == type || c->typeInfo().op(info->name)) carries = true;
        if (!carries) {
            err = "the target " + target->get<std::string>() + " of " + b.op + " has no " + type->name;
            return std::nullopt;
        }
        b.target.reset(t);
        // A null "arg" counts as none, which suits an operation without argument and is an error
        // for the others.
        if (auto a = j.find("arg"); a != j.end() && !a->is_null()) {
            switch (info->arg) {
                case ArgKind::None: err = b.op + " takes no argument"; return std::nullopt;
                // integer() refuses 3.0 here, although a field of kind Int takes it. A Float
                // argument takes whole numbers too.
                case ArgKind::Int:
                    if (!integer(*a)) { err = b.op + " takes an integer"; return std::nullopt; }
                    b.arg.value = *integer(*a);
                    break;
                case ArgKind::Float:
                    if (!number(*a)) { err = b.op + " takes a number"; return std::nullopt; }
                    b.arg.value = *number(*a);
                    break;
                case ArgKind::Bool:
                    if (!a->is_boolean()) { err = b.op + " takes true or false"; return std::nullopt; }
                    b.arg.value = a->get<bool>();
                    break;
                case ArgKind::String:
                    if (!a->is_string()) { err = b.op + " takes a string"; return std::nullopt; }
                    b.arg.value = a->get<std::string>();
                    break;
            }
        } else if (info->arg != ArgKind::None) {
            err = b.op + " needs an \"arg\"";
            return std::nullopt;
        }
        return FieldValue(std::move(b));
    }

    SceneObject* lookup(const std::string& ref, Unit& u, const SceneObject* at, std::string& err) {
        if (ref.rfind("prefab:", 0) == 0) {
            // The template is made on the spot if this is its first use, in a unit of its own.
            // templateFor() has already reported the cause when it returns null; err lets the
            // caller report which field was lost. A prefab that refers to itself this way while it
            // is being made is still on the stack and counts as a cycle.
            SceneObject* t = templateFor(ref.substr(7), u, at);
            if (!t) err = "missing prefab \"" + ref.substr(7) + "\"";
            return t;
        }
        SceneObject* found = nullptr;
        if (u.isPrefab) {
            std::string_view p = ref;
            while (!p.empty() && p.front() == '/') p.remove_prefix(1);
            // With the leading slashes gone, "/tractor/Wheel" splits into "tractor", which must
            // equal the root object's name, and "Wheel", which is looked up below it. "/tractor"
            // alone has no slash left and gives the root itself. The name compared is the
            // object's, not the file's.
            auto slash = p.find('/');
            std::string_view first = p.substr(0, slash);
            if (u.root && first == u.root->name())
                found = slash == std::string_view::npos ? u.root : u.root->find(p.substr(slash + 1));
        } else {
            found = scene_.find(ref);
        }
        if (!found) err = "unresolved reference \"" + ref + "\"";
        return found;
    }

    // An empty reference in a field marked required is reported (after overrides).
    void checkRequired(const Unit& u) {
        // Looks at the built scene and not at the JSON, so a reference filled by a prefab or an
        // override counts as set. The problems carry the scene's file name even when the component
        // came from a prefab.
        for (SceneObject* o : scene_.allObjects()) {
            for (auto& c : o->components()) {
                for (const FieldInfo& f : c->typeInfo().fields) {
                    if (!f.required) continue;
                    FieldValue v = f.get(*c);
                    bool empty = v.empty();
                    // A link or binding can be present as a value and still point to nothing, so
                    // each kind is looked into. In a list one empty link is enough, and the field
                    // is reported once.
                    if (auto l = v.get<ObjectLink>()) empty = l->object == nullptr;
                    if (auto b = v.get<OpBinding>()) empty = !b->target;
                    if (auto a = v.get<FieldArray>())
                        for (auto& e : *a)
                            if (auto l = e.get<ObjectLink>(); l && !l->object) empty = true;
                    if (empty)
                        problem(u, o, "required reference " + std::string(c->typeName()) + "." + f.name + " is empty");
                }
            }
        }
    }

    // -- reporting ---------------------------------------------------------------

    // The object's path as its file names it.
    std::string where(const SceneObject& o, const Unit& u) const {
        if (!u.isPrefab) return o.path();
        std::string p;
        // Walks up from the object and puts each name in front, so Wheel under tractor gives
        // "/tractor/Wheel". It stops at the prefab's root, or below the templates' container
        // during pass 1, while the root is not yet set in the unit.
        for (const SceneObject* x = &o; x; x = x->parent()) {
            if (x == &scene_.templates()) break;
            p = "/" + x->name() + p;
            if (x == u.root) break;
        }
        return p;
    }

    // With no object the problem belongs to the file as a whole and its path is empty.
    void problem(const Unit& u, const SceneObject* o, std::string message) {
        problems_.push_back({u.doc->file, o ? where(*o, u) : "", std::move(message)});
    }

    // References to the caller's scene, source and list and to the scene's templates; these must
    // outlive the builder, which the functions below create for a single call.
    Scene& scene_;
    FileSceneSource& source_;
    std::vector<ContentProblem>& problems_;
    PrefabTemplates& templates_;
};

}  // namespace

void buildScene(Scene& scene, const Document& doc, FileSceneSource& source, std::vector<ContentProblem>& problems) {
    Builder(scene, source, problems).buildScene(doc);
}

SceneObject* buildPrefabTemplate(Scene& scene, const std::string& name, FileSceneSource& source,
                                 std::vector<ContentProblem>& problems) {
    // No file asks for the prefab here, so an empty document with the prefab's path gives the
    // problems a file name. Its JSON is not read; templateFor() gets the parsed document from the
    // source.
    Document none;
    none.file = source.prefabPath(name);
    Unit u;
    u.doc = &none;
    return Builder(scene, source, problems).templateFor(name, u, nullptr);
}

}  // namespace glb::content_detail
