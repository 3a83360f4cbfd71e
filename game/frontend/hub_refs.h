// Small helpers the hub, showroom and plane panel share: switching an element
// of a list of scene objects (the button rows, the plane models), the click
// sound, and the scene's list children (a level panel's buttons).
//
// An index past a list, or an empty element, is a content error: logged once
// per component, field and index, never a crash.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/core.h"

namespace glb::hub {

using ObjectList = std::vector<Ref<SceneObject>>;

// The element, or null (logged once) when the index is outside the list or the element is empty.
SceneObject* element(const Behaviour& owner, const ObjectList& list, int i, std::string_view field);
void setShown(const Behaviour& owner, const ObjectList& list, int i, bool shown, std::string_view field);
inline void show(const Behaviour& owner, const ObjectList& list, int i, std::string_view field) {
    setShown(owner, list, i, true, field);
}
inline void hide(const Behaviour& owner, const ObjectList& list, int i, std::string_view field) {
    setShown(owner, list, i, false, field);
}
// Elements first..last (both included).
void setShownRange(const Behaviour& owner, const ObjectList& list, int first, int last, bool shown,
                   std::string_view field);

// Child i of a referenced panel, or null (no log: lists simply stop at their last child).
SceneObject* childOf(const Ref<SceneObject>& panel, int i);

// The sound player's click, which every button here plays first unless it says otherwise.
void click();

}  // namespace glb::hub
