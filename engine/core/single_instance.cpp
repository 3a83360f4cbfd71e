/*
 * Keeps one handle per type and decides at each claim whether the claimer becomes the instance or
 * goes away. An entry whose component is gone counts as empty, so the next claimer replaces it.
 * For types without an instance it supplies a cached holder object in a scene of its own and logs
 * the gap.
 */
#include "engine/core/single_instance.h"

#include <set>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace glb::singletons {
namespace {
std::unordered_map<std::type_index, Handle>& instances() {
    static std::unordered_map<std::type_index, Handle> m;
    return m;
}
}  // namespace

Component* find(std::type_index type) {
    auto it = instances().find(type);
    if (it == instances().end()) return nullptr;
    Component* c = handles::component(it->second);
    if (!c || c->state().destroyed) return nullptr;
    return c;
}

bool claim(Component& c, std::type_index type) {
    Component* current = find(type);
    // Claiming again from the current instance succeeds; only a different component is turned
    // away.
    if (current && current != &c) {
        c.scene().destroy(c.object());
        // Its other hooks do not run: the copy is going away.
        c.object().setActive(false);
        return false;
    }
    instances()[type] = c.handle();
    c.object().keepAcrossScenes();
    return true;
}

SceneObject& standInObject(std::type_index type, const std::string& typeName) {
    // Never freed: a stand-in may outlive everything it could touch at exit.
    static Scene& nowhere = *new Scene("(no scene)", -1);
    static std::unordered_map<std::type_index, SceneObject*> holders;
    auto it = holders.find(type);
    if (it != holders.end()) return *it->second;
    SceneObject& o = nowhere.createObject("(missing " + typeName + ")");
    holders[type] = &o;
    return o;
}

void reportMissing(const std::string& typeName) {
    // Once per type and run.
    static std::set<std::pair<uint64_t, std::string>> reported;
    const Engine* engine = Engine::current();
    // The run id is part of the key, so a new run reports the same type again; without an engine
    // it is 0.
    if (reported.insert({engine ? engine->runId() : 0, typeName}).second)
        logError("no " + typeName + " exists; its calls do nothing");
}

}  // namespace glb::singletons
