// Private to the renderer: the live (active and enabled) render components of
// every scene, kept as they enable and disable so a frame need not walk trees.
#pragma once

#include <cstdint>
#include <vector>

namespace glb {
class MeshRenderer;
class Light;
class Camera;
class ParticleSystem;
class TrailRenderer;
}

namespace glb::render {

template <class T>
struct LiveList {
    std::vector<T*> items;
    void add(T* t) {
        if (t->worldIndex >= 0) return;
        t->worldIndex = static_cast<int>(items.size());
        items.push_back(t);
    }
    void remove(T* t) {
        int i = t->worldIndex;
        if (i < 0 || i >= static_cast<int>(items.size()) || items[i] != t) return;
        items[i] = items.back();
        items[i]->worldIndex = i;
        items.pop_back();
        t->worldIndex = -1;
    }
};

struct World {
    LiveList<MeshRenderer> meshes;
    LiveList<Light> lights;
    LiveList<Camera> cameras;
    LiveList<ParticleSystem> particles;
    LiveList<TrailRenderer> trails;
    uint64_t cameraOrder = 0;
};

World& world();

}  // namespace glb::render
