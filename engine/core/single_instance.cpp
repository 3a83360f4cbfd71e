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
    static Scene nowhere("(no scene)", -1);
    static std::unordered_map<std::type_index, SceneObject*> holders;
    auto it = holders.find(type);
    if (it != holders.end()) return *it->second;
    SceneObject& o = nowhere.createObject("(missing " + typeName + ")");
    holders[type] = &o;
    return o;
}

void reportMissing(const std::string& typeName) {
    static std::set<std::string> reported;
    if (reported.insert(typeName).second)
        logError("no " + typeName + " exists; its calls do nothing");
}

}  // namespace glb::singletons
