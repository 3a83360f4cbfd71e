/*
 * Switches scene objects on and off by index, so that a bad index or an empty element costs one
 * log line and nothing else. The switching helpers go through element(), which does the checks and
 * reporting, and they skip whatever it returns as null. childOf() stays outside that path and
 * answers null quietly.
 */
#include "game/frontend/hub_refs.h"

#include <set>
#include <string>
#include <tuple>

#include "game/core/sound_player.h"

namespace glb::hub {

namespace {
void reportOnce(const Behaviour& owner, std::string_view field, int i, std::string_view problem) {
    // The key holds the handle's generation as well as its index, so a new component in a reused
    // slot is reported afresh.
    static std::set<std::tuple<uint32_t, uint32_t, std::string, int>> reported;
    const Handle h = owner.handle();
    if (!reported.insert({h.index, h.generation, std::string(field), i}).second) return;
    logError("content error: scene \"" + owner.scene().name() + "\", object " + owner.object().path() + ", " +
             std::string(owner.typeName()) + "." + std::string(field) + "[" + std::to_string(i) + "] " +
             std::string(problem));
}
}  // namespace

SceneObject* element(const Behaviour& owner, const ObjectList& list, int i, std::string_view field) {
    if (i < 0 || i >= static_cast<int>(list.size())) {
        reportOnce(owner, field, i, "is past the list of " + std::to_string(list.size()));
        return nullptr;
    }
    SceneObject* o = list[static_cast<std::size_t>(i)].get();
    if (!o) reportOnce(owner, field, i, "is empty");
    return o;
}

void setShown(const Behaviour& owner, const ObjectList& list, int i, bool shown, std::string_view field) {
    if (SceneObject* o = element(owner, list, i, field)) o->setActive(shown);
}

void setShownRange(const Behaviour& owner, const ObjectList& list, int first, int last, bool shown,
                   std::string_view field) {
    // With first 1, last 4 and a list of 3, elements 1 and 2 switch while 3 and 4 are logged;
    // first above last does nothing.
    for (int i = first; i <= last; ++i) setShown(owner, list, i, shown, field);
}

SceneObject* childOf(const Ref<SceneObject>& panel, int i) {
    SceneObject* p = panel.get();
    if (!p || i < 0 || i >= p->childCount()) return nullptr;
    return p->child(i);
}

void click() { SoundPlayer::instance().playClick(); }

}  // namespace glb::hub
