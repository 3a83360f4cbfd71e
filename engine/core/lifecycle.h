// Internal: the life hooks as the engine runs them. Not for game code.
#pragma once

namespace glb {
class SceneObject;
class Component;

namespace lifecycle {
// Whether hooks run for this object now (its scene is live).
bool isLive(const SceneObject& o);
// onCreate (first time) then onEnable, for one component of an active object.
void bringUp(Component& c);
// onDisable (and the end of routines) for one component.
void bringDown(Component& c);
// The object's own components, after its activeInHierarchy flag changed.
void objectActivated(SceneObject& o);
void objectDeactivated(SceneObject& o);
// onCreate/onEnable for an active subtree whose scene is live; components
// already up are left alone, so it may run again after a move.
void bringUpSubtree(SceneObject& o);
// The same for an object that was just moved: at once, or, when the move came
// from inside onCreate/onEnable, right after that hook returns (so a hook never
// runs inside another hook of the same component).
void bringUpSubtreeAfterHooks(SceneObject& o);
// onDisable/onDestroy for the subtree, before it is freed.
void endSubtree(SceneObject& o);
void endComponent(Component& c);
}  // namespace lifecycle
}  // namespace glb
